#pragma once

namespace zy {

// The tab button's choices, without a window: its state, the picture it shows, and where its caption
// starts.
class TabButtonLayout {
public:
    // State: disabled 3, pressed or the current tab 1, hover or focus 2, else 0.
    static int State(bool disabled, bool pressed, bool selected, bool hover, bool focus);
    // The picture: the hover picture whenever the mouse is over an enabled tab, else the state's.
    static int PictureSlot(int state, bool hover) { return hover && state != 3 ? 2 : state; }
    // The current tab under the mouse keeps its bottom row white, open towards its page.
    static bool OpenBottomRow(int state, int pictureSlot) { return state == 1 && pictureSlot == 2; }
    // After an icon: icon width + 2 x icon x; without one the caption is centred. Pressed: one right.
    static int CaptionX(bool iconDrawn, int iconWidth, int iconX, int tabWidth, int textWidth, bool pressed);
};

} // namespace zy
