/*
 * Draws one colour as a bordered rectangle and turns a left press into a button event. SetColor
 * stores the value and asks for a repaint, and OnPaint reads it back together with the enabled
 * state.
 */
#include "app/views/window/ColorSwatch.h"

#include <wx/dcbuffer.h>

namespace zy {

ColorSwatch::ColorSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ColorSwatch::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ColorSwatch::OnClick, this);
}

void ColorSwatch::SetColor(std::uint32_t color) {
    m_color = color;
    Refresh();
}

void ColorSwatch::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // Red is the low byte, so 0x000000FF paints pure red.
    wxColour c(m_color & 0xFF, (m_color >> 8) & 0xFF, (m_color >> 16) & 0xFF);
    if (!IsEnabled()) c = c.ChangeLightness(160);
    dc.SetPen(wxPen(IsEnabled() ? wxColour(0x66, 0x66, 0x66) : wxColour(0xCC, 0xCC, 0xCC)));
    dc.SetBrush(wxBrush(c));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

void ColorSwatch::OnClick(wxMouseEvent&) {
    if (!IsEnabled()) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

} // namespace zy
