#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace zy {

// The work area (the screen less its panels) of the display showing window; the first display's
// when there is no window or it is on none.
wxRect WorkAreaOf(const wxWindow* window);

// Where a window of size goes: centred on owner (on the area when there is no owner shown) and kept
// inside area; one larger than the area keeps its top left, its title, on it.
wxPoint CentredOnOwner(const wxWindow* owner, const wxSize& size, const wxRect& area);

} // namespace zy
