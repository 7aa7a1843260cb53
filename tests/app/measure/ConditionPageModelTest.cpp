/*
 * Checks the rules behind the condition page, first as static functions for focus scales, area
 * text and zoom tools, then on a model wired to a scripted instrument. Loading copies lens and
 * focus from the measure condition into the instrument condition, and edits gather in the working
 * records until they are taken over. The call log of the scripted instrument shows when something
 * is really sent: in these tests just on showing the page, and just when the rotation has changed.
 */
#include "app/measure/ConditionPageModel.h"

#include "ScriptedInstrumentSdk.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementParameterHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using zy::ConditionPageModel;
using zy::test::ScriptedInstrumentSdk;

namespace {

// The members build on one another in declaration order: facade and driver take the scripted
// instrument, and the model takes the helper and the driver.
struct ConditionPageFixture : ::testing::Test {
    ScriptedInstrumentSdk sdk;
    zy::InstrumentFacade facade{
        sdk, std::make_unique<zy::InstrumentParameterLists>(
                 [](int id) -> std::optional<std::string> { return "#" + std::to_string(id); })};
    InstrumentCondition working = zy::InstrumentFacade::InitialCondition();
    zy::MeasureCondition measure;
    std::int32_t position = 5, count = 0, lastResult = 1;
    zy::MeasurementParameterHelper helper;
    zy::FinderBuffers buffers;
    int sleeps = 0;
    // The driver's wait function just counts, so a test can check that a pause was requested
    // without spending the time.
    zy::FinderDriver driver{sdk, buffers.Buffer(1), nullptr, {[this](int) { ++sleeps; }, {}, {}, {}, {}}};
    ConditionPageModel model{helper, driver};

    // The helper gets addresses of fixture members, so a test can change a record directly and the
    // model sees it at its next call.
    ConditionPageFixture() {
        helper.facade = &facade;
        helper.workingCondition = &working;
        helper.workingMeasure = &measure;
        helper.shutterPosition = &position;
        helper.shutterCount = &count;
        helper.lastResult = &lastResult;
    }
};

std::vector<int> Positions(const ConditionPageModel::FocusScale& scale) {
    std::vector<int> positions;
    for (const auto& tick : scale.ticks)
        positions.push_back(tick.position);
    return positions;
}

} // namespace

TEST(ConditionPageRules, FocusScalesPerLens) {
    const auto lens0 = ConditionPageModel::FocusScaleFor(0);
    EXPECT_EQ(0, lens0.minimum);
    // The maximum is the last index, not the number of ticks.
    EXPECT_EQ(8, lens0.maximum); // nine positions
    EXPECT_FALSE(lens0.fixed);
    EXPECT_EQ((std::vector<int>{0, 125, 250, 375, 500, 625, 750, 875, 1000}), Positions(lens0));
    EXPECT_EQ(9999, lens0.ticks.back().value);
    EXPECT_EQ(5, ConditionPageModel::FocusScaleFor(1).maximum);
    // lens 2's table, not i * 1000 / n: its positions round both ways
    EXPECT_EQ((std::vector<int>{0, 91, 182, 273, 364, 454, 545, 636, 727, 818, 909, 1000}),
              Positions(ConditionPageModel::FocusScaleFor(2)));
    // Fixed lenses keep a three-tick scale whose middle tick carries the lens's one value. Their
    // focus index is forced to 0, so a stored 7 becomes 0, while an adjustable lens keeps an index
    // within its range.
    for (int lens : {3, 4}) {
        const auto scale = ConditionPageModel::FocusScaleFor(lens);
        EXPECT_TRUE(scale.fixed);
        EXPECT_EQ(2, scale.maximum);
        EXPECT_EQ(500, scale.ticks[1].position);
        EXPECT_EQ(lens == 3 ? 0.5 : 0.3, scale.ticks[1].value);
        EXPECT_EQ(0, ConditionPageModel::FocusIndexFor(lens, 7));
    }
    EXPECT_EQ(6, ConditionPageModel::FocusIndexFor(2, 6));
}

TEST(ConditionPageRules, AreaText) {
    // Both corners belong to the area, so a side is the difference plus one: 979 - 0 + 1 = 980,
    // and 599 - 100 + 1 = 500.
    EXPECT_EQ("(0,0)-(979,979) W:980 H:980", ConditionPageModel::AreaText({0, 0, 979, 979}, "W", "H"));
    EXPECT_EQ("(100,100)-(599,599) W:500 H:500",
              ConditionPageModel::AreaText({100, 100, 599, 599}, "W", "H"));
}

