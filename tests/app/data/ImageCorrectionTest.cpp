/*
 * Checks how bright displays in measured X, Y and Z planes are rectified: a quad seen at an angle
 * or at the wrong size has to end up as an upright rectangle of a known pixel size. The fixture
 * paints synthetic quads into three 980 x 980 planes and Apply rewrites those same planes, so a
 * test reads its result where it painted its input. Whole runs cover one display, a grid and a
 * perspective view. Separate tests call the static steps (target rectangle, cell assignment,
 * perspective solving, pixel pitch) with small numbers. Pixels without a source are expected to
 * hold ErrorValue.
 */
#include "app/data/ImageCorrection.h"

#include "app/core/DataSettingsRecord.h"
#include "app/data/SyntheticDisplays.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using zy::CornerPoint;
using zy::ErrorValue;
using zy::ImageCorrection;
using zy::ImageCorrectionSettings;
using namespace zy::testing;

namespace {

// Edge length of the square planes. Expected numbers below depend on it: the margin of 49 is 5 %
// of it, the widest target of 882 is 90 %, and 980 / 3 leaves the remainder that the three-row
// grid splits into margins.
constexpr int kN = 980;

class ImageCorrectionTest : public ::testing::Test {
protected:
    // The planes are row-major, index y * kN + x, and start at 1.0, which is the value the tests
    // later expect wherever dark surroundings were mapped.
    std::vector<float> m_x = std::vector<float>(std::size_t(kN) * kN, 1.0f);
    std::vector<float> m_y = std::vector<float>(std::size_t(kN) * kN, 1.0f);
    std::vector<float> m_z = std::vector<float>(std::size_t(kN) * kN, 1.0f);
    std::unique_ptr<ImageCorrection> m_correction = std::make_unique<ImageCorrection>();
    ImageCorrectionSettings m_settings;

