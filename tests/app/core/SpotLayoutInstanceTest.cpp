/*
 * Turns layout definitions into spot rectangles placed in an image area, and shrinks or moves
 * spots that do not fit. With layoutKind 1 the spots come from a grid calculation reached through
 * a bound function; otherwise they come from the definition's own spot list, whose coordinates
 * count from the area's origin. The instance works on the caller's definition through a pointer,
 * so fitting writes new sizes or corners back there, in definition pixels before scaling. Tests
 * set the area, ask for spots, and after fitting inspect both the instance and the definition.
 */
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "eval_range/SpotLayout.h"

#include <gtest/gtest.h>

using zy::SpotLayoutDef;
using zy::SpotLayoutInstance;

namespace {

// The library's layout export, bound the way the program binds it at start-up.
int CalculateLayout(float lm, float tm, float rm, float bm, int rows, int columns, int circle, int width,
                    int height, int marginMode, int isCircle, int centring, int left, int top, int right,
                    int bottom, std::vector<PixelRect>* out, int* count) {
    // Grid is filled by position, so this order must match the order of its fields.
    const zy::SpotLayout::Grid grid{lm,     tm,    rm,     bm,         rows,     columns,
                                    circle, width, height, marginMode, isCircle, centring};
    const int n = zy::SpotLayout::Calculate(grid, left, top, right, bottom, *out);
    *count = n;
    return n;
}

tagSpotData_define Corners(int x0, int y0, int x1, int y1, int shape) {
    tagSpotData_define spot;
    zy::SetSpotCorners(&spot, x0, y0, x1, y1, shape);
    return spot;
}

// The binding is static and shared by all instances. Clearing it after each test keeps one test's
// binding from reaching the next.
class SpotLayoutInstanceTest : public testing::Test {
protected:
    void SetUp() override { SpotLayoutInstance::BindLayoutCalculation(&CalculateLayout); }
    void TearDown() override { SpotLayoutInstance::BindLayoutCalculation(nullptr); }
};

constexpr tagEvalRangeRect kFullImage{0, 0, 979, 979};

} // namespace

TEST_F(SpotLayoutInstanceTest, DefaultGridAndNeutralAnswers) {
    SpotLayoutDef def;
    SpotLayoutInstance explicitLayout(&def, kFullImage);
    EXPECT_EQ(0, explicitLayout.GetSpotCount());
    EXPECT_EQ(-1, explicitLayout.GetSpotShape(0));

    def.layoutKind = 1;
    // Without an area there is nothing to divide, so the grid stays empty until SetArea is called.
    SpotLayoutInstance grid(&def);
    EXPECT_EQ(0, grid.GetSpotCount());
    grid.SetArea(kFullImage);
    ASSERT_EQ(9, grid.GetSpotCount());
    // Margin 980 / 10 = 98 to the centres, less 25 for the radius.
    EXPECT_EQ((PixelRect{73, 73, 122, 122}), grid.GetSpotRect(0));
    EXPECT_EQ(1, grid.GetSpotShape(0));
    EXPECT_TRUE(grid.AllSpotsInArea());

    EXPECT_EQ(nullptr, grid.GetSpot(9));
    EXPECT_EQ(nullptr, grid.GetSpot(-1));
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), grid.GetSpotRect(9));
    SpotRegion region;
    EXPECT_EQ(0, grid.GetSpotRegion(9, &region));
    EXPECT_EQ(0, grid.GetSpotRegion(0, nullptr));
    // A grid spot has only corners 0 and 1, so index 2 gets the neutral point.
    const tagPoint none = grid.GetSpotVertex(0, 2);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
}

TEST_F(SpotLayoutInstanceTest, GridWithoutEntryPointYieldsNothing) {
    // Undoes what SetUp bound. With no spots to test, fitting must also leave the diameter at its
    // default of 50.
    SpotLayoutInstance::BindLayoutCalculation(nullptr);
    SpotLayoutDef def;
    def.layoutKind = 1;
    SpotLayoutInstance grid(&def, kFullImage);
    EXPECT_EQ(0, grid.GetSpotCount());
    grid.FitSpotsToArea();
    EXPECT_EQ(50, def.diameter);
}

