/*
 * Picks the slot by disabled, pressed, then hover; a slot that is not loaded gives 0.
 */
#include "app/controls/SpinLook.h"

namespace zy {

int SpinLook::Choose(const Inputs& in) {
    int slot = 0;
    if (in.disabled)
        slot = 3;
    else if (in.pressed)
        slot = in.upperHalf ? 1 : 4;
    else if (in.hover)
        slot = in.upperHalf ? 2 : 5;
    return in.loaded[slot] ? slot : 0;
}

} // namespace zy
