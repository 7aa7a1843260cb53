/*
 * Checks an image class that takes X, Y and Z planes, derives a display quantity per pixel and
 * renders it through colour tables into a bottom-up BGR bitmap. The tests follow that order:
 * planes first, then the quantity, display settings and colour table, and finally the rendering.
 * Regions, chromaticity masks and measuring spots are laid over the same pixels. Sentinel values
 * for over range, under range and error travel in the planes and must survive each step. Expected
 * values come from direct calls to the colour library or from planes simple enough to work out by
 * hand.
 */
#include "app/core/ColorImage.h"

#include "shared/ColorLibraryBinding.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

using zy::ColorImage;

namespace {

// One float per pixel in each plane, row after row without gaps, so pixel (column, row) is at row
// * width + column.
struct Planes {
    std::vector<float> x, y, z;
};

// 8 x 8 pixels of varied colours, with sentinels in the last row.
Planes MakePlanes(int width, int height) {
    Planes p;
    // The periods 7, 5 and 3 share no factor, so a colour repeats only after 105 pixels and the 64
    // of an 8 x 8 image all differ. X runs from 10 to 64, Y from 12 to 44 and Z from 5 to 45;
    // pixel 8 is (19, 36, 45).
    for (int i = 0; i < width * height; ++i) {
        p.x.push_back(10.0f + float(i % 7) * 9.0f);
        p.y.push_back(12.0f + float(i % 5) * 8.0f);
        p.z.push_back(5.0f + float(i % 3) * 20.0f);
    }
    return p;
}

// Holds the image under test and a second, independent binding to the same library that supplies
// the expected values. A failed assertion in SetUp keeps the test body from running, so the tests
// can rely on both being loaded.
class ColorImageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, m_image.LoadColorLibrary());
        ASSERT_TRUE(m_direct.Load());
    }
    ColorImage m_image;
    zy::ColorLibraryBinding m_direct;
};

} // namespace

