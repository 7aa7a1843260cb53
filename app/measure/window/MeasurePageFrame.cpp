#include "app/measure/window/MeasurePageFrame.h"

#include "app/measure/window/PageScrollSurface.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace zy {

namespace {

const wxColour kFrameGrey(153, 153, 153);

} // namespace

MeasurePageFrame::MeasurePageFrame(wxWindow* parent, bool hidden) {
    if (hidden) wxWindow::Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL);
    SetBackgroundColour(*wxWHITE);
    m_scroll = std::make_unique<PageScrollSurface>(*this);
    m_scroller.SetSurface(m_scroll.get());
    Bind(wxEVT_SIZE, &MeasurePageFrame::OnSize, this);
    Bind(wxEVT_PAINT, &MeasurePageFrame::OnPaint, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &MeasurePageFrame::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &MeasurePageFrame::OnWheel, this);
}

MeasurePageFrame::~MeasurePageFrame() = default;

void MeasurePageFrame::SetScrollContent(int height) {
    m_contentHeight = height;
    m_laidOut = true;
    UpdateScrollContent();
}

void MeasurePageFrame::UpdateScrollContent() {
    const wxSize client = GetClientSize();
    const int dpi = std::max(96, GetDPI().y);
    m_scroller.SetContentSize(client.x + dpi / 12,
                              m_contentHeight > 0 ? m_contentHeight : client.y + dpi / 12);
    m_scroller.UpdateScrollRange();
}

void MeasurePageFrame::OnSize(wxSizeEvent& event) {
    if (m_laidOut) UpdateScrollContent();
    event.Skip();
}

void MeasurePageFrame::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(kFrameGrey, 1));
    dc.DrawRectangle(0, 0, client.x, client.y);
}

void MeasurePageFrame::OnScroll(wxScrollWinEvent& event) {
    if (m_scroll->Forward(m_scroller, event)) wxWindow::Refresh(false);
}

void MeasurePageFrame::OnWheel(wxMouseEvent& event) {
    if (!m_scroller.OnMouseWheel(event.GetWheelRotation())) event.Skip();
}

} // namespace zy
