/*
 * Checks how measured regions and spots become the text cells of the observation lists, and how
 * rows of cells become one tab-separated text. SpotResultTable gets its captions through the
 * callback Texts and its group figures through the callback Statistics, both defined here. Spot
 * rows come first and statistic rows after them, so the row indexes in the expectations shift with
 * the spot count passed in. Sentinel values have to come out as "----" instead of numbers.
 */
#include "app/views/ObservationListTexts.h"

#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <map>

using zy::ObservationListTexts;
using Row = std::vector<std::string>;

namespace {

std::optional<std::string> Texts(unsigned id) {
    static const std::map<unsigned, std::string> table{
        {542, "No."}, {283, "Lv"},  {284, "x"},   {82, "Invalid"}, {61343, "Cal"}, {295, "Y"},
        {111, "On"},  {112, "Off"}, {583, "Max"}, {584, "Min"},    {65, "Ratio"}};
    const auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

SpotStatistics* Statistics(int count, const SpotColorValues* spots, SpotStatistics* out) {
    for (int q = 0; q < 15; ++q) {
        // Takes the first and the last spot without comparing anything, so a test has to put its
        // largest spot first and its smallest last. A sentinel in a middle spot does not reach the
        // statistics.
        out->group[q].maximum = spots[0][q];
        out->group[q].minimum = spots[count - 1][q];
        out->group[q].ratio = zy::ErrorValue; // a zero maximum
    }
    return out;
}

zy::SpotResult Spot(float lv, int exclusion, int plane, int calibration) {
    zy::SpotResult s{};
    for (int q = 0; q < 15; ++q)
        s.values[q] = 0.25f;
    s.values[3] = lv;
    s.exclusionOn = exclusion;
    s.exclusionPlane = plane;
    s.exclusionPercent = 12.345f;
    s.userCalibrationOn = calibration;
    return s;
}

} // namespace

TEST(ObservationListTexts, RegionCellsWithFlatRegionsAndSentinels) {
    const zy::DataOutputSettings output;
    zy::ColorImage::ImageRegion region;
    region.measuredMaximum = 80.0f;
    region.measuredMinimum = 20.0f;
    region.upperLimit = 70.0f;
    region.lowerLimit = 25.0f;
    region.mean = 50.0f;
    region.deviation = zy::NoValue;
    region.automaticUpper = 1;
    // With automaticUpper set, the first cell shows the measured maximum 80.00 and not upperLimit
    // 70; the lower limit stays at the set 25.00.
    EXPECT_EQ((std::array<std::string, 6>{"80.00", "25.00", "80.00", "20.00", "50.00", "----"}),
              ObservationListTexts::RegionCells(region, 3, output));
    region.mean = zy::OverRangeValue;
    EXPECT_EQ("----", ObservationListTexts::RegionCells(region, 3, output)[4]);
    // Maximum and minimum are now both 80, so the region is flat and all six cells go blank, the
    // limits included.
    region.measuredMinimum = 80.0f;
    EXPECT_EQ((std::array<std::string, 6>{"----", "----", "----", "----", "----", "----"}),
              ObservationListTexts::RegionCells(region, 3, output));
}

TEST(ObservationListTexts, SpotResultTableRowsAndStatistics) {
    zy::DisplayItemLists lists;
    // Quantity 20 lies beyond the 15 values filled per spot and gets no column. The four chosen
    // statistics give three rows.
    lists.chosenValues = {3, 4, 20};
    lists.chosenStatistics = {0, 1, 4, 7};
    zy::RangeSpotResults results;
    // Plane 0 prints as "Y" with its percentage; plane 5 prints as "----" although its exclusion
    // is on.
    results.spots = {Spot(100.0f, 1, 0, 1), Spot(zy::ErrorValue, 0, 0, 0), Spot(50.0f, 1, 5, 0)};
    const auto table = ObservationListTexts::SpotResultTable(lists, Texts, 4, &results, Statistics,
                                                             zy::DataOutputSettings{});
    EXPECT_EQ((Row{"No.", "Lv", "x", "Invalid", "Cal"}), table.captions);
    EXPECT_EQ((std::vector<int>{3, 4}), table.quantities);
    ASSERT_EQ(7u, table.rows.size());
    EXPECT_EQ((Row{"1", "100.00", "0.2500", "Y:12.35%", "On"}), table.rows[0]);
    EXPECT_EQ((Row{"2", "----", "0.2500", "Off", "Off"}), table.rows[1]);
    EXPECT_EQ((Row{"3", "50.00", "0.2500", "----", "Off"}), table.rows[2]);
    EXPECT_EQ((Row{"4", "", "", "", ""}), table.rows[3]); // a spot without results
    EXPECT_EQ((Row{"Max", "100.00", "0.2500", "", ""}), table.rows[4]);
    EXPECT_EQ((Row{"Min", "50.00", "0.2500", "", ""}), table.rows[5]);
    EXPECT_EQ((Row{"Ratio", "----", "----", "", ""}), table.rows[6]);

    // Without the library or without spots every statistic is "----"; no statistics: spot rows only.
    const auto missing = ObservationListTexts::SpotResultTable(lists, Texts, 3, &results, nullptr, {});
    EXPECT_EQ((Row{"Max", "----", "----", "", ""}), missing.rows[3]);
    // With zero spots there are no spot rows, so the first statistic moves up to row 0.
    const auto none = ObservationListTexts::SpotResultTable(lists, Texts, 0, nullptr, Statistics, {});
    EXPECT_EQ((Row{"Max", "----", "----", "", ""}), none.rows[0]);
    lists.chosenStatistics.clear();
    EXPECT_EQ(3u,
              ObservationListTexts::SpotResultTable(lists, Texts, 3, &results, Statistics, {}).rows.size());
}

TEST(ObservationListTexts, RowsTextJoinsCellsByTabsWithCrLf) {
    // The last row ends with CR LF too, while an empty list gives no line end at all.
    EXPECT_EQ("2\ta\tb\r\n4\tc\td\r\n", ObservationListTexts::RowsText({{"2", "a", "b"}, {"4", "c", "d"}}));
    EXPECT_EQ("", ObservationListTexts::RowsText({}));
}
