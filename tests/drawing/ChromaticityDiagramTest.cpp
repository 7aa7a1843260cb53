/*
 * Checks the chromaticity diagram from its data up to its pixels. The spectral locus tables are
 * compared with listed values and with values recomputed from the colour matching functions. The
 * points scaled from them feed the smooth outline, and the HSV conversion is checked next to the
 * hue wheel that colours the inside. The last tests call the exported drawing function on pixel
 * canvases and on an SVG surface, and use the same locus points to know where to look.
 */
#include "drawing/ChromaticityDiagram.h"
#include "drawing/LabelText.h"
#include "drawing/PixelCanvas.h"
#include "drawing/SpectralLocusTables.h"
#include "drawing/Zy2DDrawingExports.h"
#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"

#include <cairo-svg.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using zy::draw::ChromaticityDiagram;
using zy::draw::LocusRowSource;
using zy::draw::SpectralLocusEntry;

// Looks a wavelength up in the xy table for kind 0 and in the u'v' table for any other kind. The
// result points into the table itself, and is null when the wavelength has no row, as for 455 nm
// in xy.
const SpectralLocusEntry* Find(int kind, int wavelength) {
    // The lambda is generic so that one search serves both tables, and its stated return type lets
    // the pointer and the nullptr returns agree.
    auto search = [&](const auto& table) -> const SpectralLocusEntry* {
        for (const SpectralLocusEntry& e : table)
            if (e.wavelength == wavelength) return &e;
        return nullptr;
    };
    return kind == 0 ? search(zy::draw::XyLocus) : search(zy::draw::UvLocus);
}

// These rows are compared exactly, without a tolerance, and must be marked Given. The next test
// skips them for that reason, so a changed value here is caught by this list alone.
TEST(SpectralLocus, GivenRowsAsListed) {
    struct Row {
        int kind, wavelength;
        double first, second;
    } rows[] = {
        {0, 380, 0.17411, 0.00496}, {0, 450, 0.15664, 0.01770}, {0, 460, 0.14396, 0.02970},
        {0, 520, 0.07430, 0.83380}, {0, 700, 0.73469, 0.26531}, {1, 380, 0.25687, 0.01648},
        {1, 460, 0.18766, 0.08712}, {1, 520, 0.02312, 0.58367}, {1, 700, 0.62336, 0.50650},
        {1, 705, 0.62337, 0.50649}, {1, 710, 0.62333, 0.50650}, {1, 775, 0.63102, 0.50535},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " " << row.wavelength << " nm");
        const SpectralLocusEntry* e = Find(row.kind, row.wavelength);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(row.first, e->first);
        EXPECT_EQ(row.second, e->second);
        EXPECT_EQ(LocusRowSource::Given, e->source);
    }
}

TEST(SpectralLocus, OtherRowsComeFromTheColorMatchingFunctions) {
    // Rounds to five decimals, halves up: 0.174112 becomes 17411.2, then floor(17411.7) = 17411,
    // then 0.17411.
    auto round5 = [](double v) { return std::floor(v * 100000 + 0.5) / 100000; };
    for (int kind : {0, 1}) {
        const int count = kind == 0 ? zy::draw::XyLocusCount : zy::draw::UvLocusCount;
        int computed = 0;
        for (int k = 0; k < count; ++k) {
            const SpectralLocusEntry& e = kind == 0 ? zy::draw::XyLocus[k] : zy::draw::UvLocus[k];
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << e.wavelength << " nm");
            if (e.source != LocusRowSource::Computed) continue;
            ++computed;
            // Turns the wavelength into an index of the colour matching arrays, which start at
            // CmfFirstNm and advance by CmfStepNm.
            const int i = (e.wavelength - zy::color::CmfFirstNm) / zy::color::CmfStepNm;
            const double x = zy::color::CmfX[i], y = zy::color::CmfY[i], z = zy::color::CmfZ[i];
            // Kind 0 uses x = X / (X + Y + Z); kind 1 uses u' = 4X / (X + 15Y + 3Z). The line
            // below does the same for y and v'.
            const double a = kind == 0 ? x / (x + y + z) : 4 * x / (x + 15 * y + 3 * z);
            const double b = kind == 0 ? y / (x + y + z) : 9 * y / (x + 15 * y + 3 * z);
            // The tolerance only absorbs floating-point noise; it is far below the fifth decimal,
            // so a wrong last digit still fails.
            EXPECT_NEAR(round5(a), e.first, 1e-12);
            EXPECT_NEAR(round5(b), e.second, 1e-12);
        }
        // The xy table has 64 rows, 5 of them listed as Given above, which leaves 59. The u'v'
        // table has 80 rows and 7 listed, which leaves 73. A row that changes its source breaks
        // this count.
        EXPECT_EQ(kind == 0 ? 59 : 73, computed);
    }
}