TEST_F(ColorImageTest, QuantityPlanesEqualLibraryCalls) {
    Planes p = MakePlanes(8, 8);
    // Sentinel precedence: Over > Under > Error whatever the position.
    p.x[56] = zy::ErrorValue;
    // Pixels 56 to 58 begin the last row. Pixel 56 carries all three sentinels and must end as
    // over range, 57 carries under range and error and must end as under range, and 58 carries
    // error alone.
    p.y[56] = zy::UnderRangeValue;
    p.z[56] = zy::OverRangeValue;
    p.x[57] = zy::UnderRangeValue;
    p.z[57] = zy::ErrorValue;
    p.y[58] = zy::ErrorValue;
    ASSERT_EQ(0, m_image.SetXyzPlanes(8, 8, p.x.data(), p.y.data(), p.z.data()));
    // Ties a quantity number to the library function that computes it and to the position of its
    // value in that function's output. Quantities 3, 4 and 5, for example, are outputs 0, 1 and 2
    // of one Yxy call.
    struct Call {
        int quantity;
        int output;
        std::int16_t (zy::ColorLibraryBinding::*fn)(const float*, float*) const;
    };
    const Call calls[] = {
        {3, 0, &zy::ColorLibraryBinding::Yxy},      {4, 1, &zy::ColorLibraryBinding::Yxy},
        {5, 2, &zy::ColorLibraryBinding::Yxy},      {6, 1, &zy::ColorLibraryBinding::YuvD},
        {7, 2, &zy::ColorLibraryBinding::YuvD},     {8, 0, &zy::ColorLibraryBinding::Tduv},
        {9, 1, &zy::ColorLibraryBinding::Tduv},     {10, 0, &zy::ColorLibraryBinding::TduvJis},
        {11, 1, &zy::ColorLibraryBinding::TduvJis}, {13, 1, &zy::ColorLibraryBinding::DominantWavelength}};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.quantity);
        ASSERT_EQ(0, m_image.SetDisplayQuantity(c.quantity));
        // Stops at 56 because the last row holds the sentinels, which are compared separately
        // below.
        for (int i = 0; i < 56; ++i) {
            const float xyz[3] = {p.x[std::size_t(i)], p.y[std::size_t(i)], p.z[std::size_t(i)]};
            float out[4] = {};
            // A result other than 0 means the library could not compute the colour, and the image
            // has to show the error value there, whatever the call left in out.
            const float expected = (m_direct.*c.fn)(xyz, out) == 0 ? out[c.output] : zy::ErrorValue;
            EXPECT_EQ(expected, m_image.ValuePlane()[std::size_t(i)]) << "pixel " << i;
        }
        EXPECT_EQ(zy::OverRangeValue, m_image.ValuePlane()[56]);
        EXPECT_EQ(zy::UnderRangeValue, m_image.ValuePlane()[57]);
        EXPECT_EQ(zy::ErrorValue, m_image.ValuePlane()[58]);
        EXPECT_EQ(ColorImage::FlagOver, m_image.FlagPlane()[56]);
        EXPECT_EQ(ColorImage::FlagUnder, m_image.FlagPlane()[57]);
        EXPECT_EQ(ColorImage::FlagError, m_image.FlagPlane()[58]);
        // A colour the library cannot compute is an error pixel, any other is usable.
        for (int i = 0; i < 56; ++i)
            EXPECT_EQ(m_image.ValuePlane()[std::size_t(i)] == zy::ErrorValue ? ColorImage::FlagError : 0,
                      m_image.FlagPlane()[std::size_t(i)]);
    }
    // The chromaticity planes are quantities 4 to 7; 0 to 2 are the raw planes, sentinels included.
    ASSERT_EQ(0, m_image.SetDisplayQuantity(4));
    EXPECT_EQ(m_image.ValuePlane(), m_image.ChromaticityPlane(4));
    ASSERT_EQ(0, m_image.SetDisplayQuantity(1));
    // Pixel 56 now gives its own Y sentinel. The derived quantities above gave over range for the
    // same pixel, because they combine all three planes.
    EXPECT_EQ(zy::UnderRangeValue, m_image.ValuePlane()[56]);
    EXPECT_EQ(p.y[3], m_image.ValuePlane()[3]);
}

TEST_F(ColorImageTest, ComplementaryDominantWavelengthIsNegative) {
    // Purples have no wavelength of their own on the spectrum, so the complementary one is
    // reported with a minus sign. Orange has one and stays positive. No planes are needed, as the
    // colour is passed in directly.
    const float purple[3] = {40.0f, 20.0f, 60.0f};
    const float orange[3] = {50.0f, 40.0f, 5.0f};
    EXPECT_LT(m_image.ComputeQuantity(12, purple), 0.0f);
    EXPECT_GT(m_image.ComputeQuantity(12, orange), 0.0f);
}

TEST(ColorImageTables, TenLevelsPickEvenlySpacedColors) {
    ColorImage image;
    ColorImage::DisplaySettings display;
    display.levels = 10;
    image.SetDisplaySettings(display);
    ASSERT_EQ(0, image.BuildColorTable(1));
    // The entries equal trunc((k + 1) * 25.6) - 1: 25 - 1 = 24 for k = 0 and 256 - 1 = 255 for k =
    // 9, so the last level gets the last colour of the table.
    const int picks[] = {24, 50, 75, 101, 127, 152, 178, 203, 229, 255};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(image.ColorTable()[std::size_t(picks[k])], image.LevelTable()[std::size_t(k)]);
    // Entries past the level count are plain copies of the colour table at the same index.
    for (int k = 10; k < 256; ++k)
        EXPECT_EQ(image.ColorTable()[std::size_t(k)], image.LevelTable()[std::size_t(k)]);

    // Colours are held as 0xBBGGRR, so 0xFF0000 is blue. The checked entries are the corners of
    // the blue to red run, about 64 entries apart.
    ASSERT_EQ(0, image.BuildColorTable(0));
    EXPECT_EQ(0xFF0000u, image.ColorTable()[0]);   // blue
    EXPECT_EQ(0xFFFF00u, image.ColorTable()[63]);  // cyan
    EXPECT_EQ(0x00FF00u, image.ColorTable()[127]); // green
    EXPECT_EQ(0x00FFFFu, image.ColorTable()[191]); // yellow
    EXPECT_EQ(0x0000FFu, image.ColorTable()[255]); // red

    // Without display settings the table is refused with code 4.
    ColorImage none;
    EXPECT_EQ(4, none.BuildColorTable(1));
}

