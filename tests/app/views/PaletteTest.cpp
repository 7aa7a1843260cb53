/*
 * Checks colour code against hand-worked numbers: the two 256-entry ramps, the colour lists and
 * cell grid drawn from them, the pixel positions of a colour bar's ticks and stripes, and the
 * statistics over a value plane. Colours are packed as 0x00BBGGRR, so 0x00FF0000 is blue. Palette
 * cells are laid out by CreateButtons first and coloured by FillFromRamp afterwards. The
 * statistics tests pass plain row-major buffers held by a small helper struct.
 */
#include "app/core/CColorStatistics.h"
#include "app/views/CColorPalette.h"
#include "app/views/ColorBarGeometry.h"
#include "app/views/ColorRamps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace zy {
namespace {

TEST(ColorRamps, AnchorsAndSegments) {
    // A segment of 64 entries spreads its change over 63 steps, so the anchor colour between two
    // segments appears twice, at 63 and 64.
    const auto& ramp = PseudoColorRamp();
    EXPECT_EQ(ramp[0], 0x00FF0000u);   // blue
    EXPECT_EQ(ramp[63], 0x00FFFF00u);  // cyan ends the first segment
    EXPECT_EQ(ramp[64], 0x00FFFF00u);  // and starts the next
    EXPECT_EQ(ramp[127], 0x0000FF00u); // green
    EXPECT_EQ(ramp[191], 0x0000FFFFu); // yellow
    EXPECT_EQ(ramp[255], 0x000000FFu); // red
    EXPECT_EQ(ramp[1], 0x00FF0400u);   // green 255 / 63 + 0.5 -> 4
    EXPECT_EQ(ramp[65], 0x00FBFF00u);  // blue falls by trunc(-4.05 - 0.5) = -4
    EXPECT_EQ(GrayRamp()[200], 0x00C8C8C8u);
}

TEST(CColorPalette, BuildColorList) {
    std::uint32_t out[256] = {};
    ASSERT_EQ(CColorPalette::BuildColorList(4, true, out), 4);
    EXPECT_EQ(out[0], 0xFFFFFFu);
    // The grey list steps down from white by 256 / 4 = 64: 255, 191, 127, 63. The pseudo-colour
    // list below takes the same step up the ramp from entry 0.
    EXPECT_EQ(out[1], 191u * 0x010101u);
    EXPECT_EQ(out[2], 127u * 0x010101u);
    EXPECT_EQ(out[3], 63u * 0x010101u);
    ASSERT_EQ(CColorPalette::BuildColorList(4, false, out), 4);
    const auto& ramp = PseudoColorRamp();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], ramp[64 * i]) << i;
    EXPECT_EQ(CColorPalette::BuildColorList(0, true, out), 0);
    EXPECT_EQ(CColorPalette::BuildColorList(300, true, out), 256); // never past the ramp
    EXPECT_EQ(out[0], 0xFFFFFFu);
    EXPECT_EQ(out[255], 0u);
}

TEST(CColorPalette, ColumnCounts) {
    // Both sides of each limit are listed: 2 and 3, 32 and 33, 64 and 65, 128 and 129. A count of
    // 257 gives 0 columns, as it cannot be laid out.
    const std::pair<int, int> cases[] = {{0, 0},  {-1, 0}, {1, 1},   {2, 1},    {3, 2},    {32, 2}, {33, 4},
                                         {64, 4}, {65, 8}, {128, 8}, {129, 16}, {256, 16}, {257, 0}};
    for (auto [count, columns] : cases)
        EXPECT_EQ(CColorPalette::GetColumnCount(count), columns) << count;
}