TEST(SpectralLocus, StepsAndLabels) {
    std::set<int> xyLabels, uvLabels;
    int expected = 380;
    for (const SpectralLocusEntry& e : zy::draw::XyLocus) {
        // The xy table has no 455 nm row, so the expected value jumps from 450 to 460.
        if (expected == 455) expected += 5;
        EXPECT_EQ(expected, e.wavelength);
        expected += 5;
        // A label of 0 marks a row without a label.
        if (e.label != 0) xyLabels.insert(e.label);
    }
    // After the loop the expected value is one step past the last row, so 705 proves that the
    // table ends at 700 nm. The 780 below likewise means 775 nm.
    EXPECT_EQ(705, expected);
    expected = 380;
    for (const SpectralLocusEntry& e : zy::draw::UvLocus) {
        EXPECT_EQ(expected, e.wavelength);
        expected += 5;
        if (e.label != 0) uvLabels.insert(e.label);
    }
    EXPECT_EQ(780, expected);
    EXPECT_EQ((std::set<int>{380, 460, 470, 480, 490, 500, 510, 520, 530, 540, 550, 560, 570, 580, 590, 600,
                             610, 620, 700}),
              xyLabels);
    EXPECT_EQ((std::set<int>{380, 460, 470, 480, 490, 500, 510, 520, 540, 560, 580, 600, 620, 700}),
              uvLabels);
}

TEST(SmoothOutline, ThreePointsPerEntryAndClosed) {
    // Each locus point gives three outline entries, and the first point is repeated to close the
    // curve: 3 * 64 + 1 = 193 and 3 * 80 + 1 = 241. Entry 3 * i is therefore locus point i, with
    // two control points between neighbours.
    for (auto [kind, count] : {std::pair{0, 193}, std::pair{1, 241}}) {
        const auto locus = ChromaticityDiagram::LocusPoints(kind, 1000, 1000);
        const auto outline = ChromaticityDiagram::BuildSmoothOutline(locus);
        ASSERT_EQ(static_cast<size_t>(count), outline.size());
        EXPECT_EQ(locus[0].x, outline.front().x);
        EXPECT_EQ(locus[0].x, outline.back().x);
        EXPECT_EQ(locus[0].y, outline.back().y);
        EXPECT_EQ(locus[1].x, outline[3].x);
        EXPECT_EQ(locus[1].y, outline[3].y);
    }
    // 380 nm of the xy locus on a 1000-pixel diagram: (rounded 174.11, rounded 1000 - 4.96).
    const auto xy = ChromaticityDiagram::LocusPoints(0, 1000, 1000);
    EXPECT_EQ(174, xy[0].x);
    EXPECT_EQ(995, xy[0].y);

    // The last segment (back to the first point) is straight: its control points lie on it, rounded by
    // adding 0.5 and truncating toward zero (30 + trunc(-9.5), 30 + trunc(-19.6)).
    const std::vector<ZyDrawPoint> square = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    // Four points give 3 * 4 + 1 = 13 entries. Entry 9 is the corner (0, 30) and entry 12 is (0,
    // 0) again, so 10 and 11 are the control points of the closing side.
    const auto outline = ChromaticityDiagram::BuildSmoothOutline(square);
    ASSERT_EQ(13u, outline.size());
    EXPECT_EQ(0, outline[10].x);
    EXPECT_EQ(21, outline[10].y);
    EXPECT_EQ(0, outline[11].x);
    EXPECT_EQ(11, outline[11].y);
}

