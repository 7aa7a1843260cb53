#pragma once

#include <wx/bitmap.h>

namespace zy {

// The command pane's button pictures, drawn in the program's flat colours (a glyph on a light face).
wxBitmap CommandPicture(int commandId, const wxSize& size);

} // namespace zy