TEST(CColorPalette, LayoutWithFillersAndRefusedCounts) {
    CColorPalette p;
    ASSERT_TRUE(p.CreateButtons(3, {10, 20, 110, 220}));
    // Three colours take two columns, so a disabled filler completes the second row as the fourth
    // cell.
    EXPECT_EQ(p.TotalCells(), 4);
    EXPECT_EQ(p.ColorStep(), 85);
    // d = (100 - 2 - 9) / 2 = 44, f = (200 - 2 - 9) / 2 = 94
    EXPECT_EQ(p.Bounds(), (PixelRect{10, 20, 10 + 2 * 44 + 2 + 9, 20 + 2 * 95 + 9}));
    const auto& cells = p.Cells();
    ASSERT_EQ(cells.size(), 4u);
    // Cell rectangles count from the palette's own corner, not from the parent's 10, 20. A border
    // of 5 and a gap of 1 give 5 to 49, then 50 to 94.
    EXPECT_EQ(cells[0].rect, (PixelRect{5, 5, 49, 99}));
    EXPECT_EQ(cells[1].rect, (PixelRect{50, 5, 94, 99}));
    EXPECT_EQ(cells[2].rect, (PixelRect{5, 100, 49, 194}));
    EXPECT_TRUE(cells[2].enabled);
    EXPECT_FALSE(cells[3].enabled);
    EXPECT_FALSE(p.CreateButtons(257, {0, 0, 100, 100}));
    EXPECT_FALSE(p.CreateButtons(0, {0, 0, 100, 100}));
    // A refused count leaves the former layout in place.
    EXPECT_EQ(p.TotalCells(), 4);
    ASSERT_TRUE(p.CreateButtons(256, {0, 0, 400, 400}));
    EXPECT_EQ(p.TotalCells(), 256);
    EXPECT_EQ(p.Cells()[16].rect.top, p.Cells()[0].rect.bottom + 1);
}

TEST(CColorPalette, FillFromRamp) {
    CColorPalette p;
    ASSERT_TRUE(p.CreateButtons(256, {0, 0, 400, 400}));
    p.FillFromRamp(false);
    const auto colors = p.CellColors();
    EXPECT_TRUE(std::equal(colors.begin(), colors.end(), PseudoColorRamp().begin()));
    ASSERT_TRUE(p.CreateButtons(2, {0, 0, 100, 100}));
    p.FillFromRamp(true);
    // Grey cells run from dark to light, the reverse of the grey order in BuildColorList.
    EXPECT_EQ(p.CellColors(), (std::vector<std::uint32_t>{127u * 0x010101u, 0xFFFFFFu}));
    ASSERT_TRUE(p.CreateButtons(3, {0, 0, 100, 100}));
    p.FillFromRamp(true);
    EXPECT_EQ(p.Cells()[3].color, 0xC8C8C8u); // the filler keeps its colour
}

TEST(ColorBarGeometry, DivisionsAndTicks) {
    const std::pair<int, int> cases[] = {{256, 8}, {100, 10}, {30, 10}, {12, 9}, {5, 5}, {9, 9}, {13, 9}};
    for (auto [count, divisions] : cases)
        EXPECT_EQ(ColorBarGeometry::Divisions(count), divisions) << count;
    // 256 colours on 256 pixels: ticks every 32 colours.
    auto ticks = ColorBarGeometry::VerticalTicks(0, 256, 256);
    // The two ends come first, the bottom one on the last pixel 255, then the inner ticks from the
    // bottom upwards.
    EXPECT_EQ(ticks, (std::vector<int>{255, 0, 224, 192, 160, 128, 96, 64, 32}));
    // 12 colours on 120 pixels: one colour a step, none among the last four.
    ticks = ColorBarGeometry::VerticalTicks(0, 120, 12);
    EXPECT_EQ(ticks, (std::vector<int>{119, 0, 110, 100, 90, 80, 70, 60, 50, 40}));
    ticks = ColorBarGeometry::VerticalTicks(0, 50, 5);
    EXPECT_EQ(ticks, (std::vector<int>{49, 0, 40, 30, 20, 10}));
}

TEST(ColorBarGeometry, Stripes) {
    const auto h = ColorBarGeometry::HorizontalStripes(0, 10, 4);
    // Edges at multiples of 2.5 are rounded half up, 2.5 to 3 and 7.5 to 8. A stripe starts where
    // the one before it ends, so no pixel is left out.
    EXPECT_EQ(h, (std::vector<std::pair<int, int>>{{0, 3}, {3, 5}, {5, 8}, {8, 10}}));
    const auto v = ColorBarGeometry::VerticalStripes(0, 10, 4);
    EXPECT_EQ(v.front(), (std::pair{8, 10})); // colour 0 at the bottom
    EXPECT_EQ(v.back(), (std::pair{0, 3}));
}

struct Plane {
    int width, height;
    std::vector<float> values;
    std::vector<std::uint16_t> flags;
    // A zero flag lets a pixel count. Tests then change single entries at index row * width +
    // column.
    Plane(int w, int h) : width(w), height(h), values(w * h, 0.0f), flags(w * h, 0) {}
};

