#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

namespace zy {

// The dotted frame that marks the control holding the keyboard: dots of one pixel, or of two for a
// large view (`dash` 2), round a transparent inside.
void DrawFocusFrame(wxDC& dc, const wxRect& rect, const wxColour& colour = wxColour(48, 48, 48),
                    int dash = 1);

// The same frame as whole-pixel dots, one on and one off: a one-pixel pen falls between two pixels and
// leaves them half as bright, which shows on a dark ground.
void DrawFocusDots(wxDC& dc, const wxRect& rect, const wxColour& colour = wxColour(48, 48, 48));

} // namespace zy
