/*
 * Paints colours as stripes stacked from top to bottom in a borderless window, with thin grey
 * ticks over them. PaintTo reads m_colors and m_colorCount afresh on each paint, so a change shows
 * only after a repaint.
 */
#include "app/views/window/CStaticColorVerticalBar.h"

#include "app/views/ColorBarGeometry.h"
#include "app/views/window/WxColorRef.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace zy {

CStaticColorVerticalBar::CStaticColorVerticalBar(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStaticColorVerticalBar::OnPaint, this);
}

void CStaticColorVerticalBar::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CStaticColorVerticalBar::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, width, height);
    // Stripes and ticks both use this bounded count, so they agree on the division and the colour
    // index stays below 256.
    const int count = std::clamp(m_colorCount, 0, 256);
    const auto stripes = ColorBarGeometry::VerticalStripes(0, height, count);
    for (int i = 0; i < count; ++i) {
        const auto [from, to] = stripes[static_cast<std::size_t>(i)];
        if (to <= from) continue;
        dc.SetBrush(wxBrush(WxColorRef(m_colors[static_cast<std::size_t>(i)])));
        dc.DrawRectangle(0, from, width, to - from);
    }
    // The ticks come last because the stripes would cover them. The transparent pen is still
    // selected, so each rectangle is exactly one pixel high.
    dc.SetBrush(wxBrush(wxColour(204, 204, 204)));
    for (int y : ColorBarGeometry::VerticalTicks(0, height, count))
        dc.DrawRectangle(0, y, width, 1);
}

} // namespace zy
