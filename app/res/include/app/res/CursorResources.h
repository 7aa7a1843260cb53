#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The views' cursor pictures, compiled in at build time from cursors.csv; a table of its own, keyed
// by cursor id (cursor ids and skin picture ids overlap).
namespace zy {

struct CursorPicture {
    std::uint16_t id;
    int width; // at 96 dpi
    int height;
    int hotX; // hot spot at 96 dpi, inside the picture
    int hotY;
    const char* role;
    const unsigned char* png; // RGBA with straight alpha, width x height
    std::size_t pngSize;
    const unsigned char* png2x; // the same drawn at twice the size, hot spot doubled
    std::size_t png2xSize;
};

// Sorted by id.
std::span<const CursorPicture> AllCursorPictures();
// Null when the program has no cursor of that id.
const CursorPicture* FindCursorPicture(unsigned id);

} // namespace zy
