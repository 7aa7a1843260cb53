#pragma once

#include <cairo.h>

#include <string>

namespace zy {

// Draws one cursor picture from its role (cursors.csv) in a 32 x 32 unit box; the caller scales the
// context for larger pictures. Black shapes with a white rim, so that they read on any picture.
class CursorArtwork {
public:
    // Returns false for a role it does not know.
    static bool Draw(cairo_t* cr, const std::string& role);
};

} // namespace zy
