/*
 * Draws the list's column headings with centred captions and a small triangle on the sorted
 * column. SetSortMark only records the column and direction and repaints; the rows are not sorted
 * here.
 */
#include "app/frame/window/DataListCtrl.h"

#include <wx/dc.h>

#include <algorithm>

namespace zy {

DataListCtrl::DataListCtrl(wxWindow* parent, wxWindowID id) : MyListCtrl(parent, id) {
    m_header.SetTextAlignment(HeaderCaptionLayout::Centred);
}

// A negative column takes the mark away.
void DataListCtrl::SetSortMark(int column, bool ascending) {
    m_header.column = column;
    m_header.ascending = ascending;
    GetGridColLabelWindow()->Refresh();
}

const wxGridColumnHeaderRenderer& DataListCtrl::HeaderRendererFor(int col) {
    if (IsColumnOwnerDrawn(col)) return m_header;
    return MyListCtrl::HeaderRendererFor(col);
}

void DataListCtrl::SortHeader::DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value,
                                         const wxRect& rect, int horizAlign, int vertAlign,
                                         int textOrientation) const {
    const int mark = std::min(grid.FromDIP(7), rect.height / 2);
    // The renderer is given a rectangle but no column, so the column is looked up from the
    // rectangle's middle. A heading no wider than three marks shows its caption alone.
    const bool marked =
        column >= 0 && grid.XToCol(rect.x + rect.width / 2) == column && rect.width > 3 * mark;
    // The caption keeps clear of the mark.
    wxRect caption = rect;
    if (marked) caption.width -= mark + grid.FromDIP(4);
    CZyHeaderCtrl::DrawLabel(grid, dc, value, caption, horizAlign, vertAlign, textOrientation);
    if (!marked) return;
    const int right = rect.x + rect.width - grid.FromDIP(5);
    const int middle = rect.y + (rect.height - 2) / 2;
    const int half = mark / 2, rise = mark / 3 + 1;
    // With a mark of 7 and a middle of 10, rise is 3: ascending puts the base at 13 and the apex
    // at 7, pointing up.
    const int base = ascending ? middle + rise : middle - rise;
    const int apex = ascending ? middle - rise : middle + rise;
    const wxPoint points[3] = {{right - mark, base}, {right, base}, {right - half, apex}};
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0x66, 0x66, 0x66)));
    dc.DrawPolygon(3, points);
}

} // namespace zy
