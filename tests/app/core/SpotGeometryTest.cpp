/*
 * Builds single spots from float vertices, measures or drags them, and checks the resulting
 * integer corners. Circles and rectangles are held as two corners, top-left first, while polygons
 * list their vertices. The drag functions change the spot in place and keep it within an area
 * whose edges are inclusive. Circles have to stay round under a drag, so their two axes move
 * together; a rectangle's coordinates move separately.
 */
#include "app/core/SpotHandleDrags.h"
#include "app/core/SpotShapes.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

tagSpotData_define TwoCorners(int shape, float x0, float y0, float x1, float y1) {
    tagSpotData_define spot;
    spot.shape = std::int16_t(shape);
    spot.vertices = {{x0, y0}, {x1, y1}};
    spot.vertexCount = 2;
    return spot;
}

// Truncates instead of rounding, so a check that depends on a fraction has to read the vertices
// directly.
PixelRect Corners(const tagSpotData_define& spot) {
    return PixelRect{int(spot.vertices.front().x), int(spot.vertices.front().y), int(spot.vertices.back().x),
                     int(spot.vertices.back().y)};
}

constexpr tagEvalRangeRect kArea{0, 0, 979, 979};
constexpr int kCircle = tagSpotData_define::Ellipse;
constexpr int kRect = tagSpotData_define::Rectangle;

} // namespace

TEST(SpotGeometry, BoundsRoundTwoCornerShapesHalfAwayAndPolygonsHalfUp) {
    struct Case {
        tagSpotData_define spot;
        float scale;
        PixelRect expected;
    };
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{1.4f, 1.6f}, {10.5f, 2.0f}, {5.0f, 9.49f}};
    tagSpotData_define empty;
    empty.shape = tagSpotData_define::Polygon;
    tagSpotData_define other = TwoCorners(7, 1, 1, 5, 5);
    // Halves in two-corner shapes round away from zero: 10.5 gives 11 and -1.5 gives -2. Corners
    // given in reverse order are sorted, and the scale applies before rounding. A polygon takes
    // the extremes of its rounded vertices, so 9.49 gives 9. One without vertices yields a fixed
    // oversized rectangle, and an unknown shape yields zeros.
    const Case cases[] = {
        {TwoCorners(kCircle, 10.5f, 20.5f, 49.5f, 59.5f), 1.0f, {11, 21, 50, 60}},
        {TwoCorners(kCircle, -0.5f, -1.5f, 3.0f, 4.0f), 1.0f, {-1, -2, 3, 4}},
        {TwoCorners(kRect, 50, 60, 10, 20), 1.0f, {10, 20, 50, 60}},
        {TwoCorners(kRect, 100, 100, 200, 200), 0.5f, {50, 50, 100, 100}},
        {polygon, 1.0f, {1, 2, 11, 9}},
        {empty, 1.0f, {-1, -1, 981, 981}},
        {other, 1.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetSpotBounds(&c.spot, c.scale));
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), GetSpotBounds(nullptr, 1.0f));
}

