#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

class wxWindow;

namespace zy {

// The cursor picture of a cursor id (app/res cursors.csv) for a screen of dpi dots per inch: the
// 96-dpi picture up to 96 dpi, the double-size picture at 192, and the double-size picture scaled to
// dpi / 96 in between and above; the hot spot scales with it and is set as the image's cursor
// hot-spot options. Empty for an id without a picture.
wxImage ProgramCursorImage(unsigned id, int dpi);

// The cursor of that id at that resolution, made once per id and size (main thread only); the
// standard arrow for an id without a picture.
const wxCursor& ProgramCursor(unsigned id, int dpi);
// The same at the resolution of the window's screen.
const wxCursor& ProgramCursor(unsigned id, const wxWindow* window);

} // namespace zy
