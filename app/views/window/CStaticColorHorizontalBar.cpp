/*
 * Paints a row of colours as vertical stripes side by side across a borderless window. The owner
 * writes m_colors and m_colorCount directly and then calls Refresh; the paint event draws the
 * stripes through PaintTo.
 */
#include "app/views/window/CStaticColorHorizontalBar.h"

#include "app/views/ColorBarGeometry.h"
#include "app/views/window/WxColorRef.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace zy {

CStaticColorHorizontalBar::CStaticColorHorizontalBar(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    // wxAutoBufferedPaintDC requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStaticColorHorizontalBar::OnPaint, this);
}

void CStaticColorHorizontalBar::OnPaint(wxPaintEvent&) {
    // Drawn whole into a buffer and copied: no stripe flickers while the tones change.
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CStaticColorHorizontalBar::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    // The count is a plain field set from outside, so it is bounded before it indexes the colours:
    // -5 gives 0 and a white bar, 300 gives 256.
    const int count = std::clamp(m_colorCount, 0, 256);
    const auto stripes = ColorBarGeometry::HorizontalStripes(0, size.GetWidth(), count);
    for (int i = 0; i < count; ++i) {
        const auto [from, to] = stripes[static_cast<std::size_t>(i)];
        // to is exclusive: a stripe from 10 to 10 covers no pixel.
        if (to <= from) continue;
        dc.SetBrush(wxBrush(WxColorRef(m_colors[static_cast<std::size_t>(i)])));
        dc.DrawRectangle(from, 0, to - from, size.GetHeight());
    }
}

} // namespace zy
