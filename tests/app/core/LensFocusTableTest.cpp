/*
 * Pins down the focus positions of each lens: how an index is clamped, which index counts as last,
 * and which view angle, label and distance belong to it. Static functions are called directly,
 * while label and distance lookups go through a table built on Label, so expected distances follow
 * from the map below.
 */
#include "app/core/LensFocusTable.h"

#include <gtest/gtest.h>

#include <map>

using zy::LensFocusTable;

namespace {

// Labels in the form the language libraries use; lens 0 has a derived position at index 3.
std::string Label(int id) {
    static const std::map<int, std::string> labels = {
        {61270, "0.5m"},  {61271, "0.6m"},     {61272, "0.8m"}, {61273, "0.8m+1/2"}, {61274, "1.2m"},
        {61275, "2m"},    {61276, "3m"},       {61277, "5m"},   {61278, "Inf"},      {61279, "0.3m"},
        {61280, "0.35m"}, {61281, "0.4m+2/4"}, {61282, "0.5m"}, {61283, "0.5m+1/2"}, {61284, "Inf"},
        {61297, "0.2m"},  {61298, "0.1m"},
    };
    // An unknown id gives an empty text, not an exception.
    const auto it = labels.find(id);
    return it == labels.end() ? std::string() : it->second;
}

} // namespace

TEST(LensFocusTableTest, ClampAndLastIndexFollowTheLensTables) {
    struct Case {
        int lens;
        int index;
        int clamped;
        int last;
    };
    // An index out of range falls back to 0, not to the nearest position: lens 2 takes 11 but
    // turns 12 into 0.
    const Case cases[] = {
        {2, 12, 0, 0}, {2, 11, 11, 1}, {3, 0, 0, 0}, {3, 1, 0, 1}, {7, 3, 0, 1},
        {0, 8, 8, 1},  {0, -1, 0, 0},  {1, 5, 5, 1}, {4, 1, 0, 1}, {-1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lens " << c.lens << " index " << c.index);
        // Clamping changes its argument, so it works on a copy. The last-position check needs the
        // original: lens 3 index 1 clamps to 0 yet counts as last.
        int index = c.index;
        LensFocusTable::ClampFocusDistanceIndex(c.lens, index);
        EXPECT_EQ(c.clamped, index);
        EXPECT_EQ(c.last, LensFocusTable::IsLastFocusIndex(c.lens, c.index));
    }
}

TEST(LensFocusTableTest, ViewAnglesUsePositionZeroForTheLastPosition) {
    EXPECT_EQ(22.17879107, LensFocusTable::GetViewAngle(0, 8));
    EXPECT_EQ(24.9969421664581, LensFocusTable::GetViewAngle(0, 7));
    EXPECT_EQ(39.8511613163686, LensFocusTable::GetViewAngle(1, 5));
    // Position 5 is the last of lens 1, so 6 yields 0.0 and does not wrap to position zero.
    EXPECT_EQ(0.0, LensFocusTable::GetViewAngle(1, 6));
    EXPECT_EQ(8.13377229873049, LensFocusTable::GetViewAngle(2, 10));
    EXPECT_EQ(5.15314366053766, LensFocusTable::GetViewAngle(4, 0));
    EXPECT_EQ(0.0, LensFocusTable::GetViewAngle(5, 0));
}

TEST(LensFocusTableTest, LabelsAndDistances) {
    const LensFocusTable table(Label);
    EXPECT_EQ("0,5m", table.GetFocusDistanceText(0, 0, ','));
    EXPECT_EQ("0.5m", table.GetFocusDistanceText(0, 0, '.'));
    EXPECT_EQ("0.1m", table.GetFocusDistanceText(0, 4, '.'));
    EXPECT_EQ("", table.GetFocusDistanceText(1, 4, '.'));

    struct Case {
        int lens;
        int index;
        double distance;
    };
    const Case cases[] = {
        {0, 0, 0.5},
        {0, 4, 1.2},
        {0, 3, 0.8 + (1.2 - 0.8) / 2 * 1}, // between labelled 0.8 and 1.2
        {0, 8, 0.0},                       // last position without a number
        {1, 2, 0.4 + (0.5 - 0.35) / 4 * 2},
        {1, 4, 0.5 + 1 * (0.5 / 2)}, // no usable next distance before the last position
        {0, 9, 0.0},
        {5, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lens " << c.lens << " index " << c.index);
        // Derived distances are computed, for example 0.4 + 0.15 / 4 * 2 = 0.475 for lens 1 index
        // 2, so rounding in the last bits is tolerated.
        EXPECT_DOUBLE_EQ(c.distance, table.GetFocusDistance(c.lens, c.index));
    }
}

TEST(LensFocusTableTest, ParseTakesTheNumberBeforeTheFirstM) {
    struct Case {
        const char* label;
        double distance;
    };
    // A comma also serves as decimal separator. A label with a fraction parses as 0.0 despite its
    // leading number, and "inf m" shows that a non-finite number is refused.
    const Case cases[] = {{"0.5m", 0.5}, {"0,5m", 0.5}, {"12m", 12.0}, {"0.8m+1/2", 0.0},
                          {"Inf", 0.0},  {"m", 0.0},    {"xm", 0.0},   {"inf m", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.distance, LensFocusTable::ParseFocusDistance(c.label));
    }
}