    // Gives the planes different multiples of one value, 200, 100 and 300 for a value of 100, so a
    // result written to the wrong plane shows up in X() or Y().
    void Display(const QuadF& q, float value) {
        FillQuad(m_x, kN, q, value * 2.0f);
        FillQuad(m_y, kN, q, value);
        FillQuad(m_z, kN, q, value * 3.0f);
    }
    float Y(int x, int y) const { return m_y[std::size_t(y) * kN + std::size_t(x)]; }
    float X(int x, int y) const { return m_x[std::size_t(y) * kN + std::size_t(x)]; }
    // Passes bare pointers without a length. The result is 1 when displays were placed, even for a
    // whole grid, and 0 when the planes were left as they were.
    int Apply(double pitch) {
        return m_correction->Apply(m_settings, m_x.data(), m_y.data(), m_z.data(), pitch);
    }
};

TEST_F(ImageCorrectionTest, HeadOnDisplayBecomesItsTargetRectangle) {
    // 900 x 500 pixels on the image; 1100 x 620 units at a pitch of 1.1 / 800 give 800 x 450.
    Display(AxisRect(50, 100, 949, 599), 100.0f);
    // Quad edges count as inside, so columns 50 to 949 give the 900 pixels. The settings' lengths
    // are thousandths of the pitch's unit: 1.1 / (1.1 / 800) = 800 wide, and 0.62 / (1.1 / 800) =
    // 450.9, cut to 450.
    ASSERT_EQ(1, Apply(1.1 / 800.0));
    for (int y = 100; y < 550; ++y) {
        for (int x = 50; x < 850; ++x) {
            ASSERT_EQ(100.0f, Y(x, y)) << x << "," << y;
            ASSERT_EQ(200.0f, X(x, y)) << x << "," << y;
        }
    }
    // Column 851 is 801 right of the display's edge; times 900 / 800 that is about 901, so its
    // source is near column 951, just past the display's last column 949.
    EXPECT_EQ(1.0f, Y(851, 300)); // the surroundings follow the same map
    EXPECT_EQ(1.0f, Y(300, 551));
    EXPECT_EQ(1.0f, Y(20, 20));
    // 929 columns right of the edge become about 1045, so the source would be near column 1095,
    // while the last one is 979.
    EXPECT_EQ(ErrorValue, Y(kN - 1, kN - 1)); // its source lies beyond the image
    EXPECT_EQ(ErrorValue, X(kN - 1, kN - 1));
}

TEST_F(ImageCorrectionTest, NothingPlacedLeavesThePlanes) {
    Display(AxisRect(50, 100, 949, 599), 100.0f);
    const std::vector<float> before = m_y;
    EXPECT_EQ(0, Apply(0.0)); // a lens whose focus position forbids correction
    EXPECT_EQ(before, m_y);
    m_settings.rows = 2;
    m_settings.columns = 2;
    // The grid settings take the same way out: without a pitch there is no target size, whatever
    // the number of cells.
    EXPECT_EQ(0, Apply(0.0));
    EXPECT_EQ(before, m_y);
    // No display at all.
    std::fill(m_y.begin(), m_y.end(), 0.0f);
    // The pitch is usable now, so the 0 comes from the empty Y plane alone. X and Z still hold the
    // bright rectangle, which does not count as a display.
    EXPECT_EQ(0, Apply(0.001));
    EXPECT_EQ(std::vector<float>(m_y.size(), 0.0f), m_y);
}

TEST_F(ImageCorrectionTest, TargetRectangle) {
    struct Case {
        double width, height;
        CornerPoint topLeft;
        ImageCorrection::Rect expected;
    };
    const double pitch = 0.002;
    // At a pitch of 0.002 the size 1.1 x 0.8 is 550 x 400 pixels. Starting at 600 it would end at
    // 1150, so the right side goes to 980 - 49 = 931 and the left to 381. The widest case is 2000
    // x 500, reduced to 882 x 220.
    const Case cases[] = {
        {1.1, 0.8, {100, 200}, {100, 200, 650, 600}},
        // Past the right side: moved back with a margin of 49.
        {1.1, 0.8, {600, 200}, {381, 200, 931, 600}},
        // Past the bottom only.
        {1.1, 0.8, {100, 700}, {100, 531, 650, 931}},
        // Wider than the image: 0.9 N wide, height scaled alike, then moved back in.
        {4.0, 1.0, {300, 100}, {49, 100, 931, 320}},
    };
    for (const Case& c : cases) {
        ImageCorrection::Rect r;
        ASSERT_TRUE(ImageCorrection::ComputeTargetRect(pitch, c.width, c.height, kN, c.topLeft, r));
        EXPECT_EQ(c.expected.left, r.left) << c.topLeft.x;
        EXPECT_EQ(c.expected.top, r.top) << c.topLeft.x;
        EXPECT_EQ(c.expected.right, r.right) << c.topLeft.x;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.topLeft.x;
    }
    ImageCorrection::Rect r;
    // A pitch of zero would mean a division by zero, so it is reported as "no rectangle";
    // Apply(0.0) returning 0 is the same case seen from outside.
    EXPECT_FALSE(ImageCorrection::ComputeTargetRect(0.0, 1.1, 0.8, kN, {0, 0}, r));
}

TEST_F(ImageCorrectionTest, GridBecomesAMosaic) {
    struct Case {
        int rows;
        int cell;
        int margin;
    };
    // The cell is 980 / rows without its remainder, and the margin is half of what is left: 3 *
    // 326 = 978 leaves 2, so the mosaic starts at pixel 1.
    for (const Case& g : {Case{2, 490, 0}, Case{3, 326, 1}}) {
        // Apply left the previous case's mosaic in the planes, ErrorValue included, so they are
        // reset before new displays are painted.
        std::fill(m_x.begin(), m_x.end(), 1.0f);
        std::fill(m_y.begin(), m_y.end(), 1.0f);
        std::fill(m_z.begin(), m_z.end(), 1.0f);
        const int span = kN / g.rows;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.rows; ++c) {
                // The last display is missing.
                if (r == g.rows - 1 && c == g.rows - 1) {
                    continue;
                }
                const double left = c * span + span * 0.2;
                const double top = r * span + span * 0.25;
                // Neighbouring displays differ by 1, from 50 to 57 in the three-row grid, so two
                // swapped cells would be noticed at their centres.
                Display(AxisRect(left, top, left + span * 0.5, top + span * 0.4),
                        50.0f + float(r * g.rows + c));
            }
        }
        m_settings.rows = g.rows;
        m_settings.columns = g.rows;
        // The target keeps the displays' size on the image.
        ASSERT_EQ(1, Apply(1.1 / std::floor(span * 0.5))) << g.rows;
        for (int r = 0; r < g.rows; ++r) {
            for (int c = 0; c < g.rows; ++c) {
                // The middle of a cell has to be covered by its display; for the missing last
                // display the whole cell stays without a source.
                const int cx = c * g.cell + g.margin + g.cell / 2;
                const int cy = r * g.cell + g.margin + g.cell / 2;
                const float expected =
                    (r == g.rows - 1 && c == g.rows - 1) ? ErrorValue : 50.0f + float(r * g.rows + c);
                EXPECT_EQ(expected, Y(cx, cy)) << g.rows << ": " << c << "," << r;
            }
        }
        // Beside the cells' centres, only what the rectified displays cover is set.
        EXPECT_EQ(ErrorValue, Y(g.margin, g.margin));
    }
}

