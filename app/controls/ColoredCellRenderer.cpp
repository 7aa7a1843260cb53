/*
 * Paints a grid cell as one line of shortened text, in colours asked of m_source for each cell at
 * each drawing. Nothing is cached, so a colour change shows at the next repaint.
 */
#include "app/controls/ColoredCellRenderer.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace zy {

namespace {
constexpr int kPadding = 4;
} // namespace

void ColoredCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                               int col, bool isSelected) {
    const Colors own = m_source ? m_source(row, col) : Colors{};
    // With `always` set, the cell's own colours beat the selection; where it gives none, the usual
    // window colours are used even in a selected row.
    const bool highlighted = isSelected && !own.always;
    wxColour back = wxSystemSettings::GetColour(highlighted ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
    wxColour text =
        wxSystemSettings::GetColour(highlighted ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    if (!highlighted) {
        if (own.background) back = *own.background;
        if (own.text) text = *own.text;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);

    wxDCClipper clip(dc, rect);
    // Must come before Ellipsize, which measures the text with the font set in the DC.
    dc.SetFont(attr.GetFont());
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int horizontal = wxALIGN_LEFT, vertical = wxALIGN_CENTRE;
    attr.GetAlignment(&horizontal, &vertical);
    const wxRect inner = rect.Deflate(kPadding, 0);
    const wxString shown =
        wxControl::Ellipsize(grid.GetCellValue(row, col), dc, wxELLIPSIZE_END, inner.width);
    // Only the horizontal alignment comes from the attribute; the text is always centred
    // vertically.
    dc.DrawLabel(shown, inner, horizontal | wxALIGN_CENTRE_VERTICAL);
}

// Adds the padding Draw takes off on both sides: text 50 wide asks for 58, so it fits unshortened.
wxSize ColoredCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
    dc.SetFont(attr.GetFont());
    const wxSize extent = dc.GetTextExtent(grid.GetCellValue(row, col));
    return {extent.x + 2 * kPadding, extent.y};
}

} // namespace zy
