/*
 * Plots the pixel values along a line through the finder frame as a curve, with a level line for
 * saturation and an optional grid. SampleCrossSection fills m_profile from the frame buffer given
 * to the constructor, and painting only reads those stored samples, so a new frame shows once the
 * line is sampled again. The page holds one view, keeps it inside an 8 pixel border and switches
 * its grid on.
 */
#include "app/measure/window/CrossSectionView.h"

#include <wx/dcbuffer.h>

#include <vector>

namespace zy {

namespace {

const wxColour kProfile(255, 0, 0);
const wxColour kSaturation(0x33, 0x99, 0x99); // 0x999933 as a COLORREF
const wxColour kGrid(0x99, 0x99, 0x99);

} // namespace

CrossSectionView::CrossSectionView(wxWindow* parent, wxWindowID id, std::uint16_t* frameCopy)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(200, 120), wxFULL_REPAINT_ON_RESIZE),
      m_profile(frameCopy) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CrossSectionView::OnPaint, this);
}

// Repaints when samples were taken, and also when both ends are the same point, such as (5,5) to
// (5,5). Any other line that yields no samples leaves the window as it is.
int CrossSectionView::SampleCrossSection(int value, int x1, int y1, int x2, int y2) {
    const int count = m_profile.Sample(value, x1, y1, x2, y2);
    if (count > 0 || (x1 == x2 && y1 == y2)) Refresh(false);
    return count;
}

void CrossSectionView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CrossSectionView::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int w = size.x - m_margin;
    const int h = size.y - m_margin;
    if (w <= 0 || h <= 0) return;
    // Moves the origin past the margin, so that everything below can be drawn from 0 to w and 0 to
    // h.
    dc.SetDeviceOrigin(m_margin, m_margin);
    dc.SetClippingRegion(0, 0, w, h);
    const auto samples = m_profile.Samples();
    const auto points = CrossSectionProfile::PlotPoints(samples, w, h);
    // A line needs two points; fewer draw no curve.
    if (points.size() > 1) {
        std::vector<wxPoint> line;
        line.reserve(points.size());
        for (const auto& p : points)
            line.emplace_back(p.x, p.y);
        dc.SetPen(wxPen(kProfile, 1));
        dc.DrawLines(static_cast<int>(line.size()), line.data());
    }
    if (!samples.empty()) {
        const int y =
            CrossSectionProfile::LevelY(CrossSectionProfile::SaturationLevel(m_profile.DarkLevel()), h);
        dc.SetPen(wxPen(kSaturation, 1));
        dc.DrawLine(0, y, w, y);
    }
    if (m_grid) {
        dc.SetPen(wxPen(kGrid, 1));
        for (int x : CrossSectionProfile::GridX(static_cast<int>(samples.size()), w))
            dc.DrawLine(x, 0, x, h);
        for (int y : CrossSectionProfile::GridY(h))
            dc.DrawLine(0, y, w, y);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
    }
    // The dc belongs to the caller, so clipping and origin are put back.
    dc.DestroyClippingRegion();
    dc.SetDeviceOrigin(0, 0);
}

CrossSectionPage::CrossSectionPage(wxWindow* parent, std::uint16_t* frameCopy)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize) {
    SetBackgroundColour(*wxWHITE);
    m_view = new CrossSectionView(this, 867, frameCopy);
    Bind(wxEVT_SIZE, &CrossSectionPage::OnSize, this);
}

bool CrossSectionPage::Show(bool show) {
    // The grid shows from the page's first showing on.
    if (show && m_view->m_grid != 1) {
        m_view->m_grid = 1;
        m_view->Refresh(false);
    }
    return wxWindow::Show(show);
}

void CrossSectionPage::OnSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    // Centred vertically with the side margins, across the width less 8 pixels on each side.
    const int height = std::max(client.y - 16, 1);
    // A client area of 300 by 200 gives a view of 284 by 184 at (8, 8). The size never drops below
    // 1, however small the page is.
    m_view->SetSize(8, (client.y - height) / 2, std::max(client.x - 16, 1), height);
    event.Skip();
}

} // namespace zy
