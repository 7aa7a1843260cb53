#pragma once

#include <cairo.h>

#include <ostream>
#include <string>
#include <vector>

// What the build-time picture generators (zy-skingen, zy-cursorgen) share.
namespace zy {

// The surface as PNG bytes, 24-bit RGB or 32-bit RGBA with straight alpha, whatever its pixels.
bool EncodePng(cairo_surface_t* surface, bool alpha, std::vector<unsigned char>& out);

// "const unsigned char <name>[] = {...};" into a generated source.
void WriteByteArray(std::ostream& out, const std::string& name, const std::vector<unsigned char>& bytes);

// Writes beside and renames, so that a failed run never leaves a half source for the build.
bool WriteGeneratedSource(const std::string& path, const std::string& text);

} // namespace zy
