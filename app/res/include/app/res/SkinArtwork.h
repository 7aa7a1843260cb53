#pragma once

#include <cairo.h>

#include <string>

namespace zy {

// Draws one skin picture from its role ("<kind>.<state>", see skins.csv) onto a cairo surface of the
// picture's size. Our own flat look in the program's greys (0x666666, 0x999999, 0xCCCCCC, white).
class SkinArtwork {
public:
    // Returns false for a role it does not know.
    static bool Draw(cairo_t* cr, const std::string& role, int width, int height, bool alpha);
};

} // namespace zy