TEST(ConditionPageRules, ToolsButtonsAndZoomFallbacks) {
    using M = ConditionPageModel;
    // The second argument is the current tool. Pressing the button of the tool already active
    // returns to the area tool, 4; otherwise zoom in gives 0, zoom out 1 and pan 2.
    EXPECT_EQ(4, M::ToolAfterButton(M::kAreaTool, 0));
    EXPECT_EQ(0, M::ToolAfterButton(M::kZoomIn, 4));
    EXPECT_EQ(4, M::ToolAfterButton(M::kZoomIn, 0));
    EXPECT_EQ(1, M::ToolAfterButton(M::kZoomOut, 4));
    EXPECT_EQ(4, M::ToolAfterButton(M::kZoomOut, 1));
    EXPECT_EQ(2, M::ToolAfterButton(M::kPan, 4));
    EXPECT_EQ(4, M::ToolAfterButton(M::kPan, 2));
    EXPECT_EQ(4, M::ToolAfterButton(M::kWhole, 2));

    // A tool that can do nothing more gives way to the area tool: zoom in at 32, zoom out and pan
    // at 1. At 16 zoom in still has a step left and stays.
    EXPECT_EQ(4, M::ToolAfterZoomChange(0, 32.0f));
    EXPECT_EQ(0, M::ToolAfterZoomChange(0, 16.0f));
    EXPECT_EQ(4, M::ToolAfterZoomChange(1, 1.0f));
    EXPECT_EQ(4, M::ToolAfterZoomChange(2, 1.0f));
    EXPECT_EQ(2, M::ToolAfterZoomChange(2, 2.0f));

    const auto whole = M::Buttons(4, false, 1.0f, M::kWholeImage);
    EXPECT_TRUE(whole.areaPressed && whole.zoomInEnabled);
    EXPECT_FALSE(whole.resetAreaEnabled || whole.zoomOutEnabled || whole.wholeEnabled || whole.panEnabled);
    const auto zoomed = M::Buttons(2, true, 2.0f, {100, 100, 599, 599});
    EXPECT_TRUE(zoomed.resetAreaEnabled && zoomed.panPressed && zoomed.gridPressed && zoomed.wholeEnabled);
    EXPECT_FALSE(M::Buttons(0, false, 32.0f, M::kWholeImage).zoomInEnabled);

    // the finder page's line and rectangle tools fall back to the area tool; its zoom tools carry over
    zy::MeasureViewState view;
    view.RememberTool(7);
    EXPECT_EQ(4, view.ToolOnShow(M::kAreaToolMode));
    view.RememberTool(1);
    EXPECT_EQ(1, view.ToolOnShow(M::kAreaToolMode));
}

TEST_F(ConditionPageFixture, LoadingTakesLensAndFocusIntoTheInstrumentCondition) {
    measure.lens = 2;
    measure.focusIndex = 7;
    model.LoadFromCondition();
    EXPECT_EQ(7, model.FocusIndex());
    EXPECT_EQ(2, working.lens);
    EXPECT_EQ(7, working.focusIndex);

    // fixed focus: index 0 whatever was stored
    measure.lens = 3;
    model.LoadFromCondition();
    EXPECT_EQ(0, model.FocusIndex());
    EXPECT_EQ(0, working.focusIndex);
    EXPECT_TRUE(sdk.CallNames().empty());
}

TEST_F(ConditionPageFixture, FocusReleaseChangesOnlyTheWorkingRecordsAndSendsNothing) {
    measure.lens = 0;
    measure.focusIndex = 3;
    model.LoadFromCondition();
    // Releasing at the loaded index reports no change; moving from 3 to 4 does.
    EXPECT_FALSE(model.OnFocusReleased(3));
    EXPECT_TRUE(model.OnFocusReleased(4));
    EXPECT_EQ(4, working.focusIndex);
    EXPECT_EQ(3, measure.focusIndex); // taken at validation
    // The area is given as left, top, right, bottom, so 40 ends up as the bottom edge.
    model.TakeIntoCondition({10, 20, 30, 40});
    EXPECT_EQ(4, measure.focusIndex);
    EXPECT_EQ(40, measure.areaBottom);
    EXPECT_TRUE(sdk.CallNames().empty());
}

TEST_F(ConditionPageFixture, AreaGoesIntoBothWorkingRecords) {
    model.TakeArea({100, 110, 599, 609});
    EXPECT_EQ(100, working.areaLeft);
    EXPECT_EQ(609, working.areaBottom);
    EXPECT_EQ(110, measure.areaTop);
    EXPECT_EQ(599, measure.areaRight);
    EXPECT_FALSE(ConditionPageModel::ResetAreaChangesSomething(ConditionPageModel::kWholeImage));
    EXPECT_TRUE(ConditionPageModel::ResetAreaChangesSomething({100, 110, 599, 609}));
}

TEST_F(ConditionPageFixture, ShowingSendsAChangedRotationOnceBeforeTheFinderStarts) {
    // The rotation last sent differs from the one in the condition, so showing the page stops the
    // finder, waits once and sends the condition.
    helper.lastRotationSent = 0;
    measure.rotation = 1;
    model.OnShown();
    EXPECT_EQ((std::vector<std::string>{"StopFinder", "SetInstrumentCondition"}), sdk.CallNames());
    EXPECT_EQ(1, sdk.Calls()[1].condition.rotation);
    EXPECT_EQ(1, sleeps);
    EXPECT_FALSE(driver.m_running);

    sdk.ClearCalls();
    // The rotation now equals the one last sent, so the second showing stops the finder and sends
    // nothing more.
    model.OnShown();
    EXPECT_EQ((std::vector<std::string>{"StopFinder"}), sdk.CallNames());
}
