/*
 * Checks the geometry of the shapes drawn on an image whose pixels run from 0 to 979, and the
 * drawing helpers of the finder picture. HitTest turns a view point into a grip number, and
 * DraggedShape takes that number with the starting shape and two pointer positions to give the new
 * shape. Shapes in image pixels include their right and bottom pixel, while mapped view rectangles
 * exclude them. The functions are called without an object, so everything they need is passed in.
 */
#include "app/measure/RangeShapeEditor.h"
#include "app/measure/FinderPicture.h"

#include <gtest/gtest.h>

using zy::RangeShapeEditor;
using P = RangeShapeEditor::Point;

namespace {

constexpr int kArea = zy::TOOL_MEASURING_AREA;
constexpr int kLine = zy::TOOL_CROSS_SECTION_LINE;
constexpr int kFine = zy::TOOL_FINE_TUNING_RECT;

// Grips 0 to 3 are the corners top-left, top-right, bottom-left and bottom-right, 4 to 7 the edges
// left, right, top and bottom, 8 to 15 the band corners, and 16 the whole shape. The result
// depends on the shape at the start of the drag, not on the previous move. The band defaults to 0
// for shapes that have none.
PixelRect Drag(int mode, int grip, PixelRect start, P from, P to, int band = 0, int* outBand = nullptr) {
    return RangeShapeEditor::DraggedShape(mode, grip, start, band, from, to, outBand);
}

} // namespace

