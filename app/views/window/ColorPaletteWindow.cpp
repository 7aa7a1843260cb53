/*
 * Shows a palette of colour cells as child button windows. m_palette works out the cell rectangles
 * and colours, and m_buttons holds one child per cell in the same order, so an index means the
 * same cell in both. The buttons must exist before a ramp is filled in, because FillFromRamp
 * pushes the colours to the buttons it finds.
 */
#include "app/views/window/ColorPaletteWindow.h"

#include "app/views/window/CPaletteButton.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace zy {

ColorPaletteWindow::ColorPaletteWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

bool ColorPaletteWindow::CreateButtons(int count) {
    // Both refusals return before DeleteButtons, so a failed call leaves the existing buttons in
    // place.
    if (CColorPalette::GetColumnCount(count) == 0) return false;
    const wxRect r = GetRect();
    // The rectangle is passed as left, top, right, bottom: a window at 10,20 sized 100 by 50
    // becomes 10,20,110,70.
    if (!m_palette.CreateButtons(count, {r.x, r.y, r.x + r.width, r.y + r.height})) return false;
    DeleteButtons();
    const PixelRect& b = m_palette.Bounds();
    SetSize(b.left, b.top, b.right - b.left, b.bottom - b.top);
    // Every cell carries the same id, the total number of cells.
    const int id = m_palette.TotalCells();
    for (const PaletteCell& cell : m_palette.Cells()) {
        auto* button = new CPaletteButton(
            this, id, wxPoint(cell.rect.left, cell.rect.top),
            wxSize(cell.rect.right - cell.rect.left, cell.rect.bottom - cell.rect.top), !cell.enabled);
        m_buttons.push_back(button);
    }
    Refresh(true);
    return true;
}

void ColorPaletteWindow::DeleteButtons() {
    // The buttons are child windows, so they go through Destroy rather than delete, and the list
    // is cleared to drop the stale pointers.
    for (CPaletteButton* button : m_buttons)
        button->Destroy();
    m_buttons.clear();
}

void ColorPaletteWindow::FillFromRamp(bool grey) {
    m_palette.FillFromRamp(grey);
    const auto& cells = m_palette.Cells();
    for (int i = 0; i < m_palette.CellCount() && i < static_cast<int>(m_buttons.size()); ++i)
        m_buttons[static_cast<std::size_t>(i)]->SetColor(cells[static_cast<std::size_t>(i)].color);
    Refresh(true);
}

void ColorPaletteWindow::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    for (CPaletteButton* button : m_buttons) {
        const wxPoint at = button->GetPosition();
        // Moving the origin lets each button paint as if its own corner were 0,0.
        dc.SetDeviceOrigin(at.x, at.y);
        button->PaintTo(dc);
    }
    dc.SetDeviceOrigin(0, 0);
}

} // namespace zy