TEST_F(SpotLayoutInstanceTest, SingleRowAndColumnAndOffsetArea) {
    struct Case {
        int rows, columns, count;
    };
    for (const Case c : {Case{1, 4, 4}, Case{5, 1, 5}, Case{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        SpotLayoutDef def;
        def.layoutKind = 1;
        def.rows = std::int16_t(c.rows);
        def.columns = std::int16_t(c.columns);
        SpotLayoutInstance grid(&def, tagEvalRangeRect{100, 200, 599, 699});
        ASSERT_EQ(c.count, grid.GetSpotCount());
        // Margin 50 to the centres, less 25: the first spot starts 25 pixels into the area.
        EXPECT_EQ((PixelRect{125, 225, 174, 274}), grid.GetSpotRect(0));
        // Vertex 1 is the last pixel inside the spot, not one past it: 125 + 50 - 1 = 174.
        const tagPoint v = grid.GetSpotVertex(0, 1);
        EXPECT_EQ(174.0f, v.x);
        EXPECT_EQ(274.0f, v.y);
        SpotRegion region;
        ASSERT_EQ(1, grid.GetSpotRegion(0, &region));
        PixelRect pixels{};
        ASSERT_TRUE(region.Bounds(pixels));
        EXPECT_EQ((PixelRect{125, 225, 174, 274}), pixels);
    }
}

TEST_F(SpotLayoutInstanceTest, GridFittingHalvesThenGrows) {
    struct Case {
        const char* what;
        std::int16_t shape, diameter, width, height;
        float scale;
        std::int16_t diameterAfter, widthAfter, heightAfter;
    };
    // Area 300 wide: margins of 30 to the centres leave room for spots up to 60 pixels.
    const Case cases[] = {
        {"circle 90: 45 fits, grows to 60", 1, 90, 50, 50, 1.0f, 60, 50, 50},
        {"rectangles halve and grow together", 2, 50, 90, 40, 1.0f, 50, 60, 35},
        {"scale 0.5 stores definition pixels", 1, 180, 50, 50, 0.5f, 120, 50, 50},
        {"fitting grid unchanged", 1, 40, 50, 50, 1.0f, 40, 50, 50},
    };
    // Sizes halve until the spots fit, then grow in steps of 5 while they still do. The 90 by 40
    // rectangle becomes 45 by 20, then climbs together to 60 by 35, since 65 would be too wide. At
    // scale 0.5 the diameter 180 covers 90 area pixels and ends at 60, stored as 120. A grid that
    // already fits is not grown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotLayoutDef def;
        def.layoutKind = 1;
        def.gridShape = c.shape;
        def.diameter = c.diameter;
        def.rectWidth = c.width;
        def.rectHeight = c.height;
        SpotLayoutInstance grid(&def);
        grid.SetScale(c.scale);
        grid.SetArea(tagEvalRangeRect{0, 0, 299, 299});
        grid.FitSpotsToArea();
        EXPECT_EQ(c.diameterAfter, def.diameter);
        EXPECT_EQ(c.widthAfter, def.rectWidth);
        EXPECT_EQ(c.heightAfter, def.rectHeight);
        EXPECT_TRUE(grid.AllSpotsInArea());
    }
}

TEST_F(SpotLayoutInstanceTest, GridFittingStopsAtMinimumAndAtScaleHalf) {
    // Area 100: margins 10 to the centres; 90 halves to 45, fails, halves to 20, fits, 25 fails.
    SpotLayoutDef def;
    def.layoutKind = 1;
    // At scale 0.5 this is 90 area pixels. The second halving gives 20 and not 22, so sizes stay
    // on multiples of 5.
    def.diameter = 180;
    SpotLayoutInstance grid(&def);
    grid.SetScale(0.5f);
    grid.SetArea(tagEvalRangeRect{0, 0, 99, 99});
    grid.FitSpotsToArea();
    EXPECT_EQ(40, def.diameter); // 20 area pixels

    // Pixel margins of 0 to the centres: no size fits; the grid stays at 5.
    SpotLayoutDef tight;
    tight.layoutKind = 1;
    // Margins now count as pixels. Zero puts the outer centres on the area's edges, so half of
    // such a spot hangs outside at whatever size, and only the minimum ends the shrinking.
    tight.marginsAsDivisors = 0;
    tight.marginLeft = tight.marginTop = tight.marginRight = tight.marginBottom = 0.0f;
    SpotLayoutInstance tightGrid(&tight, tagEvalRangeRect{0, 0, 99, 99});
    ASSERT_FALSE(tightGrid.AllSpotsInArea());
    tightGrid.FitSpotsToArea();
    EXPECT_EQ(5, tight.diameter);
}

TEST_F(SpotLayoutInstanceTest, InsideTestAndPolygons) {
    SpotLayoutDef def;
    def.spots.push_back(Corners(0, 0, 99, 99, tagSpotData_define::Rectangle));
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{-50, -50}, {500, 0}, {0, 500}};
    polygon.vertexCount = 3;
    def.spots.push_back(polygon);
    SpotLayoutInstance layout(&def, tagEvalRangeRect{10, 10, 109, 109});
    // Touching the right and bottom edges counts as inside; a polygon never counts as outside.
    EXPECT_TRUE(layout.AllSpotsInArea());
    EXPECT_EQ((PixelRect{10, 10, 109, 109}), layout.GetSpotRect(0));
    // The area loses one column, and the spot's right edge at 10 + 99 = 109 now lies outside.
    // Fitting cuts it to 108 - 10 = 98 in the definition, while the polygon keeps its vertices.
    layout.SetArea(tagEvalRangeRect{10, 10, 108, 109});
    EXPECT_FALSE(layout.AllSpotsInArea());
    layout.FitSpotsToArea();
    EXPECT_TRUE(layout.AllSpotsInArea());
    EXPECT_EQ(98.0f, def.spots[0].vertices[1].x);
    EXPECT_EQ(-50.0f, def.spots[1].vertices[0].x);
}

