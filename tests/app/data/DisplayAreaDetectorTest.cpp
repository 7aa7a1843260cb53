/*
 * Draws bright quadrilaterals into a square plane and checks the corners that DisplayAreaDetector
 * finds, for a single display and for grids. Detect loads the plane and then runs the search;
 * ExpectQuad compares four corners at a time with the drawn shape. A single display must have its
 * four corners inside the image, whereas a grid search keeps a display with a lost corner and
 * marks that corner (-1, -1). The last tests call the line intersection and the overlap check
 * directly.
 */
#include "app/data/DisplayAreaDetector.h"

#include "app/data/SyntheticDisplays.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using zy::CornerPoint;
using zy::DisplayAreaDetector;
using namespace zy::testing;

namespace {

constexpr int kN = 980;

class DisplayAreaDetectorTest : public ::testing::Test {
protected:
    std::vector<float> m_plane = std::vector<float>(std::size_t(kN) * kN, 0.0f);
    std::unique_ptr<DisplayAreaDetector> m_detector = std::make_unique<DisplayAreaDetector>();
    std::vector<CornerPoint> m_corners;
    double m_max = 0.0;
    double m_min = 0.0;

    // The plane is loaded again on each call, so a test can redraw m_plane and simply call Detect
    // once more. Clearing the corners first keeps an earlier result from hiding a failed search.
    int Detect(int columns = 1, int rows = 1, float threshold = 0.3f) {
        m_corners.clear();
        m_detector->LoadSource(m_plane.data(), kN);
        return m_detector->DetectDisplayArea(kN, columns, rows, m_corners, &m_max, threshold, &m_min);
    }

