/*
 * Lays tabs side by side from their text widths. The constructor fixes the plain places once;
 * TabRect applies the raise on each query, so the calls need the current selection passed in.
 */
#include "app/controls/TabRowLayout.h"

#include <algorithm>

namespace zy {

TabRowLayout::TabRowLayout(const std::vector<int>& textWidths, int lineHeight)
    : m_rowHeight(lineHeight + 8 + kRaise) {
    // The first tab starts kRaise in, so that it reaches exactly 0 when it is selected and
    // widened.
    int x = kRaise;
    for (int w : textWidths) {
        const int width = std::max(kMinWidth, w + 2 * kPadding);
        m_lefts.push_back(x);
        m_widths.push_back(width);
        x += width;
    }
}

wxRect TabRowLayout::TabRect(int i, int selection) const {
    if (i < 0 || i >= static_cast<int>(m_lefts.size())) return wxRect();
    wxRect r(m_lefts[i], kRaise, m_widths[i], m_rowHeight - kRaise);
    if (i == selection) {
        // raised, and one row lower so that it covers the page frame under it
        r.Inflate(kRaise, 0);
        r.y = 0;
        r.height = m_rowHeight + 1;
    }
    return r;
}

int TabRowLayout::HitTest(const wxPoint& point, int selection) const {
    // the raised current tab lies above its neighbours
    if (TabRect(selection, selection).Contains(point)) return selection;
    for (int i = 0; i < static_cast<int>(m_lefts.size()); ++i)
        if (TabRect(i, selection).Contains(point)) return i;
    return -1;
}

int TabRowLayout::CaptionTop(int i, int selection, int textHeight) const {
    const wxRect r = TabRect(i, selection);
    if (i == selection) return r.y + (r.height - textHeight) / 2;
    // GetBottom is the last row inside, so two rows stay free below the caption.
    return r.GetBottom() - 1 - textHeight;
}

} // namespace zy
