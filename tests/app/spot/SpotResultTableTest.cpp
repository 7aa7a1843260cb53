/*
 * Checks how spot results, statistics and per-spot settings become table text, and how edited
 * settings go back to the spots. SetItems picks value columns and statistics rows by index into
 * the two name lists; BuildRows then writes one row per spot followed by one per statistic. Cells
 * are the label, the chosen values and two setting columns. Most inputs are made-up numbers that
 * tell their own position, so a wrong column or row shows in the text.
 */
#include "app/spot/SpotResultTable.h"

#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zy;

namespace {

using Row = SpotResultTable::Row;
using Titles = std::vector<std::string>;

SpotResultTable::Texts Names() {
    SpotResultTable::Texts t;
    t.valueNames = {"X", "Y", "Z", "Lv", "x", "y", "u'", "v'", "T", "duv", "TJ", "duvJ", "Ld", "Pe", "Ev"};
    t.statisticNames = {"Max", "Min", "Ave", "SD", "Ratio"};
    t.numberTitle = "No.";
    t.invalidPixelTitle = "Invalid";
    t.userCalibrationTitle = "Calib";
    t.on = "ON";
    t.off = "OFF";
    return t;
}

// Value i is base + i: with base 1, Lv at index 3 reads 4 and x at index 4 reads 5.
SpotColorValues Values(float base) {
    SpotColorValues v{};
    for (int i = 0; i < SpotColorValues::Count; ++i)
        v[i] = base + float(i);
    return v;
}

// Statistics whose every figure says which group and statistic it is: group g gives 10 g + k.
SpotStatistics* TaggedStatistics(int, const SpotColorValues*, SpotStatistics* out) {
    for (int g = 0; g < SpotColorValues::Count; ++g)
        out->group[g] = {10.0 * g + 0, 10.0 * g + 1, 10.0 * g + 2, 10.0 * g + 3, 10.0 * g + 4};
    return out;
}

struct SpotResultTableTest : ::testing::Test {
    DataOutputSettings output;
    SpotResultTable table{Names(), output};
};

} // namespace

// The default choice is Lv, x and y: column 0 is the number, 1 to 3 the values, and the settings
// start at 4. With 9 spots the statistics begin at row 9.
TEST_F(SpotResultTableTest, ColumnsAndRowsFollowTheChosenLists) {
    EXPECT_EQ((Titles{"No.", "Lv", "x", "y", "Invalid", "Calib"}), table.ColumnTitles());
    EXPECT_EQ(4, table.FirstSettingColumn());
    EXPECT_EQ(5, table.LastColumn());
    const std::vector<SpotColorValues> nine(9, Values(1.0f));
    const auto rows = table.BuildRows(nine, {}, &TaggedStatistics);
    ASSERT_EQ(14u, rows.size());
    EXPECT_EQ("1", rows[0][0]);
    EXPECT_EQ("9", rows[8][0]);
    EXPECT_EQ("Max", rows[9][0]);
    EXPECT_EQ("Ratio", rows[13][0]);
    EXPECT_EQ("4.00", rows[0][1]);   // Lv, 2 decimals
    EXPECT_EQ("5.0000", rows[0][2]); // x, 4 decimals
    EXPECT_EQ("OFF", rows[0][4]);

    table.SetItems({}, {0, 1, 2, 3, 4});
    EXPECT_EQ((Titles{"No.", "Invalid", "Calib"}), table.ColumnTitles());
    table.SetItems({3}, {});
    EXPECT_EQ(9u, table.BuildRows(nine, {}, &TaggedStatistics).size());
}