TEST(ImageCorrectionSteps, AssignQuadsToCells) {
    // Corners come in the order top left, top right, bottom left, bottom right, four entries for
    // each quad, as in the lists under test.
    auto quad = [](int x, int y) {
        return std::vector<CornerPoint>{{x, y}, {x + 100, y}, {x, y + 100}, {x + 100, y + 100}};
    };
    auto join = [](std::initializer_list<std::vector<CornerPoint>> parts) {
        std::vector<CornerPoint> all;
        for (const auto& p : parts) {
            all.insert(all.end(), p.begin(), p.end());
        }
        return all;
    };
    const auto failed = std::vector<CornerPoint>(4, CornerPoint{-1, -1});
    // Failed cells are dropped; a band fills its slots left to right; an empty slot gets (-1, -1).
    auto list = join({failed, quad(600, 550), quad(500, 50), quad(100, 60), failed});
    // Five entries shrink to three once the failed ones are gone, which fits the 2 x 2 cells. Rows
    // 50 and 60 belong to the band up to 490, row 550 to the one below, whose second slot stays
    // empty.
    ImageCorrection::AssignQuadsToCells(list, 2, 2, kN);
    EXPECT_EQ(join({quad(100, 60), quad(500, 50), quad(600, 550), failed}), list);
    // A full band keeps the quads it received first.
    list = join({quad(500, 50), quad(300, 50), quad(100, 50)});
    // The upper band has two slots, so the third quad is dropped although it lies furthest left;
    // sorting by x happens among the quads already kept.
    ImageCorrection::AssignQuadsToCells(list, 2, 2, kN);
    EXPECT_EQ(join({quad(300, 50), quad(500, 50), failed, failed}), list);
    // A quad reaching past every band's tolerance goes to the band of its middle row.
    auto tall = std::vector<CornerPoint>{{600, 300}, {700, 300}, {600, 900}, {700, 900}};
    list = join({quad(100, 60), tall});
    // The tall quad spans rows 300 to 900. Its middle, 600, lies in the second band, 490 to 980.
    ImageCorrection::AssignQuadsToCells(list, 2, 2, kN);
    EXPECT_EQ(join({quad(100, 60), failed, tall, failed}), list);
    // More quads than cells: detection order.
    list = join({quad(500, 50), quad(300, 50), quad(100, 50)});
    // Three quads for two cells: the list is left untouched, neither sorted nor shortened.
    ImageCorrection::AssignQuadsToCells(list, 1, 2, kN);
    EXPECT_EQ(join({quad(500, 50), quad(300, 50), quad(100, 50)}), list);
}

