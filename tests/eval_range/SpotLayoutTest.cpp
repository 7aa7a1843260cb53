/*
 * Checks how SpotLayout places a grid of equal spots in an area and how it reports one that does
 * not fit. Calculate takes inclusive area corners, returns the number of spots and fills out with
 * inclusive rectangles relative to the area's top-left. CalculateForSdk starts from an
 * SdkSpotCondition, writes records into a row and also refuses spots that leave the area.
 * GetSpotBounds goes the other way, from a record's scaled points to whole pixels.
 */
#include "eval_range/SpotLayout.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zy;

namespace {

SpotLayout::Grid PixelMargins(int rows, int columns, int size, float margin) {
    // The size stands for circle size, width and height alike. With the last three switches at 0
    // the margins count pixels and the spots are not centred on them.
    return SpotLayout::Grid{margin, margin, margin, margin, rows, columns, size, size, size, 0, 0, 0};
}

std::vector<int> Lefts(const std::vector<PixelRect>& rects) {
    std::vector<int> lefts;
    for (const PixelRect& r : rects)
        lefts.push_back(r.left);
    return lefts;
}

TEST(SpotLayout, SpreadsTheRoundingOfTheGapsOverTheRow) {
    struct Case {
        const char* name;
        int width;
        std::vector<int> lefts;
    } cases[] = {
        {"gap 10.5 alternates 11 and 10", 101, {10, 41, 71}},
        {"whole gap", 100, {10, 40, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PixelRect> out;
        // Each gap is (101 - 2 * 10 - 3 * 20) / 2 = 10.5. The second spot starts at 10 + 20 + 11 =
        // 41 and the third at 41 + 20 + 10 = 71, which keeps the right margin at exactly 10.
        EXPECT_EQ(3, SpotLayout::Calculate(PixelMargins(1, 3, 20, 10.0f), 0, 0, c.width - 1, 99, out));
        EXPECT_EQ(c.lefts, Lefts(out));
        EXPECT_EQ(29, out[0].right);
        EXPECT_EQ(10, out[0].top);
        EXPECT_EQ(29, out[0].bottom);
    }
}

TEST(SpotLayout, LaysRowsOutTopToBottomAndColumnsLeftToRight) {
    std::vector<PixelRect> out;
    // 2 x 2 rectangles 10 wide, 20 high, in a 100 x 100 area with 5-pixel margins.
    const SpotLayout::Grid grid{5, 5, 5, 5, 2, 2, 0, 10, 20, 0, 0, 0};
    ASSERT_EQ(4, SpotLayout::Calculate(grid, 300, 400, 399, 499, out));
    // The gap is 100 - 2 * 5 - 2 * 10 = 70 across and 100 - 2 * 5 - 2 * 20 = 50 down. The area's
    // origin (300, 400) does not enter the results.
    const std::vector<PixelRect> expected = {
        {5, 5, 14, 24}, {85, 5, 94, 24}, {5, 75, 14, 94}, {85, 75, 94, 94}};
    EXPECT_EQ(expected, out);
}

TEST(SpotLayout, SingleSpotSitsAtTheMargins) {
    std::vector<PixelRect> out;
    ASSERT_EQ(1, SpotLayout::Calculate(PixelMargins(1, 1, 20, 7.0f), 0, 0, 99, 99, out));
    EXPECT_EQ((PixelRect{7, 7, 26, 26}), out[0]);
}

TEST(SpotLayout, DivisorMarginsAndCentring) {
    std::vector<PixelRect> out;
    // Circle 50, divisors 10 on a 200-pixel area, centred: 20 - 25 = -5.
    const SpotLayout::Grid grid{10, 10, 10, 10, 1, 1, 50, 0, 0, 1, 1, 1};
    ASSERT_EQ(1, SpotLayout::Calculate(grid, 0, 0, 199, 199, out));
    // The margin is 200 / 10 = 20 and becomes the spot's centre. Calculate accepts the negative
    // corner; the check against the area comes with CalculateForSdk.
    EXPECT_EQ((PixelRect{-5, -5, 44, 44}), out[0]);
}

TEST(SpotLayout, RefusesWhatCannotBeLaidOut) {
    struct Case {
        const char* name;
        SpotLayout::Grid grid;
        int right;
    } cases[] = {
        {"spot wider than the area", PixelMargins(1, 1, 120, 0.0f), 99},
        {"margins wider than the area", PixelMargins(1, 1, 10, 60.0f), 99},
        {"zero divisor", {0, 10, 10, 10, 1, 1, 10, 10, 10, 1, 1, 0}, 99},
        {"no rows", PixelMargins(0, 3, 10, 0.0f), 99},
        {"negative columns", PixelMargins(3, -1, 10, 0.0f), 99},
        {"count beyond 16 bits", PixelMargins(200, 200, 1, 0.0f), 99},
        {"margin beyond 16 bits", PixelMargins(1, 1, 10, 1e9f), 99},
        {"not a number", PixelMargins(1, 1, 10, std::numeric_limits<float>::quiet_NaN()), 99},
        {"area reversed", PixelMargins(1, 1, 10, 0.0f), -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with an entry so that the test sees a refusal clear the list instead of leaving
        // old rectangles behind.
        std::vector<PixelRect> out = {{1, 2, 3, 4}};
        EXPECT_EQ(0, SpotLayout::Calculate(c.grid, 0, 0, c.right, 99, out));
        EXPECT_TRUE(out.empty());
    }
}

SdkSpotCondition Condition(std::int16_t shape, float size, float width, std::int16_t mode,
                           std::int16_t centring, float margin) {
    SdkSpotCondition c{};
    c.rows = 1;
    c.columns = 1;
    c.shape = shape;
    // For a rectangle, size is the height: size 20 and width 30 at margin 10 give rows 10..29 and
    // columns 10..39.
    c.size = size;
    c.width = width;
    c.marginMode = mode;
    c.centring = centring;
    c.marginLeft = c.marginTop = c.marginRight = c.marginBottom = margin;
    return c;
}

TEST(SpotLayoutForSdk, WritesOneRecordPerSpotAndChecksTheArea) {
    struct Case {
        const char* name;
        SdkSpotCondition condition;
        int areaRight; // area is 100..areaRight x 100..299
        bool accepted;
        // A false return does not mean an empty row. A spot that can be computed but leaves the
        // area still gets its record, as with width 191, whose last column is 10 + 191 - 1 = 200
        // in an area of 0..199. Width 250 cannot be laid out at all and gives none.
        int records;
    } cases[] = {
        {"circle inside", Condition(0, 50.0f, 50.0f, 0, 0, 10.0f), 299, true, 1},
        {"rectangle ends on the area's right edge", Condition(1, 20.0f, 190.0f, 0, 0, 10.0f), 299, true, 1},
        {"rectangle one pixel beyond", Condition(1, 20.0f, 191.0f, 0, 0, 10.0f), 299, false, 1},
        {"centring pushes the spot out", Condition(0, 50.0f, 50.0f, 1, 1, 10.0f), 299, false, 1},
        {"too wide for the area", Condition(1, 20.0f, 250.0f, 0, 0, 0.0f), 299, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdkSpotRow row;
        EXPECT_EQ(c.accepted, SpotLayout::CalculateForSdk(c.condition, 100, 100, c.areaRight, 299, row));
        ASSERT_EQ(std::size_t(c.records), row.spots.size());
        if (c.records == 0) continue;
        EXPECT_EQ(c.records, row.count);
        const SdkSpotRecord& s = row.spots[0];
        // The two shape codes run opposite ways: a circle is 0 in the condition but 1 in the
        // record.
        EXPECT_EQ(c.condition.shape == 0 ? 1 : 0, s.shape);
        EXPECT_EQ(2, s.pointCount);
        EXPECT_EQ(65536, s.reserved3);
        EXPECT_EQ(5.0f, s.reserved4);
        EXPECT_EQ(0.0f, s.points[2][0]);
        EXPECT_EQ(zy::UnderRangeValue, s.values[SpotColorValues::X]);
    }
}

TEST(SpotLayoutForSdk, RecordPointsAreTheInclusiveCorners) {
    SdkSpotRow row;
    ASSERT_TRUE(SpotLayout::CalculateForSdk(Condition(1, 20.0f, 30.0f, 0, 0, 10.0f), 0, 0, 99, 99, row));
    const SdkSpotRecord& s = row.spots[0];
    EXPECT_EQ(10.0f, s.points[0][0]);
    EXPECT_EQ(10.0f, s.points[0][1]);
    EXPECT_EQ(39.0f, s.points[1][0]);
    EXPECT_EQ(29.0f, s.points[1][1]);
}

TEST(SpotBounds, RoundsHalfAwayFromZeroAndNormalises) {
    SdkSpotRecord s;
    std::memset(&s, 0, sizeof s);
    s.shape = SdkSpotRecord::Rectangle;
    s.pointCount = 2;
    s.points[0][0] = 20.5f;
    s.points[0][1] = -0.5f;
    s.points[1][0] = 10.4f;
    s.points[1][1] = 9.5f;
    EXPECT_EQ((PixelRect{10, -1, 21, 10}), SpotLayout::GetSpotBounds(s, 1.0f));
    // Scaling comes before rounding: 20.5 * 0.5 = 10.25 gives 10, whereas halving the rounded 21
    // would give 11.
    EXPECT_EQ((PixelRect{5, 0, 10, 5}), SpotLayout::GetSpotBounds(s, 0.5f));

    // A polygon's bounds are those of its pixels: in the triangle (0,0), (10,0), (0,10) the centre of
    // pixel (9, 0) lies on the slanted right edge and stays out.
    s.shape = 2;
    s.pointCount = 3;
    s.points[0][0] = 0;
    s.points[0][1] = 0;
    s.points[1][0] = 10;
    s.points[1][1] = 0;
    s.points[2][0] = 0;
    s.points[2][1] = 10;
    EXPECT_EQ((PixelRect{0, 0, 8, 8}), SpotLayout::GetSpotBounds(s, 1.0f));
}

} // namespace