TEST_F(SpotResultTableTest, StatisticsAndTheRatioOnlyForQuantitiesThatHaveOne) {
    table.SetItems({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {0, 3, 4});
    const auto rows = table.BuildRows({Values(0.0f), Values(1.0f)}, {}, &TaggedStatistics);
    ASSERT_EQ(5u, rows.size());
    const Row& maximum = rows[2];
    EXPECT_EQ("30.00", maximum[4]);   // Lv maximum, Lv's decimals
    EXPECT_EQ("40.0000", maximum[5]); // x maximum
    const Row& deviation = rows[3];
    EXPECT_EQ("33.00", deviation[4]);
    const Row& ratio = rows[4];
    for (int value = 0; value < 15; ++value) {
        // The ratio exists for X, Y, Z, Lv, T and TJ. T, index 8, gives 10 * 8 + 4 = 84.00 in
        // column 9, as column 0 holds the label.
        const bool shown = value <= 3 || value == 8 || value == 10;
        EXPECT_EQ(shown ? std::to_string(10 * value + 4) + ".00" : "----", ratio[std::size_t(value + 1)])
            << value;
    }
}

// The statistics rows and their labels stay even without spots or without a statistics function;
// their figures become dashes. So do the error and under-range sentinels in spot rows, which must
// not be printed as numbers.
TEST_F(SpotResultTableTest, MissingStatisticsAndEmptyRangesShowDashes) {
    const auto noSpots = table.BuildRows({}, {}, &TaggedStatistics);
    ASSERT_EQ(5u, noSpots.size());
    EXPECT_EQ("Max", noSpots[0][0]);
    EXPECT_EQ("----", noSpots[0][1]);
    const auto noLibrary = table.BuildRows({Values(1.0f)}, {}, nullptr);
    EXPECT_EQ("----", noLibrary[1][3]);
    SpotColorValues sentinel = Values(1.0f);
    sentinel[3] = ErrorValue;
    sentinel[4] = UnderRangeValue;
    const auto rows = table.BuildRows({sentinel}, {}, nullptr);
    EXPECT_EQ("----", rows[0][1]);
    EXPECT_EQ("----", rows[0][2]);
}

TEST_F(SpotResultTableTest, SettingColumns) {
    tagSpotAdvanceSettingSpot_define excludedOnX;
    excludedOnX.invalidPixelOn = 1;
    excludedOnX.invalidPixelPlane = 1;
    excludedOnX.thresholdPercent = 30.0f;
    excludedOnX.userCalibrationOn = 1;
    tagSpotAdvanceSettingSpot_define badPlane = excludedOnX;
    // 3 names no plane, so the cell reads OFF although the switch is 1.
    badPlane.invalidPixelPlane = 3;
    tagSpotAdvanceSettingSpot_define onY = excludedOnX;
    onY.invalidPixelPlane = 0;
    // 5.125 is exact in binary, so two decimals are a tie, which goes to the even digit: 5.12, not
    // 5.13.
    onY.thresholdPercent = 5.125f;
    const auto rows =
        table.BuildRows({Values(1), Values(2), Values(3)}, {&excludedOnX, &badPlane, &onY}, nullptr);
    EXPECT_EQ("X : 30.00%", rows[0][4]);
    EXPECT_EQ("ON", rows[0][5]);
    EXPECT_EQ("OFF", rows[1][4]);
    EXPECT_EQ("Y : 5.12%", rows[2][4]);
}

// With 9 spots, rows 0 to 8 can be edited; row 9 is a statistic, and one such row bars the whole
// selection.
TEST(SpotResultTableRules, EditingNeedsSpotRowsOnly) {
    EXPECT_TRUE(SpotResultTable::CanEditSelection({0, 8}, 9));
    EXPECT_FALSE(SpotResultTable::CanEditSelection({0, 9}, 9));
    EXPECT_FALSE(SpotResultTable::CanEditSelection({}, 9));
    EXPECT_FALSE(SpotResultTable::CanEditSelection({0}, 0));
}

TEST_F(SpotResultTableTest, CopyJoinsCellsByTabsAndEndsRowsWithCrLf) {
    table.SetItems({3}, {0});
    tagSpotAdvanceSettingSpot_define off;
    const auto rows =
        table.BuildRows({Values(1), Values(2), Values(3)}, {&off, &off, &off}, &TaggedStatistics);
    // Selected as 2, 0, the rows come out in table order, 0 before 2. A statistics row has empty
    // setting cells, which still get their tabs.
    EXPECT_EQ("1\t4.00\tOFF\tOFF\r\n3\t6.00\tOFF\tOFF\r\n", SpotResultTable::CopyText(rows, {2, 0}));
    EXPECT_EQ("Max\t30.00\t\t\r\n", SpotResultTable::CopyText(rows, {3}));
    EXPECT_EQ("", SpotResultTable::CopyText(rows, {}));
}

TEST(SpotResultTableRules, SettingsGoToTheSelectedSpotsOfOneOrEveryRange) {
    std::vector<tagSpotAdvanceSettingEval_define> lists(3);
    for (auto& list : lists)
        list.spots.resize(6);
    for (auto& list : lists)
        list.spots[1].thresholdPercent = 12.0f;
    SpotAdvancedSettingsRecord edited;
    edited.invalidPixelOn = 1;
    edited.invalidPixelPlane = 2;
    edited.thresholdPercent = 40.0f;
    edited.userCalibrationOn = 1;

    // One range and two positions give 2; with applyToAllRanges the same positions in three lists
    // give 6.
    EXPECT_EQ(2, SpotResultTable::ApplySettings(lists, 1, {1, 4}, edited));
    EXPECT_EQ(1, lists[1].spots[4].invalidPixelOn);
    EXPECT_EQ(0, lists[0].spots[4].invalidPixelOn);
    EXPECT_EQ(UserCalibData::Point, lists[1].spots[1].userCalib.type);

    edited.applyToAllRanges = 1;
    edited.invalidPixelOn = 0;
    edited.userCalibrationOn = 0;
    EXPECT_EQ(6, SpotResultTable::ApplySettings(lists, 1, {1, 4}, edited));
    for (auto& list : lists) {
        EXPECT_EQ(0, list.spots[1].invalidPixelOn);
        EXPECT_EQ(0, list.spots[4].userCalibrationOn);
        EXPECT_EQ(UserCalibData::None, list.spots[4].userCalib.type);
    }
    // Switching the exclusion off keeps the plane and the threshold it had.
    EXPECT_EQ(2, lists[1].spots[4].invalidPixelPlane);
    EXPECT_FLOAT_EQ(12.0f, lists[0].spots[1].thresholdPercent);

    // A position one range lacks changes nothing anywhere.
    lists[2].spots.resize(3);
    edited.invalidPixelOn = 1;
    EXPECT_EQ(0, SpotResultTable::ApplySettings(lists, 0, {4}, edited));
    EXPECT_EQ(0, lists[0].spots[4].invalidPixelOn);
    EXPECT_EQ(3, SpotResultTable::ApplySettings(lists, 0, {2}, edited));
}
