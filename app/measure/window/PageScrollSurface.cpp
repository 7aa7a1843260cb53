#include "app/measure/window/PageScrollSurface.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace zy {

void PageScrollSurface::GetViewSize(int* width, int* height) const {
    const wxSize client = m_window.GetClientSize();
    *width =
        client.x + (m_window.HasScrollbar(wxVERTICAL) ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) : 0);
    *height =
        client.y + (m_window.HasScrollbar(wxHORIZONTAL) ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) : 0);
}

int PageScrollSurface::GetBarPosition(bool vertical) const {
    return m_window.GetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL);
}

void PageScrollSurface::SetBar(bool vertical, int maximum, int page, int position) {
    m_window.SetScrollbar(vertical ? wxVERTICAL : wxHORIZONTAL, position, page,
                          maximum > 0 ? maximum + 1 : 0);
}

void PageScrollSurface::SetBarPosition(bool vertical, int position) {
    m_window.SetScrollPos(vertical ? wxVERTICAL : wxHORIZONTAL, position);
}

void PageScrollSurface::ScrollContents(int dx, int dy) {
    m_window.ScrollWindow(dx, dy);
}

int PageScrollSurface::GetTrackPosition(bool vertical) const {
    return m_tracking ? m_trackPosition : GetBarPosition(vertical);
}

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
    m_tracking = false;
    return before != (vertical ? scroller.VerticalPosition() : scroller.HorizontalPosition());
}

} // namespace zy