TEST(RangeShapeEditor, AreaGripsByDistanceFromTheCorner) {
    // The area mapped to view pixels (100, 100)-(300, 300): right and bottom exclusive.
    const PixelRect mapped{100, 100, 300, 300};
    // The reach is five pixels: 95 still hits the corner at 100 and 94 misses. On the right, 305
    // misses because it is six beyond the last pixel, 299. Edge grips sit at the middle of a side,
    // so (150, 97) near the top edge grabs the whole area instead of grip 6.
    const struct {
        int x, y, grip;
    } cases[] = {
        {103, 103, 0}, {112, 112, 16}, {94, 100, -1},  {95, 95, 0},    {297, 297, 3},
        {297, 103, 1}, {103, 297, 2},  {97, 200, 4},   {303, 200, 5},  {200, 97, 6},
        {200, 303, 7}, {150, 97, 16},  {200, 200, 16}, {305, 200, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.grip, RangeShapeEditor::HitTest(kArea, mapped, {}, c.x, c.y)) << c.x << "," << c.y;
}

TEST(RangeShapeEditor, FineRectangleBandCornersComeBeforeTheGrips) {
    const PixelRect mapped{200, 200, 400, 400};
    // With a band of 30 around corner 200 the outer corner lies at 170 and the inner one at 230.
    // The probes 166 and 226 are each four pixels off, and 160 is too far from the outer corner.
    const P band{30, 30};
    EXPECT_EQ(8, RangeShapeEditor::HitTest(kFine, mapped, band, 166, 166));
    EXPECT_EQ(9, RangeShapeEditor::HitTest(kFine, mapped, band, 226, 226));
    EXPECT_EQ(14, RangeShapeEditor::HitTest(kFine, mapped, band, 432, 432));
    EXPECT_EQ(15, RangeShapeEditor::HitTest(kFine, mapped, band, 372, 372));
    EXPECT_EQ(10, RangeShapeEditor::HitTest(kFine, mapped, band, 432, 166));
    EXPECT_EQ(13, RangeShapeEditor::HitTest(kFine, mapped, band, 226, 372));
    EXPECT_EQ(0, RangeShapeEditor::HitTest(kFine, mapped, band, 200, 200));
    EXPECT_EQ(16, RangeShapeEditor::HitTest(kFine, mapped, band, 300, 260));
    EXPECT_EQ(-1, RangeShapeEditor::HitTest(kFine, mapped, band, 160, 160));
    // A mode of 3 gets no grip, even at the centre of the rectangle.
    EXPECT_EQ(-1, RangeShapeEditor::HitTest(3, mapped, band, 300, 300));
}

TEST(RangeShapeEditor, LineGrabbedBesideItsMiddleMovesWholeNearAnEndOnlyThatEnd) {
    // Line (100, 100)-(299, 199) mapped as (100, 100, 300, 200).
    const PixelRect mapped{100, 100, 300, 200};
    // The point is eight pixels below the middle (200, 150) and still grabs the line. (200, 100)
    // further down lies on the bounding rectangle but 50 pixels from the line, so it misses.
    EXPECT_EQ(16, RangeShapeEditor::HitTest(kLine, mapped, {}, 200, 158));
    EXPECT_EQ(0, RangeShapeEditor::HitTest(kLine, mapped, {}, 104, 100));
    EXPECT_EQ(3, RangeShapeEditor::HitTest(kLine, mapped, {}, 296, 200));
    EXPECT_EQ(-1, RangeShapeEditor::HitTest(kLine, mapped, {}, 200, 100));

    // From here the shapes are in image pixels, with the true end point 299, 199 instead of the
    // mapped 300, 200.
    const PixelRect line{100, 100, 299, 199};
    EXPECT_EQ((PixelRect{110, 105, 309, 204}), Drag(kLine, 16, line, {200, 150}, {210, 155}));
    EXPECT_EQ((PixelRect{90, 100, 299, 199}), Drag(kLine, 0, line, {100, 100}, {90, 100}));
    // A line keeps its length when moved against an edge; a backwards line too.
    EXPECT_EQ((PixelRect{0, 100, 199, 199}), Drag(kLine, 16, line, {200, 150}, {50, 150}));
    // The start is at 900, so only 79 of the 200 pixels fit before 979. Both ends move by 79, and
    // 701 becomes 780 with the direction kept.
    EXPECT_EQ((PixelRect{979, 10, 780, 10}), Drag(kLine, 16, {900, 10, 701, 10}, {0, 0}, {200, 0}));
}

TEST(RangeShapeEditor, LineHitPolygonFollowsTheDirection) {
    // The polygon reaches ten pixels beyond the ends. Its first point is the start shifted by
    // (-10, -10) and its fifth the end shifted by (10, -10); for the reversed line both shifts
    // change sign.
    const auto p = RangeShapeEditor::BuildLineHitPolygon(10, 10, 50, 50);
    EXPECT_EQ((P{0, 0}), p[0]);
    EXPECT_EQ((P{60, 40}), p[4]);
    const auto q = RangeShapeEditor::BuildLineHitPolygon(50, 50, 10, 10);
    EXPECT_EQ((P{60, 60}), q[0]);
    EXPECT_EQ((P{0, 20}), q[4]);
}

TEST(RangeShapeEditor, AreaDragsNormaliseClampAndKeepFivePixels) {
    // The sides are inclusive, so this area is 100 pixels wide and the minimum of five pixels
    // means 100 to 104. The minimum is a separate step applied to the result of the drag.
    const PixelRect area{100, 100, 199, 199};
    // The right edge dragged past the left edge swaps them.
    EXPECT_EQ((PixelRect{50, 100, 100, 199}), Drag(kArea, 5, area, {199, 150}, {50, 150}));
    // Onto the left edge: never narrower than five pixels.
    EXPECT_EQ((PixelRect{100, 100, 104, 199}),
              RangeShapeEditor::WithMinimumSize(Drag(kArea, 5, area, {199, 150}, {100, 150})));
    // Against the right edge: stops at 979 without shrinking.
    EXPECT_EQ((PixelRect{880, 100, 979, 199}), Drag(kArea, 16, {870, 100, 969, 199}, {0, 0}, {40, 0}));
    // Corner grips move two edges, clamped to the image.
    EXPECT_EQ((PixelRect{0, 90, 199, 199}), Drag(kArea, 0, area, {100, 100}, {-20, 90}));
    // Grip 9 belongs to the band of the fine rectangle, so dragging it leaves an area as it was.
    EXPECT_EQ(area, Drag(kArea, 9, area, {100, 100}, {120, 120}));
    // A thin area at the image's end grows inwards.
    EXPECT_EQ((PixelRect{975, 975, 979, 979}), RangeShapeEditor::WithMinimumSize({978, 978, 979, 979}));
}

TEST(RangeShapeEditor, BandCornerDragsUseTheVerticalMovementAndTheLimits) {
    const PixelRect rect{300, 300, 600, 600};
    // The band changes by the vertical distance only. Outer corners widen it when pulled away from
    // the rectangle and inner ones narrow it: 30 with 10 up gives 40 at grip 8 and 20 at grip 9.
    // The result is held between 20 and 100.
    const struct {
        int grip, startBand, dx, dy, band;
    } cases[] = {
        {8, 30, 0, -10, 40},   // outer top-left corner pulled up widens
        {8, 30, -10, 0, 30},   // pulled left alone: unchanged
        {9, 30, 0, -10, 20},   // inner corner pulled up narrows, floor 20
        {14, 30, 0, 10, 40},   // outer bottom-right pulled down widens
        {8, 140, 0, -10, 100}, // capped at 100
        {8, 15, 0, 10, 20},    // 5 exceeds no limit: 20
    };
    for (const auto& c : cases) {
        // The -1 shows that the call really wrote a band, since no expected width is negative.
        int band = -1;
        EXPECT_EQ(rect, Drag(kFine, c.grip, rect, {400, 400}, {400 + c.dx, 400 + c.dy}, c.startBand, &band));
        EXPECT_EQ(c.band, band) << c.grip << " " << c.startBand << " " << c.dy;
    }
    // Close to the edge a band above the distance becomes that distance, even below 20.
    int band = -1;
    // The drag asks for 30 + 10 = 40, but only 3 pixels lie between the rectangle and the left
    // edge of the image.
    Drag(kFine, 8, {3, 300, 600, 600}, {0, 400}, {0, 390}, 30, &band);
    EXPECT_EQ(3, band);
    band = -1;
    // The drag asks for 30 - 20 = 10, which fits the distance of 12, so only the lower limit of 20
    // acts.
    Drag(kFine, 8, {12, 300, 600, 600}, {0, 400}, {0, 420}, 30, &band);
    EXPECT_EQ(20, band);
}

TEST(RangeShapeEditor, FineRectangleKeepsItsMinimumAndStaysInsideTheBand) {
    // With K = 30 the edges must stay 61 apart, hence 600 - 61 = 539 for the left edge.
    const PixelRect rect{300, 300, 600, 600};
    // The left edge dragged past the right: the width stays 2K + 1.
    EXPECT_EQ((PixelRect{539, 300, 600, 600}), Drag(kFine, 4, rect, {300, 400}, {700, 400}, 30));
    // Moved into the corner: the band stays inside the image.
    EXPECT_EQ((PixelRect{30, 30, 330, 330}), Drag(kFine, 16, rect, {400, 400}, {0, 0}, 30));
    // The right edge stops at 979 - 30 = 949 to leave room for the band, so the move shrinks from
    // 500 to 349 and the size is kept.
    EXPECT_EQ((PixelRect{649, 300, 949, 600}), Drag(kFine, 16, rect, {400, 400}, {900, 400}, 30));
}

TEST(RangeShapeEditor, ArrowTargetsAndCursors) {
    const PixelRect area{100, 100, 199, 199};
    // An arrow key is expressed as a drag from the centre to a point one pixel away. The centre of
    // 100 to 199 is 149 after integer division, so left gives 148. Without an arrow the target is
    // the centre itself and nothing moves.
    const P target = RangeShapeEditor::ArrowTarget(area, RangeShapeEditor::kLeft);
    EXPECT_EQ((P{148, 149}), target);
    EXPECT_EQ((PixelRect{99, 100, 198, 199}),
              Drag(kArea, 16, area, RangeShapeEditor::AreaCentre(area), target));
    EXPECT_EQ(RangeShapeEditor::AreaCentre(area),
              RangeShapeEditor::ArrowTarget(area, RangeShapeEditor::kNoArrow));
    // Corners on the same diagonal share a cursor: 1 and 12 use 368, 0 and 15 use 364. Only the
    // whole-shape grip is shown here to change while dragging.
    const struct {
        int grip;
        bool dragging;
        int cursor;
    } cursors[] = {{4, false, 362},  {7, false, 363},  {1, false, 368}, {12, false, 368}, {0, false, 364},
                   {15, false, 364}, {16, false, 888}, {16, true, 889}, {-1, false, 369}};
    for (const auto& c : cursors)
        EXPECT_EQ(c.cursor, RangeShapeEditor::CursorForGrip(c.grip, c.dragging)) << c.grip;
}

TEST(FinderPicture, GreyLevelsAndFrameConversion) {
    // The expected levels fit a factor of 0.032 with the fraction dropped: 7968 gives 254.976 and
    // so 254, 7969 gives 255.008 and so 255. Larger counts stay at 255 instead of wrapping.
    EXPECT_EQ(0, zy::FinderPicture::GreyLevel(0));
    EXPECT_EQ(254, zy::FinderPicture::GreyLevel(7968));
    EXPECT_EQ(255, zy::FinderPicture::GreyLevel(7969));
    EXPECT_EQ(255, zy::FinderPicture::GreyLevel(32767));
    std::vector<std::uint16_t> frame(490 * 490, 0);
    // Index 490 + 2 is the third pixel of the second row, and its three bytes start at three times
    // that index.
    frame[490 + 2] = 7969;
    frame[5] = 3125; // 100
    // Filling with 7 proves that black pixels are written too, as rgb[0] must become 0.
    std::vector<std::uint8_t> rgb(490 * 490 * 3, 7);
    zy::FinderPicture::FrameToRgb(frame.data(), rgb.data());
    EXPECT_EQ(255, rgb[(490 + 2) * 3 + 1]);
    EXPECT_EQ(100, rgb[5 * 3 + 2]);
    EXPECT_EQ(0, rgb[0]);
}

TEST(FinderPicture, CornerLabelsNormalAndSmallPlacement) {
    // Width alone can decide: 175 passes with 50, while 174 fails although that rectangle is 300
    // high.
    EXPECT_TRUE(zy::FinderPicture::NormalLabelPlacement({100, 100, 275, 275}, 50));
    EXPECT_FALSE(zy::FinderPicture::NormalLabelPlacement({100, 100, 274, 400}, 50));
    const std::array<PixelRect, 4> squares{
        {{10, 10, 20, 20}, {80, 10, 90, 20}, {10, 80, 20, 90}, {80, 80, 90, 90}}};
    // The order of the labels depends on the placement, D being second here and first in the small
    // one. Identify a label by its letter, not its index.
    const auto normal = zy::FinderPicture::CornerLabels(squares, 12, 16, true);
    EXPECT_EQ('A', normal[0].letter);
    EXPECT_EQ(22, normal[0].x);
    EXPECT_EQ(17, normal[0].y);
    EXPECT_EQ('D', normal[1].letter);
    EXPECT_EQ(65, normal[1].x);
    EXPECT_EQ(65, normal[1].y);
    const auto small = zy::FinderPicture::CornerLabels(squares, 12, 16, false);
    EXPECT_EQ('D', small[0].letter);
    EXPECT_EQ(82, small[0].x);
    EXPECT_EQ(77, small[0].y);
    EXPECT_EQ('C', small[3].letter);
    EXPECT_EQ(5, small[3].x);
    EXPECT_EQ(77, small[3].y);
}

TEST(FinderPicture, GripsAndBandMarksOfTheFineRectangle) {
    // A grip is five pixels wide and centred on its pixel: 98 to 102 around 100. Grip 7 is centred
    // on row 199, the last one inside the exclusive bottom of 200.
    const auto grips = zy::FinderPicture::RectangleGrips({100, 100, 200, 200});
    EXPECT_EQ((PixelRect{98, 98, 103, 103}), grips[0]);
    EXPECT_EQ((PixelRect{148, 197, 153, 202}), grips[7]);
    // K = 0: the marks sit at the corners themselves.
    const auto marks = zy::FinderPicture::BandMarks({100, 100, 200, 200}, 0, 0);
    // The outer mark ends where the inner one begins, so the two touch at the corner without
    // overlapping.
    EXPECT_EQ((PixelRect{95, 95, 100, 100}), marks[0]);
    EXPECT_EQ((PixelRect{100, 100, 105, 105}), marks[1]);
    // The width is scaled from 980 image pixels to 490 view pixels, so 30 becomes 15.
    EXPECT_EQ((P{15, 15}), RangeShapeEditor::BandViewWidths(30, 490, 490));
}
