/*
 * Draws the frozen column's header cell in two independent passes that keep no state: a
 * window-coloured box with light rules at its bottom and right, and a caption shortened to fit the
 * cell.
 */
#include "app/controls/MyFrozenHeaderCtrl.h"

#include "app/controls/HeaderCaptionLayout.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace zy {

namespace {
const wxColour kRule(222, 222, 222);
} // namespace

void MyFrozenHeaderCtrl::DrawBorder(const wxGrid&, wxDC& dc, wxRect& rect) const {
    // The last pixels inside the cell: x 0 and width 100 give right 99. DrawLine leaves out its
    // end point, so the vertical rule runs to top - 1 to include the top pixel.
    const int left = rect.x, top = rect.y, right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(kRule, 1));
    dc.DrawLine(left, bottom, right, bottom);
    dc.DrawLine(right, bottom, right, top - 1);
}

void MyFrozenHeaderCtrl::DrawLabel(const wxGrid&, wxDC& dc, const wxString& value, const wxRect& rect, int,
                                   int, int) const {
    // The alignment the grid passes is ignored; m_textAlignment decides, and a value other than
    // Right or Centred stays left.
    int alignment = wxALIGN_LEFT;
    if (m_textAlignment == HeaderCaptionLayout::Right) alignment = wxALIGN_RIGHT;
    if (m_textAlignment == HeaderCaptionLayout::Centred) alignment = wxALIGN_CENTRE_HORIZONTAL;
    const wxString shown = HeaderCaptionLayout::EndEllipsis(
        value, rect.width, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
    wxDCClipper clip(dc, rect);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawLabel(shown, rect, alignment | wxALIGN_CENTRE_VERTICAL);
}

} // namespace zy
