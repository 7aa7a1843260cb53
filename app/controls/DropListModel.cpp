/*
 * Keeps the items, the selection and the open or closed state of a drop-down menu, without any
 * window. Press comes before BeginShow, which tells whether to open the menu, and EndShow takes
 * the menu's result.
 */
#include "app/controls/DropListModel.h"

#include <algorithm>

namespace zy {

DropListModel::ItemSize DropListModel::MeasureItems(const std::vector<Extent>& texts, bool marks) {
    int widest = 0, tallest = 0;
    for (const Extent& e : texts) {
        widest = std::max(widest, e.width);
        tallest = std::max(tallest, e.height);
    }
    ItemSize size;
    // With marks, a square column as wide as the tallest text is added: 60 by 12 gives 77 by 16.
    size.width = widest + 5 + (marks ? tallest : 0);
    size.height = tallest + 4;
    return size;
}

void DropListModel::RemoveAllItems() {
    if (m_menuBuilt) {
        m_selection = -1;
        m_menuBuilt = false;
    }
    m_items.clear();
}

void DropListModel::AddItem(const std::string& text) {
    m_items.push_back(text);
    m_itemsChanged = true;
}

void DropListModel::Built() {
    m_itemsChanged = false;
    m_menuBuilt = true;
}

void DropListModel::Press(TimePoint now) {
    // The press that dismissed the menu must not open it again: marked as showing, the next
    // BeginShow returns false.
    if (m_dismissed && now - m_dismissedAt < kReopenDelay) m_showing = true;
    m_dismissed = false;
}

bool DropListModel::BeginShow() {
    if (m_showing) {
        m_showing = false;
        return false;
    }
    m_showing = true;
    return true;
}

bool DropListModel::EndShow(int command, TimePoint now) {
    m_showing = false;
    // Commands count from 1, so command 3 selects index 2; anything outside the list counts as a
    // dismissal.
    if (command > 0 && command <= static_cast<int>(m_items.size())) {
        m_selection = command - 1;
        return true;
    }
    m_dismissed = true;
    m_dismissedAt = now;
    return false;
}

int DropListModel::MarkSlot(int index) const {
    if (!m_withMarks) return -1;
    return index == m_selection ? 1 : 0;
}

} // namespace zy
