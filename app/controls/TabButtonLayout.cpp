/*
 * Gives a tab button's picture slot and caption position: an icon 16 wide with iconX 4 puts the
 * text at 24, or 25 while pressed.
 */
#include "app/controls/TabButtonLayout.h"

namespace zy {

int TabButtonLayout::State(bool disabled, bool pressed, bool selected, bool hover, bool focus) {
    if (disabled) return 3;
    if (pressed || selected) return 1;
    if (hover || focus) return 2;
    return 0;
}

int TabButtonLayout::CaptionX(bool iconDrawn, int iconWidth, int iconX, int tabWidth, int textWidth,
                              bool pressed) {
    const int x = iconDrawn ? iconWidth + 2 * iconX : (tabWidth - textWidth) / 2;
    return pressed ? x + 1 : x;
}

} // namespace zy
