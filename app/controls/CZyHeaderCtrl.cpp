/*
 * Draws a column heading as a white cell with a grey rule below and at its right, and its caption
 * cut to the room available.
 */
#include "app/controls/CZyHeaderCtrl.h"

#include <wx/dc.h>

namespace zy {

namespace {
const wxColour kRule(222, 222, 222);
} // namespace

void CZyHeaderCtrl::DrawBorder(const wxGrid&, wxDC& dc, wxRect& rect) const {
    const int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(left + 1, top, right - left - 2, bottom - top - 2);
    dc.SetPen(wxPen(kRule, 1));
    dc.DrawLine(left, bottom - 2, right, bottom - 2);
    dc.DrawLine(right, bottom - 2, right, top - 1);
}

void CZyHeaderCtrl::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int,
                              int, int) const {
    // The origin is worked out from the full caption; the ellipsis then gets what lies between
    // that origin and the right edge.
    const wxSize extent = dc.GetTextExtent(value);
    const wxPoint origin = HeaderCaptionLayout::CaptionOrigin(rect, extent, m_textAlignment);
    const int right = rect.x + rect.width;
    const wxString shown = HeaderCaptionLayout::WordEllipsis(
        value, right - origin.x, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
    // A caption that starts beyond the right edge gets a clip of width 0, not a negative one.
    wxDCClipper clip(dc, wxRect(origin.x, rect.y, std::max(right - origin.x, 0), rect.height));
    dc.SetTextForeground(grid.GetLabelTextColour());
    dc.DrawText(shown, origin);
}

} // namespace zy
