/*
 * Checks which tools and edits the spot page allows as its evaluation condition changes: grid or
 * explicit spots, spot count, zoom limits and a newly made layout. The page state works on the
 * test's own condition, so changes made on either side show on the other. Grid positions come from
 * a calculation held in shared static state, which the suite binds before its first test and
 * clears after its last.
 */
#include "app/spot/SpotPageState.h"

#include "app/core/SpotShapes.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

// Grids come from the range library's layout calculation, bound as the program binds it.
class SpotPageStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the library stays loaded while its layout function is bound, and a repeated
        // run of the suite finds it loaded already.
        static platform::DynamicLibrary library;
        if (!library.IsLoaded())
            library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(library);
        SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
    }
    static void TearDownTestSuite() { SpotLayoutInstance::BindLayoutCalculation(nullptr); }
};

} // namespace

TEST_F(SpotPageStateTest, AGridBecomesNineExplicitSpotsAtTheSamePlaces) {
    EvaluationCondition c;
    c.spotLayout.layoutKind = 1;
    c.advancedSettings.assign(
        1, tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(9)});
    SpotPageState page(c);
    EXPECT_FALSE(page.CanDrawSpots());
    EXPECT_FALSE(page.CanEditSpots());
    // A grid's spots cannot be drawn or edited one by one, so a drawing tool falls back to
    // selection until the conversion turns kind 1 into kind 0.
    EXPECT_EQ(SpotPageState::Select, page.ToolAfterSpotChange(SpotPageState::Circle));
    ASSERT_EQ(9, page.ConvertGridToExplicit());
    EXPECT_EQ(0, c.spotLayout.layoutKind);
    EXPECT_EQ(9, c.spotLayout.spotCount);
    EXPECT_EQ((PixelRect{73, 73, 122, 122}), GetSpotBounds(&c.spotLayout.spots[0], 1.0f));
    EXPECT_EQ(9u, c.advancedSettings[0].spots.size());
    EXPECT_TRUE(page.CanDrawSpots());
    EXPECT_TRUE(page.CanEditSpots());
}

// 101 ranges allow 25 spots. The 25th, added straight to the condition, turns drawing off at once,
// since the page looks at the condition anew; zooming and deleting still work.
TEST_F(SpotPageStateTest, DrawingStopsAtTheMaximumForTheRangeCount) {
    EvaluationCondition c;
    c.rangeDef.ranges.assign(101, tagEvalRangeRect{0, 0, 99, 99});
    c.spotLayout.spots.assign(24, tagSpotData_define{});
    SpotPageState page(c);
    EXPECT_EQ(25, page.MaxSpotCount());
    EXPECT_TRUE(page.CanDrawSpots());
    c.spotLayout.spots.emplace_back();
    EXPECT_FALSE(page.CanDrawSpots());
    EXPECT_EQ(SpotPageState::Select, page.ToolAfterSpotChange(SpotPageState::Polygon));
    EXPECT_EQ(SpotPageState::ZoomIn, page.ToolAfterSpotChange(SpotPageState::ZoomIn));
    EXPECT_TRUE(page.CanDeleteSpots(1));
}

// 32 ends zooming in and 1 ends panning; 16 and 2 lie inside the limits, so the tool stays.
TEST_F(SpotPageStateTest, ZoomLimitsReturnToTheSelectionTool) {
    EXPECT_EQ(SpotPageState::Select, SpotPageState::ToolAfterZoom(SpotPageState::ZoomIn, 32.0));
    EXPECT_EQ(SpotPageState::ZoomIn, SpotPageState::ToolAfterZoom(SpotPageState::ZoomIn, 16.0));
    EXPECT_EQ(SpotPageState::Select, SpotPageState::ToolAfterZoom(SpotPageState::Pan, 1.0));
    EXPECT_EQ(SpotPageState::ZoomOut, SpotPageState::ToolAfterZoom(SpotPageState::ZoomOut, 2.0));
}

TEST_F(SpotPageStateTest, ANewLayoutMakesAGridAndResetsTheSettings) {
    EvaluationCondition c;
    c.rangeDef.ranges.assign(2, tagEvalRangeRect{0, 0, 979, 979});
    c.advancedSettings.assign(
        2, tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(1)});
    c.advancedSettings[0].spots[0].thresholdPercent = 5.0f;
    NewLayoutModel model(2, {0, 0, 980, 980}, EvalRangeSpotLibrary::EntryPoints().gridLayout);
    NewLayoutInputs in;
    in.rows = 2;
    in.columns = 4;
    in.shape = NewLayoutInputs::Rectangle;
    ASSERT_TRUE(model.BuildPreview(in));
    SpotPageState page(c);
    // Two rows of four give 8 spots, and the settings of both ranges are rebuilt to that size: the
    // threshold of 5 set above is back at 30.
    page.ApplyNewLayout(in, model.TakeSpots());
    EXPECT_TRUE(page.IsGrid());
    EXPECT_EQ(4, c.spotLayout.columns);
    EXPECT_EQ(2, c.spotLayout.gridShape);
    EXPECT_EQ(8u, c.spotLayout.spots.size());
    ASSERT_EQ(2u, c.advancedSettings.size());
    EXPECT_EQ(8u, c.advancedSettings[1].spots.size());
    EXPECT_EQ(30.0f, c.advancedSettings[0].spots[0].thresholdPercent);
}