TEST_F(ColorImageTest, RegionsClampOverlapAndLimits) {
    Planes p = MakePlanes(8, 8);
    ASSERT_EQ(0, m_image.SetXyzPlanes(8, 8, p.x.data(), p.y.data(), p.z.data()));
    ASSERT_EQ(0, m_image.SetDisplayQuantity(1));
    ColorImage::ImageRegion first;
    first.left = 0, first.top = 0, first.right = 8, first.bottom = 3; // right = width
    // Both limits of this region are to be taken from its own pixels. The second region leaves
    // these switches alone and keeps the limits it is given.
    first.automaticUpper = first.automaticLower = 1;
    ColorImage::ImageRegion second;
    second.left = 2, second.top = 2, second.right = 5, second.bottom = 5;
    second.upperLimit = 30.0f, second.lowerLimit = 20.0f;
    ASSERT_EQ(0, m_image.AddRegion(first));
    ASSERT_EQ(0, m_image.AddRegion(second));
    // The right edge is inclusive, so 8 is pulled back to 7, the last column of an 8 pixel wide
    // image.
    EXPECT_EQ(7, m_image.Regions()[0].right);
    int index = -1;
    ASSERT_EQ(1, m_image.GetRegionAt(&index, 3, 3));
    EXPECT_EQ(1, index); // the later region owns the overlap
    ASSERT_EQ(1, m_image.GetRegionAt(&index, 7, 0));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, m_image.GetRegionAt(&index, 7, 7));

    ColorImage::Limits limits;
    // Limits are addressed by a region number that starts at 1, whereas GetRegionAt gives an index
    // that starts at 0. That is why number 2 below is the region at index 1, and why 3 and 0 are
    // both refused with code 7.
    ASSERT_EQ(0, m_image.GetRegionLimits(1, limits));
    EXPECT_EQ(44.0f, limits.upper); // Y runs 12 .. 44
    EXPECT_EQ(12.0f, limits.lower);
    ASSERT_EQ(0, m_image.GetRegionLimits(2, limits));
    EXPECT_EQ(30.0f, limits.upper);
    EXPECT_EQ(7, m_image.GetRegionLimits(3, limits));
    EXPECT_EQ(7, m_image.SetRegionLimits(0, limits));

    ColorImage::RectStatistics s{};
    // Right and bottom belong to the rectangle here, so four zeros mean the single pixel (0, 0).
    // MeanOfRect, tested further down, leaves its right and bottom edges out.
    EXPECT_EQ(1, m_image.GetRectStatistics(PixelRect{0, 0, 0, 0}, s));
    EXPECT_EQ(-FLT_MAX, s.deviation); // one pixel has no deviation
}