TEST_F(SpotLayoutInstanceTest, ExplicitSpotsScaledVertices) {
    SpotLayoutDef def;
    def.spots.push_back(Corners(10, 20, 41, 61, tagSpotData_define::Ellipse));
    SpotLayoutInstance layout(&def);
    layout.SetScale(0.5f);
    layout.SetArea(tagEvalRangeRect{100, 100, 599, 599});
    const tagPoint v = layout.GetSpotVertex(0, 1);
    EXPECT_FLOAT_EQ(121.0f, v.x); // 41 x 0.5 + 0.5, not truncated
    EXPECT_FLOAT_EQ(131.0f, v.y);
    // 20.5 rounds half away to 21, 30.5 to 31.
    EXPECT_EQ((PixelRect{105, 110, 121, 131}), layout.GetSpotRect(0));
}

TEST_F(SpotLayoutInstanceTest, ExplicitFittingShrinksClipsAndMoves) {
    struct Case {
        const char* what;
        tagSpotData_define spot;
        PixelRect expected; // bounds at scale 1 after the fitting
    };
    // A large rectangle loses only what sticks out: -20 becomes 0 and 150 becomes 99. The thin one
    // is just 4 high, so it keeps its size and moves 31 left and 3 down. The ellipse loses 15 on
    // both axes, from 30 by 20 to 15 by 5; about its centre that is 88 to 103 across, so it also
    // moves 4 left to end at 99. The small ellipse only moves 2 left.
    const Case cases[] = {
        {"rectangle clipped to the area",
         Corners(-20, 30, 150, 60, tagSpotData_define::Rectangle),
         {0, 30, 99, 60}},
        {"thin rectangle moved a pixel a pass",
         Corners(90, -3, 130, 1, tagSpotData_define::Rectangle),
         {59, 0, 99, 4}},
        {"ellipse shrunk about its centre",
         Corners(80, 40, 110, 60, tagSpotData_define::Ellipse),
         {84, 48, 99, 53}},
        {"small ellipse moved in", Corners(97, 10, 101, 14, tagSpotData_define::Ellipse), {95, 10, 99, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotLayoutDef def;
        def.spots.push_back(c.spot);
        SpotLayoutInstance layout(&def, tagEvalRangeRect{0, 0, 99, 99});
        // Fitting leaves spots that are already inside alone, so a case that starts inside would
        // prove nothing.
        ASSERT_FALSE(layout.AllSpotsInArea());
        layout.FitSpotsToArea();
        EXPECT_TRUE(layout.AllSpotsInArea());
        EXPECT_EQ(c.expected, zy::GetSpotBounds(&def.spots[0], 1.0f));
    }
}

TEST_F(SpotLayoutInstanceTest, PathologicalSpotsReturn) {
    // A 3-pixel-wide spot longer than the area moves up and down for ever; a scale above 1 keeps a
    // spot outside that the definition-pixel steps already see inside.
    SpotLayoutDef tall;
    tall.spots.push_back(Corners(10, -10, 13, 500, tagSpotData_define::Rectangle));
    tall.spots[0].shape = tagSpotData_define::Ellipse;
    SpotLayoutInstance tallLayout(&tall, tagEvalRangeRect{0, 0, 99, 99});
    // The main check is that this call returns at all: no position fits a height of 510 into 100
    // rows, so fitting has to give up.
    tallLayout.FitSpotsToArea();
    EXPECT_FALSE(tallLayout.AllSpotsInArea());

    SpotLayoutDef scaled;
    // Doubled, this spot covers 20 to 180 and leaves the area. The fitting steps compare the
    // unscaled 10 to 90 with 0 to 99, find nothing to change, and must still stop.
    scaled.spots.push_back(Corners(10, 10, 90, 90, tagSpotData_define::Rectangle));
    SpotLayoutInstance scaledLayout(&scaled);
    scaledLayout.SetScale(2.0f);
    scaledLayout.SetArea(tagEvalRangeRect{0, 0, 99, 99});
    scaledLayout.FitSpotsToArea();
    EXPECT_FALSE(scaledLayout.AllSpotsInArea());
}
