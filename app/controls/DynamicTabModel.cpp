/*
 * Holds the state of a strip of equally wide tabs with two scroll buttons at its right end, and
 * does the arithmetic for layout, hit testing and scrolling. RecalcLayout sets m_visibleCount, on
 * which the other methods rely, so it has to run again when the width or the number of tabs
 * changes. Press, Release, Hover and Leave take the mouse events and report what changed, leaving
 * the drawing to the caller.
 */
#include "app/controls/DynamicTabModel.h"

#include <algorithm>

namespace zy {

void DynamicTabModel::SetTextWidth(int textWidth) {
    m_textWidth = textWidth > 0 ? textWidth : 10;
}

void DynamicTabModel::RemoveAll() {
    m_count = 0;
    m_selection = m_previousSelection = m_firstVisible = 0;
    m_hoverTab = m_visibleCount = m_hoverButton = m_pressedButton = -1;
}

bool DynamicTabModel::RecalcLayout(int clientWidth) {
    m_clientWidth = clientWidth;
    const int available = clientWidth - kButtonsWidth;
    // Each tab takes its slot plus one pixel. With 250 available, slots of 99 and 3 tabs, 300 are
    // needed, so 2 tabs fit in full.
    if (available < m_count * (SlotWidth() + 1)) {
        m_visibleCount = std::max(0, available) / (SlotWidth() + 1);
        return false;
    }
    m_visibleCount = -1;
    // True is returned only when the strip had been scrolled and jumps back to its first tab.
    if (m_firstVisible == 0) return false;
    m_firstVisible = 0;
    return true;
}

void DynamicTabModel::SetCurSel(int index) {
    if (index < 0 || index >= m_count) return;
    m_selection = index;
    if (!ScrollShown()) return;
    // Scrolls just far enough: with 3 visible tabs from index 0, selecting 5 makes 3 the first, so
    // 3 to 5 show.
    if (index < m_firstVisible)
        m_firstVisible = index;
    else if (index > m_firstVisible + m_visibleCount - 1)
        m_firstVisible = std::max(0, index - m_visibleCount + 1);
}

int DynamicTabModel::HitTestTab(int x, int y) const {
    for (int i = 0;; ++i) {
        // The slot at m_visibleCount itself is still tested, since a partly shown tab can be
        // clicked there.
        if (ScrollShown() && i > m_visibleCount) return -1;
        if (m_firstVisible + i >= m_count) return -1;
        const int left = TabLeft(i);
        if (x >= left && x < left + SlotWidth() && y >= 0 && y < kTabHeight) return m_firstVisible + i;
        if (x < left) return -1; // the rest lie further right
    }
}

int DynamicTabModel::ButtonAt(int x, int y) const {
    if (!ScrollShown()) return -1;
    for (int b = 0; b < 2; ++b) {
        const int left = m_clientWidth - kButtonsWidth + kButtonSize * b;
        if (x >= left && x < left + kButtonSize && y >= 1 && y < 1 + kButtonSize) return b;
    }
    return -1;
}

// Moves by a page of full tabs: with 10 tabs and 4 visible, forward goes from 0 to 4 to 8 and
// stops there, as 10 - 4 - 8 is below zero. Backward from 3 ends at 0.
void DynamicTabModel::ScrollPage() {
    if (m_pressedButton == 0) {
        if (m_firstVisible > 0) m_firstVisible = std::max(0, m_firstVisible - m_visibleCount);
    } else if (m_pressedButton == 1) {
        if (m_count - m_visibleCount - m_firstVisible > 0) {
            m_firstVisible += m_visibleCount;
            if (m_firstVisible >= m_count) m_firstVisible = m_count - m_visibleCount;
        }
    }
}

bool DynamicTabModel::ButtonDisabled(int button) const {
    return button == 0 ? m_firstVisible == 0 : m_firstVisible >= m_count - m_visibleCount;
}

int DynamicTabModel::DrawnCount() const {
    if (m_firstVisible < 0 || m_firstVisible >= m_count) return 0;
    const int rest = m_count - m_firstVisible;
    // One more than the full tabs, for the one cut off at the right.
    return ScrollShown() ? std::min(rest, m_visibleCount + 1) : rest;
}

DynamicTabModel::PressResult DynamicTabModel::Press(int x, int y) {
    PressResult result;
    m_mouseDown = true;
    if (ScrollShown()) {
        const int b = ButtonAt(x, y);
        // A button that is already held does not scroll again here, so repeated calls at the same
        // spot move one page only.
        if (b != -1 && b != m_pressedButton) {
            m_pressedButton = b;
            ScrollPage();
            result.startRepeat = result.repaint = true;
        } else if (b == -1 && m_pressedButton != -1) {
            m_pressedButton = -1;
            result.repaint = true;
        }
    }
    if (m_pressedButton != -1) return result;
    const int t = HitTestTab(x, y);
    if (t == -1 || t == m_selection) return result;
    if (ScrollShown() && t == m_firstVisible + m_visibleCount) {
        // the partly shown tab comes fully into view
        m_firstVisible += 1;
        // The tabs have shifted under the pointer, so the old hover index no longer matches what
        // lies there.
        m_hoverTab = -1;
    }
    m_previousSelection = m_selection;
    m_selection = t;
    result.notify = result.repaint = true;
    return result;
}

bool DynamicTabModel::Release() {
    m_mouseDown = false;
    if (m_pressedButton == -1) return false;
    m_pressedButton = -1;
    return true;
}

bool DynamicTabModel::Hover(int x, int y) {
    // Hover marks stay frozen while the mouse button is down, until Release.
    if (m_mouseDown) return false;
    bool changed = false;
    int button = -1;
    if (ScrollShown()) {
        button = ButtonAt(x, y);
        if (button == m_pressedButton) button = -1;
    }
    if (button != m_hoverButton) {
        m_hoverButton = button;
        changed = true;
    }
    // A hovered scroll button wins over a tab lying beneath it.
    const int tab = m_hoverButton == -1 ? HitTestTab(x, y) : -1;
    if (tab != m_hoverTab) {
        m_hoverTab = tab;
        changed = true;
    }
    return changed;
}

bool DynamicTabModel::Leave() {
    const bool changed = m_hoverButton != -1 || m_hoverTab != -1;
    m_hoverButton = m_hoverTab = -1;
    return changed;
}

} // namespace zy
