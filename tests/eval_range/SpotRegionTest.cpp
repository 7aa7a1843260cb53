/*
 * Checks which pixels a SpotRegion holds by asking Contains for each pixel of a fixed square and
 * comparing the resulting sets. Ellipses and polygons are tested at pixel centres, x + 0.5 and y +
 * 0.5, while the circle test works on whole coordinates. Offset moves a region in place, and
 * Bounds reports the inclusive box of the pixels it holds.
 */
#include "shared/SpotRegion.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// With the defaults the scan covers -5..29 in both directions; pixels of a region beyond that
// would go uncounted.
Pixels Members(const SpotRegion& region, int from = -5, int to = 30) {
    Pixels pixels;
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x)
            if (region.Contains(x, y)) pixels.insert({x, y});
    return pixels;
}

TEST(SpotRegion, PixelsOfEachShape) {
    struct Case {
        const char* name;
        SpotRegion region;
        std::vector<std::pair<int, int>> in, out;
        std::size_t count;
    } cases[] = {
        {"rectangle: right and bottom exclusive",
         SpotRegion::MakeRectangle({2, 3, 6, 5}),
         {{2, 3}, {5, 4}},
         {{6, 4}, {5, 5}, {1, 3}},
         8},
        {"ellipse in a 10 x 10 box: centres within radius 5 of (5, 5)",
         SpotRegion::MakeEllipse({0, 0, 10, 10}),
         {{0, 4}, {0, 5}, {9, 5}, {5, 0}, {1, 1}},
         {{0, 0}, {9, 9}, {10, 5}, {0, 2}},
         80},
        {"ellipse one pixel wide",
         SpotRegion::MakeEllipse({4, 0, 5, 6}),
         {{4, 0}, {4, 5}},
         {{3, 2}, {5, 2}},
         6},
        {"ellipse without width", SpotRegion::MakeEllipse({4, 0, 4, 6}), {}, {{4, 2}}, 0},
        {"circle test of the window 0..9",
         SpotRegion::MakeCircle({0, 0, 9, 9}),
         {{4, -1}, {-1, 4}, {9, 4}, {4, 9}},
         {{9, 9}, {0, 0}, {10, 4}},
         81},
        {"polygon needs three vertices", SpotRegion::MakePolygon({{0, 0}, {10, 10}}), {}, {{5, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the ellipse row, pixel (1, 1) has its centre 3.5 from (5, 5) each way, and 24.5 <= 25
        // puts it in; (0, 2) gives 20.25 + 6.25 = 26.5 and is out.
        for (const auto& [x, y] : c.in)
            EXPECT_TRUE(c.region.Contains(x, y)) << x << "," << y;
        for (const auto& [x, y] : c.out)
            EXPECT_FALSE(c.region.Contains(x, y)) << x << "," << y;
        EXPECT_EQ(c.count, Members(c.region).size());
    }
}

TEST(SpotRegion, PolygonEdgesFollowTheTieRule) {
    // A polygon on a rectangle's corners holds the rectangle's pixels.
    EXPECT_EQ(Members(SpotRegion::MakeRectangle({3, 4, 13, 11})),
              Members(SpotRegion::MakePolygon({{3, 4}, {13, 4}, {13, 11}, {3, 11}})));
    // The two halves of a square split along its diagonal share no pixel and miss none: a centre on the
    // diagonal belongs to the half whose left edge it is.
    const Pixels upper = Members(SpotRegion::MakePolygon({{0, 0}, {8, 0}, {8, 8}}));
    const Pixels lower = Members(SpotRegion::MakePolygon({{0, 0}, {8, 8}, {0, 8}}));
    Pixels both = upper;
    both.insert(lower.begin(), lower.end());
    // Equal sizes prove that the halves share nothing: the upper one holds the 8 diagonal pixels,
    // so 36 + 28 = 64.
    EXPECT_EQ(upper.size() + lower.size(), both.size());
    EXPECT_EQ(Members(SpotRegion::MakeRectangle({0, 0, 8, 8})), both);
    EXPECT_EQ(1u, upper.count({3, 3}));
    // Alternate filling: the inner square of a doubly wound outline is a hole.
    const SpotRegion ring = SpotRegion::MakePolygon(
        {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}});
    // The outline runs along the bridge between (0, 0) and (3, 3) twice, so it cancels out and (1,
    // 1) is left with one crossing, the outer edge. Pixel (4, 4) has two, outer and inner, and
    // counts as outside.
    EXPECT_TRUE(ring.Contains(1, 1));
    EXPECT_FALSE(ring.Contains(4, 4));
}

TEST(SpotRegion, OffsetAndBounds) {
    SpotRegion polygon = SpotRegion::MakePolygon({{0, 0}, {8, 0}, {0, 8}});
    polygon.Offset(100, 200);
    PixelRect box;
    ASSERT_TRUE(polygon.Bounds(box));
    EXPECT_EQ((PixelRect{100, 200, 106, 206}), box); // centres with x + y < 7

    SpotRegion circle = SpotRegion::MakeCircle({0, 0, 9, 9});
    circle.Offset(-3, 2);
    ASSERT_TRUE(circle.Bounds(box));
    // The circle of radius 5 around (4, 4) spans -1..9, one more than the window at the top and
    // left; shifted by (-3, 2) that is -4..6 and 1..11.
    EXPECT_EQ((PixelRect{-4, 1, 6, 11}), box);

    EXPECT_FALSE(SpotRegion::MakeEllipse({4, 0, 4, 6}).Bounds(box));
    // The box still held the circle's bounds, so the zeros show that Bounds writes it even when it
    // returns false.
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), box);
    EXPECT_FALSE(SpotRegion().Bounds(box));
}

} // namespace
