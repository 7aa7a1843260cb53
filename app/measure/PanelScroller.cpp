/*
 * Keeps scroll bars and panel contents in step when the content is larger than the view.
 * FitContent and UpdateScrollRange work out the visible size and from it the page, position and
 * maximum of both bars. Line, page, thumb and wheel requests as well as ScrollIntoView end in
 * MoveBy, which limits the step and moves bar and contents together. A page of 0 marks a direction
 * in which the content fits.
 */
#include "app/measure/PanelScroller.h"

#include <algorithm>
#include <cstdlib>

namespace zy {

void PanelScroller::UpdateBar(bool vertical, int view, int content, int& page, int& position, int& maximum,
                              int& shift) {
    if (view < content) {
        maximum = content - 1;
        // A resize keeps the relative position: 100 with a page of 200 becomes 150 when the view
        // grows to 300.
        if (page > 0 && position > 0)
            position = static_cast<int>(static_cast<double>(position) * view / page);
        page = view;
        position = std::min(position, content - view - 1);
        // The bar still holds the old position until SetBar below, so the difference is how far
        // the contents have to move.
        shift = m_surface->GetBarPosition(vertical) - position;
    } else {
        page = 0;
        position = 0;
        maximum = 0;
        // The content fits again, so the whole old offset is scrolled back.
        shift = m_surface->GetBarPosition(vertical);
    }
    m_surface->SetBar(vertical, maximum, page, position);
}

void PanelScroller::VisibleSize(int contentWidth, int contentHeight, int* width, int* height) const {
    m_surface->GetViewSize(width, height);
    const int barWidth = m_surface->BarThickness(true);
    const int barHeight = m_surface->BarThickness(false);
    // one bar takes room from the other direction, which may then need its own bar
    bool across = contentWidth > *width;
    bool down = contentHeight > *height;
    // With a view of 300 by 200, bars of 16 and content of 310 by 190, the horizontal bar leaves
    // 184 rows, so a vertical bar is needed too and 284 by 184 remain visible.
    if (across && !down) down = contentHeight > *height - barHeight;
    if (down && !across) across = contentWidth > *width - barWidth;
    if (down) *width -= barWidth;
    if (across) *height -= barHeight;
}

void PanelScroller::FitContent(int leastWidth, int leastHeight) {
    if (!m_surface) return;
    int width = 0, height = 0;
    VisibleSize(leastWidth, leastHeight, &width, &height);
    // Content is stretched to fill the view and needs a bar only where its least size does not
    // fit.
    SetContentSize(std::max(width, leastWidth), std::max(height, leastHeight));
    UpdateScrollRange();
}

void PanelScroller::UpdateScrollRange() {
    if (!m_surface) return;
    int width = 0, height = 0;
    VisibleSize(m_contentWidth, m_contentHeight, &width, &height);
    m_visibleWidth = width;
    m_visibleHeight = height;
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
    // nothing to scroll down where the content fits
    if (vertical && m_vPage == 0) return;
    // A request that passes this check and is neither line nor page is handled as a thumb position
    // by the default branch.
    if (request > kThumbTrack || request < 0) return;
    const int position = vertical ? m_vPos : m_hPos;
    const int page = vertical ? m_vPage : m_hPage;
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
        // The thumb gives an absolute position, while MoveBy wants a distance.
        step = m_surface->GetTrackPosition(vertical) - position;
        break;
    }
    MoveBy(vertical, step);
}

bool PanelScroller::MoveBy(bool vertical, int step) {
    int& position = vertical ? m_vPos : m_hPos;
    const int page = vertical ? m_vPage : m_hPage;
    const int content = vertical ? m_contentHeight : m_contentWidth;
    // A bar without a page has nothing to scroll: its content fits.
    const int limit = page > 0 ? content - page : 0;
    // A step past either end is shortened: at 190 with a limit of 200, a step of 32 becomes 10.
    if (position + step > limit)
        step = limit - position;
    else if (position + step < 0)
        step = -position;
    if (step == 0) return false;
    position += step;
    m_surface->SetBarPosition(vertical, position);
    if (vertical)
        m_surface->ScrollContents(0, -step);
    else
        m_surface->ScrollContents(-step, 0);
    return true;
}

bool PanelScroller::ScrollIntoView(int left, int top, int right, int bottom) {
    if (!m_surface) return false;
    const int width = m_visibleWidth, height = m_visibleHeight;
    // the least step that shows the far edge, then the near edge wins where both cannot show
    const auto step = [](int low, int high, int view) {
        // The edges count from the visible corner. In a view of 200, 250 to 290 needs a step of
        // 90; 50 to 300 would need 100, which hides the near edge, so the step is 50.
        int s = high > view ? high - view : 0;
        if (low - s < 0) s = low;
        return s;
    };
    // Both moves are made before the results are combined, as || would skip the second one once
    // the first had moved.
    const bool across = MoveBy(false, step(left, right, width));
    const bool down = MoveBy(true, step(top, bottom, height));
    return across || down;
}

bool PanelScroller::OnMouseWheel(int delta) {
    if (!m_surface || m_vMax == 0) return false;
    const int lines = m_surface->WheelLines();
    if (lines == -1) {
        Scroll(true, delta > 0 ? kPageUp : kPageDown);
        return true;
    }
    // A wheel notch is 120. Two notches at 6 lines give 6 * 2 / 3 = 4 steps, and a turn of less
    // than a notch still gives one.
    const int n = std::max(1, lines * (std::abs(delta) / 120) / 3);
    for (int k = 0; k < n; ++k)
        Scroll(true, delta > 0 ? kLineUp : kLineDown);
    return true;
}

} // namespace zy