TEST_F(ColorImageTest, MaskBoxesByKind) {
    Planes p = MakePlanes(8, 8);
    ASSERT_EQ(0, m_image.SetXyzPlanes(8, 8, p.x.data(), p.y.data(), p.z.data()));
    ASSERT_EQ(0, m_image.SetDisplayQuantity(3));
    ColorImage::DisplaySettings display;
    display.levels = 2;
    display.upperLimit = 100.0f;
    m_image.SetDisplaySettings(display);
    ASSERT_EQ(0, m_image.BuildColorTable(1));
    const float u = m_image.ChromaticityPlane(6)[0], v = m_image.ChromaticityPlane(7)[0];
    // The box is given in thousandths and reaches one unit to either side of pixel 0, so
    // truncation cannot push the pixel out. By the CIE 1976 formulas (10, 12, 5) has u' = 40 / 205
    // = 0.195, which gives a box from 194 to 196.
    const int l = int(u * 1000.0f) - 1, t = int(v * 1000.0f) - 1;
    ASSERT_EQ(0,
              m_image.SetChromaticityMask({1, l + 2, t, l, t + 2}, 0x123456u)); // kind 1: u', v'; unordered
    std::vector<std::uint8_t> bits(std::size_t(m_image.BitmapStride()) * 8);
    ASSERT_EQ(0, m_image.RenderImage(bits.data(), 0));
    const std::size_t top = std::size_t(m_image.BitmapStride()) * 7; // image row 0 is the last bitmap row
    // The mask colour 0x123456 has blue in its high byte, and BGR rows store that byte first.
    EXPECT_EQ(0x12, bits[top]);                                      // blue first
    EXPECT_EQ(0x34, bits[top + 1]);
    EXPECT_EQ(0x56, bits[top + 2]);
    // A zero-width box removes the mask.
    ASSERT_EQ(0, m_image.SetChromaticityMask({1, l, t, l, t + 2}, 0xFFFFFFFFu));
    ASSERT_EQ(0, m_image.RenderImage(bits.data(), 0));
    EXPECT_NE(0x12, bits[top]);
}

TEST_F(ColorImageTest, RenderWritesBottomUpBgrRowsWithPadding) {
    for (int width : {3, 5}) {
        SCOPED_TRACE(width);
        ColorImage image;
        ASSERT_EQ(0, image.LoadColorLibrary());
        // Y rises along the rows: row r holds 10 r, the last pixel is over range.
        std::vector<float> x(std::size_t(width) * 2, 1.0f), y(x.size()), z(x.size(), 1.0f);
        // The integer division yields the row, so Y is 1 across row 0 and 11 across row 1.
        for (int i = 0; i < width * 2; ++i)
            y[std::size_t(i)] = float((i / width) * 10 + 1);
        y.back() = zy::OverRangeValue;
        ASSERT_EQ(0, image.SetXyzPlanes(width, 2, x.data(), y.data(), z.data()));
        ASSERT_EQ(0, image.SetDisplayQuantity(1));
        ColorImage::DisplaySettings display;
        display.levels = 256;
        display.lowerLimit = 0.0f;
        // With 256 levels from 0 to 25.6 one level is 0.1 wide, so Y 1 falls on level 10 and Y 11
        // on level 110. The grey table then gives bytes equal to the level.
        display.upperLimit = 25.6f;
        display.overColor = 0x0000FFu;
        image.SetDisplaySettings(display);
        ASSERT_EQ(0, image.BuildColorTable(1));
        const std::size_t stride = std::size_t(image.BitmapStride());
        // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and become 12, 5 take 15
        // and become 16.
        EXPECT_EQ(width == 3 ? 12u : 16u, stride);
        // Mode 1 comes last because the region it adds stays in the image for the rest of the
        // loop.
        for (int mode : {0, 2, 1}) {
            SCOPED_TRACE(mode);
            if (mode == 1) {
                ColorImage::ImageRegion region;
                region.left = 0, region.top = 1, region.right = 0, region.bottom = 1;
                region.upperLimit = 51.2f;
                ASSERT_EQ(0, image.AddRegion(region));
            }
            // The filler is neither 0 nor an expected colour, so the zero padding checked below
            // must have been written by the rendering.
            std::vector<std::uint8_t> bits(stride * 2, 0xAB);
            ASSERT_EQ(0, image.RenderImage(bits.data(), mode));
            // Image row 1 (Y 11) is the first bitmap row; image row 0 (Y 1) the second.
            const std::uint8_t row1 = mode == 1 ? 55 : 110; // trunc(11 / 0.2) or trunc(11 / 0.1)
            EXPECT_EQ(row1, bits[0]);
            EXPECT_EQ(row1, bits[1]);
            EXPECT_EQ(row1, bits[2]);
            // In mode 1 only pixel (0, 1) lies in a region, so image row 0 stays black.
            EXPECT_EQ(mode == 1 ? 0 : 10, bits[stride]);
            if (mode != 1) {
                const std::size_t last = std::size_t(width - 1) * 3;
                EXPECT_EQ(0x00, bits[last]); // over range: red as BGR
                EXPECT_EQ(0xFF, bits[last + 2]);
            }
            for (std::size_t pad = std::size_t(width) * 3; pad < stride; ++pad)
                EXPECT_EQ(0, bits[pad]);
        }
    }
}