// The point lies d pixels from the first point toward the second: (0, 0) to (3, 4) is 5 long, so d
// = 5 lands on the end. When both points coincide there is no direction, and the start point comes
// back whatever d is.
TEST(SmoothOutline, PointAlongSegmentRoundsHalfUpTowardZero) {
    struct Case {
        double d;
        ZyDrawPoint from, toward, expected;
    } cases[] = {
        {3, {0, 0}, {10, 0}, {3, 0}}, {2.3, {10, 10}, {0, 10}, {9, 10}}, // 10 + trunc(-1.8)
        {5, {0, 0}, {3, 4}, {3, 4}},  {2.5, {0, 0}, {3, 4}, {2, 2}},     // 1.5 + .5, 2 + .5
        {7, {4, 4}, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        const ZyDrawPoint p = ChromaticityDiagram::PointAlongSegment(c.d, c.from, c.toward);
        EXPECT_EQ(c.expected.x, p.x) << c.d;
        EXPECT_EQ(c.expected.y, p.y) << c.d;
    }
}

// The shifted form is the plain one with the hue turned back by 30 degrees: 30 gives red, 150
// gives green, and 0 wraps to 330, halfway between magenta and red, hence blue 127.5. Hue -1 means
// no hue in both forms: saturation is ignored and 75 % value gives 191.25 in each channel.
TEST(DiagramColors, HsvToRgbAndTheShiftedForm) {
    struct Case {
        bool shifted;
        double h, s, v;
        double red, green, blue;
    } cases[] = {
        {false, 0, 100, 100, 255, 0, 0},
        {false, 120, 100, 100, 0, 255, 0},
        {false, 240, 100, 50, 0, 0, 127.5},
        {false, 60, 50, 100, 255, 255, 127.5},
        {false, -1, 50, 75, 191.25, 191.25, 191.25},
        {false, 90, 0, 40, 102, 102, 102},
        {false, 360, 100, 100, 255, 0, 0},
        {false, 500, 150, 150, 255, 0, 0},     // clamped to 360, 100, 100
        {false, -40, 100, 100, 255, 255, 255}, // clamped to -1: achromatic
        {true, 30, 100, 100, 255, 0, 0},
        {true, 0, 100, 100, 255, 0, 127.5},
        {true, 360, 100, 100, 255, 0, 127.5},
        {true, 150, 100, 100, 0, 255, 0},
        {true, -1, 80, 60, 153, 153, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.shifted ? "shifted " : "") << c.h << "/" << c.s << "/" << c.v);
        const zy::draw::DiagramRgb rgb = c.shifted
                                             ? ChromaticityDiagram::DiagramHsvToRgbShifted(c.h, c.s, c.v)
                                             : ChromaticityDiagram::DiagramHsvToRgb(c.h, c.s, c.v);
        EXPECT_NEAR(std::min(255.0, c.red), rgb.red, 1e-9);
        EXPECT_NEAR(std::min(255.0, c.green), rgb.green, 1e-9);
        EXPECT_NEAR(std::min(255.0, c.blue), rgb.blue, 1e-9);
    }
}

TEST(DiagramColors, HueWheelAroundTheWhitePoint) {
    const auto xy = ChromaticityDiagram::BuildHueWheel(0);
    const auto uv = ChromaticityDiagram::BuildHueWheel(1);
    // The wheel is 50 pixels wide and stored row by row, so this is column 17, row 33. Its
    // saturation is 0 there, which leaves grey.
    EXPECT_EQ(0xBFBFBFu, xy[33 * 50 + 17]); // 75 % of 255, rounded
    EXPECT_EQ(0xBFBFBFu, uv[26 * 50 + 11]);
    // 17 pixels right of the xy white point: hue 360 (taken as 0), saturation 100.
    EXPECT_EQ(0xBF0000u, xy[33 * 50 + 34]);
    // Farther out stays fully saturated: one channel is 0.
    for (int i : {0, 49}) {
        // Columns 0 and 49 of the top row are both more than 17 pixels from the white point.
        const uint32_t c = xy[0 * 50 + i];
        EXPECT_TRUE((c & 0xFF) == 0 || ((c >> 8) & 0xFF) == 0 || ((c >> 16) & 0xFF) == 0) << std::hex << c;
    }
    // The u'v' wheel is the xy rule with the hue turned: not the same picture.
    EXPECT_NE(xy[0], uv[0]);
}

TEST(DiagramDrawing, OutlineOnlyIsABlackFrameThatClosesAlongThePurpleLine) {
    PixelCanvas canvas(300, 300, 0xFFFFFF);
    // The last three arguments choose the diagram (0 for xy, 1 for u'v'), the outline without
    // fill, and the wavelength labels.
    ASSERT_EQ(0, CZy2DDrawing_ChromaticityDiagram(canvas.Dc(), {0, 0, 300, 300}, 1, 1, 0));
    int black = 0;
    for (uint32_t p : canvas.Pixels()) {
        // Greys would mean that the outline was smoothed, and other colours that the fill was
        // drawn.
        ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << std::hex << p;
        black += p == 0;
    }
    EXPECT_GT(black, 300);
    // The purple line runs from 700 nm back to 380 nm: its middle is framed.
    const auto locus = ChromaticityDiagram::LocusPoints(1, 300, 300);
    const ZyDrawPoint red = locus.back(), violet = locus.front();
    bool framed = false;
    const int mx = (red.x + violet.x) / 2, my = (red.y + violet.y) / 2;
    // A 5 x 5 neighbourhood allows for the rounding of the midpoint and of the line.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            framed |= canvas.At(mx + dx, my + dy) == 0;
    EXPECT_TRUE(framed);
}

