/*
 * Draws two kinds of focus mark on a rectangle: a one-pixel dashed outline, or single pixels at
 * every second position along its edges. Both functions leave their pen and brush selected in the
 * dc, so a caller that goes on drawing must select its own.
 */
#include "app/controls/FocusFrame.h"

#include <wx/brush.h>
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

void DrawFocusDots(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    // GetRight and GetBottom are the last pixels inside the rectangle, hence <=: left 0 and width
    // 5 give dots at 0, 2 and 4.
    for (int x = rect.GetLeft(); x <= rect.GetRight(); x += 2) {
        dc.DrawRectangle(x, rect.GetTop(), 1, 1);
        dc.DrawRectangle(x, rect.GetBottom(), 1, 1);
    }
    for (int y = rect.GetTop(); y <= rect.GetBottom(); y += 2) {
        dc.DrawRectangle(rect.GetLeft(), y, 1, 1);
        dc.DrawRectangle(rect.GetRight(), y, 1, 1);
    }
}

} // namespace zy
