#include "app/controls/FocusFrame.h"

#include <wx/dc.h>
#include <wx/pen.h>

namespace zy {

void DrawFocusFrame(wxDC& dc, const wxRect& rect, const wxColour& colour, int dash) {
    wxPen pen(colour, 1, wxPENSTYLE_USER_DASH);
    // the pen keeps a pointer to its dashes: they must outlive it
    static wxDash fine[] = {1, 1};
    static wxDash wide[] = {2, 2};
    pen.SetDashes(2, dash > 1 ? wide : fine);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}

} // namespace zy