TEST(ImageCorrectionSteps, PerspectiveMapAndSingularCorners) {
    const std::array<double, 8> quad = {110, 90, 620, 130, 90, 560, 640, 600};
    const std::array<double, 8> rect = {100, 100, 600, 100, 100, 500, 600, 500};
    ImageCorrection::Coefficients h{};
    ASSERT_TRUE(ImageCorrection::SolvePerspective(quad, rect, h));
    for (int i = 0; i < 4; ++i) {
        int u = 0;
        int v = 0;
        ASSERT_TRUE(ImageCorrection::MapPoint(h, int(quad[std::size_t(2 * i)]),
                                              int(quad[std::size_t(2 * i + 1)]), u, v));
        // MapPoint delivers whole pixels, hence the tolerance of one pixel against the exact
        // corner.
        EXPECT_NEAR(rect[std::size_t(2 * i)], u, 1.0);
        EXPECT_NEAR(rect[std::size_t(2 * i + 1)], v, 1.0);
    }
    // All four corners on one point: no map.
    const std::array<double, 8> point = {5, 5, 5, 5, 5, 5, 5, 5};
    // Four equal corners give repeated equations, so the 8 x 8 system for the eight unknown
    // coefficients has no unique solution and false is returned instead of a map.
    EXPECT_FALSE(ImageCorrection::SolvePerspective(point, rect, h));
    double zero[64] = {};
    EXPECT_FALSE(ImageCorrection::InvertMatrix8(zero));
}

TEST(ImageCorrectionSteps, SettingsFromTheRecord) {
    zy::DataSettingsRecord record;
    record.rows = 3;
    record.columns = 2;
    record.thresholdOfY = 40.0f;
    const ImageCorrectionSettings s = ImageCorrectionSettings::FromRecord(record, 490);
    EXPECT_EQ(1100.0f, s.targetWidth);
    EXPECT_EQ(620.0f, s.targetHeight);
    EXPECT_EQ(3, s.rows);
    EXPECT_EQ(2, s.columns);
    EXPECT_EQ(490, s.size);
    // The record holds a percentage and the settings a fraction: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(0.4f, s.thresholdFraction);
    EXPECT_NEAR(0.0, ImageCorrection::PixelPitch(2.0, 0.0, 980), 1e-12);
    // The pitch is the width seen at distance 2.0 under the full angle, 2 * 2.0 * tan(half of 0.2
    // degrees), divided by 980 pixels. An angle of 0 gives 0, which Apply then refuses.
    EXPECT_NEAR(2.0 * 2.0 * std::tan(0.1 * 3.14159265358979323846 / 180.0) / 980.0,
                ImageCorrection::PixelPitch(2.0, 0.2, 980), 1e-15);
    // A size of zero gives a pitch of 0 instead of a division by zero.
    EXPECT_EQ(0.0, ImageCorrection::PixelPitch(2.0, 20.0, 0));
}

