/*
 * Turns navigation keys into steps, and steps into a new current row with a selected range,
 * without touching the list. ForKey gives the step, which Move or Extend then applies.
 */
#include "app/controls/ListKeySelection.h"

#include <wx/defs.h>

#include <algorithm>

namespace zy {

ListKeySelection::Key ListKeySelection::ForKey(int keyCode, int page, int count) {
    using Kind = Key::Kind;
    page = std::max(page, 1);
    switch (keyCode) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return {Kind::Rows, -1};
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return {Kind::Rows, 1};
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return {Kind::Rows, -page};
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return {Kind::Rows, page};
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        // Home and End are steps as long as the list, which Extend clamps to its ends.
        return {Kind::Rows, -std::max(count, 1)};
    case WXK_END:
    case WXK_NUMPAD_END:
        return {Kind::Rows, std::max(count, 1)};
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return {Kind::Sideways, -1};
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return {Kind::Sideways, 1};
    default:
        return {};
    }
}

ListKeySelection::Rows ListKeySelection::Move(int current, int step, int count) {
    const Rows moved = Extend(current, -1, step, count);
    return {moved.current, moved.current, moved.current};
}

ListKeySelection::Rows ListKeySelection::Extend(int current, int anchor, int step, int count) {
    if (count <= 0) return {};
    const bool onRow = current >= 0 && current < count;
    // Without a current row the step starts just outside the list: one up from count reaches the
    // last row, one down from -1 the first.
    const int from = onRow ? current : step < 0 ? count : -1;
    const int to = std::clamp(from + step, 0, count - 1);
    // An anchor outside the list is replaced by the current row, or by the target when there is
    // none. With 10 rows, current 3, anchor 5 and step 4, the target is 7 and the range 5 to 7.
    const int fixed = anchor >= 0 && anchor < count ? anchor : onRow ? current : to;
    return {to, std::min(fixed, to), std::max(fixed, to)};
}

ListKeySelection::Rows ListKeySelection::SelectAll(int current, int count) {
    if (count <= 0) return {};
    return {current >= 0 && current < count ? current : 0, 0, count - 1};
}

} // namespace zy
