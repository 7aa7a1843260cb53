/*
 * Drives the tab strip's layout, paging, selection and hover through plain coordinates, with no
 * window. A count only takes effect on the strip after RecalcLayout(), and each press is paired
 * with Release() before the next one. The expected numbers rest on two 24 pixel buttons at the
 * right end and on tabs that repeat every 46 pixels, a 45 pixel slot and a gap of one.
 */
#include "app/controls/DynamicTabModel.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// Ten tabs of text width 30 (slot 45) in a strip 300 pixels wide: 252 available, 5 whole tabs.
DynamicTabModel TenTabs(int count = 10) {
    DynamicTabModel model(30);
    // The layout is redone after every added tab, so the strip passes from fitting to scrolling on
    // the way to ten.
    for (int i = 1; i <= count; ++i) {
        model.SetCount(i);
        model.RecalcLayout(300);
    }
    return model;
}

// The centre of tab i of the shown row.
int TabX(const DynamicTabModel& m, int i) {
    return m.TabLeft(i) + 20;
}

TEST(DynamicTab, LayoutAndPaging) {
    DynamicTabModel model = TenTabs();
    EXPECT_EQ(model.SlotWidth(), 45);
    EXPECT_EQ(model.VisibleCount(), 5);
    EXPECT_EQ(model.DrawnCount(), 6) << "tab 5 shows partly under the buttons";
    EXPECT_TRUE(model.ButtonDisabled(0));
    EXPECT_FALSE(model.ButtonDisabled(1));

    // The buttons fill the last 48 pixels, so their centres lie at x = 264 for left and x = 288
    // for right.
    const int right = 300 - 48 + 24 + 12, left = 300 - 48 + 12;
    EXPECT_TRUE(model.Press(right, 12).startRepeat);
    EXPECT_EQ(model.FirstVisible(), 5);
    EXPECT_TRUE(model.ButtonDisabled(1)) << "5 >= 10 - 5";
    EXPECT_TRUE(model.Release());
    model.Press(left, 12);
    EXPECT_EQ(model.FirstVisible(), 0);
    model.Release();
    EXPECT_EQ(model.Selection(), 0) << "paging never selects";
}

TEST(DynamicTab, PagingRightStopsAtTheLastPage) {
    DynamicTabModel model(30);
    model.SetCount(10);
    model.RecalcLayout(48 + 4 * 46); // visible 4
    ASSERT_EQ(model.VisibleCount(), 4);
    model.SetCurSel(7);
    ASSERT_EQ(model.FirstVisible(), 4);
    model.Press(48 + 4 * 46 - 12, 12);
    // A page is the full visible count and is not held back to fill the strip: 4 + 4 = 8, although
    // 10 - 4 = 6 would still show four tabs.
    EXPECT_EQ(model.FirstVisible(), 8) << "tabs 8 and 9 shown";
    model.Release();
}

TEST(DynamicTab, ClicksSelectAndOnlyChangesNotify) {
    DynamicTabModel model = TenTabs();
    EXPECT_FALSE(model.Press(TabX(model, 0), 12).notify) << "the selected tab";
    model.Release();
    EXPECT_FALSE(model.Press(model.TabLeft(1) - 1, 12).notify) << "the gap between tabs";
    model.Release();
    // Five tabs take 5 x 46 = 230 of the 252 pixels, which leaves 22 of tab 5 showing; the click
    // 20 pixels in still hits it. Selecting it scrolls just far enough to show it whole, 5 - 5 + 1
    // = 1.
    const auto r = model.Press(TabX(model, 5), 12); // the partly shown tab
    EXPECT_TRUE(r.notify);
    EXPECT_EQ(model.Selection(), 5);
    EXPECT_EQ(model.PreviousSelection(), 0);
    EXPECT_EQ(model.FirstVisible(), 1);
    model.Release();
}

TEST(DynamicTab, SetCurSelScrollsIntoViewAndIgnoresOutsideIndexes) {
    DynamicTabModel model = TenTabs();
    model.SetCurSel(7);
    EXPECT_EQ(model.Selection(), 7);
    // Tab 7 becomes the last whole tab, 7 - 5 + 1 = 3; going back to tab 1 makes it the first one
    // instead.
    EXPECT_EQ(model.FirstVisible(), 3);
    model.SetCurSel(1);
    EXPECT_EQ(model.FirstVisible(), 1);
    for (int bad : {10, 11, -1}) {
        model.SetCurSel(bad);
        EXPECT_EQ(model.Selection(), 1) << bad;
    }
}

TEST(DynamicTab, FewTabsFitWithoutButtons) {
    DynamicTabModel model = TenTabs();
    model.SetCurSel(9);
    ASSERT_GT(model.FirstVisible(), 0);
    model.SetCount(4);
    EXPECT_TRUE(model.RecalcLayout(300)) << "4 x 46 = 184 <= 252; back to the first tab";
    EXPECT_FALSE(model.ScrollShown());
    EXPECT_EQ(model.FirstVisible(), 0);
    EXPECT_EQ(model.ButtonAt(300 - 12, 12), -1);
    EXPECT_EQ(model.DrawnCount(), 4);
    model.RemoveAll();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.DrawnCount(), 0);
}

TEST(DynamicTab, HoverFollowsThePointerButNotWhilePressed) {
    DynamicTabModel model = TenTabs();
    EXPECT_TRUE(model.Hover(TabX(model, 2), 10));
    EXPECT_EQ(model.HoverTab(), 2);
    EXPECT_TRUE(model.Hover(300 - 12, 12));
    EXPECT_EQ(model.HoverButton(), 1);
    // Tab and button hover exclude each other, so moving onto a button clears the hovered tab.
    EXPECT_EQ(model.HoverTab(), -1);
    model.Press(TabX(model, 1), 10);
    EXPECT_FALSE(model.Hover(TabX(model, 3), 10));
    model.Release();
    EXPECT_TRUE(model.Leave());
}

} // namespace
} // namespace zy
