#pragma once

#include <wx/bitmap.h>

namespace zy {

// The command pane's button pictures, drawn in the program's flat colours: a glyph, on a light face
// with an edge when `face` is set, else on a transparent ground (beside a button's caption).
wxBitmap CommandPicture(int commandId, const wxSize& size, bool face = true);

} // namespace zy
