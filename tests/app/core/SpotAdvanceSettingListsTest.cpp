/*
 * Edits small lists of ranges, each holding a row of spot records, and compares what is left. The
 * functions under test keep the rows in step: adding or removing a spot position touches each
 * range. Range builds a row from thresholds and Marks reads it back, so a row is compared as a
 * vector of floats. A call that returns kSpotSettingsRefused must leave the lists as they were.
 */
#include "app/core/SpotAdvanceSettingLists.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

// A record told apart by its threshold.
tagSpotAdvanceSettingSpot_define Marked(float mark) {
    tagSpotAdvanceSettingSpot_define s;
    s.thresholdPercent = mark;
    return s;
}

tagSpotAdvanceSettingEval_define Range(std::initializer_list<float> marks) {
    tagSpotAdvanceSettingEval_define range;
    for (float m : marks)
        range.spots.push_back(Marked(m));
    return range;
}

std::vector<float> Marks(const tagSpotAdvanceSettingEval_define& range) {
    std::vector<float> marks;
    for (const auto& s : range.spots)
        marks.push_back(s.thresholdPercent);
    return marks;
}

// The threshold expected in records the functions make up themselves: for a null record, as
// padding and after a reset.
constexpr float kDefault = 30.0f;

} // namespace

TEST(SpotAdvanceSettingLists, AppendingToEmptyListsCreatesTheExistingRangesList) {
    SpotSettingsLists lists;
    const tagSpotAdvanceSettingSpot_define record = Marked(1);
    AppendSpotAdvanceSetting(lists, &record);
    ASSERT_EQ(1u, lists.size());
    EXPECT_EQ(std::vector<float>{1}, Marks(lists[0]));

    lists = {Range({}), Range({}), Range({})};
    AppendSpotAdvanceSetting(lists, &record);
    AppendSpotAdvanceSetting(lists, nullptr);
    for (const auto& range : lists)
        EXPECT_EQ((std::vector<float>{1, kDefault}), Marks(range));
    lists[1].spots[0].thresholdPercent = 9; // independent copies
    EXPECT_EQ(1, lists[2].spots[0].thresholdPercent);

    SpotSettingsLists fresh;
    // On an empty list the range for the existing spots is made first and stays empty, so the
    // appended one lands at position 1.
    AppendSpotAdvanceSettingList(fresh, Range({4}));
    ASSERT_EQ(2u, fresh.size());
    EXPECT_TRUE(fresh[0].spots.empty());
    EXPECT_EQ(std::vector<float>{4}, Marks(fresh[1]));
}

TEST(SpotAdvanceSettingLists, RemovalsWorkFromTheHighestPosition) {
    SpotSettingsLists lists = {Range({0, 1, 2, 3}), Range({10, 11, 12, 13})};
    // Positions refer to the rows as they were before the call. Taking 2 and then 0 from {0, 1, 2,
    // 3} leaves {1, 3}; taking 0 first would shift the row and leave {1, 2}.
    EXPECT_EQ(kSpotSettingsOk, RemoveSpotAdvanceSettings(lists, {2, 0}));
    EXPECT_EQ((std::vector<float>{1, 3}), Marks(lists[0]));
    EXPECT_EQ((std::vector<float>{11, 13}), Marks(lists[1]));

    SpotSettingsLists ranges = {Range({0}), Range({1}), Range({2}), Range({3})};
    // The repeated 2 counts once. Removing it twice would also take the range marked 3, which had
    // moved up into its place.
    EXPECT_EQ(kSpotSettingsOk, RemoveSpotAdvanceSettingLists(ranges, {0, 2, 2}));
    ASSERT_EQ(2u, ranges.size());
    EXPECT_EQ(std::vector<float>{1}, Marks(ranges[0]));
    EXPECT_EQ(std::vector<float>{3}, Marks(ranges[1]));
}

