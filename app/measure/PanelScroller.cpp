#include "app/measure/PanelScroller.h"

#include <algorithm>
#include <cstdlib>

namespace zy {

void PanelScroller::UpdateBar(bool vertical, int view, int content, int& page, int& position, int& maximum,
                              int& shift) {
    if (view < content) {
        maximum = content - 1;
        if (page > 0 && position > 0)
            position = static_cast<int>(static_cast<double>(position) * view / page);
        page = view;
        position = std::min(position, content - view - 1);
        shift = m_surface->GetBarPosition(vertical) - position;
    } else {
        page = 0;
        position = 0;
        maximum = 0;
        shift = m_surface->GetBarPosition(vertical);
    }
    m_surface->SetBar(vertical, maximum, page, position);
}

void PanelScroller::UpdateScrollRange() {
    if (!m_surface) return;
    int width = 0, height = 0;
    m_surface->GetViewSize(&width, &height);
    int hShift = 0, vShift = 0;
    UpdateBar(false, width, m_contentWidth, m_hPage, m_hPos, m_hMax, hShift);
    UpdateBar(true, height, m_contentHeight, m_vPage, m_vPos, m_vMax, vShift);
    if (hShift != 0 || vShift != 0) m_surface->ScrollContents(hShift, vShift);
}

void PanelScroller::OnHScroll(int request) {
    Scroll(false, request);
}

void PanelScroller::OnVScroll(int request) {
    Scroll(true, request);
}

void PanelScroller::Scroll(bool vertical, int request) {
    if (!m_surface) return;
    int width = 0, height = 0;
    m_surface->GetViewSize(&width, &height);
    if (vertical && height >= m_contentHeight) return;
    if (request > kThumbTrack || request < 0) return;
    int& position = vertical ? m_vPos : m_hPos;
    const int page = vertical ? m_vPage : m_hPage;
    const int content = vertical ? m_contentHeight : m_contentWidth;
    int step = 0;
    switch (request) {
    case kLineUp:
        step = -kLineStep;
        break;
    case kLineDown:
        step = kLineStep;
        break;
    case kPageUp:
        step = -page;
        break;
    case kPageDown:
        step = page;
        break;
    default:
        step = m_surface->GetTrackPosition(vertical) - position;
        break;
    }
    // A bar without a page has nothing to scroll: its content fits.
    const int limit = page > 0 ? content - page : 0;
    if (position + step > limit)
        step = limit - position;
    else if (position + step < 0)
        step = -position;
    if (step == 0) return;
    position += step;
    m_surface->SetBarPosition(vertical, position);
    if (vertical)
        m_surface->ScrollContents(0, -step);
    else
        m_surface->ScrollContents(-step, 0);
}

bool PanelScroller::OnMouseWheel(int delta) {
    if (!m_surface || m_vMax == 0) return false;
    const int lines = m_surface->WheelLines();
    if (lines == -1) {
        Scroll(true, delta > 0 ? kPageUp : kPageDown);
        return true;
    }
    const int n = std::max(1, lines * (std::abs(delta) / 120) / 3);
    for (int k = 0; k < n; ++k)
        Scroll(true, delta > 0 ? kLineUp : kLineDown);
    return true;
}

} // namespace zy
