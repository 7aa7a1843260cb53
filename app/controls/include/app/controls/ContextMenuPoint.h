#pragma once

#include <wx/gdicmn.h>

class wxContextMenuEvent;
class wxWindow;

namespace zy {

// Where a context menu of `owner` opens, in its client coordinates: at the pointer for a click; for
// the keyboard (Shift+F10, the menu key, which give no position) below the left end of `item`, the
// focused row or control on the screen (an empty rectangle: the window that has the keyboard inside
// owner; the owner's top left when none has).
wxPoint ContextMenuPoint(const wxWindow& owner, const wxContextMenuEvent& event,
                         const wxRect& item = wxRect());

// The same place on the screen.
wxPoint ContextMenuScreenPoint(const wxWindow& owner, const wxContextMenuEvent& event,
                               const wxRect& item = wxRect());

} // namespace zy