TEST(SpotAdvanceSettingLists, PositionsOutsideTheListsAreRefusedWholly) {
    SpotSettingsLists lists = {Range({0, 1}), Range({10})};
    // The copy shows that a refused call changes nothing, not even at a valid position such as
    // spot 0 below.
    const SpotSettingsLists before = lists;
    EXPECT_EQ(kSpotSettingsRefused, RemoveSpotAdvanceSettings(lists, {0, 1})); // range 1 has no spot 1
    EXPECT_EQ(kSpotSettingsRefused, RemoveSpotAdvanceSettings(lists, {-1}));
    EXPECT_EQ(kSpotSettingsRefused, RemoveSpotAdvanceSettingLists(lists, {1, 2}));
    EXPECT_EQ(kSpotSettingsRefused, InsertSpotAdvanceSettingList(Range({}), lists, 3));
    EXPECT_EQ(kSpotSettingsRefused, InsertSpotAdvanceSettings(lists, -1, {}));
    EXPECT_EQ(kSpotSettingsRefused, ResetSpotAdvanceSettings(lists, -1, 2));
    ASSERT_EQ(before.size(), lists.size());
    for (std::size_t r = 0; r < lists.size(); ++r)
        EXPECT_EQ(Marks(before[r]), Marks(lists[r]));
    EXPECT_EQ(nullptr, GetSpotAdvanceSetting(lists, 1, 1));
    EXPECT_EQ(nullptr, GetSpotAdvanceSetting(lists, 2, 0));
    ASSERT_NE(nullptr, GetSpotAdvanceSetting(lists, 0, 1));
    EXPECT_EQ(1, GetSpotAdvanceSetting(lists, 0, 1)->thresholdPercent);
}

TEST(SpotAdvanceSettingLists, InsertedRangeListsTakeTheFirstRangesLength) {
    SpotSettingsLists lists = {Range({0, 1, 2}), Range({10, 11, 12})};
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettingList(Range({7, 8}), lists, 1));
    EXPECT_EQ((std::vector<float>{7, 8, kDefault}), Marks(lists[1]));
    // The length comes from the range that was first before the call, so the fourth value, 9, is
    // dropped.
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettingList(Range({4, 5, 6, 9}), lists, 0));
    EXPECT_EQ((std::vector<float>{4, 5, 6}), Marks(lists[0]));
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettingList(Range({3}), lists, 4));
    ASSERT_EQ(5u, lists.size());
    EXPECT_EQ((std::vector<float>{3, kDefault, kDefault}), Marks(lists[4]));
    EXPECT_EQ((std::vector<float>{10, 11, 12}), Marks(lists[3]));

    SpotSettingsLists empty;
    // No first range means a length of zero, so both given records are dropped.
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettingList(Range({1, 2}), empty, 0));
    ASSERT_EQ(1u, empty.size());
    EXPECT_TRUE(empty[0].spots.empty());
}

TEST(SpotAdvanceSettingLists, InsertedSpotsResetAndClear) {
    SpotSettingsLists lists = {Range({0, 1}), Range({10, 11}), Range({20, 21})};
    // Record i goes to range i. The third range has no record of its own and gets the default, so
    // the rows stay equally long.
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettings(lists, 1, {Marked(5), Marked(15)}));
    EXPECT_EQ((std::vector<float>{0, 5, 1}), Marks(lists[0]));
    EXPECT_EQ((std::vector<float>{10, 15, 11}), Marks(lists[1]));
    EXPECT_EQ((std::vector<float>{20, kDefault, 21}), Marks(lists[2]));
    // A position past the end is cut back to the end, so 99 appends; without records each range
    // gets the default.
    EXPECT_EQ(kSpotSettingsOk, InsertSpotAdvanceSettings(lists, 99, {}));
    EXPECT_EQ(kDefault, lists[0].spots.back().thresholdPercent);
    EXPECT_EQ(4u, lists[2].spots.size());

    EXPECT_EQ(kSpotSettingsOk, ResetSpotAdvanceSettings(lists, 2, 3));
    ASSERT_EQ(2u, lists.size());
    EXPECT_EQ((std::vector<float>{kDefault, kDefault, kDefault}), Marks(lists[1]));
    ClearSpotAdvanceSettings(lists);
    EXPECT_TRUE(lists.empty());
}
