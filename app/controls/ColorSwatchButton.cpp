/*
 * A button whose face is a bordered patch of one colour. Setting the colour only stores it and
 * asks for a repaint; DrawFace then draws it to suit the enabled and focus state.
 */
#include "app/controls/ColorSwatchButton.h"

#include <wx/dc.h>

namespace zy {

ColorSwatchButton::ColorSwatchButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size) {
    Create(parent, id, wxString(), pos, size);
    SetOwnerDrawn();
}

void ColorSwatchButton::SetColor(const wxColour& color) {
    m_color = color;
    Refresh();
}

// Red sits in the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The top byte
// is ignored.
void ColorSwatchButton::SetColorRef(std::uint32_t color) {
    SetColor(wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
}

void ColorSwatchButton::DrawFace(wxDC& dc, const wxImage& background, int slot) {
    (void)background;
    (void)slot;
    wxRect all(GetClientSize());
    dc.SetPen(wxPen(IsEnabled() ? wxColour(100, 100, 100) : wxColour(170, 170, 170)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(all);
    // with the focus the colour leaves room for the frame inside the border
    const wxRect fill = all.Deflate(HasFocusFlag() ? 4 : 1);
    // On a tiny button nothing is left inside the border: 8 pixels less 4 on each side is 0.
    if (fill.width <= 0 || fill.height <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(IsEnabled() ? m_color : m_color.ChangeLightness(160)));
    dc.DrawRectangle(fill);
}

} // namespace zy
