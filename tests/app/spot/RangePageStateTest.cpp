/*
 * Checks the rules by which RangePageState enables the page's commands and changes an
 * EvaluationCondition. The page works on the caller's condition, not on a copy: tests edit it
 * after building the page and see the page's own changes in it. In automatic mode a change is
 * applied at once but stays pending until the extraction ends; ApplyExtraction then settles it,
 * while CancelExtraction restores the old values and tells the caller what else to put back. The
 * last tests cover static helpers for tools and zoom, which need no condition.
 */
#include "app/spot/RangePageState.h"

#include "app/spot/EvaluationRangeEditor.h"
#include "app/views/ImageViewState.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

tagSpotData_define Polygon() {
    tagSpotData_define s;
    s.shape = tagSpotData_define::Polygon;
    s.vertices = {{0, 0}, {10, 0}, {5, 8}};
    s.vertexCount = 3;
    return s;
}

// Keeps rangeCount equal to the size of the list. The ranges are inclusive, 10 to 109, so each is
// 100 pixels wide, and they may coincide because the tests look at their number.
EvaluationCondition WithRanges(int n) {
    EvaluationCondition c;
    c.rangeDef.ranges.assign(std::size_t(n), tagEvalRangeRect{10, 10, 109, 109});
    c.rangeDef.rangeCount = static_cast<std::int16_t>(n);
    return c;
}

} // namespace

TEST(RangePageState, DrawRangeFollowsTheLayoutLimitFromTheStart) {
    // A 5 x 5 grid allows 144 ranges; 101 explicit spots 25.
    EvaluationCondition grid = WithRanges(143);
    grid.spotLayout.layoutKind = 1;
    grid.spotLayout.rows = grid.spotLayout.columns = 5;
    RangePageState gridPage(grid, 980);
    EXPECT_TRUE(gridPage.CanDrawRange());
    // Only the list grows here while rangeCount stays 143, so the limit is judged by the list: the
    // 144th range reaches it and drawing is off.
    grid.rangeDef.ranges.push_back({0, 0, 9, 9});
    EXPECT_FALSE(gridPage.CanDrawRange());

    EvaluationCondition spots = WithRanges(24);
    spots.spotLayout.spots.assign(101, tagSpotData_define{});
    RangePageState spotPage(spots, 980);
    EXPECT_TRUE(spotPage.CanDrawRange());
    spots.rangeDef.ranges.push_back({0, 0, 9, 9});
    EXPECT_FALSE(spotPage.CanDrawRange());
    spots.rangeDef.ranges.pop_back();
    // Back at 24 ranges there would be room again; automatic mode alone now forbids drawing.
    spots.rangeDef.rangeMode = 1;
    EXPECT_FALSE(spotPage.CanDrawRange());
}

TEST(RangePageState, WholeImageAndDeleteFollowTheMode) {
    EvaluationCondition c = WithRanges(1);
    RangePageState page(c, 490);
    EXPECT_TRUE(page.CanUseWholeImage({0, 0, 490, 490}));
    // An inclusive range ending at 489 equals the exclusive area ending at 490, so the command
    // would change nothing and is off. A second range added beside it does not bring it back.
    c.rangeDef.ranges[0] = {0, 0, 489, 489};
    EXPECT_FALSE(page.CanUseWholeImage({0, 0, 490, 490}));
    c.rangeDef.ranges.push_back({0, 0, 9, 9});
    EXPECT_FALSE(page.CanUseWholeImage({0, 0, 490, 490}));
    EXPECT_TRUE(page.CanDeleteRanges(1));
    EXPECT_FALSE(page.CanDeleteRanges(0));
    c.rangeDef.rangeMode = 1;
    EXPECT_FALSE(page.CanDeleteRanges(1));
    EXPECT_FALSE(page.CanUseWholeImage({0, 0, 490, 490}));
    // In automatic mode the given area decides, not the ranges: a width of 300 falls short of 490,
    // so the command is on although the first range still covers the image.
    EXPECT_TRUE(page.CanUseWholeImage({0, 0, 300, 490}));
}

TEST(RangePageState, ACancelledExtractionTakesBackExactlyThePendingChange) {
    EvaluationCondition c = WithRanges(2);
    c.rangeDef.countY = 2;
    c.rangeDef.countX = 3;
    c.rangeDef.autoArea = {5, 6, 700, 800};
    const std::vector<tagEvalRangeRect> ranges = c.rangeDef.ranges;
    RangePageState page(c, 980);

    page.SwitchToAutomatic();
    EXPECT_TRUE(page.IsAutomatic());
    // Each kind of pending change has its own answer, because the caller has different things to
    // restore: the mode button, an undo entry for the area, or nothing more than the values.
    EXPECT_EQ(RangePageState::Rollback::ModeButtonOff, page.CancelExtraction());
    EXPECT_FALSE(page.IsAutomatic());

    // Rows come first, then columns: 4 goes to countY and 5 to countX. Cancelling brings back 2, 3
    // and the default 30 percent.
    page.ChangeParameters(4, 5, 55.5f);
    EXPECT_EQ(5, c.rangeDef.countX);
    EXPECT_EQ(RangePageState::Rollback::None, page.CancelExtraction());
    EXPECT_EQ(2, c.rangeDef.countY);
    EXPECT_EQ(3, c.rangeDef.countX);
    EXPECT_EQ(30.0f, c.rangeDef.extractPercent);

    page.UseWholeImageArea();
    EXPECT_EQ(980, c.rangeDef.autoArea.right);
    EXPECT_EQ(RangePageState::Rollback::DiscardAreaUndo, page.CancelExtraction());
    EXPECT_EQ(700, c.rangeDef.autoArea.right);
    page.ChangeArea({1, 2, 3, 4}, true);
    EXPECT_EQ(RangePageState::Rollback::RecordAreaForUndo, page.CancelExtraction());
    EXPECT_EQ(5, c.rangeDef.autoArea.left);

    // The earlier cancels used up their changes, so nothing is pending; this one leaves the ranges
    // as they were.
    EXPECT_EQ(RangePageState::Rollback::ViewToAutomatic, page.CancelExtraction());
    ASSERT_EQ(ranges.size(), c.rangeDef.ranges.size());
    EXPECT_EQ(ranges[1].right, c.rangeDef.ranges[1].right);
}

