#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the build-time picture generators (zy-skingen, zy-cursorgen) share.
namespace zy {

// The surface as PNG bytes, 24-bit RGB or 32-bit RGBA with straight alpha, whatever its pixels.
bool EncodePng(cairo_surface_t* surface, bool alpha, std::vector<unsigned char>& out);

// "const unsigned char <name>[] = {...};" into a generated source.
void WriteByteArray(std::ostream& out, const std::string& name, const std::vector<unsigned char>& bytes);

// Reads a generator's table: blank lines, "#" comments and the "id," header are passed over; every
// other line goes to addRow, which parses and keeps it and gives its id. False, said on stderr, when
// the file cannot be read, a row is bad (addRow gives no id) or an id is listed twice.
bool ReadTable(const std::string& path, const std::string& tool,
               const std::function<std::optional<unsigned>(const std::string& line)>& addRow);

// <folder>/<name>.png, a picture to look at beside the generated source.
void WritePngFile(const std::string& folder, const std::string& name, const std::vector<unsigned char>& png);

// Writes beside and renames, so that a failed run never leaves a half source for the build.
bool WriteGeneratedSource(const std::string& path, const std::string& text);

} // namespace zy