    // Corners run top left, top right, bottom left, bottom right, with four entries per quad: quad
    // 2 starts at entry 8. The size is asserted first so that the loop cannot read past the end.
    void ExpectQuad(std::size_t index, const QuadF& q, int tolerance) {
        ASSERT_GE(m_corners.size(), index * 4 + 4);
        for (int i = 0; i < 4; ++i) {
            const CornerPoint& p = m_corners[index * 4 + std::size_t(i)];
            EXPECT_LE(std::abs(p.x - std::round(q.xy[std::size_t(2 * i)])), tolerance)
                << "quad " << index << " corner " << i;
            EXPECT_LE(std::abs(p.y - std::round(q.xy[std::size_t(2 * i + 1)])), tolerance)
                << "quad " << index << " corner " << i;
        }
    }
};

TEST_F(DisplayAreaDetectorTest, RectangleInTheMiddleGivesItsCornersInOrder) {
    // The edges are sharp, 0 against 100, so both thresholds must give the same exact corners.
    for (float threshold : {0.0f, 0.3f}) {
        std::fill(m_plane.begin(), m_plane.end(), 0.0f);
        FillQuad(m_plane, kN, AxisRect(300, 350, 700, 650), 100.0f);
        ASSERT_EQ(0, Detect(1, 1, threshold)) << threshold;
        ASSERT_EQ(4u, m_corners.size());
        EXPECT_EQ((CornerPoint{300, 350}), m_corners[0]);
        EXPECT_EQ((CornerPoint{700, 350}), m_corners[1]);
        EXPECT_EQ((CornerPoint{300, 650}), m_corners[2]);
        EXPECT_EQ((CornerPoint{700, 650}), m_corners[3]);
        EXPECT_DOUBLE_EQ(100.0, m_max);
        EXPECT_DOUBLE_EQ(0.0, m_min);
    }
}

TEST_F(DisplayAreaDetectorTest, RetryRowsFindAnUpperDisplayAndMissOneBetweenThem) {
    // Row 490 passes below this display, which ends at row 300; the retry at row 245 crosses it.
    FillQuad(m_plane, kN, AxisRect(200, 200, 600, 300), 100.0f);
    ASSERT_EQ(0, Detect());
    ExpectQuad(0, AxisRect(200, 200, 600, 300), 0);

    // Rows 490, 245 and 735 all miss it.
    std::fill(m_plane.begin(), m_plane.end(), 0.0f);
    FillQuad(m_plane, kN, AxisRect(200, 100, 600, 200), 100.0f);
    EXPECT_EQ(DisplayAreaDetector::kNotFound, Detect());
}

TEST_F(DisplayAreaDetectorTest, NarrowStripeIsNoDisplay) {
    FillQuad(m_plane, kN, AxisRect(400, 0, 409, kN - 1), 100.0f); // 10 pixels wide
    EXPECT_EQ(DisplayAreaDetector::kNotFound, Detect());
    std::fill(m_plane.begin(), m_plane.end(), 0.0f);
    // 41 pixels wide is enough, so the least accepted width lies between 11 and 41.
    FillQuad(m_plane, kN, AxisRect(400, 0, 440, kN - 1), 100.0f);
    EXPECT_EQ(0, Detect());
}

TEST_F(DisplayAreaDetectorTest, PlaneWithoutPositiveValueIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so it needs its own case beside zero, negative values
    // and the error value. Single and grid searches must both refuse without leaving corners
    // behind.
    for (float fill : {0.0f, -5.0f, zy::ErrorValue, nan}) {
        std::fill(m_plane.begin(), m_plane.end(), fill);
        EXPECT_EQ(DisplayAreaDetector::kNotFound, Detect(1, 1)) << fill;
        EXPECT_EQ(DisplayAreaDetector::kNotFound, Detect(3, 3)) << fill;
        EXPECT_TRUE(m_corners.empty());
    }
}

TEST_F(DisplayAreaDetectorTest, CornerOutsideFailsAloneAndMarksTheGridCell) {
    // A wide display turned 5 degrees: its top-left corner lies above the image, the others inside.
    const QuadF big = RotatedRect(490, 300, 900, 560, 5);
    // Guards the setup: the test means nothing unless the top-left corner really lies above row 0.
    ASSERT_LT(big.xy[1], 0.0);
    FillQuad(m_plane, kN, big, 100.0f);
    EXPECT_EQ(DisplayAreaDetector::kNotFound, Detect());

    // The same plane searched as a grid succeeds, and the lost corner still takes its place, so
    // later corners keep their positions.
    ASSERT_EQ(0, Detect(2, 1));
    ASSERT_EQ(4u, m_corners.size());
    EXPECT_EQ((CornerPoint{-1, -1}), m_corners[0]);
    ExpectQuad(0, {{-1, -1, big.xy[2], big.xy[3], big.xy[4], big.xy[5], big.xy[6], big.xy[7]}}, 2);
}

TEST_F(DisplayAreaDetectorTest, GridSizeLimitsAndScanStep) {
    // The figures agree with size / (4 * count), cut to a whole number and never below 10: 980 /
    // 12 gives 81, 980 / 48 gives 20, and 196 / 48 would give 4 but is held at 10.
    EXPECT_EQ(81, DisplayAreaDetector::GridScanStep(kN, 3));
    EXPECT_EQ(20, DisplayAreaDetector::GridScanStep(kN, 12));
    EXPECT_EQ(10, DisplayAreaDetector::GridScanStep(196, 12));
    FillQuad(m_plane, kN, AxisRect(300, 350, 700, 650), 100.0f);
    // Columns come before rows in this call: first 30 rows are too many, then 13 columns.
    EXPECT_EQ(DisplayAreaDetector::kGridTooLarge, Detect(1, 30));
    EXPECT_EQ(DisplayAreaDetector::kGridTooLarge, Detect(13, 2));
    EXPECT_TRUE(m_corners.empty());
}

TEST_F(DisplayAreaDetectorTest, DisplayCrossedBySeveralScanRowsIsTakenOnce) {
    FillQuad(m_plane, kN, AxisRect(300, 100, 700, 900), 100.0f);
    // The display is 801 rows high, so several scan rows meet it. One quad instead of four still
    // counts as success, since the grid size is not a required number of displays.
    ASSERT_EQ(0, Detect(2, 2));
    ASSERT_EQ(4u, m_corners.size());
    ExpectQuad(0, AxisRect(300, 100, 700, 900), 1);
}

TEST_F(DisplayAreaDetectorTest, GridGivesNineQuadsInScanOrder) {
    std::vector<QuadF> expected;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Lower rows start a little further left, so scan order differs from a column sort.
            expected.push_back(
                AxisRect(60 + c * 320 - r * 10, 80 + r * 300, 260 + c * 320 - r * 10, 230 + r * 300));
            // Each display gets its own brightness, from 50 to 58. As an example of the layout,
            // row 1 and column 2 cover x 690..890 and y 380..530.
            FillQuad(m_plane, kN, expected.back(), 50.0f + float(r * 3 + c));
        }
    }
    ASSERT_EQ(0, Detect(3, 3));
    // Nine displays with four corners each.
    ASSERT_EQ(36u, m_corners.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ExpectQuad(i, expected[i], 1);
    }
}

