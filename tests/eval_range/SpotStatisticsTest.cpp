/*
 * Feeds lists of spots to SpotStatisticsCalculator and checks the maximum, minimum, average,
 * deviation and ratio of chosen quantities. Related quantities are judged together: an under-range
 * T takes the spot out of duv as well, while an error x still lets the spot into the extremes but
 * not into the average. What cannot be computed is reported as ErrorValue. Results are compared
 * exactly, so fractional expectations are worked out in float and then widened to double.
 */
#include "eval_range/SpotStatisticsCalculator.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zy;

namespace {

// The sample deviation of two floats, computed in float as the statistics are.
double Deviation2(float a, float b) {
    const float mean = (a + b) / 2.0f;
    // The divisor is the number of values less one, here 1: for 2 and 4 the mean is 3 and the
    // result is the root of 2.
    return double(std::sqrt(((a - mean) * (a - mean) + (b - mean) * (b - mean)) / 1.0f));
}

using V = SpotColorValues;
const double Error = zy::ErrorValue;

// A spot whose every value is `value`, with chosen quantities overridden.
SpotColorValues Spot(float value, std::initializer_list<std::pair<int, float>> changes = {}) {
    SpotColorValues s;
    for (float& v : s.value)
        v = value;
    // Applied after the fill, so the overrides win; for a repeated index the last one counts.
    for (const auto& [index, v] : changes)
        s[index] = v;
    return s;
}

SpotStatistics Compute(const std::vector<SpotColorValues>& spots) {
    SpotStatistics out;
    SpotStatisticsCalculator::Calculate(int(spots.size()), spots.data(), out);
    return out;
}

TEST(SpotStatistics, ThreeSpots) {
    const SpotStatistics s = Compute({Spot(10), Spot(20), Spot(30)});
    const SpotStatisticsGroup& y = s.group[V::Y];
    EXPECT_EQ(30.0, y.maximum);
    EXPECT_EQ(10.0, y.minimum);
    EXPECT_EQ(20.0, y.average);
    // (100 + 0 + 100) / (3 - 1) = 100, whose root is 10.
    EXPECT_EQ(10.0, y.deviation);
    // The ratio is the minimum in percent of the maximum, which is why a maximum of 0 gives none.
    EXPECT_EQ(double(10.0f / 30.0f * 100.0f), y.ratio);
    // Ratios only for X, Y, Z, Lv, T and T JIS.
    for (int q = 0; q < V::Count; ++q) {
        SCOPED_TRACE(q);
        const bool hasRatio =
            q == V::X || q == V::Y || q == V::Z || q == V::Lv || q == V::Tcp || q == V::TcpJis;
        EXPECT_EQ(hasRatio ? y.ratio : Error, s.group[q].ratio);
    }
}

TEST(SpotStatistics, GroupsTakeOrLeaveTheirSpotsTogether) {
    struct Case {
        const char* name;
        std::vector<SpotColorValues> spots;
        int quantity;
        // In the Lv row the spot with the error x still sets the maximum of 4, but the average of
        // 2 comes from the other spot alone. One value left gives no deviation, and the ratio uses
        // the extremes, 2 / 4 = 50 %.
        SpotStatisticsGroup expected;
    } cases[] = {
        {"one valid spot", {Spot(7)}, V::X, {7, 7, 7, Error, 100}},
        {"no spots", {}, V::Y, {Error, Error, Error, Error, Error}},
        // As the colour library leaves them when Yxy fails.
        {"under-range Lv, x and y",
         {Spot(5, {{V::Lv, zy::UnderRangeValue},
                   {V::SmallX, zy::UnderRangeValue},
                   {V::SmallY, zy::UnderRangeValue}}),
          Spot(5, {{V::Lv, zy::UnderRangeValue},
                   {V::SmallX, zy::UnderRangeValue},
                   {V::SmallY, zy::UnderRangeValue}})},
         V::SmallY,
         {Error, Error, Error, Error, Error}},
        // Valid Lv admits the spot's x to the extremes, but its error x keeps it from the average.
        {"error x with valid Lv",
         {Spot(0.3f), Spot(0.5f, {{V::SmallX, zy::ErrorValue}}), Spot(0.4f)},
         V::SmallX,
         {double(0.4f), Error, double((0.3f + 0.4f) / 2.0f), Deviation2(0.3f, 0.4f), Error}},
        {"error x also removes y and Lv from the average",
         {Spot(2), Spot(4, {{V::SmallX, zy::ErrorValue}})},
         V::Lv,
         {4, 2, 2, Error, 50}},
        {"under-range T leaves its spot out of T and duv",
         {Spot(6000), Spot(7000, {{V::Tcp, zy::UnderRangeValue}})},
         V::Duv,
         {6000, 6000, 6000, Error, Error}},
        {"zero maximum gives no ratio", {Spot(0), Spot(0)}, V::Z, {0, 0, 0, 0, Error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotStatisticsGroup& g = Compute(c.spots).group[c.quantity];
        EXPECT_EQ(c.expected.maximum, g.maximum);
        EXPECT_EQ(c.expected.minimum, g.minimum);
        EXPECT_EQ(c.expected.average, g.average);
        EXPECT_EQ(c.expected.deviation, g.deviation);
        EXPECT_EQ(c.expected.ratio, g.ratio);
    }
}

} // namespace
