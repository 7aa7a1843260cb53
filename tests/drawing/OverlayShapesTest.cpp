/*
 * Draws each overlay shape on a small in-memory canvas and checks single pixels, or the set of
 * pixels that changed since a snapshot. The shapes share some rules that these tests pin down:
 * right and bottom edges are exclusive, frames stay inside their rectangle, and empty input draws
 * nothing yet returns 0. A missing context returns 5. The last test checks that the caller's cairo
 * context comes back with its settings intact.
 */
#include "drawing/PixelCanvas.h"
#include "drawing/Zy2DDrawingExports.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr uint32_t Background = 0x808080;
// Colours passed to the library hold red in the low byte, while canvas pixels hold it in the high
// byte. Expected values therefore go through Rgb() before they are compared.
constexpr ZyColorRef Red = 0x000000FF;
constexpr ZyColorRef Blue = 0x00FF0000;
constexpr ZyColorRef Dark = 0x00191919;

TEST(OverlayShapes, MarkChangesExactlyItsOutlineAndCross) {
    PixelCanvas canvas(40, 40, Background);
    const int x = 20, y = 18;
    ASSERT_EQ(0, CZy2DDrawing_Mark(canvas.Dc(), x, y, Red, Blue));

    std::map<std::pair<int, int>, uint32_t> expected;
    for (int k = -1; k <= 1; ++k)
        for (int i = 1; i <= 9; ++i) {
            // Blue arms three pixels wide reach 9 pixels out on each side. The red cross is
            // entered afterwards and overwrites their middle, so the order of the two loops
            // matters.
            expected[{x + i, y + k}] = Rgb(Blue);
            expected[{x - i, y + k}] = Rgb(Blue);
            expected[{x + k, y + i}] = Rgb(Blue);
            expected[{x + k, y - i}] = Rgb(Blue);
        }
    expected[{x, y}] = Rgb(Red);
    // Red stops at 8, one pixel short of the blue, which leaves a blue end on each arm. In all 33
    // pixels are red and 72 blue.
    for (int i = 1; i <= 8; ++i) {
        expected[{x + i, y}] = Rgb(Red);
        expected[{x - i, y}] = Rgb(Red);
        expected[{x, y + i}] = Rgb(Red);
        expected[{x, y - i}] = Rgb(Red);
    }
    // Walking the whole canvas, not just the expected pixels, also catches a stray pixel outside
    // the mark.
    for (int py = 0; py < canvas.Height(); ++py)
        for (int px = 0; px < canvas.Width(); ++px) {
            SCOPED_TRACE(testing::Message() << "pixel " << px << "," << py);
            auto it = expected.find({px, py});
            EXPECT_EQ(it != expected.end() ? it->second : Background, canvas.At(px, py));
        }
}

TEST(OverlayShapes, MarkAndTwoPointsWithoutContextGiveFive) {
    EXPECT_EQ(5, CZy2DDrawing_Mark(nullptr, 1, 1, Red, Blue));
    EXPECT_EQ(5, CZy2DDrawing_SelectAnyTwoPoints(nullptr, 1, 1, 5, 5));
    // The other shapes refuse a missing context the same way instead of drawing through it.
    EXPECT_EQ(5, CZy2DDrawing_Rectangle(nullptr, {0, 0, 5, 5}, Red, "a", 0, 0));
    EXPECT_EQ(5, CZy2DDrawing_ChromaticityDiagram(nullptr, {0, 0, 50, 50}, 0, 0, 1));
}