TEST_F(DisplayAreaDetectorTest, RotatedDisplaysWithinTwoPixels) {
    for (double degrees : {-10.0, -4.0, 3.0, 10.0}) {
        std::fill(m_plane.begin(), m_plane.end(), 0.0f);
        const QuadF q = RotatedRect(480, 500, 520, 360, degrees);
        FillQuad(m_plane, kN, q, 100.0f);
        ASSERT_EQ(0, Detect()) << degrees;
        // Two-point sides at +-10 % of the extent: up to 2.5 pixels of quantisation, plus truncation.
        ExpectQuad(0, q, 3);
    }
}

TEST(DisplayAreaDetectorSteps, IntersectEdgeLines) {
    // The first four numbers are two points on the top side, the next four are two points on the
    // left side.
    CornerPoint p;
    // Horizontal top side, vertical left side.
    ASSERT_TRUE(DisplayAreaDetector::IntersectEdgeLines(100, 50, 200, 50, 30, 80, 30, 180, p));
    // A vertical side has no finite slope, so this case breaks any solution that divides by its
    // change in x.
    EXPECT_EQ((CornerPoint{30, 50}), p);
    // Slanted sides: y = 50 + 0.1 (x - 100) and x = 30 + 0.1 (y - 80).
    ASSERT_TRUE(DisplayAreaDetector::IntersectEdgeLines(100, 50, 200, 60, 30, 80, 40, 180, p));
    // Putting one line into the other gives x = 26 / 0.99 = 26.26 and y = 40 + 2.626 = 42.63. The
    // result (26, 42) shows that fractions are cut off; rounding would give 43.
    EXPECT_EQ((CornerPoint{26, 42}), p);
    // Parallel sides meet nowhere.
    EXPECT_FALSE(DisplayAreaDetector::IntersectEdgeLines(0, 0, 10, 10, 5, 0, 15, 10, p));
}

TEST(DisplayAreaDetectorSteps, RectOverlapsQuad) {
    // Listed row by row, as the detector delivers corners, not around the outline.
    const CornerPoint quad[4] = {{100, 100}, {200, 100}, {100, 200}, {200, 200}};
    EXPECT_TRUE(DisplayAreaDetector::RectOverlapsQuad(150, 150, 250, 250, quad));
    EXPECT_TRUE(DisplayAreaDetector::RectOverlapsQuad(200, 200, 300, 300, quad)); // touching counts
    // Each of these rectangles stops one pixel short of touching: right of x 200, left of x 100,
    // below y 200.
    EXPECT_FALSE(DisplayAreaDetector::RectOverlapsQuad(201, 0, 300, 300, quad));
    EXPECT_FALSE(DisplayAreaDetector::RectOverlapsQuad(0, 0, 99, 300, quad));
    EXPECT_FALSE(DisplayAreaDetector::RectOverlapsQuad(0, 201, 300, 300, quad));
}

} // namespace
