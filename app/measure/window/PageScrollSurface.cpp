/*
 * Gives a PanelScroller access to a wxWindow: its size, its scroll bars and the moving of its
 * contents. Scroll events enter through Forward, which turns them into the scroller's requests;
 * the scroller keeps the positions, and this class only reads or sets the bars. During a thumb
 * request the event's position replaces the bar's own, through m_tracking and m_trackPosition. The
 * window is held by reference and must outlive this object.
 */
#include "app/measure/window/PageScrollSurface.h"

#include "app/controls/ScrollBarsShown.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace zy {

PageScrollSurface::PageScrollSurface(wxWindow& window) : m_window(window) {
    // GTK's overlay bars would show only under the pointer, over the controls at the edges
    KeepScrollBarsShown(window);
}

void PageScrollSurface::GetViewSize(int* width, int* height) const {
    // the page has no border: its size is its client area with no bar shown
    const wxSize size = m_window.GetSize();
    *width = size.x;
    *height = size.y;
}

// A vertical bar's thickness is its width, a horizontal one's its height. The window is passed so
// that the metric fits the display it is on.
int PageScrollSurface::BarThickness(bool vertical) const {
    return wxSystemSettings::GetMetric(vertical ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y, &m_window);
}

// Scrolls the focused control into view. Returns false without scrolling when nothing has the
// focus, the page itself has it, or the control is not a descendant of the page.
bool PageScrollSurface::ShowFocus(PanelScroller& scroller) {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || focus == &m_window) return false;
    wxWindow* inside = focus->GetParent();
    while (inside != nullptr && inside != &m_window)
        inside = inside->GetParent();
    if (inside == nullptr) return false;
    // Goes through screen coordinates because the control may be nested deeper, where its own
    // position is relative to another parent. Right and bottom are exclusive: 120 x 24 at (20,
    // 300) gives 20, 300, 140, 324.
    const wxRect shown = focus->GetScreenRect();
    const wxPoint at = m_window.ScreenToClient(shown.GetPosition());
    return scroller.ScrollIntoView(at.x, at.y, at.x + shown.width, at.y + shown.height);
}

int PageScrollSurface::GetBarPosition(bool vertical) const {
    return m_window.GetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL);
}

void PageScrollSurface::SetBar(bool vertical, int maximum, int page, int position) {
    // The maximum is the last position, while wx wants a count: 499 becomes a range of 500. A
    // maximum of 0 or less gives range 0, nothing to scroll.
    m_window.SetScrollbar(vertical ? wxVERTICAL : wxHORIZONTAL, position, page,
                          maximum > 0 ? maximum + 1 : 0);
}

void PageScrollSurface::SetBarPosition(bool vertical, int position) {
    m_window.SetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL, position);
}

// ScrollWindow moves the child windows along with the pixels, so the controls need no placing of
// their own.
void PageScrollSurface::ScrollContents(int dx, int dy) {
    m_window.ScrollWindow(dx, dy);
}

int PageScrollSurface::GetTrackPosition(bool vertical) const {
    return m_tracking ? m_trackPosition : GetBarPosition(vertical);
}

// Event types not named below, thumb release among them, stay thumb requests and take the event's
// position. The result tells whether the scroller's position really changed, false for example at
// either end.
bool PageScrollSurface::Forward(PanelScroller& scroller, const wxScrollWinEvent& event) {
    const bool vertical = event.GetOrientation() == wxVERTICAL;
    int request = PanelScroller::kThumbTrack;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        request = PanelScroller::kLineUp;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        request = PanelScroller::kLineDown;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        request = PanelScroller::kPageUp;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        request = PanelScroller::kPageDown;
    const int before = vertical ? scroller.VerticalPosition() : scroller.HorizontalPosition();
    if (request == PanelScroller::kThumbTrack) {
        // the thumb's position arrives with the event: the contents follow it exactly
        m_tracking = true;
        m_trackPosition = event.GetPosition();
    }
    if (vertical)
        scroller.OnVScroll(request);
    else
        scroller.OnHScroll(request);
    // The event's position holds only for this one call; afterwards GetTrackPosition reads the bar
    // again.
    m_tracking = false;
    return before != (vertical ? scroller.VerticalPosition() : scroller.HorizontalPosition());
}

} // namespace zy
