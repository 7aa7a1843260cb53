/*
 * Checks that the spots of a layout follow a change of area, and that spots sticking out of an
 * area are detected and pulled back in. The layouts are built in memory, handed to functions that
 * change them in place, and then mostly read back as bounding rectangles.
 */
#include "app/core/SpotLayoutRescaling.h"

#include "app/core/SpotShapes.h"

#include <gtest/gtest.h>

using zy::SpotLayoutDef;

namespace {

// The zero corners passed to SetSpotCorners are overwritten by the two vertices below, so the call
// serves to set the shape while the corners stay floats.
tagSpotData_define Spot(int shape, float x0, float y0, float x1, float y1) {
    tagSpotData_define spot;
    zy::SetSpotCorners(&spot, 0, 0, 0, 0, shape);
    spot.vertices = {tagPoint{x0, y0}, tagPoint{x1, y1}};
    spot.vertexCount = 2;
    return spot;
}

PixelRect Bounds(const SpotLayoutDef& layout, std::size_t i) {
    return zy::GetSpotBounds(&layout.spots[i], 1.0f);
}

} // namespace

TEST(SpotLayoutRescaling, HalvedAreaKeepsCirclesRoundAndPolygonsAsTheyAre) {
    SpotLayoutDef layout;
    layout.spots = {Spot(tagSpotData_define::Rectangle, 100, 200, 300, 400),
                    Spot(tagSpotData_define::Ellipse, 100, 100, 200, 200)};
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{10, 10}, {700, 20}, {30, 900}};
    layout.spots.push_back(polygon);
    // 489 / 979 held as a float.
    zy::RescaleSpotLayout(layout, PixelRect{0, 0, 979, 979}, PixelRect{0, 0, 489, 489});
    // The ratio is about 0.4995, so 100 becomes 49.95 and 300 becomes 149.85; the bounds come out
    // as the nearest whole pixels, 50 and 150.
    EXPECT_EQ((PixelRect{50, 100, 150, 200}), Bounds(layout, 0));
    EXPECT_EQ((PixelRect{50, 50, 100, 100}), Bounds(layout, 1));
    // Scaled, this 700 would have become about 350.
    EXPECT_EQ(polygon.vertices[1].x, layout.spots[2].vertices[1].x);
}

TEST(SpotLayoutRescaling, CircleTakesTheLargerRatioAndUnusableAreasChangeNothing) {
    SpotLayoutDef layout;
    layout.spots = {Spot(tagSpotData_define::Ellipse, 10, 10, 30, 30)};
    // sx 2, sy 1: centre (40, 20), size 40.
    zy::RescaleSpotLayout(layout, PixelRect{0, 0, 100, 100}, PixelRect{0, 0, 200, 100});
    EXPECT_EQ((PixelRect{20, 0, 60, 40}), Bounds(layout, 0));

    const SpotLayoutDef before = layout;
    zy::RescaleSpotLayout(layout, PixelRect{5, 5, 5, 90}, PixelRect{0, 0, 200, 100}); // no old width
    // Same size at another origin: the ratios are 1 and the spot does not follow the move.
    zy::RescaleSpotLayout(layout, PixelRect{0, 0, 100, 100}, PixelRect{50, 50, 150, 150});
    layout.layoutKind = 1;
    zy::RescaleSpotLayout(layout, PixelRect{0, 0, 100, 100}, PixelRect{0, 0, 10, 10});
    EXPECT_EQ(Bounds(before, 0), Bounds(layout, 0));
}

TEST(SpotLayoutRescaling, FitToleranceAndPullingIn) {
    SpotLayoutDef layout;
    layout.spots = {Spot(tagSpotData_define::Rectangle, -1, 0, 979, 979)};
    EXPECT_TRUE(zy::ExplicitSpotsFitArea(layout, PixelRect{0, 0, 979, 979}));
    layout.spots.push_back(Spot(tagSpotData_define::Rectangle, -2, 0, 100, 100));
    EXPECT_FALSE(zy::ExplicitSpotsFitArea(layout, PixelRect{0, 0, 979, 979}));
    zy::PullExplicitSpotsIntoArea(layout, PixelRect{0, 0, 979, 979});
    EXPECT_EQ((PixelRect{-1, 0, 979, 979}), Bounds(layout, 0)); // fitted already: untouched
    // Shifted right by 2 with its width of 102 kept, not clipped at the edge.
    EXPECT_EQ((PixelRect{0, 0, 102, 100}), Bounds(layout, 1));

    // Too wide and too high an ellipse: the height's excess shrinks both, then it is shifted in.
    SpotLayoutDef big;
    big.spots = {Spot(tagSpotData_define::Ellipse, 40, 40, 160, 140)};
    // The ellipse is 120 by 100 and the area 100 by 80: taking 20 off both sides gives exactly the
    // area's size.
    zy::PullExplicitSpotsIntoArea(big, PixelRect{0, 0, 100, 80});
    EXPECT_EQ((PixelRect{0, 0, 100, 80}), Bounds(big, 0));
    EXPECT_TRUE(zy::ExplicitSpotsFitArea(big, PixelRect{0, 0, 100, 80}));
}
