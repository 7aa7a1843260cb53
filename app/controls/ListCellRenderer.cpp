/*
 * Paints a grid cell as a background and then one line of text clipped to the cell, and measures
 * cells for column sizing. Draw takes the padding off both sides and ColumnWidthFor adds it: a
 * text of 50 asks for a column of 59, whose cell of 58 leaves 50 to draw in.
 */
#include "app/controls/ListCellRenderer.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace zy {

namespace {
constexpr int kPadding = 4;
} // namespace

void ListCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                            int col, bool isSelected) {
    const wxColour back =
        wxSystemSettings::GetColour(isSelected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    const wxColour text =
        wxSystemSettings::GetColour(isSelected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);

    // Keeps a long text out of the neighbouring cells; the clipping ends with the scope, on the
    // early return too.
    wxDCClipper clip(dc, rect);
    dc.SetFont(attr.GetFont());
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString value = grid.GetCellValue(row, col);
    // Centred text uses the full cell and gets no ellipsis: what is too wide is clipped.
    if (m_centred) {
        dc.DrawLabel(value, rect, wxALIGN_CENTRE);
        return;
    }
    int horizontal = wxALIGN_LEFT, vertical = wxALIGN_CENTRE;
    // Only the horizontal answer is used; the text is centred vertically whatever the attribute
    // says.
    attr.GetAlignment(&horizontal, &vertical);
    const wxRect inner = rect.Deflate(kPadding, 0);
    const wxString shown = wxControl::Ellipsize(value, dc, wxELLIPSIZE_END, inner.width);
    dc.DrawLabel(shown, inner, horizontal | wxALIGN_CENTRE_VERTICAL);
}

wxSize ListCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
    dc.SetFont(attr.GetFont());
    const wxSize extent = dc.GetTextExtent(grid.GetCellValue(row, col));
    return {ColumnWidthFor(extent.x), extent.y};
}

int ListCellRenderer::ColumnWidthFor(int textWidth) {
    // the cell's rectangle leaves out the column's grid line
    return textWidth + 2 * kPadding + 1;
}

} // namespace zy