TEST(SpotGeometry, PointInPolygonCountsVerticesAndHalfOpenCrossings) {
    const SpotRegion::Vertex square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        int x, y, inside;
    };
    // The left edge belongs to the square and the right and bottom edges do not, so (0, 5) is
    // inside but (10, 5) and (5, 10) are outside. A point equal to a vertex counts as inside
    // regardless, which is why (10, 10) gives 1.
    const Case cases[] = {{5, 5, 1},   {0, 0, 1},  {10, 5, 0}, {0, 5, 1}, {5, 10, 0},
                          {10, 10, 1}, {-1, 5, 0}, {9, 9, 1},  {5, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, PointInPolygon(4, square, c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(0, PointInPolygon(0, square, 5, 5));

    // The hit test truncates the vertices and places them at the range origin.
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    // Truncation turns these into a square from 0 to 10. Rounding 10.9 to 11 would move the edge
    // and make column 110 a hit. A hit answers 4, a miss -1.
    polygon.vertices = {{0.9f, 0.9f}, {10.9f, 0.2f}, {10.9f, 10.9f}, {0.2f, 10.9f}};
    EXPECT_EQ(4, HitTestPolygonSpot(&polygon, 100, 200, 105, 205));
    EXPECT_EQ(-1, HitTestPolygonSpot(&polygon, 100, 200, 110, 205)); // column 110 is the edge
    EXPECT_EQ(4, HitTestPolygonSpot(&polygon, 100, 200, 100, 200));
    const tagSpotData_define rect = TwoCorners(kRect, 0, 0, 10, 10);
    EXPECT_EQ(-1, HitTestPolygonSpot(&rect, 0, 0, 5, 5));
}

TEST(SpotGeometry, CornerDragsOfCirclesSlideAlongTheDiagonal) {
    struct Case {
        const char* name;
        void (*drag)(const tagEvalRangeRect&, tagSpotData_define*, int, int);
        PixelRect spot;
        int x, y;
        PixelRect expected;
    };
    // The opposite corner stays put and the smaller of the two movements is used for both axes.
    // Dragging the top-right corner (50, 10) to (80, 6) offers 30 and 4, so it moves by 4 to (54,
    // 6). If the result leaves the area, it slides back diagonally: bottom-left first reaches
    // (-30, 90), then returns by 30 to (0, 60).
    const Case cases[] = {
        {"top-left by dy", MoveSpotCornerTopLeft, {0, 0, 100, 100}, 30, 10, {10, 10, 100, 100}},
        {"top-left slid back", MoveSpotCornerTopLeft, {0, 0, 100, 100}, -20, -50, {0, 0, 100, 100}},
        {"bottom-right slid back",
         MoveSpotCornerBottomRight,
         {900, 900, 950, 950},
         1000,
         990,
         {900, 900, 979, 979}},
        {"top-right by dx", MoveSpotCornerTopRight, {10, 10, 50, 50}, 55, 0, {10, 5, 55, 50}},
        {"top-right by dy", MoveSpotCornerTopRight, {10, 10, 50, 50}, 80, 6, {10, 6, 54, 50}},
        {"bottom-left slid back", MoveSpotCornerBottomLeft, {10, 10, 50, 50}, -30, 100, {0, 10, 50, 60}},
    };
    for (const Case& c : cases) {
        tagSpotData_define spot = TwoCorners(kCircle, c.spot.left, c.spot.top, c.spot.right, c.spot.bottom);
        c.drag(kArea, &spot, c.x, c.y);
        EXPECT_EQ(c.expected, Corners(spot)) << c.name;
        EXPECT_EQ(kCircle, spot.shape);
        EXPECT_EQ(2, spot.vertexCount);
    }
}

TEST(SpotGeometry, RectangleCornersAndEdgesClampEachCoordinate) {
    tagSpotData_define spot = TwoCorners(kRect, 10.5f, 20.5f, 50.5f, 60.5f);
    MoveSpotCornerBottomLeft(kArea, &spot, -5, 2000);
    EXPECT_EQ(0.0f, spot.vertices[0].x);
    EXPECT_EQ(979.0f, spot.vertices[1].y);
    EXPECT_EQ(20.5f, spot.vertices[0].y); // the other coordinates are not rounded
    EXPECT_EQ(50.5f, spot.vertices[1].x);
    MoveSpotCornerTopRight(kArea, &spot, 2000, -3);
    EXPECT_EQ((PixelRect{0, 0, 979, 979}), Corners(spot));
    // Spot coordinates count from the area's origin, so the limits are its extents, 200 - 100 =
    // 100 and 150 - 100 = 50, not its absolute edges. The 120 is therefore cut to 100 and the 70
    // to 50.
    MoveSpotEdgeLeft(&spot, tagEvalRangeRect{100, 100, 200, 150}, 120);
    MoveSpotEdgeBottom(&spot, tagEvalRangeRect{100, 100, 200, 150}, 70);
    EXPECT_EQ((PixelRect{100, 0, 979, 50}), Corners(spot));
}

TEST(SpotGeometry, EllipseEdgesMoveTheOtherAxisByHalf) {
    // Moving the left edge in by 10 narrows the circle to 30, so top and bottom each give up 5.
    // The height stays equal to the width and the vertical centre stays at 30.
    tagSpotData_define spot = TwoCorners(kCircle, 10, 10, 50, 50);
    MoveSpotEdgeLeft(&spot, kArea, 20);
    EXPECT_EQ((PixelRect{20, 15, 50, 45}), Corners(spot));
    spot = TwoCorners(kCircle, 10, 10, 50, 50);
    MoveSpotEdgeRight(&spot, kArea, 60);
    EXPECT_EQ((PixelRect{10, 5, 60, 55}), Corners(spot));
    spot = TwoCorners(kCircle, 10, 10, 50, 50);
    MoveSpotEdgeTop(&spot, kArea, 0);
    EXPECT_EQ((PixelRect{5, 0, 55, 50}), Corners(spot));
    spot = TwoCorners(kCircle, 10, 10, 50, 50);
    MoveSpotEdgeBottom(&spot, kArea, 40);
    EXPECT_EQ((PixelRect{15, 10, 45, 40}), Corners(spot));

    // Polygons, spots without vertices and null spots do not move.
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{1, 1}, {5, 1}, {5, 5}};
    MoveSpotEdgeLeft(&polygon, kArea, 0);
    MoveSpotCornerTopLeft(kArea, &polygon, 0, 0);
    EXPECT_EQ(1.0f, polygon.vertices[0].x);
    tagSpotData_define bare;
    MoveSpotCornerTopLeft(kArea, &bare, 0, 0);
    MoveSpotEdgeTop(nullptr, kArea, 0);
    EXPECT_TRUE(bare.vertices.empty());
}

TEST(SpotGeometry, InitOffsetAndCorners) {
    tagSpotData_define spot = TwoCorners(kRect, 1, 2, 3, 4);
    // Differs from the initial value 1, so the check after InitSpotData proves a real reset.
    spot.spotFlag = 9;
    OffsetSpot(&spot, -1, 10);
    EXPECT_EQ((PixelRect{0, 12, 2, 14}), Corners(spot));
    InitSpotData(&spot);
    EXPECT_EQ(kCircle, spot.shape);
    EXPECT_EQ(1, spot.spotFlag);
    EXPECT_EQ(0, spot.vertexCount);
    EXPECT_TRUE(spot.vertices.empty());
    SetSpotCorners(&spot, 5, 6, 7, 8, kRect);
    EXPECT_EQ((PixelRect{5, 6, 7, 8}), Corners(spot));
    EXPECT_EQ(2, spot.vertexCount);
    InitSpotData(nullptr);
    OffsetSpot(nullptr, 1, 1);
}