TEST(RangePageState, ExtractionResultsKeepTheFirstRangesTheLayoutAllowsAndTheirSettings) {
    EvaluationCondition c = WithRanges(2);
    c.spotLayout.spots.assign(101, tagSpotData_define{}); // 25 ranges at most
    c.advancedSettings.assign(
        2, tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(3)});
    c.advancedSettings[0].spots[0].thresholdPercent = 12.0f;
    RangePageState page(c, 980);
    page.SwitchToAutomatic();
    std::vector<tagEvalRangeRect> found;
    for (int i = 0; i < 30; ++i)
        found.push_back({static_cast<std::int16_t>(i * 30), 0, static_cast<std::int16_t>(i * 30 + 20), 20});
    // The limit of 25 cuts the 30 found ranges, and the last one kept starts at 24 * 30 = 720. The
    // settings list grows from 2 to 25 entries, new ones with three spots like the others, and the
    // first keeps its threshold.
    page.ApplyExtraction(found, {0, 0, 980, 980});
    ASSERT_EQ(25u, c.rangeDef.ranges.size());
    EXPECT_EQ(25, c.rangeDef.rangeCount);
    EXPECT_EQ(720, c.rangeDef.ranges[24].left);
    ASSERT_EQ(25u, c.advancedSettings.size());
    EXPECT_EQ(3u, c.advancedSettings[24].spots.size());
    EXPECT_EQ(12.0f, c.advancedSettings[0].spots[0].thresholdPercent);
    EXPECT_EQ(RangePageState::Nothing, page.Pending());

    // Nothing found: one range over the whole image; the lists shrink with the ranges.
    RangePageState small(c, 490);
    // The stored range is inclusive and ends at 489, while the area keeps its exclusive edge of
    // 490.
    small.ApplyExtraction({}, {0, 0, 490, 490});
    ASSERT_EQ(1u, c.rangeDef.ranges.size());
    EXPECT_EQ(489, c.rangeDef.ranges[0].right);
    EXPECT_EQ(490, c.rangeDef.autoArea.bottom);
    EXPECT_EQ(1u, c.advancedSettings.size());
}

TEST(RangePageState, APolygonSpotLocksAutomaticModeAndReportsOnlyARealChange) {
    EvaluationCondition c = WithRanges(1);
    RangePageState page(c, 980);
    EXPECT_TRUE(page.CanUseAutomaticMode());
    c.rangeDef.rangeMode = 1;
    // Without a polygon spot automatic mode is allowed, so nothing is changed and false comes
    // back. True means that the mode was really switched, which is what the caller needs to record
    // one undo step.
    EXPECT_FALSE(page.EnforcePolygonLock());
    c.spotLayout.spots.push_back(Polygon());
    EXPECT_FALSE(page.CanUseAutomaticMode());
    EXPECT_TRUE(page.EnforcePolygonLock());
    EXPECT_FALSE(page.IsAutomatic());
    EXPECT_FALSE(page.EnforcePolygonLock()); // no second undo step
}

TEST(RangePageState, SharedToolCodes) {
    // Tool 0 has a code even when the flag is false, whereas tool 2 needs the flag; a tool without
    // a shared counterpart, such as 5, gives 0.
    EXPECT_EQ(1, RangePageState::SharedToolCode(0, false));
    EXPECT_EQ(2, RangePageState::SharedToolCode(1, true));
    EXPECT_EQ(3, RangePageState::SharedToolCode(2, true));
    EXPECT_EQ(0, RangePageState::SharedToolCode(2, false));
    EXPECT_EQ(0, RangePageState::SharedToolCode(5, true));
    EXPECT_TRUE(RangePageState::CanZoomIn(16.0));
    EXPECT_FALSE(RangePageState::CanZoomIn(32.0));
    EXPECT_FALSE(RangePageState::CanZoomOutOrPan(1.0));
}

TEST(RangePageState, ZoomLimitsGiveWayToThePagesOwnTool) {
    // At zoom 32 zooming in gives way, and at zoom 1 zooming out and panning do; the page's own
    // tool, passed as the last argument, takes over. Drawing a range does not depend on the zoom
    // and stays selected.
    const struct {
        int tool;
        double zoom;
        int after;
    } cases[] = {
        {TOOL_ZOOM_IN, 32.0, TOOL_EDIT_RANGES}, {TOOL_ZOOM_IN, 16.0, TOOL_ZOOM_IN},
        {TOOL_ZOOM_OUT, 1.0, TOOL_EDIT_RANGES}, {TOOL_ZOOM_OUT, 2.0, TOOL_ZOOM_OUT},
        {TOOL_PAN, 1.0, TOOL_EDIT_RANGES},      {TOOL_DRAW_RANGE, 1.0, TOOL_DRAW_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(c.after, RangePageState::ToolAfterZoom(c.tool, c.zoom, TOOL_EDIT_RANGES));
    }
}
