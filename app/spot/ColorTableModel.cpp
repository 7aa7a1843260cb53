/*
 * Holds the offered names and an ordered list of chosen ones, and changes that list by positions
 * the caller has selected. The choice is kept as names; indexes are turned into names on
 * construction and back again by ChosenIndexes. Positions outside the lists are ignored.
 */
#include "app/spot/ColorTableModel.h"

#include <algorithm>
#include <utility>

namespace zy {

ColorTableModel::ColorTableModel(std::vector<std::string> names, const std::vector<std::int16_t>& chosen)
    : m_names(std::move(names)) {
    for (std::int16_t index : chosen)
        if (index >= 0 && std::size_t(index) < m_names.size())
            m_chosen.push_back(m_names[std::size_t(index)]);
}

void ColorTableModel::Add(std::vector<int> selectedOffers) {
    // Sorting makes new entries follow the order of the offers, not the order in which they were
    // selected.
    std::sort(selectedOffers.begin(), selectedOffers.end());
    for (int position : selectedOffers) {
        if (position < 0 || std::size_t(position) >= m_names.size()) continue;
        const std::string& name = m_names[std::size_t(position)];
        if (std::find(m_chosen.begin(), m_chosen.end(), name) == m_chosen.end()) m_chosen.push_back(name);
    }
}

void ColorTableModel::Remove(std::vector<int> selected) {
    std::sort(selected.begin(), selected.end());
    // A position given twice would otherwise erase the following entry as well.
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // Erasing from the back keeps the smaller positions valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && std::size_t(*it) < m_chosen.size()) m_chosen.erase(m_chosen.begin() + *it);
}

int ColorTableModel::MoveSelected(Move move, const std::vector<int>& selected) {
    if (selected.size() != 1) return -1;
    const int from = selected.front();
    const int last = int(m_chosen.size()) - 1;
    if (from < 0 || from > last) return -1;
    int to = from;
    switch (move) {
    case Move::ToTop:
        to = 0;
        break;
    case Move::Up:
        to = std::max(0, from - 1);
        break;
    case Move::Down:
        to = std::min(last, from + 1);
        break;
    case Move::ToBottom:
        to = last;
        break;
    }
    std::string entry = std::move(m_chosen[std::size_t(from)]);
    m_chosen.erase(m_chosen.begin() + from);
    // The target counts in the list after the erase, so it is the entry's final position: moving B
    // of A, B, C, D to the bottom has to = 3, and A, C, D becomes A, C, D, B.
    m_chosen.insert(m_chosen.begin() + to, std::move(entry));
    return to;
}

ColorTableModel::OrderButtons ColorTableModel::OrderButtonStates(const std::vector<int>& selected) const {
    OrderButtons buttons;
    // The order can be changed for a single selected entry only; otherwise the default states are
    // returned.
    if (m_chosen.empty() || selected.size() != 1) return buttons;
    const int at = selected.front();
    const bool first = at <= 0;
    const bool last = at >= int(m_chosen.size()) - 1;
    buttons.toTop = buttons.up = !first;
    buttons.down = buttons.toBottom = !last;
    return buttons;
}

std::vector<std::int16_t> ColorTableModel::ChosenIndexes() const {
    std::vector<std::int16_t> indexes;
    for (const std::string& text : m_chosen) {
        // The first match counts, so a name offered twice is written back as its first index.
        const auto it = std::find(m_names.begin(), m_names.end(), text);
        if (it != m_names.end()) indexes.push_back(static_cast<std::int16_t>(it - m_names.begin()));
    }
    return indexes;
}

} // namespace zy
