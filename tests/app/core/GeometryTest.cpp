/*
 * Checks two segment intersection tests, which answer 1 or 0, and two functions that turn a line
 * into grid points. The intersection tests differ in how they treat shared end points, so their
 * tables are not interchangeable. The line functions append to a vector owned by the caller and
 * step along x or along y.
 */
#include "app/core/Geometry.h"

#include <gtest/gtest.h>

using zy::LinePoint;

// Each row holds the two ends of the first segment as x, y pairs, then those of the second. Here a
// shared end point counts as an intersection, and so does overlap on one line.
TEST(GeometryTest, SegmentsIntersect) {
    struct Case {
        const char* what;
        float s[8];
        int expected;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 2, 2, 0, 2, 2, 0}, 1},
        {"touching at an end", {0, 0, 1, 1, 1, 1, 2, 0}, 1},
        {"apart", {0, 0, 1, 1, 2, 0, 3, -5}, 0},
        {"collinear overlapping", {0, 0, 2, 0, 1, 0, 3, 0}, 1},
        {"parallel distinct", {0, 0, 2, 0, 0, 1, 2, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float* s = c.s;
        EXPECT_EQ(c.expected, zy::SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]));
    }
}

// Edges that merely share an end, as neighbours in an outline do, must not count as crossing
// unless they lie on one line. An end resting inside the other edge does count, like (0.3, 0.1) on
// the horizontal edge.
TEST(GeometryTest, GamutSegmentsIntersect) {
    struct Case {
        const char* what;
        float s[8];
        int expected;
    };
    // In the case outside the second segment, the lines y = x and y = 1 - 2x meet at x = 1/3. That
    // is within 0.1 to 0.5 but not within 0.4 to 0.45, so the answer is 0.
    const Case cases[] = {
        {"crossing edges", {0.1f, 0.1f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.1f}, 1},
        {"consecutive edges", {0.64f, 0.33f, 0.30f, 0.60f, 0.30f, 0.60f, 0.15f, 0.06f}, 0},
        {"closing edge", {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.64f, 0.33f}, 0},
        {"crossing on an end point", {0.1f, 0.1f, 0.5f, 0.1f, 0.3f, 0.1f, 0.3f, 0.4f}, 1},
        {"apart", {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.1f, 0.4f, 0.0f}, 0},
        {"crossing outside the second", {0.1f, 0.1f, 0.5f, 0.5f, 0.4f, 0.2f, 0.45f, 0.1f}, 0},
        {"wild values saturate", {1e30f, -1e30f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.1f}, 0},
        {"wild values crossing", {-1e30f, -1e30f, 1e30f, 1e30f, 0.1f, 0.5f, 0.5f, 0.1f}, 1},
        // Parallel segments meet only on one line with overlapping extents.
        {"parallel 45-degree edges apart", {0.5f, 0.1f, 0.6f, 0.2f, 0.2f, 0.2f, 0.1f, 0.1f}, 0},
        {"parallel horizontal edges apart", {0.1f, 0.1f, 0.5f, 0.1f, 0.6f, 0.2f, 0.2f, 0.2f}, 0},
        {"one line, overlapping", {0.1f, 0.1f, 0.3f, 0.3f, 0.2f, 0.2f, 0.4f, 0.4f}, 1},
        {"one line, consecutive", {0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f}, 1},
        {"one line, apart", {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.4f}, 0},
        {"zero length on the other", {0.2f, 0.2f, 0.2f, 0.2f, 0.1f, 0.1f, 0.3f, 0.3f}, 1},
        {"zero length elsewhere", {0.2f, 0.3f, 0.2f, 0.3f, 0.1f, 0.1f, 0.3f, 0.3f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float* s = c.s;
        EXPECT_EQ(c.expected, zy::GamutSegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]));
    }
}

TEST(GeometryTest, LinesAreRasterisedOnePointPerColumnOrRow) {
    // With slope 1/2 the exact rows are 0, 0.5, 1, 1.5 and 2; dropping the fraction gives 0, 0, 1,
    // 1, 2.
    const std::vector<LinePoint> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    std::vector<LinePoint> forward;
    EXPECT_EQ((LinePoint{4, 2}), zy::AppendLinePointsByX(forward, 0, 0, 4, 2));
    EXPECT_EQ(expected, forward);
    std::vector<LinePoint> backward;
    // Swapping the ends must not change the result: the points still run from the smaller x to the
    // larger.
    zy::AppendLinePointsByX(backward, 4, 2, 0, 0);
    EXPECT_EQ(expected, backward);

    std::vector<LinePoint> byY;
    zy::AppendLinePointsByY(byY, 0, 0, 2, 4);
    EXPECT_EQ((std::vector<LinePoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}), byY);

    // Negative rows truncate towards zero; equal ends append nothing.
    std::vector<LinePoint> down;
    // At x = 1 the exact row is -0.5, which becomes 0; rounding down would give -1.
    zy::AppendLinePointsByX(down, 0, 0, 2, -1);
    EXPECT_EQ((std::vector<LinePoint>{{0, 0}, {1, 0}, {2, -1}}), down);
    std::vector<LinePoint> none;
    // Both ends have x = 3, so there is no column to step through and no slope to compute; the
    // result is empty although y runs from 0 to 9.
    EXPECT_FALSE(zy::AppendLinePointsByX(none, 3, 0, 3, 9).has_value());
    EXPECT_FALSE(zy::AppendLinePointsByY(none, 0, 3, 9, 3).has_value());
    EXPECT_TRUE(none.empty());
}
