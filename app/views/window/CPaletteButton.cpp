#include "app/views/window/CPaletteButton.h"

#include "app/views/window/WxColorRef.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace zy {

CPaletteButton::CPaletteButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               bool filler)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE), m_filler(filler) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPaletteButton::OnPaint, this);
    // Swallowed: a cell has no pressed look, never takes the focus and reports no click.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    if (filler) Disable();
}

void CPaletteButton::SetColor(std::uint32_t color) {
    if (m_color == color) return;
    m_color = color;
    Refresh(false);
}

void CPaletteButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CPaletteButton::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    if (w <= 0 || h <= 0) return;
    const wxColour face = m_filler ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE) : WxColorRef(m_color);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, w, h);
    // Raised frame, white top and left, black bottom and right; one-pixel rectangles stay on whole
    // pixels where cairo lines would straddle two.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, w, 1);
    dc.DrawRectangle(0, 0, 1, h);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(w - 1, 0, 1, h);
    dc.DrawRectangle(0, h - 1, w, 1);
}

} // namespace zy