TEST(OverlayShapes, DragRectIsTheSameWithSwappedCornersAndNothingWhenEmpty) {
    PixelCanvas straight(30, 30), swapped(30, 30);
    ASSERT_EQ(0, CZy2DDrawing_DragRect(straight.Dc(), {4, 5, 20, 16}));
    // The same rectangle with left and right, and top and bottom, exchanged.
    ASSERT_EQ(0, CZy2DDrawing_DragRect(swapped.Dc(), {20, 16, 4, 5}));
    EXPECT_EQ(straight.Pixels(), swapped.Pixels());
    // Dotted white, one on and one off from the top-left corner, over the dark frame.
    EXPECT_EQ(0xFFFFFFu, straight.At(4, 5));
    EXPECT_EQ(Rgb(Dark), straight.At(5, 5));
    EXPECT_EQ(0xFFFFFFu, straight.At(6, 5));
    EXPECT_EQ(Background, straight.At(20, 10)); // right edge exclusive
    EXPECT_EQ(Background, straight.At(10, 10));

    // One rectangle has no width and the other no height. Both count as success, but not even a
    // single line may appear.
    for (ZyDrawRect empty : {ZyDrawRect{7, 5, 7, 16}, ZyDrawRect{4, 9, 20, 9}}) {
        PixelCanvas canvas(30, 30);
        const auto before = canvas.Pixels();
        EXPECT_EQ(0, CZy2DDrawing_DragRect(canvas.Dc(), empty));
        EXPECT_TRUE(canvas.ChangedSince(before).empty());
    }
}

TEST(OverlayShapes, DragHandlesDrawnTwiceLeaveThePixels) {
    // The first two vertices lie only 2 and 1 pixels apart, so their handles can meet or overlap.
    const ZyDrawPoint vertices[] = {{5, 5}, {7, 6}, {30, 20}, {12, 28}};
    struct Case {
        int type;
        const ZyDrawPoint* points;
        int count;
        size_t handles;
    } cases[] = {{0, nullptr, 0, 4}, {2, nullptr, 0, 8}, {3, vertices, 4, 4}, {3, nullptr, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " points " << c.count);
        PixelCanvas canvas(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                canvas.Set(x, y, (x * 6) << 16 | (y * 6) << 8 | ((x + y) * 3));
        const auto before = canvas.Pixels();
        ASSERT_EQ(0, CZy2DDrawing_PolygonDrawDragHandles(canvas.Dc(), {6, 6, 30, 30}, c.points, c.count,
                                                         c.type, 5));
        const auto changed = canvas.ChangedSince(before);
        EXPECT_FALSE(changed.empty());
        // Inverted: every changed pixel is the complement of what was there.
        for (const auto& [x, y] : changed)
            EXPECT_EQ(0xFFFFFFu - before[y * 40 + x], canvas.At(x, y));
        // Inverting a second time must restore each pixel, which is how handles can be removed
        // without a saved copy of the background.
        ASSERT_EQ(0, CZy2DDrawing_PolygonDrawDragHandles(canvas.Dc(), {6, 6, 30, 30}, c.points, c.count,
                                                         c.type, 5));
        EXPECT_EQ(before, canvas.Pixels());
    }
}

TEST(OverlayShapes, EvaluationPensAndNumberLabel) {
    struct Case {
        int width;
        int outlinePixels; // 2w, inside the rectangle
        int colorPixels;   // 2w - 2, at least one, from left + 1
    } cases[] = {{1, 2, 1}, {2, 4, 2}, {3, 6, 4}};
    // The row at y 30 crosses the left edge. Width 1 gives blue, red; width 2 gives blue, red,
    // red, blue; width 3 has four red pixels between the two blue ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        PixelCanvas canvas(60, 60);
        ASSERT_EQ(0, CZy2DDrawing_Evaluation(canvas.Dc(), {10, 10, 50, 50}, Red, Blue, c.width, -1, 20, 20));
        EXPECT_EQ(Background, canvas.At(9, 30));
        // The band ends where the wider of the two pens ends. For width 1 that is max(2, 1 + 1) =
        // 2 pixels, so the single red pixel covers the second blue one.
        for (int x = 10; x < 10 + std::max(c.outlinePixels, 1 + c.colorPixels); ++x) {
            const bool color = x >= 11 && x < 11 + c.colorPixels;
            EXPECT_EQ(color ? Rgb(Red) : Rgb(Blue), canvas.At(x, 30)) << "x " << x;
        }
        EXPECT_EQ(Background, canvas.At(10 + std::max(c.outlinePixels, 1 + c.colorPixels), 30));
        EXPECT_EQ(Rgb(Blue), canvas.At(49, 30)); // right edge inside
        EXPECT_EQ(Background, canvas.At(50, 30));
    }

    // Number 0 draws "(0)" at the label point; -1 draws no label.
    PixelCanvas withZero(60, 60), without(60, 60);
    // Both canvases get the same small frame, so the pixels that differ belong to the label. None
    // may lie left of or above the label point, which is thus its top-left corner.
    CZy2DDrawing_Evaluation(withZero.Dc(), {0, 0, 8, 8}, Red, Blue, 1, 0, 20, 20);
    CZy2DDrawing_Evaluation(without.Dc(), {0, 0, 8, 8}, Red, Blue, 1, -1, 20, 20);
    const auto labelPixels = withZero.ChangedSince(without.Pixels());
    ASSERT_FALSE(labelPixels.empty());
    for (const auto& [x, y] : labelPixels) {
        EXPECT_GE(x, 20);
        EXPECT_GE(y, 20);
    }
}

