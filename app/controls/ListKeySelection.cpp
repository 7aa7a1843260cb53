#include "app/controls/ListKeySelection.h"

#include <algorithm>

namespace zy {

ListKeySelection::Rows ListKeySelection::Extend(int current, int anchor, int step, int count) {
    if (count <= 0) return {};
    const bool onRow = current >= 0 && current < count;
    const int from = onRow ? current : step < 0 ? count : -1;
    const int to = std::clamp(from + step, 0, count - 1);
    const int fixed = anchor >= 0 && anchor < count ? anchor : onRow ? current : to;
    return {to, std::min(fixed, to), std::max(fixed, to)};
}

ListKeySelection::Rows ListKeySelection::SelectAll(int current, int count) {
    if (count <= 0) return {};
    return {current >= 0 && current < count ? current : 0, 0, count - 1};
}

} // namespace zy