namespace {

// Two opposite corners describe the box of a rectangle or ellipse spot; a polygon lists its
// vertices instead.
tagSpotData_define SpotWithCorners(float x0, float y0, float x1, float y1, std::int16_t shape) {
    tagSpotData_define spot;
    spot.shape = shape;
    spot.vertices = {{x0, y0}, {x1, y1}};
    spot.vertexCount = 2;
    return spot;
}

// Counts, as the range library does, the pixels of the window that belong to the region.
int g_regionPixels = 0;
// Stands in for the range library's averaging function and must keep the exact signature the image
// binds. The window includes its right and bottom edges. Shape 1, the ellipse, is counted as 0
// without looking at region.
int CountRegionPixels(const float*, int, int left, int top, int right, int bottom, int shape,
                      const SpotRegion* region, SpotColorValues* out, int, float, int, int, float,
                      const UserCalibrationData*) {
    g_regionPixels = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (shape != 1 && region->Contains(column, row)) ++g_regionPixels;
    // Handing the count back as the first value lets the test read it from the ordinary spot
    // results.
    out->value[0] = float(g_regionPixels);
    return 1;
}

} // namespace

TEST(ColorImageSpots, SpotMapsValuesAndExtremes) {
    std::vector<float> x(400, 1.0f), y(400), z(400, 2.0f);
    // Y equals the pixel index, row * 20 + column, so an extreme tells which pixel produced it.
    for (int i = 0; i < 400; ++i)
        y[std::size_t(i)] = float(i);
    ColorImage image;
    ASSERT_EQ(0, image.SetXyzPlanes(20, 20, x.data(), y.data(), z.data()));
    zy::SpotLayoutDef layout;
    layout.spots.push_back(SpotWithCorners(2, 2, 10, 6, tagSpotData_define::Ellipse)); // wider than high
    layout.spots.push_back(SpotWithCorners(9, 4, 14, 8, tagSpotData_define::Rectangle));
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{2, 10}, {10, 10}, {2, 18}};
    polygon.vertexCount = 3;
    layout.spots.push_back(polygon);
    layout.spots.push_back(SpotWithCorners(40, 40, 45, 45, tagSpotData_define::Rectangle)); // off the image
    zy::EvalRangeDef ranges;
    ranges.ranges = {tagEvalRangeRect{0, 0, 19, 19}};
    std::vector<tagSpotAdvanceSettingEval_define> settings(1);
    settings[0].spots.resize(4);

    ASSERT_EQ(0, image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    const auto& map = image.SpotMap();
    // The map holds two values per pixel, and the second is the number of the owning spot,
    // starting at 1, or 0 for none.
    const auto owner = [&](int column, int row) { return map[std::size_t(row * 20 + column) * 2 + 1]; };
    // Circle: centre (6, 4), radius 4 from the width; the box corners stay empty.
    EXPECT_EQ(1, owner(6, 4));
    EXPECT_EQ(1, owner(2, 4));
    EXPECT_EQ(0, owner(2, 2));
    EXPECT_EQ(0, owner(2, 6));
    EXPECT_EQ(0, owner(10, 2));
    // The rectangle, evaluated later, owns the overlap.
    EXPECT_EQ(2, owner(9, 4));
    EXPECT_EQ(2, owner(14, 8));
    // The slanted edge is the line column + row = 20. (3, 11) adds up to 14 and is inside; (9, 17)
    // adds up to 26 and is outside, though within the polygon's bounding box.
    EXPECT_EQ(3, owner(3, 11));
    EXPECT_EQ(0, owner(9, 17));

    const std::vector<zy::RangeSpotResults> results = image.GetSpotResults();
    ASSERT_EQ(1u, results.size());
    ASSERT_EQ(4u, results[0].spots.size());
    const zy::SpotResult& circle = results[0].spots[0];
    EXPECT_EQ(1, circle.shape);
    EXPECT_EQ(zy::UnderRangeValue, circle.values[0]); // no library bound
    // Row 2 is 2 above the centre, so columns may differ from 6 by at most sqrt(16 - 4) = 3.46.
    // The first is column 3, with Y 43.
    EXPECT_EQ(2.0f * 20 + 3, circle.minimumY);        // row 2 holds columns 3 to 9
    // A spot off the image keeps its place in the results, so later indexes do not shift, and all
    // its values are errors.
    for (float v : results[0].spots[3].values.value)
        EXPECT_EQ(zy::ErrorValue, v);
    ASSERT_EQ(2u, results[0].spots[1].outline.size());
    EXPECT_EQ(14, results[0].spots[1].outline[1].x);

    // Rectangle and polygon spots mark exactly the pixels the library is given to average.
    ColorImage::BindSpotValuesCalculation(&CountRegionPixels);
    ASSERT_EQ(0, image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    // The binding is static and shared by all images, so it is taken off again before the other
    // evaluations and tests run.
    ColorImage::BindSpotValuesCalculation(nullptr);
    const auto marked = [&](int number) {
        int n = 0;
        for (std::size_t i = 0; i < 400; ++i)
            n += map[i * 2 + 1] == number ? 1 : 0;
        return n;
    };
    const std::vector<zy::RangeSpotResults> counted = image.GetSpotResults();
    // The rectangle covers columns 9 to 14 and rows 4 to 8, which is 6 * 5 = 30 pixels. The circle
    // is left out because the counting function gives 0 for its shape.
    EXPECT_EQ(float(marked(2)), counted[0].spots[1].values[0]);
    EXPECT_EQ(float(marked(3)), counted[0].spots[2].values[0]);

    // Exclusion at 0 %: only the spot's minimum is excluded, and painted only when both switches are on.
    settings[0].spots[1].invalidPixelOn = 1;
    settings[0].spots[1].thresholdPercent = 0.0f;
    ASSERT_EQ(0, image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    // Pixel (9, 4) has Y 4 * 20 + 9 = 89, the rectangle's minimum; its neighbour has 90 and stays
    // in.
    EXPECT_EQ(1, image.IsExcludedSpotPixel(9, 4));
    EXPECT_EQ(0, image.IsExcludedSpotPixel(10, 4));
    EXPECT_EQ(0, image.IsExcludedSpotPixel(6, 4)); // exclusion off for the circle
    ASSERT_EQ(0, image.SetDisplayQuantity(1));
    ColorImage::DisplaySettings display;
    display.levels = 4;
    display.upperLimit = 400.0f;
    display.excludedSpotColor = 0x00FF00u;
    display.showExcludedSpots = 1;
    image.SetDisplaySettings(display);
    ASSERT_EQ(0, image.BuildColorTable(1));
    std::vector<std::uint8_t> bits(std::size_t(image.BitmapStride()) * 20);
    // Image row 4 is bitmap row 19 - 4 = 15. With 60 bytes per row, pixel (9, 4) starts at 15 * 60
    // + 27 = 927.
    const std::size_t at = std::size_t(image.BitmapStride()) * (19 - 4) + 9 * 3;
    ASSERT_EQ(0, image.RenderImage(bits.data(), 0));
    // Equal blue and green bytes rule out the exclusion colour, whose bytes are 00 and FF. So far
    // showExcludedSpots is the only one of the two switches that is on.
    EXPECT_EQ(bits[at], bits[at + 1]); // grey
    image.SetSpotResultsShown(1);
    ASSERT_EQ(0, image.RenderImage(bits.data(), 0));
    EXPECT_EQ(0xFF, bits[at + 1]);
    EXPECT_EQ(0x00, bits[at]);

    settings[0].spots.resize(3);
    // Each spot of the layout needs its own settings entry; three entries for four spots give code
    // 1, a missing layout code 7.
    EXPECT_EQ(1, image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    EXPECT_EQ(7, image.EvaluateSpots(nullptr, &ranges, &settings, 1.0f));
}

TEST(ColorImageGrid, CellMeansStopAtSentinelsAndCountOutsidePixels) {
    // 10 x 6 pixels whose X is its column; quantity 0 shows X as it is.
    std::vector<float> x(60), y(60, 1.0f), z(60, 1.0f);
    for (int i = 0; i < 60; ++i)
        x[std::size_t(i)] = float(i % 10);
    x[52] = zy::UnderRangeValue; // column 2, row 5
    x[55] = zy::ErrorValue;      // column 5, row 5
    x[56] = zy::OverRangeValue;  // column 6, row 5
    ColorImage image;
    ASSERT_EQ(0, image.SetXyzPlanes(10, 6, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, image.SetDisplayQuantity(ColorImage::X));

    // Cells of 4 x round(10 / 2) = 20 pixels: one cell clipped to the area.
    EXPECT_EQ(1, image.SampleGridValues(PixelRect{0, 0, 10, 6}, {2, 2}, nullptr).columns);
    // 4 x round(10 / 5) = 8 pixels wide, 4 x round(6 / 6) = 4 high: 2 x 2 cells.
    std::vector<float> cells(4);
    // Passing a buffer fills in the cell means row by row; the calls with nullptr only ask for the
    // grid size, which tells how large the buffer must be.
    const ColorImage::GridSize grid = image.SampleGridValues(PixelRect{0, 0, 10, 6}, {5, 6}, cells.data());
    EXPECT_EQ(2, grid.columns);
    EXPECT_EQ(2, grid.rows);
    EXPECT_FLOAT_EQ(3.5f, cells[0]);          // columns 0..7, rows 0..3
    EXPECT_FLOAT_EQ(8.5f, cells[1]);          // columns 8..9
    // The cell spans columns 0 to 7 of rows 4 and 5. Its scan meets column 2 before the error at 5
    // and the over range at 6.
    EXPECT_EQ(zy::UnderRangeValue, cells[2]); // the first sentinel of the scan decides
    EXPECT_FLOAT_EQ(8.5f, cells[3]);          // row 5 of columns 8, 9 holds no sentinel
    // A wanted count of 0 and a tiny extent still give cells of at least one pixel.
    EXPECT_EQ(3, image.SampleGridValues(PixelRect{0, 0, 3, 1}, {9, 0}, nullptr).columns);

    // Columns 4 to 6 of row 5 hold 4, error and over range. The error wins because it is met
    // first; the ranking used for combining planes does not apply to means.
    EXPECT_EQ(zy::ErrorValue, image.MeanOfRect(PixelRect{4, 5, 7, 6}));
    // Outside pixels count -1: columns -2..-1 give -1 each, columns 0, 1 give 0 and 1.
    EXPECT_FLOAT_EQ(-0.25f, image.MeanOfRect(PixelRect{-2, 0, 2, 1}));
    // Left equals right, so the rectangle has no pixels and there is nothing to average.
    EXPECT_EQ(zy::ErrorValue, image.MeanOfRect(PixelRect{3, 3, 3, 4}));
}

TEST_F(ColorImageTest, SharedPlanesGiveTheCopiedPlanesResults) {
    Planes p = MakePlanes(8, 8);
    p.y[9] = zy::OverRangeValue;
    // the range library's layout: three planes 980 x 980 values apart
    constexpr std::size_t kStride = 980 * 980;
    // Only the starts of the planes are 960400 values apart. Within a plane the rows follow each
    // other at the image's own width, so 64 values are copied to each start.
    std::vector<float> shared(3 * kStride, 0.0f);
    std::copy(p.x.begin(), p.x.end(), shared.begin());
    std::copy(p.y.begin(), p.y.end(), shared.begin() + kStride);
    std::copy(p.z.begin(), p.z.end(), shared.begin() + 2 * kStride);
    ASSERT_EQ(0, m_image.SetXyzPlanes(8, 8, p.x.data(), p.y.data(), p.z.data()));
    ColorImage image;
    ASSERT_EQ(0, image.LoadColorLibrary());
    ASSERT_EQ(0, image.ShareXyzPlanes(8, 8, shared.data()));
    // The image keeps the pointer and makes no copy, so the buffer has to outlive its use. Here
    // shared is declared before image and is therefore destroyed after it.
    EXPECT_EQ(shared.data(), image.XyzPlanes()); // read in place
    EXPECT_EQ(kStride, image.PlaneStride());

    for (int quantity : {4, 5, 6, 7})
        EXPECT_EQ(m_image.ChromaticityPlane(quantity), image.ChromaticityPlane(quantity)) << quantity;
    float a[3] = {}, b[3] = {};
    // Pixel (1, 1) is index 9, the one with the over range Y, so the comparison covers a raw
    // sentinel too.
    ASSERT_EQ(0, m_image.GetXyzAt(1, 1, a));
    ASSERT_EQ(0, image.GetXyzAt(1, 1, b));
    EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(b, b + 3));
    ColorImage::DisplaySettings display;
    display.levels = 10;
    // The largest ordinary Y is 44, so only the sentinel at pixel 9 is above the range and takes
    // overColor.
    display.upperLimit = 60.0f;
    display.overColor = 0x0000FFu;
    std::vector<std::uint8_t> copiedBits(std::size_t(image.BitmapStride()) * 8),
        sharedBits(copiedBits.size());
    for (ColorImage* each : {&m_image, &image}) {
        ASSERT_EQ(0, each->SetDisplayQuantity(3));
        each->SetDisplaySettings(display);
        ASSERT_EQ(0, each->BuildColorTable(0));
        // no region added: the region mode draws nothing, as with a fresh region map
        ASSERT_EQ(0, each->RenderImage(each == &image ? sharedBits.data() : copiedBits.data(), 1));
    }
    EXPECT_EQ(copiedBits, sharedBits);
    EXPECT_EQ(m_image.ValuePlane(), image.ValuePlane());
    EXPECT_EQ(m_image.FlagPlane(), image.FlagPlane());
    for (ColorImage* each : {&m_image, &image}) {
        ASSERT_EQ(0, each->RenderImage(each == &image ? sharedBits.data() : copiedBits.data(), 0));
        // The index pointer may be null when only the answer matters, here 0 because neither image
        // has a region.
        EXPECT_EQ(0, each->GetRegionAt(nullptr, 2, 2));
    }
    EXPECT_EQ(copiedBits, sharedBits);

    // new planes: the chromaticity planes follow them
    std::fill(shared.begin(), shared.end(), 50.0f);
    // Sharing again tells the image about the new contents and size: 4 * 4 = 16 pixels. Equal X, Y
    // and Z give the chromaticity x = 50 / 150 = 1/3.
    ASSERT_EQ(0, image.ShareXyzPlanes(4, 4, shared.data()));
    ASSERT_EQ(16u, image.ChromaticityPlane(4).size());
    EXPECT_FLOAT_EQ(1.0f / 3.0f, image.ChromaticityPlane(4)[15]);
    // planes the library's layout cannot hold, or none
    EXPECT_EQ(7, image.ShareXyzPlanes(981, 980, shared.data()));
    EXPECT_EQ(7, image.ShareXyzPlanes(4, 4, nullptr));
    // Drops the image's pointer and its derived planes; the shared buffer still belongs to the
    // test.
    image.FreeBuffers();
    EXPECT_EQ(nullptr, image.XyzPlanes());
    EXPECT_TRUE(image.ChromaticityPlane(4).empty());
}
