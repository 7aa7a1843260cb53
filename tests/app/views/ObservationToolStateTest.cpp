/*
 * Checks the rules behind the observation tool buttons: which are enabled, shown or latched, and
 * what a press does. Tests write straight into ViewDisplaySettings, which ObservationToolState
 * reads and changes through a pointer, so a new zoom or mode counts at the next query. DoAction
 * and SelectViewMode return the commands to post, whether to store the settings, and a result
 * code. GraphSettingsAccepted instead sends its commands through a callback, because each answer
 * decides what happens next. Posts are compared as vectors, so their order matters too.
 */
#include "app/views/ObservationToolState.h"

#include "app/views/ViewDisplaySettings.h"

#include <gtest/gtest.h>

using zy::ObservationCommand;
using zy::ObservationToolState;
using zy::ViewDisplaySettings;
using Posts = std::vector<ObservationCommand>;

namespace {

// Export, Region and Quantity each fill one selection and leave the rest at their defaults, as an
// action reads the selection of its own list.
ObservationToolState::Inputs Export(int selection) {
    ObservationToolState::Inputs in;
    in.exportSelection = selection;
    return in;
}
ObservationToolState::Inputs Region(int selection) {
    ObservationToolState::Inputs in;
    in.regionSelection = selection;
    return in;
}
ObservationToolState::Inputs Quantity(std::optional<int> quantity) {
    ObservationToolState::Inputs in;
    in.quantitySelection = quantity;
    return in;
}

// Starts each test with the buttons enabled. m_settings has to stay declared before m_state:
// members are built in that order and destroyed in reverse, so the settings outlive the pointer
// held by the state.
class ToolStateTest : public testing::Test {
protected:
    ToolStateTest() { m_state.UpdateEnabling(true); }
    ViewDisplaySettings m_settings;
    ObservationToolState m_state{&m_settings};
};

TEST_F(ToolStateTest, ZoomLimitsDecideTheZoomButtons) {
    struct Case {
        // The zoom range ends at 100 and 3200. At 3200 only zooming in is off; at 100 zooming out,
        // zoom 100 and panning go off together, as the whole image is already in view.
        int zoom;
        bool zoomIn, zoomOut;
    } cases[] = {{3200, false, true}, {100, true, false}, {400, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        m_settings.zoom = c.zoom;
        EXPECT_EQ(c.zoomIn, m_state.IsControlEnabled(ObservationToolState::ButtonZoomIn));
        EXPECT_EQ(c.zoomOut, m_state.IsControlEnabled(ObservationToolState::ButtonZoomOut));
        EXPECT_EQ(c.zoomOut, m_state.IsControlEnabled(ObservationToolState::ButtonZoom100));
        EXPECT_EQ(c.zoomOut, m_state.IsControlEnabled(ObservationToolState::ButtonPan));
    }
    // A disabled strip offers no zoom either.
    m_settings.zoom = 400;
    m_state.UpdateEnabling(false);
    EXPECT_FALSE(m_state.IsControlEnabled(ObservationToolState::ButtonZoomIn));
}

// With the diagram as target, its own zoom decides: the image at 800 would allow zooming out, but
// the diagram at 100 does not.
TEST_F(ToolStateTest, DiagramZoomRulesInChromaticityModeWithTheDiagramAsTarget) {
    m_settings.viewMode = 3;
    m_settings.diagramIsZoomTarget = 1;
    m_settings.zoom = 800;
    m_settings.diagramZoom = 100;
    EXPECT_FALSE(m_state.IsControlEnabled(ObservationToolState::ButtonZoomOut));
    m_settings.diagramZoom = 400;
    const auto out = m_state.DoAction(4);
    // The action sets diagramZoom itself and leaves the image zoom alone. No tool change is posted
    // because no tool was active, unlike in the next test.
    EXPECT_EQ((Posts{{zy::OBS_CHROMATICITY_ZOOM_100, 0}}), out.posts);
    EXPECT_EQ(100, m_settings.diagramZoom);
    EXPECT_EQ(800, m_settings.zoom);
}

TEST_F(ToolStateTest, ZoomHundredOnTheImagePostsOperationZero) {
    m_settings.tool = 2;
    m_settings.zoomInButton = 1;
    const auto out = m_state.DoAction(4);
    // Zoom 100 also ends the active zoom-in tool, hence the second post and the return to the
    // pointer.
    EXPECT_EQ((Posts{{zy::OBS_IMAGE_ZOOM_100, 0}, {zy::OBS_TOOL_CHANGED, 0}}), out.posts);
    EXPECT_EQ(0, m_settings.zoomInButton);
    EXPECT_TRUE(m_state.IsLatched(ObservationToolState::ButtonPointer));
}

TEST_F(ToolStateTest, ToolButtonsToggleTheirTool) {
    auto out = m_state.DoAction(5);
    EXPECT_EQ(5, m_settings.tool);
    EXPECT_EQ(1, m_settings.panButton);
    EXPECT_EQ((Posts{{zy::OBS_TOOL_CHANGED, 0}}), out.posts);
    out = m_state.DoAction(2); // another tool releases the pan button
    EXPECT_EQ(2, m_settings.tool);
    EXPECT_EQ(0, m_settings.panButton);
    // Pressing the active tool again switches it off, which leaves tool 0, the pointer.
    out = m_state.DoAction(2);
    EXPECT_EQ(0, m_settings.tool);
    EXPECT_EQ(0, m_settings.zoomInButton);
    EXPECT_TRUE(m_state.IsLatched(ObservationToolState::ButtonPointer));
}

TEST_F(ToolStateTest, TogglesPostTheirOperationAndStore) {
    struct Case {
        int action;
        int operation;
        // A pointer to member lets one loop check a different settings field for each action.
        int ViewDisplaySettings::*flag;
    } cases[] = {{1, zy::OBS_REPAINT_IMAGE, &ViewDisplaySettings::gridShown},
                 {9, zy::OBS_REBUILD_PALETTE, &ViewDisplaySettings::colorModeMirror},
                 {11, zy::OBS_REBUILD_PALETTE, &ViewDisplaySettings::colorShiftButton},
                 {12, zy::OBS_REBUILD_CONTOURS, &ViewDisplaySettings::contourButton},
                 {16, zy::OBS_CHROMATICITY_VISIBILITY, &ViewDisplaySettings::spotsOnDiagram}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto out = m_state.DoAction(c.action);
        EXPECT_EQ((Posts{{c.operation, 0}}), out.posts);
        EXPECT_TRUE(out.store);
        EXPECT_EQ(1, m_settings.*c.flag);
    }
    // Each toggle writes a second field besides its button flag: colorMode goes with
    // colorModeMirror, and the shown fields below go with the colour shift and contour buttons.
    EXPECT_EQ(1, m_settings.colorMode);
    // the grey button shows the grey picture, not the colour one
    EXPECT_FALSE(m_state.IsLatched(ObservationToolState::ButtonGrey));
    m_state.DoAction(9);
    EXPECT_TRUE(m_state.IsLatched(ObservationToolState::ButtonGrey));
    EXPECT_EQ(0, m_settings.colorMode);
    m_state.DoAction(9);
    EXPECT_EQ(1, m_settings.colorShiftShown);
    EXPECT_EQ(1, m_settings.contoursShown);
}

TEST_F(ToolStateTest, TheSameQuantityPostsNothing) {
    m_settings.quantity = 3;
    auto out = m_state.DoAction(19, Quantity(3));
    EXPECT_TRUE(out.posts.empty());
    EXPECT_FALSE(out.store);
    // No selection in the list is treated like an unchanged quantity, not as quantity 0.
    out = m_state.DoAction(19, Quantity(std::nullopt));
    EXPECT_TRUE(out.posts.empty());
    out = m_state.DoAction(19, Quantity(5));
    EXPECT_EQ((Posts{{zy::OBS_QUANTITY_CHANGED, 0}}), out.posts);
    EXPECT_TRUE(out.store);
    EXPECT_EQ(5, m_settings.quantity);
}

TEST_F(ToolStateTest, RegionListStoresOnlyAChange) {
    m_settings.regionMode = 1;
    m_settings.spots = {{1, 0, 0, 5, 5, 0}, {2, 6, 6, 9, 9, 0}};
    auto out = m_state.DoAction(10, Region(1));
    EXPECT_FALSE(out.store);
    EXPECT_FALSE(m_state.RegionModeChanged());
    EXPECT_EQ(0, m_settings.spots[0].checked); // spot mode keeps the choice of spots
    // Choosing the current mode again still posts the command; only storing depends on a change.
    EXPECT_EQ((Posts{{zy::OBS_REGION_MODE_CHANGED, 0}}), out.posts);
    // The fallback to mode 0 differs from the current mode 1, so it counts as a change and is
    // stored. Whole-image mode also checks all spots.
    out = m_state.DoAction(10, Region(7)); // out of range: whole image
    EXPECT_TRUE(out.store);
    EXPECT_TRUE(m_state.RegionModeChanged());
    EXPECT_EQ(0, m_settings.regionMode);
    EXPECT_EQ(1, m_settings.spots[0].checked);
    EXPECT_EQ(1, m_settings.spots[1].checked);
}

TEST_F(ToolStateTest, ExportListFollowsTheViewMode) {
    EXPECT_EQ(4u, ObservationToolState::ExportEntries(0).size());
    EXPECT_EQ(5u, ObservationToolState::ExportEntries(1).size());
    EXPECT_EQ(5u, ObservationToolState::ExportEntries(2).size());
    EXPECT_EQ(4u, ObservationToolState::ExportEntries(3).size());
    // Index 4 exists only in modes 1 and 2 and means something different in each. An index past
    // the end of the mode's list, or -1 for no selection, posts nothing.
    struct Case {
        int mode, selection, operation;
    } cases[] = {{0, 0, zy::OBS_EXPORT_WHOLE_IMAGE},
                 {0, 3, zy::OBS_EXPORT_RANGE_STATISTICS},
                 {1, 4, zy::OBS_EXPORT_CROSS_SECTIONS},
                 {2, 4, zy::OBS_EXPORT_SPOT_RESULTS},
                 {0, 4, -1},
                 {3, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.selection);
        m_settings.viewMode = c.mode;
        const auto out = m_state.DoAction(6, Export(c.selection));
        const Posts expected = c.operation < 0 ? Posts{} : Posts{{c.operation, 0}};
        EXPECT_EQ(expected, out.posts);
    }
}

TEST_F(ToolStateTest, ModeSwitchDropsAPanToolWhoseButtonIsDisabled) {
    // At zoom 100 the pan button is disabled, so the active pan tool cannot survive the switch.
    m_settings.zoom = 100;
    m_settings.tool = 5;
    m_settings.panButton = 1;
    m_settings.diagramRangeSelection = 1;
    int applied = -1;
    // The callback receives the new mode, and its return value decides whether the switch goes on:
    // 0 lets the commands follow.
    const auto out = m_state.SelectViewMode(3, [&](int mode) {
        applied = mode;
        return 0;
    });
    EXPECT_EQ(3, applied);
    EXPECT_EQ(0, m_settings.tool);
    EXPECT_EQ(0, m_settings.panButton);
    EXPECT_TRUE(m_state.IsLatched(ObservationToolState::ButtonPointer));
    EXPECT_TRUE(m_state.IsLatched(ObservationToolState::TabChromaticity));
    EXPECT_TRUE(out.store);
    // The tool change comes last and is there only because the pan tool was dropped.
    EXPECT_EQ((Posts{{zy::OBS_LAYOUT_CROSS_SECTIONS, 0},
                     {zy::OBS_CHROMATICITY_VISIBILITY, 0},
                     {zy::OBS_SHOW_PANEL_PARTS, zy::kShowWindowShow},
                     {zy::OBS_REFRESH_CONTOURS, 0},
                     {zy::OBS_TOOL_CHANGED, 0}}),
              out.posts);
}

TEST_F(ToolStateTest, ModeSwitchKeepsAVisibleLatchedToolAndStopsOnAColorImageFailure) {
    m_settings.zoom = 400;
    m_settings.tool = 14;
    m_settings.addMarkButton = 1;
    m_settings.viewMode = 1;
    auto out = m_state.SelectViewMode(0, [](int) { return 0; });
    EXPECT_EQ(0, m_settings.tool); // the point-mark button is hidden outside cross-section mode
    m_settings.tool = 2;
    m_settings.zoomInButton = 1;
    out = m_state.SelectViewMode(2, [](int) { return 0; });
    // Zoom-in is shown in mode 2 and enabled at 400, so the tool stays and no tool change is
    // posted.
    EXPECT_EQ(2, m_settings.tool);
    EXPECT_EQ(std::count(out.posts.begin(), out.posts.end(), ObservationCommand{zy::OBS_TOOL_CHANGED, 0}), 0);
    out = m_state.SelectViewMode(2, [](int) { return 0; });
    EXPECT_FALSE(out.store); // the same mode: nothing at all
    // A nonzero answer from the callback is passed on as the result and suppresses the posts, but
    // the settings are still marked for storing.
    out = m_state.SelectViewMode(1, [](int) { return 7; });
    EXPECT_EQ(7, out.result);
    EXPECT_TRUE(out.posts.empty());
    EXPECT_TRUE(out.store);
}

TEST_F(ToolStateTest, ShownButtonsFollowTheViewMode) {
    const int mode0[] = {ObservationToolState::ButtonContours};
    const int mode1[] = {ObservationToolState::ButtonPointMark, ObservationToolState::ButtonTwoPoint};
    const int mode2[] = {ObservationToolState::ButtonColorShift, ObservationToolState::ButtonEvaluation};
    const int mode3[] = {ObservationToolState::ButtonDiagramSpots,
                         ObservationToolState::ButtonChromaticitySelection};
    // Checks each listed button in all four modes, so one that shows in a second mode fails as
    // well as one that is missing from its own.
    for (int mode = 0; mode < 4; ++mode) {
        m_settings.viewMode = mode;
        for (int id : mode0)
            EXPECT_EQ(mode == 0, m_state.IsControlShown(id)) << mode;
        for (int id : mode1)
            EXPECT_EQ(mode == 1, m_state.IsControlShown(id)) << mode;
        for (int id : mode2)
            EXPECT_EQ(mode == 2, m_state.IsControlShown(id)) << mode;
        for (int id : mode3)
            EXPECT_EQ(mode == 3, m_state.IsControlShown(id)) << mode;
    }
    m_state.SetEvaluationConditionFlag(0);
    EXPECT_FALSE(m_state.IsControlEnabled(ObservationToolState::ButtonEvaluation));
}

TEST_F(ToolStateTest, ZoomTargetToggleDropsAToolItsTargetCannotUse) {
    m_settings.viewMode = 3;
    m_settings.zoom = 400;
    // The image at 400 can still be enlarged, the diagram at 3200 cannot. Moving the target to the
    // diagram therefore disables zoom-in and drops the tool in use.
    m_settings.diagramZoom = 3200;
    m_settings.tool = 2;
    m_settings.zoomInButton = 1;
    const auto out = m_state.DoAction(17);
    EXPECT_EQ(1, m_settings.diagramIsZoomTarget);
    EXPECT_EQ(0, m_settings.tool);
    EXPECT_EQ(0, m_settings.zoomInButton);
    EXPECT_EQ((Posts{{zy::OBS_TOOL_CHANGED, 0}}), out.posts);
}

TEST_F(ToolStateTest, ChromaticitySelectionAndGraphSettings) {
    auto out = m_state.DoAction(18);
    EXPECT_EQ(1, m_settings.diagramRangeSelection);
    EXPECT_EQ((Posts{{zy::OBS_TOOL_CHANGED, 0}}), out.posts);
    // The action only sets a flag in the outcome; opening the settings is left to the caller.
    EXPECT_TRUE(m_state.DoAction(8).openGraphSettings);
}

// The first command carries the value passed in, here 2, and the second carries 0. If the first
// fails, the second is not sent and colorModeMirror stays as it was. If only the second fails, the
// mirror is already updated but nothing is stored.
TEST_F(ToolStateTest, GraphSettingsAcceptedSendsFiveThenSixteenAndStoresOnlyWhenBothPass) {
    struct Case {
        int answer5, answer16;
        Posts sent;
        bool mirrored, stored;
    } cases[] = {
        {0, 0, {{zy::OBS_REGION_LIMITS_CHANGED, 2}, {zy::OBS_CHROMATICITY_VISIBILITY, 0}}, true, true},
        {3, 0, {{zy::OBS_REGION_LIMITS_CHANGED, 2}}, false, false},
        {0, 5, {{zy::OBS_REGION_LIMITS_CHANGED, 2}, {zy::OBS_CHROMATICITY_VISIBILITY, 0}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer5 * 10 + c.answer16);
        // The cases share one settings object, so each round puts the four fields back to a state
        // where record and toggles disagree.
        m_settings.colorShiftShown = 1;
        m_settings.colorShiftButton = 0;
        m_settings.colorMode = 1;
        m_settings.colorModeMirror = 0;
        Posts sent;
        const auto out = m_state.GraphSettingsAccepted(2, [&](int operation, long value) {
            sent.push_back({operation, value});
            return operation == zy::OBS_REGION_LIMITS_CHANGED ? c.answer5 : c.answer16;
        });
        EXPECT_EQ(c.sent, sent);
        EXPECT_TRUE(out.posts.empty());
        EXPECT_EQ(0, out.result) << "the view reports its own failure";
        EXPECT_EQ(1, m_settings.colorShiftButton) << "the toggles follow the record first";
        EXPECT_EQ(c.mirrored ? 1 : 0, m_settings.colorModeMirror);
        EXPECT_EQ(c.stored, out.store);
    }
    m_state.SetParentPresent(false);
    // Without a parent the result is 1 even though the callback would answer 0.
    EXPECT_EQ(1, m_state.GraphSettingsAccepted(2, [](int, long) { return 0; }).result);
}

TEST_F(ToolStateTest, WithoutParentOrSettingsNothingIsPosted) {
    m_state.SetParentPresent(false);
    EXPECT_EQ(1, m_state.DoAction(1).result);
    // The missing parent is noticed before the toggle is applied, so the settings stay untouched.
    EXPECT_EQ(0, m_settings.gridShown);
    ObservationToolState none(nullptr);
    // Missing settings have their own code, 4, distinct from the 1 for a missing parent.
    EXPECT_EQ(4, none.DoAction(0).result);
}

} // namespace
