#pragma once

namespace zy {

// Rules of the frozen-column list that need no window: the first column kept no wider than the list
// (held back while the list is narrow, given back when it widens), and the keys of the display mode.
class FrozenColumnRules {
public:
    static constexpr int kPageRows = 25;

    // Width the first column gets when asked for `requested` in a list of clientWidth pixels
    // (an empty client area limits nothing).
    static int LimitFirstColumn(int requested, int clientWidth);

    // The list was resized to `listWidth` with the first column `firstWidth` wide: the width the
    // first column is written with (before the limit above).
    int Resize(int firstWidth, int listWidth);
    // The user drags a divider: the held-back width is forgotten.
    void UserSetsWidth() { m_widthSaved = false; }
    bool WidthSaved() const { return m_widthSaved; }

    // What a key does while the list only displays (click mode bit 0 clear).
    struct DisplayKey {
        enum class Action { Scroll, Default, Ignore } action = Action::Ignore;
        int rows = 0; // rows to scroll, negative up
    };
    static DisplayKey DisplayModeKey(int keyCode, int rowCount);
    // Digits and the space bar, which would select or search, do nothing in the display mode.
    static bool NeutralisedInDisplayMode(int keyCode);

private:
    static DisplayKey KeyAction(int keyCode, int rowCount);

    bool m_widthSaved = false;
    int m_savedWidth = 0;
};

} // namespace zy