// A checkerboard display warped by a known homography (the camera tilted), rectified again.
TEST_F(ImageCorrectionTest, WarpedPatternIsRestored) {
    const int left = 150;
    const int top = 200;
    const int w = 550;
    const int h = 400;
    // Squares of 50 pixels: (150, 200) gives 0 + 0, even, so 100; (200, 200) gives 1 + 0, so 60.
    // Integer division cuts toward zero, so callers keep x and y inside the pattern, where the
    // differences are not negative.
    auto pattern = [&](int x, int y) { return ((x - left) / 50 + (y - top) / 50) % 2 == 0 ? 100.0f : 60.0f; };
    const std::array<double, 8> rect = {double(left), double(top),     double(left + w), double(top),
                                        double(left), double(top + h), double(left + w), double(top + h)};
    // Sides fitted through two scanned points at +-10 % of the extent carry up to 2.5 pixels of
    // quantisation at the corners: a strong perspective (bottom side at 12 degrees) gets 3.
    struct Case {
        std::array<double, 8> seen;
        int cornerTolerance;
        double agreement;
    };
    for (const Case& k : {
             Case{{150, 200, 640, 170, 200, 640, 700, 580}, 2, 0.98},
             Case{{150, 200, 690, 250, 175, 560, 660, 660}, 3, 0.975},
         }) {
        const std::array<double, 8>& seen = k.seen;
        ImageCorrection::Coefficients toPattern{};
        ASSERT_TRUE(ImageCorrection::SolvePerspective(seen, rect, toPattern));
        // The warp runs backwards: for every image pixel it computes the pattern position seen
        // there, dividing by d for the perspective. Painting the pattern forwards would leave
        // holes.
        for (int y = 0; y < kN; ++y) {
            for (int x = 0; x < kN; ++x) {
                const double d = toPattern[6] * x + toPattern[7] * y + toPattern[8];
                const double u = (toPattern[0] * x + toPattern[1] * y + toPattern[2]) / d;
                const double v = (toPattern[3] * x + toPattern[4] * y + toPattern[5]) / d;
                const bool inside = u >= left && u < left + w && v >= top && v < top + h;
                const float value = inside ? pattern(int(u), int(v)) : 0.0f;
                const std::size_t i = std::size_t(y) * kN + std::size_t(x);
                m_x[i] = value;
                m_y[i] = value;
                m_z[i] = value;
            }
        }
        m_settings.targetWidth = 1100.0f;
        m_settings.targetHeight = 800.0f;
        // 1.1 / 0.002 by 0.8 / 0.002 is 550 x 400, the pattern's own size, so restored and
        // original pixels can be compared one to one.
        ASSERT_EQ(1, Apply(0.002));
        const auto& corners = m_correction->Corners();
        ASSERT_EQ(4u, corners.size());
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(std::abs(corners[std::size_t(i)].x - seen[std::size_t(2 * i)]), k.cornerTolerance) << i;
            EXPECT_LE(std::abs(corners[std::size_t(i)].y - seen[std::size_t(2 * i + 1)]), k.cornerTolerance)
                << i;
        }
        // The target starts at the corner that was found, which may be a few pixels off the
        // painted one, so the comparison is relative to it.
        const int l = corners[0].x;
        const int t = corners[0].y;
        int equal = 0;
        int total = 0;
        for (int y = t; y < t + h; ++y) {
            for (int x = l; x < l + w; ++x) {
                const float got = Y(x, y);
                // The last column and row may map just beyond the source, so they are excused from
                // this check.
                if (x < l + w - 1 && y < t + h - 1) {
                    ASSERT_NE(ErrorValue, got) << x << "," << y;
                }
                if (x == l || y == t || x == l + w - 1 || y == t + h - 1) {
                    continue;
                }
                ++total;
                // Nearest-pixel mapping may place a square's edge one pixel off.
                bool match = false;
                for (int dy = -1; dy <= 1 && !match; ++dy) {
                    for (int dx = -1; dx <= 1 && !match; ++dx) {
                        // Clamping keeps the neighbour search inside the pattern.
                        const int px = std::clamp(x - l + left + dx, left, left + w - 1);
                        const int py = std::clamp(y - t + top + dy, top, top + h - 1);
                        match = pattern(px, py) == got;
                    }
                }
                equal += match ? 1 : 0;
            }
        }
        // 548 x 398 = 218104 pixels are counted, so an agreement of 0.98 allows about 4360
        // mismatches.
        EXPECT_GE(double(equal) / total, k.agreement);
    }
}

} // namespace
