/*
 * Checks, without a window, how a tab button's flags reduce to a state, how state and hover pick
 * the picture and the open bottom row, and where the caption starts.
 */
#include "app/controls/TabButtonLayout.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(TabButton, StateAndPicture) {
    // Disabled beats selected, hover and focus (3); pressed or selected gives 1; hover or focus
    // alone gives 2. Hover turns state 1 into picture 2, and only that pair opens the bottom row.
    struct Case {
        bool disabled, pressed, selected, hover, focus;
        int state, picture;
        bool openBottom;
    } cases[] = {
        {false, false, false, false, false, 0, 0, false}, {false, false, true, false, false, 1, 1, false},
        {false, false, true, true, false, 1, 2, true},    {false, false, false, true, false, 2, 2, false},
        {false, false, false, false, true, 2, 2, false},  {false, true, false, true, false, 1, 2, true},
        {true, false, true, true, true, 3, 3, false},
    };
    for (const Case& c : cases) {
        const int state = TabButtonLayout::State(c.disabled, c.pressed, c.selected, c.hover, c.focus);
        EXPECT_EQ(state, c.state);
        const int picture = TabButtonLayout::PictureSlot(state, c.hover);
        EXPECT_EQ(picture, c.picture);
        EXPECT_EQ(TabButtonLayout::OpenBottomRow(state, picture), c.openBottom);
    }
}

TEST(TabButton, CaptionAfterTheIconOrCentred) {
    for (int textWidth : {10, 60, 150})
        EXPECT_EQ(TabButtonLayout::CaptionX(true, 24, 10, 200, textWidth, false), 44);
    // With an icon the caption starts at icon width plus twice the margin, 24 + 2 * 2 = 28,
    // whatever the text width.
    EXPECT_EQ(TabButtonLayout::CaptionX(true, 24, 2, 136, 50, false), 28);
    // Without an icon it is centred, (136 - 50) / 2 = 43, and the last flag shifts it by one.
    EXPECT_EQ(TabButtonLayout::CaptionX(false, 0, 10, 136, 50, false), 43);
    EXPECT_EQ(TabButtonLayout::CaptionX(false, 0, 10, 136, 50, true), 44);
}

} // namespace
} // namespace zy
