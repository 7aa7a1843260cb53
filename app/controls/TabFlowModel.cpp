/*
 * Keeps the selection, hover and press of a row of equally wide items. During a press m_pressStart
 * holds the item where it began, while m_pressed is the item shown down, or -1 while the pointer
 * is off it.
 */
#include "app/controls/TabFlowModel.h"

#include <algorithm>

namespace zy {

int TabFlowModel::ItemWidthFor(int widestName) {
    return std::max(kItemWidth, kNameLeft + widestName + kNameRight);
}

int TabFlowModel::HitTest(int x, int y) const {
    if (y < 0 || y >= kItemHeight || x < 0 || m_itemWidth <= 0) return -1;
    // With items 100 wide and a count of 3, x 299 hits item 2 and x 300 gives -1.
    const int index = x / m_itemWidth;
    return index < m_count ? index : -1;
}

bool TabFlowModel::SetCurSel(int index) {
    if (index < 0 || index >= m_count) return false;
    m_prevSel = m_curSel;
    m_curSel = index;
    return true;
}

bool TabFlowModel::MouseOver(int hit) {
    if (m_pressStart == -1) {
        if (hit == m_hover) return false;
        m_hover = hit;
        return true;
    }
    // While pressed, the item pops up when the mouse leaves it and goes down again on return.
    if (hit != m_pressStart)
        m_pressed = -1;
    else if (m_pressed == -1)
        m_pressed = m_pressStart;
    return true;
}

// m_pressStart stays, so returning during a press pushes the item down again.
void TabFlowModel::Leave() {
    m_hover = -1;
    m_pressed = -1;
}

bool TabFlowModel::Press(int hit) {
    if (hit == m_pressed) return false;
    m_pressed = hit;
    m_pressStart = hit;
    return true;
}

bool TabFlowModel::Release(int hit) {
    m_pressed = -1;
    bool changed = false;
    // A press begun on another item selects nothing; with no press on record the release alone
    // selects.
    if (hit >= 0 && hit != m_curSel && (m_pressStart == -1 || hit == m_pressStart)) {
        m_prevSel = m_curSel;
        m_curSel = hit;
        changed = true;
    }
    m_pressStart = -1;
    return changed;
}

int TabFlowModel::KeyTarget(bool right) const {
    const int target = right ? m_curSel + 1 : m_curSel - 1;
    return target >= 0 && target < m_count ? target : -1;
}

TabFlowModel::State TabFlowModel::StateOf(int index) const {
    if (index == m_pressed || index == m_curSel) return Selected;
    if (index == m_hover) return Hover;
    return Normal;
}

} // namespace zy
