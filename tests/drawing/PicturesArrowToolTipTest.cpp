/*
 * Draws arrows, tool tips, bitmaps and context copies onto small PixelCanvas pictures and reads
 * the pixels back, so results are checked as exact coordinates and colours. The pure geometry in
 * ComputeHead and Place is tested on numbers alone, while the exported CZy2DDrawing functions get
 * a cairo context and are judged by return code and by the pixels they leave. Arrow colours go in
 * as 0x00BBGGRR but are read back as 0x00RRGGBB, so the 0x000000FF passed in appears as 0xFF0000.
 * Tests that look for changes copy the pixels before drawing and compare afterwards.
 */
#include "drawing/ColorShiftArrow.h"
#include "drawing/LabelText.h"
#include "drawing/PixelCanvas.h"
#include "drawing/ToolTipBox.h"
#include "drawing/Zy2DDrawingExports.h"

#include <gtest/gtest.h>

namespace {

using zy::draw::ColorShiftArrow;
using zy::draw::ToolTipBox;

// Must stay equal to the default background of PixelCanvas, because some tests compare untouched
// pixels of a default canvas with it.
constexpr uint32_t Background = 0x808080;

// The corners are cut to whole pixels, not rounded, which makes heads lopsided: 3 aside gives y =
// -2 on one side and 3 on the other. In the diagonal case a length of 6 goes back 4.24 on both
// axes and 3 aside adds or takes 2.12, so from the tip (10, 10) come 12.12 and 16.36, cut to 12
// and 16.
TEST(ColorShift, HeadPointsTruncateTowardZero) {
    struct Case {
        int type, x1, y1, x2, y2;
        int length;
        bool closed;
        ZyDrawPoint p1, p2;
    } cases[] = {
        // Pointing right: back corners 6 back and 3 aside; -2.9999... becomes -2.
        {4, 0, 0, 100, 0, 6, true, {94, -2}, {94, 3}},
        {1, 0, 0, 100, 0, 6, false, {94, -2}, {94, 3}},
        {2, 0, 0, 100, 0, 12, false, {88, -5}, {88, 6}},
        {6, 0, 0, 100, 0, 18, true, {82, -8}, {82, 9}},
        // Pointing down: cos(-pi/2) is not exactly 0, so -6 comes out as -5.99... and truncates to -5.
        {5, 50, 0, 50, 40, 12, true, {56, 28}, {45, 28}},
        // Pointing up and left at 45 degrees.
        {4, 20, 20, 10, 10, 6, true, {12, 16}, {16, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " to " << c.x2 << "," << c.y2);
        const ColorShiftArrow::Head head = ColorShiftArrow::ComputeHead(c.type, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(c.length, head.length);
        EXPECT_EQ(c.closed, head.closed);
        EXPECT_EQ(c.p1.x, head.p1.x);
        EXPECT_EQ(c.p1.y, head.p1.y);
        EXPECT_EQ(c.p2.x, head.p2.x);
        EXPECT_EQ(c.p2.y, head.p2.y);
    }
    // Types outside 1 to 6 have no head, and a length of 0 is how ComputeHead says so.
    for (int none : {0, 7, -1})
        EXPECT_EQ(0, ColorShiftArrow::ComputeHead(none, 0, 0, 10, 0).length);
}

TEST(ColorShift, TypeZeroDrawsOnlyTheShaftAndTypeFourClosesItsHead) {
    PixelCanvas shaft(40, 20);
    // The copy has to be taken before the call, since ChangedSince knows only the pixels it is
    // given.
    auto before = shaft.Pixels();
    ASSERT_EQ(0, CZy2DDrawing_ColorShift(shaft.Dc(), 0x000000FF, 0, 2, 10, 32, 10, 0, {}));
    const auto changed = shaft.ChangedSince(before);
    EXPECT_EQ(30u, changed.size()); // 2 .. 31: the end point is not drawn
    EXPECT_EQ(0xFF0000u, shaft.At(2, 10));
    EXPECT_EQ(Background, shaft.At(32, 10));

    // A slanted shaft: one pixel per step of the longer axis, from the start, without the end point.
    PixelCanvas slanted(40, 20);
    before = slanted.Pixels();
    ASSERT_EQ(0, CZy2DDrawing_ColorShift(slanted.Dc(), 0x000000FF, 0, 2, 2, 12, 7, 0, {}));
    const auto slant = slanted.ChangedSince(before);
    // The longer axis runs from x = 2 to x = 11, one pixel per column, which makes ten.
    EXPECT_EQ(10u, slant.size());
    EXPECT_EQ(1u, slant.count({2, 2}));
    EXPECT_EQ(0u, slant.count({12, 7}));
    // The ideal line climbs one pixel in two, so this bound allows half a pixel of vertical error.
    // At x = 3 the exact height is 2.5, and both y = 2 and y = 3 pass.
    for (const auto& [x, y] : slant)
        EXPECT_LE(std::abs(2 * (y - 2) - (x - 2)), 1) << x << "," << y;

    PixelCanvas closed(40, 20);
    ASSERT_EQ(0, CZy2DDrawing_ColorShift(closed.Dc(), 0x000000FF, 4, 2, 10, 32, 10, 0, {}));
    // The back edge of the triangle, six pixels back from the tip, from y - 2 to y + 3.
    for (int y = 8; y < 13; ++y)
        EXPECT_EQ(0xFF0000u, closed.At(26, y)) << y;
    // With type 0 the same shaft left this pixel at the background colour, so only the head can
    // have painted it.
    EXPECT_EQ(0xFF0000u, closed.At(32, 10)); // the head's lines reach the tip

    // A spot without colour shift: nothing of an arrow, whatever its head.
    for (int type : {1, 4, 6}) {
        PixelCanvas still(40, 40);
        before = still.Pixels();
        ASSERT_EQ(0, CZy2DDrawing_ColorShift(still.Dc(), 0x000000FF, type, 20, 20, 20, 20, 0, {}));
        EXPECT_TRUE(still.ChangedSince(before).empty()) << type;
    }

    // With equal start and end points the arrow vanishes, but the flag 1 with its rectangle must
    // still leave a mark. Only the presence of changed pixels is checked, not their shape.
    PixelCanvas circled(40, 40);
    before = circled.Pixels();
    ASSERT_EQ(0, CZy2DDrawing_ColorShift(circled.Dc(), 0x000000FF, 0, 20, 20, 20, 20, 1, {10, 10, 30, 30}));
    EXPECT_FALSE(circled.ChangedSince(before).empty());
}

// The two axes flip independently, and the limits are strict. At x = 138 the box starts 15 to the
// right, 153 to 199; at x = 139 it ends at the point instead, 139 - 46 = 93 to 139. In the same
// way y = 69 gives 84 to 99 and y = 70 gives 55 to 70.
TEST(ToolTip, OpensAwayFromTheBoundsEdges) {
    const ZyDrawRect bounds{0, 0, 200, 100};
    // Text 40 x 12: box 46 x 15; it opens right below while x < 200 - 46 - 15 and y < 100 - 15 - 15.
    struct Case {
        int x, y;
        ZyDrawRect box;
    } cases[] = {
        {138, 69, {153, 84, 199, 99}},
        {139, 69, {93, 84, 139, 99}},
        {138, 70, {153, 55, 199, 70}},
        {190, 95, {144, 80, 190, 95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.x << "," << c.y);
        const ZyDrawRect box = ToolTipBox::Place(bounds, c.x, c.y, 40, 12);
        EXPECT_EQ(c.box.left, box.left);
        EXPECT_EQ(c.box.top, box.top);
        EXPECT_EQ(c.box.right, box.right);
        EXPECT_EQ(c.box.bottom, box.bottom);
    }
}

TEST(ToolTip, TranslucentBoxWithShadowFromAlpha71) {
    const ZyDrawRect bounds{0, 0, 160, 80};
    zy::draw::TextSize text;
    // This canvas may be smaller than the text, as only the measured size is wanted. Measuring at
    // run time keeps the test independent of the installed font and the screen resolution.
    PixelCanvas measure(4, 4);
    zy::draw::LabelText::DrawLabelString(
        measure.Dc(), "0.3127", 0, 0, 0xFFFFFF,
        zy::draw::LabelText::LabelFontHeight(zy::draw::LabelText::ScreenDpi()), &text);
    // A zero width would mean that no text was measured, and the box computed from it would make
    // the pixel checks below meaningless.
    ASSERT_GT(text.width, 0);
    const ZyDrawRect box = ToolTipBox::Place(bounds, 20, 10, text.width, text.height);

    // The fill is black blended over white, so the result is 255 - alpha: 70 gives 185 = 0xB9, 71
    // gives 184 = 0xB8, and 255 gives 0. The shadow starts between the first two alphas.
    struct Case {
        int alpha;
        bool shadow;
        uint32_t fill; // on white
    } cases[] = {{70, false, 0xB9B9B9}, {71, true, 0xB8B8B8}, {255, true, 0x000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha);
        PixelCanvas canvas(160, 80, 0xFFFFFF);
        ASSERT_EQ(0, CZy2DDrawing_ToolTip(canvas.Dc(), bounds, "0.3127", 20, 10, c.alpha));
        // The probe sits in the bottom left corner of the box, away from the text, so it sees the
        // plain fill.
        EXPECT_EQ(c.fill, canvas.At(box.left + 1, box.bottom - 1));
        EXPECT_EQ(0xFFFFFFu, canvas.At(box.left - 1, box.top + 2));
        // Three fading columns right of the box and rows below it.
        const uint32_t nearest = canvas.At(box.right + 1, box.top + 4);
        const uint32_t farthest = canvas.At(box.right + 3, box.top + 4);
        if (c.shadow) {
            EXPECT_LT(nearest, farthest);
            EXPECT_LT(farthest, 0xFFFFFFu);
            EXPECT_LT(canvas.At(box.left + 4, box.bottom + 1), 0xFFFFFFu);
        } else {
            EXPECT_EQ(0xFFFFFFu, nearest);
            EXPECT_EQ(0xFFFFFFu, canvas.At(box.left + 4, box.bottom + 1));
        }
        // The fourth column is untouched, which limits the shadow to three columns.
        EXPECT_EQ(0xFFFFFFu, canvas.At(box.right + 4, box.top + 4));
    }
}

// A bitmap whose pixel (x, y) encodes its position, so a copy shows where it came from.
void PaintPositions(PixelCanvas& bitmap) {
    // Red holds x, green holds y and blue is a fixed 0x40, so pixel (3, 4) becomes 0x030440.
    // Coordinates would repeat from 256 on, so this suits small bitmaps only.
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.Set(x, y, (x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40);
}

// The size of the copied source is the bitmap size divided by the zoom, and the origin may not
// exceed what is left. At 200 % that is 980 / 2 = 490, so 900 is pulled back to 980 - 490 = 490
// while 100 stays. At 3200 % it is 30.6, rounded to 31, which gives 949. At 100 % the whole bitmap
// is copied and the origin can only be 0.
TEST(BitmapCopy, SourceOriginIsPulledBackAndWrittenToTheCaller) {
    PixelCanvas bitmap(980, 980);
    PixelCanvas view(490, 490);
    struct Case {
        double zoom;
        int x, y;
        int expectedX, expectedY;
    } cases[] = {
        {200, 900, 0, 490, 0}, {200, 100, 600, 100, 490}, {100, 5, 5, 0, 0}, {3200, 960, 970, 949, 949}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " from " << c.x << "," << c.y);
        // The call writes the corrected origin through these pointers, so it works on copies and
        // the case keeps its input for the trace.
        int x = c.x, y = c.y;
        EXPECT_EQ(0, CZy2DDrawing_Bitmap(view.Dc(), 0, 0, 490, 490, bitmap.Surface(), c.zoom, &x, &y, 0, 0));
        EXPECT_EQ(c.expectedX, x);
        EXPECT_EQ(c.expectedY, y);
    }
}

TEST(BitmapCopy, HundredPercentCopiesAndAbove800PercentRepeatsPixels) {
    PixelCanvas bitmap(20, 10);
    PaintPositions(bitmap);
    PixelCanvas view(40, 30, Background);
    int x = 0, y = 0;
    ASSERT_EQ(0, CZy2DDrawing_Bitmap(view.Dc(), 5, 5, 25, 15, bitmap.Surface(), 100, &x, &y, 0, 0));
    for (int py = 0; py < 10; ++py)
        for (int px = 0; px < 20; ++px)
            ASSERT_EQ(bitmap.At(px, py), view.At(px + 5, py + 5)) << px << "," << py;
    // The right edge of the target rectangle is exclusive: x = 24 is the last copied column, and
    // 25 keeps the background.
    EXPECT_EQ(Background, view.At(25, 5));
    EXPECT_EQ(Background, view.At(4, 5));

    // 900 %: a 2 x 1 source (20 / 9 rounded) fills 18 x 9 pixels, each source pixel a block, no blend.
    PixelCanvas zoomed(18, 9, Background);
    // The source is then columns 3 and 4 of row 4: target columns 0 to 8 repeat the first pixel
    // and 9 to 17 the second.
    x = 3, y = 4;
    ASSERT_EQ(0, CZy2DDrawing_Bitmap(zoomed.Dc(), 0, 0, 18, 9, bitmap.Surface(), 900, &x, &y, 0, 0));
    for (int py = 0; py < 9; ++py)
        for (int px = 0; px < 18; ++px)
            ASSERT_EQ(bitmap.At(3 + px / 9, 4), zoomed.At(px, py)) << px << "," << py;

    // 800 % still smooths: between two different source pixels some values lie in between.
    PixelCanvas two(16, 8);
    // At 800 % the source is 16 / 8 = 2 by 8 / 8 = 1 pixels, so just these two are stretched over
    // the view.
    two.Set(0, 0, 0x000000);
    two.Set(1, 0, 0xFFFFFF);
    PixelCanvas smooth(16, 8);
    x = 0, y = 0;
    ASSERT_EQ(0, CZy2DDrawing_Bitmap(smooth.Dc(), 0, 0, 16, 8, two.Surface(), 800, &x, &y, 0, 0));
    int between = 0;
    for (int px = 0; px < 16; ++px)
        if (smooth.At(px, 4) != 0 && smooth.At(px, 4) != 0xFFFFFF) ++between;
    EXPECT_GT(between, 0);
}

TEST(BitmapCopy, ColorKeyIsTakenOutBeforeSmoothing) {
    PixelCanvas bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.Set(x, y, x < 4 ? 0xFF0000 : 0x00FF00);
    // The blue view has no green of its own, so any green found later comes from the bitmap. Were
    // the key removed after smoothing, the blended pixels along the red and green border would no
    // longer equal the key and would keep a green tint.
    PixelCanvas view(64, 64, 0x0000FF);
    int x = 0, y = 0;
    // The whole 8 x 8 picture stretched eight times, smoothly.
    ASSERT_EQ(0, CZy2DDrawing_Bitmap(view.Dc(), 0, 0, 64, 64, bitmap.Surface(), 100, &x, &y, 1, 0x0000FF00));
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px)
            ASSERT_EQ(0u, view.At(px, py) & 0x00FF00) << px << "," << py;
    EXPECT_EQ(0xFF0000u, view.At(2, 30));
    // The keyed half is left out of the copy, so the view shows through.
    EXPECT_EQ(0x0000FFu, view.At(60, 30));
}

// A null context, a null bitmap and a zoom of 0 are treated as nothing to do and return 0, the
// same code as success. Only a surface that is not a pixel image, here a recording surface, gives
// 1.
TEST(BitmapCopy, MissingPartsAndBadZooms) {
    PixelCanvas bitmap(10, 10);
    PixelCanvas view(10, 10);
    int x = 0, y = 0;
    EXPECT_EQ(0, CZy2DDrawing_Bitmap(nullptr, 0, 0, 10, 10, bitmap.Surface(), 100, &x, &y, 0, 0));
    EXPECT_EQ(0, CZy2DDrawing_Bitmap(view.Dc(), 0, 0, 10, 10, nullptr, 100, &x, &y, 0, 0));
    EXPECT_EQ(0, CZy2DDrawing_Bitmap(view.Dc(), 0, 0, 10, 10, bitmap.Surface(), 0, &x, &y, 0, 0));
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    EXPECT_EQ(1, CZy2DDrawing_Bitmap(view.Dc(), 0, 0, 10, 10, recording, 100, &x, &y, 0, 0));
    cairo_surface_destroy(recording);
}

// Unlike the bitmap copy, this function reports a missing context or a zoom of 0 with the code 7.
TEST(DcCopy, CopiesToTheTargetOriginAndRefusesMissingContexts) {
    PixelCanvas source(30, 20);
    PaintPositions(source);
    PixelCanvas target(30, 20, Background);
    EXPECT_EQ(7, CZy2DDrawing_Dc(nullptr, {0, 0, 10, 10}, source.Dc(), {0, 0, 10, 10}, 100, 0, 0, 0, 0));
    EXPECT_EQ(7, CZy2DDrawing_Dc(target.Dc(), {0, 0, 10, 10}, nullptr, {0, 0, 10, 10}, 100, 0, 0, 0, 0));
    EXPECT_EQ(7, CZy2DDrawing_Dc(target.Dc(), {0, 0, 10, 10}, source.Dc(), {0, 0, 10, 10}, 0, 0, 0, 0, 0));

    // The target rectangle gives only the size: the copy lands at the target's origin.
    ASSERT_EQ(0, CZy2DDrawing_Dc(target.Dc(), {7, 7, 17, 15}, source.Dc(), {0, 0, 10, 8}, 100, 4, 3, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(source.At(x + 4, y + 3), target.At(x, y)) << x << "," << y;
    // The size comes from 17 - 7 = 10 and 15 - 7 = 8, so these are the first pixels to the right
    // of and below the copy. The 4 and 3 in the call shift the source instead: target (0, 0) shows
    // source (4, 3).
    EXPECT_EQ(Background, target.At(10, 0));
    EXPECT_EQ(Background, target.At(0, 8));
}

} // namespace
