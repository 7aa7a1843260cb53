/*
 * Checks the state behind a drop-down list without opening a window: item measuring, the open and
 * close cycle, the reopen delay and the selection mark. Time is passed in as time points, so the
 * delay is tested without waiting. BeginShow() opens a cycle that EndShow() closes with the result
 * and the closing time.
 */
#include "app/controls/DropListModel.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

using namespace std::chrono_literals;

TEST(DropList, ItemSizeFromTheWidestAndTallestText) {
    const std::vector<DropListModel::Extent> texts{{14, 12}, {9, 16}};
    const auto plain = DropListModel::MeasureItems(texts, false);
    // The widest text is 14 and the tallest 16, so 14 + 5 = 19 and 16 + 4 = 20; marks add 16 more
    // to the width.
    EXPECT_EQ(plain.width, 19);
    EXPECT_EQ(plain.height, 20);
    EXPECT_EQ(DropListModel::MeasureItems(texts, true).width, 35);
}

TEST(DropList, ChoiceNotifiesOnceAndDismissalChangesNothing) {
    DropListModel list;
    for (const char* text : {"a", "b", "c"})
        list.AddItem(text);
    list.SetSelection(-1);
    const auto t0 = DropListModel::TimePoint{} + 1s;
    ASSERT_TRUE(list.BeginShow());
    list.Built();
    // Results count from one, with zero for a dismissal, so 3 selects index 2.
    EXPECT_TRUE(list.EndShow(3, t0));
    EXPECT_EQ(list.Selection(), 2);
    ASSERT_TRUE(list.BeginShow());
    EXPECT_FALSE(list.EndShow(0, t0)); // Escape
    EXPECT_EQ(list.Selection(), 2);
}

TEST(DropList, AClickWithinTheReopenDelayDoesNotReopen) {
    DropListModel list;
    list.AddItem("a");
    const auto t0 = DropListModel::TimePoint{} + 1s;
    ASSERT_TRUE(list.BeginShow());
    list.EndShow(0, t0);
    list.Press(t0 + 99ms);
    EXPECT_FALSE(list.BeginShow());
    list.Press(t0 + 500ms);
    EXPECT_TRUE(list.BeginShow());
    // This close restarts the delay: the press at 700 ms comes 200 ms after it and opens again.
    list.EndShow(0, t0 + 500ms);
    list.Press(t0 + 700ms);
    EXPECT_TRUE(list.BeginShow());
}

TEST(DropList, RefilledItemsAndMarks) {
    DropListModel list;
    list.SetWithMarks(true);
    for (const char* text : {"a", "b"})
        list.AddItem(text);
    list.SetSelection(1);
    EXPECT_EQ(list.MarkSlot(0), 0);
    EXPECT_EQ(list.MarkSlot(1), 1);
    list.BeginShow();
    list.Built();
    list.EndShow(0, {});
    list.RemoveAllItems();
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(list.MarkSlot(0), 0);
    EXPECT_EQ(list.MarkSlot(1), 0);
    list.AddItem("x");
    EXPECT_TRUE(list.ItemsChanged());
    EXPECT_EQ(list.Items(), std::vector<std::string>{"x"});
    DropListModel plain;
    EXPECT_EQ(plain.MarkSlot(0), -1);
}

} // namespace
} // namespace zy
