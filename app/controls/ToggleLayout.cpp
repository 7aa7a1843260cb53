/*
 * Chooses a toggle's picture slot, 0 if it is not loaded, and widens the focus box.
 */
#include "app/controls/ToggleLayout.h"

namespace zy {

int ToggleLayout::Slot(bool disabled, bool held, bool checked, bool checkedLoaded, bool disabledLoaded) {
    if (disabled) return disabledLoaded ? 3 : 0;
    if (held || checked) return checkedLoaded ? 1 : 0;
    return 0;
}

wxRect ToggleLayout::WidenFocusBox(const wxRect& box, const wxSize& control) {
    int left = box.GetLeft(), top = box.GetTop();
    int right = box.GetRight() + 1, bottom = box.GetBottom() + 1; // exclusive edges
    if (left > 0) --left;
    if (top > 0) --top;
    // In a control 20 wide, a right edge of 18 moves to 19, and 19 stays.
    if (right < control.x - 1) ++right;
    if (bottom < control.y - 1) ++bottom;
    return wxRect(wxPoint(left, top), wxSize(right - left, bottom - top));
}

} // namespace zy
