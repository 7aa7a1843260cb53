#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

namespace zy {

// The cursor of a view cursor id (PseudoColorCursor), drawn here with its hot spot; the standard
// arrow for the no-tool id and any unknown id.
const wxCursor& ViewCursor(int id);
// The cursor's picture on grey, for review; empty for an id without its own picture.
wxImage ViewCursorImage(int id);

} // namespace zy