TEST(CColorStatistics, CountsExtremesMeanAndDeviation) {
    Plane p(4, 3);
    for (int i = 0; i < 12; ++i)
        p.values[i] = static_cast<float>(i % 5);
    p.flags[4] = 0x01;      // value 4 flagged
    p.values[7] = -FLT_MAX; // no value
    p.flags[8] = 0x80;      // high bits do not exclude (value 3)
    CColorStatistics s;
    const PixelRect all{0, 0, 100, 100}; // larger than the plane
    ASSERT_EQ(s.Calculate(&all, p.values.data(), p.flags.data(), 4, 3), 1);
    // counted: 0 1 2 3 / - 0 1 - / 3 4 0 1
    EXPECT_EQ(s.m_count, 10);
    EXPECT_EQ(s.m_minimum, 0.0f);
    EXPECT_EQ(s.m_minimumColumn, 0);
    EXPECT_EQ(s.m_minimumRow, 0);
    EXPECT_EQ(s.m_maximum, 4.0f);
    EXPECT_EQ(s.m_maximumColumn, 1);
    EXPECT_EQ(s.m_maximumRow, 2);
    EXPECT_FLOAT_EQ(s.m_mean, 1.5f);
    // The squares sum to 41; less 10 * 1.5 * 1.5 = 22.5 that leaves 18.5, which is divided by n -
    // 1 = 9.
    EXPECT_NEAR(s.m_standardDeviation, std::sqrt(18.5 / 9), 1e-6);
}

TEST(CColorStatistics, EdgeCases) {
    Plane p(4, 4);
    p.values[5] = 7;
    CColorStatistics s;
    // Right and bottom are inclusive, so this is the single pixel at index 5.
    const PixelRect one{1, 1, 1, 1};
    ASSERT_EQ(s.Calculate(&one, p.values.data(), p.flags.data(), 4, 4), 1);
    EXPECT_EQ(s.m_count, 1);
    EXPECT_EQ(s.m_minimum, 7.0f);
    EXPECT_EQ(s.m_maximum, 7.0f);
    EXPECT_EQ(s.m_mean, 7.0f);
    EXPECT_EQ(s.m_maximumColumn, 1);
    EXPECT_EQ(s.m_minimumRow, 1);
    // One value has no deviation over n - 1 = 0, so the no-value marker is reported.
    EXPECT_EQ(s.m_standardDeviation, -FLT_MAX);

    std::fill(p.flags.begin(), p.flags.end(), 0x40);
    const PixelRect all{0, 0, 3, 3};
    EXPECT_EQ(s.Calculate(&all, p.values.data(), p.flags.data(), 4, 4), 0);
    EXPECT_EQ(s.m_count, 0);
    EXPECT_EQ(s.m_minimum, -FLT_MAX);
    EXPECT_EQ(s.m_mean, -FLT_MAX);
    EXPECT_EQ(s.m_standardDeviation, -FLT_MAX);

    // The odd count shows that refused input returns before the results are reset, unlike the
    // fully flagged plane above, which clears them.
    s.m_count = 99;
    const PixelRect negative{-1, 0, 2, 2};
    EXPECT_EQ(s.Calculate(&negative, p.values.data(), p.flags.data(), 4, 4), 0);
    EXPECT_EQ(s.Calculate(&all, nullptr, p.flags.data(), 4, 4), 0);
    EXPECT_EQ(s.m_count, 99); // refused without change
}

TEST(CColorStatistics, EqualValuesKeepFirstPosition) {
    Plane p(3, 3);
    std::fill(p.values.begin(), p.values.end(), 2.0f);
    CColorStatistics s;
    const PixelRect r{1, 1, 2, 2};
    ASSERT_EQ(s.Calculate(&r, p.values.data(), p.flags.data(), 3, 3), 1);
    EXPECT_EQ(s.m_count, 4);
    // Positions are plane coordinates, not offsets into the rectangle, and a later equal value
    // does not move them.
    EXPECT_EQ(s.m_minimumColumn, 1);
    EXPECT_EQ(s.m_maximumColumn, 1);
    EXPECT_EQ(s.m_maximumRow, 1);
    EXPECT_EQ(s.m_standardDeviation, 0.0f);
}

} // namespace
} // namespace zy
