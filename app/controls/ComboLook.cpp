/*
 * Picks a combo box's picture slot from its state; the first matching condition wins, so disabled
 * beats dropped down, which beats focus and hover.
 */
#include "app/controls/ComboLook.h"

namespace zy {

ComboLook::Look ComboLook::Choose(const Inputs& in) {
    Look look;
    if (in.disabled) {
        look = {Disabled, false};
    } else if (in.droppedDown) {
        look = {Focused, true};
    } else if (!in.focusOnEdit) {
        look = {in.boxFocused ? Normal : (in.hover ? Hover : Normal), false};
    } else if (in.dropDownList) {
        look = {in.hover ? Hover : Focused, false};
    } else {
        look = {Normal, true};
    }
    // Falls back to Normal when the chosen picture isn't loaded; the other member stays as chosen.
    if (!in.loaded[look.slot]) look.slot = Normal;
    return look;
}

} // namespace zy