TEST(OverlayShapes, VHLineLeavesOutANegativeCoordinate) {
    struct Case {
        int x, y;
        size_t pixels;
    } cases[] = {{-1, 5, 20}, {8, -1, 16}, {-1, -1, 0}, {8, 5, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        PixelCanvas canvas(30, 30);
        const auto before = canvas.Pixels();
        ASSERT_EQ(0, CZy2DDrawing_VHLine(canvas.Dc(), {2, 3, 22, 19}, c.x, c.y, Red));
        const auto changed = canvas.ChangedSince(before);
        EXPECT_EQ(c.pixels, changed.size());
        for (const auto& [x, y] : changed) {
            EXPECT_TRUE(y == c.y || x == c.x);
            EXPECT_TRUE(x >= 2 && x < 22 && y >= 3 && y < 19); // end points not drawn
        }
    }
}

TEST(OverlayShapes, RectangleAndCircleFramesLieInsideTheirRectangle) {
    PixelCanvas canvas(60, 60);
    ASSERT_EQ(0, CZy2DDrawing_Rectangle(canvas.Dc(), {10, 10, 40, 30}, Red, "", 0, 0));
    // Read from x 9 to 13 across the left edge: the frame is three pixels thick, a coloured line
    // between two dark ones, and starts on the rectangle's own left column.
    const uint32_t row[] = {Background, Rgb(Dark), Rgb(Red), Rgb(Dark), Background};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(row[i], canvas.At(9 + i, 20)) << i;
    // The right edge mirrors the left: 39 is the last column inside and 40 is already outside.
    EXPECT_EQ(Rgb(Dark), canvas.At(39, 20));
    EXPECT_EQ(Rgb(Red), canvas.At(38, 20));
    EXPECT_EQ(Background, canvas.At(40, 20));

    PixelCanvas circle(60, 60);
    const auto before = circle.Pixels();
    ASSERT_EQ(0, CZy2DDrawing_Circle(circle.Dc(), {10, 10, 40, 40}, Red, "", 0, 0));
    const auto changed = circle.ChangedSince(before);
    ASSERT_FALSE(changed.empty());
    for (const auto& [x, y] : changed)
        EXPECT_TRUE(x >= 10 && x < 40 && y >= 10 && y < 40);
    // The middle of the circle stays untouched, so only the ring is drawn.
    EXPECT_EQ(Background, circle.At(25, 25));
}

TEST(OverlayShapes, PolygonNeedsTwoPointsAndLabelsItsColor) {
    const ZyDrawPoint points[] = {{5, 5}, {30, 8}, {18, 30}};
    PixelCanvas one(50, 50);
    const auto before = one.Pixels();
    // With one point, or with a null array whatever its count says, the call succeeds and draws
    // nothing, not even the label.
    EXPECT_EQ(0, CZy2DDrawing_Polygon(one.Dc(), points, 1, Red, "P", 35, 35));
    EXPECT_EQ(0, CZy2DDrawing_Polygon(one.Dc(), nullptr, 3, Red, "P", 35, 35));
    EXPECT_TRUE(one.ChangedSince(before).empty());

    PixelCanvas three(50, 50);
    EXPECT_EQ(0, CZy2DDrawing_Polygon(three.Dc(), points, 3, Red, "", 0, 0));
    // A vertex carries the polygon's colour, and the pixel above it belongs to the dark outline.
    EXPECT_EQ(Rgb(Red), three.At(5, 5));
    EXPECT_EQ(Rgb(Dark), three.At(5, 4));
}

TEST(OverlayShapes, TwoPointsAndCross) {
    PixelCanvas canvas(30, 30);
    ASSERT_EQ(0, CZy2DDrawing_SelectAnyTwoPoints(canvas.Dc(), 5, 5, 20, 12));
    // The second point's marker is 5 x 5 pixels: a black border around a 3 x 3 white centre, and
    // nothing at distance 3.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const bool border = std::abs(dx) == 2 || std::abs(dy) == 2;
            EXPECT_EQ(border ? 0u : 0xFFFFFFu, canvas.At(20 + dx, 12 + dy)) << dx << "," << dy;
        }
    EXPECT_EQ(Background, canvas.At(23, 12));

    PixelCanvas cross(30, 30);
    // The centre row is (4 + 14) / 2 = 9 and the centre column (4 + 20) / 2 = 12. The last frame
    // pixel is (19, 13) because right and bottom are exclusive.
    ASSERT_EQ(0, CZy2DDrawing_Cross(cross.Dc(), {4, 4, 20, 14}));
    EXPECT_EQ(0xFFFF00u, cross.At(10, 9));  // centre row
    EXPECT_EQ(0xFFFF00u, cross.At(12, 6));  // centre column
    EXPECT_EQ(0xFFFF00u, cross.At(19, 13)); // frame, inside the rectangle
    EXPECT_EQ(Background, cross.At(20, 9));
}

