/*
 * Checks an ordered choice of entries out of a fixed list of names: adding, removing, moving one
 * entry, and which move buttons are enabled for a selection. The choice can be read as texts or as
 * indexes into the names, and both keep the chosen order.
 */
#include "app/spot/ColorTableModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zy;

namespace {

using Texts = std::vector<std::string>;
using Indexes = std::vector<std::int16_t>;
using M = ColorTableModel::Move;

ColorTableModel Statistics(const Indexes& chosen) {
    return ColorTableModel({"max", "min", "avg", "sd", "ratio"}, chosen);
}

} // namespace

TEST(ColorTableModel, AddAppendsMissingNamesInAscendingOrder) {
    ColorTableModel block = Statistics({2});
    block.Add({2});
    EXPECT_EQ((Texts{"avg"}), block.Chosen());
    // 2 is already chosen, and 9 and -1 have no name, so only 0 and 4 are appended, sorted, behind
    // the entry already there.
    block.Add({4, 0, 2, 9, -1});
    EXPECT_EQ((Texts{"avg", "max", "ratio"}), block.Chosen());
    EXPECT_EQ((Indexes{2, 0, 4}), block.ChosenIndexes());
}

TEST(ColorTableModel, RemoveSelectedAndRemoveAll) {
    ColorTableModel block = Statistics({0, 1, 2, 3, 4});
    // Both numbers refer to the list before the call: dropping 1 first and then counting to 3
    // again would take out 4 instead of 3. The repeated 1 removes one entry.
    block.Remove({3, 1, 1});
    EXPECT_EQ((Indexes{0, 2, 4}), block.ChosenIndexes());
    block.RemoveAll();
    EXPECT_TRUE(block.ChosenIndexes().empty());
    EXPECT_EQ(ColorTableModel::OrderButtons{}, block.OrderButtonStates({}));
}

TEST(ColorTableModel, MovesOnlyOneSelectedEntryAndStopsAtTheEnds) {
    struct Case {
        M move;
        std::vector<int> selected;
        int expectedPosition;
        Indexes expected;
    };
    const Case cases[] = {
        {M::ToTop, {2}, 0, {2, 0, 1, 3}},    {M::Up, {2}, 1, {0, 2, 1, 3}},
        {M::Down, {1}, 2, {0, 2, 1, 3}},     {M::ToBottom, {0}, 3, {1, 2, 3, 0}},
        {M::Up, {0}, 0, {0, 1, 2, 3}},       {M::Down, {3}, 3, {0, 1, 2, 3}},
        {M::Down, {0, 1}, -1, {0, 1, 2, 3}}, {M::ToTop, {}, -1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ColorTableModel block = Statistics({0, 1, 2, 3});
        // The result is the position where the entry ends up, even if it was at the end and
        // stayed; -1 means that the selection was not exactly one entry.
        EXPECT_EQ(c.expectedPosition, block.MoveSelected(c.move, c.selected));
        EXPECT_EQ(c.expected, block.ChosenIndexes());
    }
}

TEST(ColorTableModel, OrderButtonsFollowTheSelection) {
    using B = ColorTableModel::OrderButtons;
    const ColorTableModel block = Statistics({0, 1, 2});
    EXPECT_EQ((B{false, false, true, true}), block.OrderButtonStates({0}));
    EXPECT_EQ((B{true, true, true, true}), block.OrderButtonStates({1}));
    EXPECT_EQ((B{true, true, false, false}), block.OrderButtonStates({2}));
    EXPECT_EQ(B{}, block.OrderButtonStates({0, 1}));
    EXPECT_EQ(B{}, block.OrderButtonStates({}));
    // A sole entry is first and last at once, so it can move in neither direction.
    EXPECT_EQ(B{}, Statistics({0}).OrderButtonStates({0}));
}

TEST(ColorTableModel, EqualNamesMapToTheLowerIndexAndUnknownIndexesAreDropped) {
    // Index 2 names "a" a second time and becomes 0; 7 and -1 name nothing.
    ColorTableModel block({"a", "b", "a"}, {2, 7, -1, 1});
    EXPECT_EQ((Texts{"a", "b"}), block.Chosen());
    EXPECT_EQ((Indexes{0, 1}), block.ChosenIndexes());
}
