/*
 * A white page window with a grey frame that scrolls when its contents need more room than it has.
 * A derived page supplies PlaceControls, which positions its controls in a given area and returns
 * the least size they need; LayOutContents feeds that size to the scroller and repeats until the
 * two agree. Scroll, wheel and focus events go through the same scroller, so its position decides
 * where the next layout puts the controls.
 */
#include "app/measure/window/MeasurePageFrame.h"

#include "app/measure/window/PageScrollSurface.h"

#include <wx/dcbuffer.h>

namespace zy {

namespace {

const wxColour kFrameGrey(153, 153, 153);

} // namespace

// The window is made in two steps: hiding it and choosing the paint background style come before
// Create, so a hidden page never flashes up and the style holds from the start.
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
    Bind(wxEVT_CHILD_FOCUS, &MeasurePageFrame::OnChildFocus, this);
}

MeasurePageFrame::~MeasurePageFrame() = default;

wxSize MeasurePageFrame::ContentsWholeSize() const {
    // The least content size plus whatever borders and scroll bars take from the window at
    // present.
    return m_least + (GetSize() - GetClientSize());
}

void MeasurePageFrame::LayOutContents() {
    if (m_placing) return; // a control moved by the layout
    m_placing = true;
    m_laidOut = true;
    // the least size follows the width the contents get: a pass or two find it
    for (int pass = 0; pass < 3; ++pass) {
        // The scroller gets the last known least size first, because its bars change the area the
        // contents can use.
        m_scroller.FitContent(m_least.x, m_least.y);
        // The area starts at the negated scroll position: scrolled down by 40, the contents begin
        // at y -40.
        const wxRect area(-m_scroller.HorizontalPosition(), -m_scroller.VerticalPosition(),
                          m_scroller.ContentWidth(), m_scroller.ContentHeight());
        const wxSize least = PlaceControls(area);
        // An unchanged size ends the loop early; a size that keeps changing is cut off after three
        // passes.
        const bool settled = least == m_least;
        m_least = least;
        if (settled) break;
    }
    m_placing = false;
    wxWindow::Refresh(false);
}

void MeasurePageFrame::OnSize(wxSizeEvent& event) {
    // Sizes that arrive before the first explicit layout are ignored, as the derived page may not
    // have built its controls yet.
    if (m_laidOut) LayOutContents();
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
    // A turn the scroller does not use is passed on, so another window can handle it.
    if (!m_scroller.OnMouseWheel(event.GetWheelRotation())) event.Skip();
}

void MeasurePageFrame::OnChildFocus(wxChildFocusEvent& event) {
    // Skipped first so that the toolkit's own focus handling still runs; then the focused control
    // is scrolled into view.
    event.Skip();
    if (m_scroll->ShowFocus(m_scroller)) wxWindow::Refresh(false);
}

} // namespace zy