TEST(OverlayShapes, ContextStateIsLeftAsFound) {
    PixelCanvas canvas(60, 60);
    cairo_t* cr = canvas.Dc();
    // The values differ from cairo's defaults, so a shape that resets the context instead of
    // restoring it is noticed.
    cairo_set_source_rgb(cr, 0.25, 0.5, 0.75);
    cairo_set_line_width(cr, 7);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // Cairo's save and restore do not cover the current path, so a shape that builds its own path
    // has to put this point back separately.
    cairo_move_to(cr, 3, 4);
    const ZyDrawPoint points[] = {{5, 5}, {30, 8}, {18, 30}};
    CZy2DDrawing_Polygon(cr, points, 3, Red, "x", 40, 40);
    CZy2DDrawing_PolygonDrawDragHandles(cr, {5, 5, 30, 30}, nullptr, 0, 2, 5);
    CZy2DDrawing_ToolTip(cr, {0, 0, 60, 60}, "1.5", 10, 10, 200);
    CZy2DDrawing_ChromaticityDiagram(cr, {0, 0, 60, 60}, 1, 0, 1);
    double r = 0, g = 0, b = 0, a = 0;
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a));
    EXPECT_EQ(0.25, r);
    EXPECT_EQ(0.75, b);
    EXPECT_EQ(7.0, cairo_get_line_width(cr));
    EXPECT_EQ(CAIRO_OPERATOR_ADD, cairo_get_operator(cr));
    // Antialiasing was not set above, so it must still be the default even if a shape turned it
    // off for its own lines.
    EXPECT_EQ(CAIRO_ANTIALIAS_DEFAULT, cairo_get_antialias(cr));
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    EXPECT_EQ(3.0, x);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(cr));
}

} // namespace