TEST(DiagramDrawing, FillAroundTheWhitePointAndWavelengthLabels) {
    PixelCanvas filled(500, 500, 0xFFFFFF);
    ASSERT_EQ(0, CZy2DDrawing_ChromaticityDiagram(filled.Dc(), {0, 0, 500, 500}, 0, 0, 0));
    // The centre of the wheel's white-point pixel, stretched ten times: chromaticity (0.35, 0.33).
    const uint32_t white = filled.At(175, 335);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(191, static_cast<int>((white >> shift) & 0xFF), 3);
    // This pixel stands for chromaticity (0.9, 0.9), so the fill must have been clipped to the
    // locus.
    EXPECT_EQ(0xFFFFFFu, filled.At(450, 50)); // outside the locus

    // Labels: a dot on each labelled point and its number right of and above it.
    PixelCanvas labelled(500, 500, 0xFFFFFF), plain(500, 500, 0xFFFFFF);
    cairo_set_source_rgb(labelled.Dc(), 0, 0, 1); // the text color is the context's source color
    ASSERT_EQ(0, CZy2DDrawing_ChromaticityDiagram(labelled.Dc(), {0, 0, 500, 500}, 0, 1, 1));
    ASSERT_EQ(0, CZy2DDrawing_ChromaticityDiagram(plain.Dc(), {0, 0, 500, 500}, 0, 1, 0));
    const auto locus = ChromaticityDiagram::LocusPoints(0, 500, 500);
    const ZyDrawPoint p460 = locus[15];
    // Index 15 would be 455 nm at even 5 nm steps; the missing row moves 460 nm there. The check
    // guards the index used above.
    ASSERT_EQ(460, zy::draw::XyLocus[15].wavelength);
    EXPECT_EQ(0u, labelled.At(p460.x, p460.y));
    EXPECT_EQ(0u, labelled.At(p460.x - 1, p460.y - 1));
    int blueText = 0;
    for (int y = p460.y - 4; y < p460.y + 6; ++y)
        for (int x = p460.x + 2; x < p460.x + 22; ++x) {
            const uint32_t p = labelled.At(x, y);
            // More blue than red picks out the text, including its soft edges on white, and leaves
            // out the black dot and outline.
            if (p != plain.At(x, y) && (p & 0xFF) > ((p >> 16) & 0xFF)) ++blueText;
        }
    EXPECT_GT(blueText, 5);
}

TEST(DiagramDrawing, LabelFontHeightsFollowTheScreen) {
    // Heights are negative and grow with the DPI. The values fit 10 and 7 pixels at 96 dpi, scaled
    // and cut to whole pixels: 12.5 gives -12 and 10.5 gives -10.
    EXPECT_EQ(-10, zy::draw::LabelText::LabelFontHeight(96));
    EXPECT_EQ(-12, zy::draw::LabelText::LabelFontHeight(120));
    EXPECT_EQ(-15, zy::draw::LabelText::LabelFontHeight(144));
    EXPECT_EQ(-7, zy::draw::LabelText::WavelengthFontHeight(96));
    EXPECT_EQ(-10, zy::draw::LabelText::WavelengthFontHeight(144));
    EXPECT_GE(zy::draw::LabelText::ScreenDpi(), 96);
}

TEST(DiagramDrawing, SvgSurfaceTakesTheSameCalls) {
    // The stream callback discards the data and reports success, so no file is written.
    cairo_surface_t* svg = cairo_svg_surface_create_for_stream(
        [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr, 300, 300);
    cairo_t* cr = cairo_create(svg);
    EXPECT_EQ(0, CZy2DDrawing_ChromaticityDiagram(cr, {0, 0, 300, 300}, 0, 0, 1));
    EXPECT_EQ(0, CZy2DDrawing_Rectangle(cr, {10, 10, 60, 40}, 0x0000FF, "1", 12, 42));
    EXPECT_EQ(0, CZy2DDrawing_Mark(cr, 100, 100, 0x0000FF, 0x191919));
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(cr));
    cairo_destroy(cr);
    // Finishing the surface writes out what is still pending, so its status is read only
    // afterwards. The context is destroyed first because it draws on this surface.
    cairo_surface_finish(svg);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(svg));
    cairo_surface_destroy(svg);
}

} // namespace
