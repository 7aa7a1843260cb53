/*
 * Drives the finder page model against a scripted instrument library that records its calls and a
 * page that records what it is told. The fixture points the measurement helper at its own
 * variables, so a test sets a position, a mode or a scripted result, calls the model, and then
 * compares the order of library calls, the conditions they carried and the page's fields. Indexes
 * into the call log count from the start of the test or from the last ClearCalls, so an added or
 * dropped library call shifts them.
 */
#include "app/measure/FinderPageModel.h"

#include "ScriptedInstrumentSdk.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementParameterHelper.h"

#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using zy::test::ScriptedInstrumentSdk;

namespace {

// Stands in for the dialog. sliderPos and radio start at -1 because 0 is a legal value for a test
// to expect, so a 0 there proves that the model made the call. apply and cancels count calls,
// which lets a test show that a step did not enable Apply again.
struct RecordingPage : zy::FinderPageModel::Page {
    std::vector<std::string> log;
    int sliderMin = 0, sliderMax = 0, sliderPos = -1, radio = -1, apply = 0, cancels = 0;
    std::string syncText;
    void SetSliderRange(int a, int b) override { sliderMin = a, sliderMax = b; }
    void SetSliderPosition(int p) override { sliderPos = p; }
    void SelectRotationRadio(int code) override { radio = code; }
    void SetSyncText(const std::string& t) override { syncText = t; }
    void EnableApply() override { ++apply; }
    void CancelDialog() override { ++cancels; }
    void ShowError(int code) override { log.push_back("error " + std::to_string(code)); }
    std::string Text(int id) override { return "#" + std::to_string(id); }
};

// Members are built in the order written: the facade and the driver take sdk, and the model takes
// helper, driver and page, so each must stay below what it is given.
struct FinderPageFixture : ::testing::Test {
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
    // The first callback replaces the driver's pause: it counts and returns at once, so the tests
    // check pauses without waiting for them.
    zy::FinderDriver driver{sdk, buffers.Buffer(1), nullptr, {[this](int) { ++sleeps; }, {}, {}, {}, {}}};
    RecordingPage page;
    zy::FinderPageModel model{helper, driver, page};

    FinderPageFixture() {
        helper.facade = &facade;
        helper.workingCondition = &working;
        helper.workingMeasure = &measure;
        helper.shutterPosition = &position;
        helper.shutterCount = &count;
        helper.lastResult = &lastResult;
        // With exposure mode 0 the helper's shutter refresh sends no condition, which is why the
        // opening sequence ends in a bare stop and start.
        measure.exposureMode = 0;
    }
    std::vector<std::string> Names() const { return sdk.CallNames(); }
    int ListSize(int list) {
        std::vector<zy::ParameterChoice> choices;
        facade.ParameterLists().GetList(list, choices);
        return static_cast<int>(choices.size());
    }
};

} // namespace

TEST_F(FinderPageFixture, OpeningSequence) {
    model.OnPageShown();
    // Stop, row, rotation, then the synchronisation with its restart and the shutter list's
    // own raw stop and start. No finder was delivering: its stops make no pause.
    EXPECT_EQ((std::vector<std::string>{"GetPollingStatus", "StopFinder", "SetInstrumentCondition",
                                        "SetInstrumentCondition", "GetPollingStatus", "StopFinder",
                                        "SetInstrumentCondition", "GetIsRefreshDarkCount", "SetNotifiedParty",
                                        "StartFinder", "StopFinder", "StartFinder"}),
              Names());
    EXPECT_EQ(0, sleeps);
    // Positions count from 1 and rows from 0, so position 5 is sent as row 4. Index 2 is the first
    // condition, after the status poll and the stop.
    EXPECT_EQ(4, sdk.Calls()[2].condition.exposureRow);
    EXPECT_TRUE(driver.m_running);
    EXPECT_EQ(1, page.sliderMin);
    EXPECT_EQ(ListSize(zy::InstrumentParameterLists::kExposureList), page.sliderMax);
    EXPECT_EQ(5, page.sliderPos);
    EXPECT_EQ("#17", page.syncText);
    EXPECT_EQ(0, page.radio);
    EXPECT_EQ(0, page.apply);
    EXPECT_EQ(1, model.m_lastShutterResult);

    // A finder delivering (the library's last event a frame): each stop pauses for its capture.
    sdk.status.event = zy::NOTIFY_FINDER_FRAME;
    model.OnPageShown();
    // The opening sequence has three stops, but only the two that follow a status poll add a
    // pause. The shutter list's own stop adds none.
    EXPECT_EQ(2, sleeps);
}

TEST_F(FinderPageFixture, PositionZeroSelectsRowZeroAndARefusedRowCancels) {
    position = 0;
    EXPECT_EQ(1, model.SelectShutterStopped());
    EXPECT_EQ(0, sdk.Calls()[2].condition.exposureRow);

    sdk.ClearCalls();
    // The helper skips a position it has already sent and reports 1. Without this reset the second
    // opening would not send position 0 again, and the scripted refusal would not be met.
    helper.lastShutterSent = -1;
    sdk.SetResult("SetInstrumentCondition", -1001);
    model.OnPageShown();
    EXPECT_EQ((std::vector<std::string>{"error -1001"}), page.log);
    EXPECT_EQ(1, page.cancels);
    // The refused row ends the opening before the finder is started, so a cancelled page leaves no
    // finder running from this call.
    EXPECT_EQ(0, sdk.CountOf("StartFinder"));
}

TEST_F(FinderPageFixture, SliderReleaseSendsOnlyAChange) {
    // The position is 5 already, so releasing the slider there reaches neither the library nor
    // Apply.
    model.OnBrightnessReleased(5);
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(0, page.apply);

    model.OnBrightnessReleased(8);
    EXPECT_EQ((std::vector<std::string>{"StopFinder", "SetInstrumentCondition", "GetIsRefreshDarkCount",
                                        "SetNotifiedParty", "StartFinder"}),
              Names());
    EXPECT_EQ(7, sdk.Calls()[1].condition.exposureRow);
    EXPECT_EQ(8, position);
    EXPECT_EQ(1, page.apply);
    // This path pauses without a status poll, unlike the opening, where the pause depends on the
    // event polled.
    EXPECT_EQ(1, sleeps);
}

TEST_F(FinderPageFixture, RotationChangesFollowTheRestartRule) {
    model.OnRotation(0);
    EXPECT_TRUE(Names().empty());
    model.OnRotation(2);
    EXPECT_EQ((std::vector<std::string>{"StopFinder", "SetInstrumentCondition", "GetIsRefreshDarkCount",
                                        "SetNotifiedParty", "StartFinder"}),
              Names());
    EXPECT_EQ(2, sdk.Calls()[1].condition.rotation);
    EXPECT_EQ(1, page.apply);
    EXPECT_EQ(1, sleeps);

    // A stored code outside the known rotations reads back as 0, so the page still has a radio
    // button to select.
    measure.rotation = 7;
    EXPECT_EQ(0, model.RotationCode());
}

TEST_F(FinderPageFixture, SynchronisationTextsAndApply) {
    measure.syncMode = 1;
    measure.syncFrequency = 60.0;
    // The dialog returns the values already stored. Apply stays off, yet the synchronisation is
    // sent again: one finder start belongs to it and the second to the shutter list's refresh.
    model.OnSyncDialogEnded(true, 1, 60.0);
    EXPECT_EQ("60.0000", page.syncText);
    EXPECT_EQ(0, page.apply);
    EXPECT_EQ(2, sdk.CountOf("StartFinder"));
    EXPECT_EQ(ListSize(zy::InstrumentParameterLists::kSyncList), page.sliderMax);

    // A cancelled dialog leaves the count of starts at 2, whatever mode and frequency come with
    // it.
    model.OnSyncDialogEnded(false, 0, 0);
    EXPECT_EQ(2, sdk.CountOf("StartFinder"));

    // Switching synchronisation off ignores the frequency of 0 passed along and keeps 60.0. The
    // mode did change from 1 to 0, so Apply is enabled once.
    model.OnSyncDialogEnded(true, 0, 0);
    EXPECT_EQ("#17", page.syncText);
    EXPECT_EQ(60.0, measure.syncFrequency);
    EXPECT_EQ(1, page.apply);

    // A stored flag of 1 outside 4..2000 Hz falls back to free running at 60 Hz.
    measure.syncMode = 1;
    measure.syncFrequency = 3000.0;
    model.RefreshSyncFrequency();
    EXPECT_EQ(0, measure.syncMode);
    EXPECT_EQ(60.0, measure.syncFrequency);
    EXPECT_EQ("#17", page.syncText);

    sdk.SetResult("StartFinder", -1000);
    model.RefreshSyncFrequency();
    EXPECT_EQ(1, page.cancels);
}

TEST_F(FinderPageFixture, ToolsTabsAndZoomFallbacks) {
    EXPECT_EQ(6, model.TabTool());
    // The zoom button works as a toggle: tool 6 becomes 0, and pressing it again returns to 6, the
    // tool of the first tab.
    EXPECT_EQ(0, model.ToolAfterButton(zy::FinderPageModel::kZoomIn, 6));
    EXPECT_EQ(6, model.ToolAfterButton(zy::FinderPageModel::kZoomIn, 0));
    EXPECT_EQ(2, model.ToolAfterButton(zy::FinderPageModel::kPan, 6));
    EXPECT_EQ(6, model.ToolAfterButton(zy::FinderPageModel::kWhole, 2));

    // Tool 0 is dropped at 32, where zooming in is disabled, and kept at 16. Tool 2 is dropped at
    // 1, where panning is disabled, and kept at 2.
    EXPECT_EQ(6, model.ToolAfterZoomChange(0, 32.0f));
    EXPECT_EQ(0, model.ToolAfterZoomChange(0, 16.0f));
    EXPECT_EQ(6, model.ToolAfterZoomChange(1, 1.0f));
    EXPECT_EQ(6, model.ToolAfterZoomChange(2, 1.0f));
    EXPECT_EQ(2, model.ToolAfterZoomChange(2, 2.0f));
    const auto at1 = zy::FinderPageModel::Buttons(2, true, 1.0f);
    EXPECT_TRUE(at1.zoomInEnabled);
    EXPECT_FALSE(at1.zoomOutEnabled || at1.wholeEnabled || at1.panEnabled || at1.panPressed);
    EXPECT_TRUE(at1.gridPressed);
    EXPECT_FALSE(zy::FinderPageModel::Buttons(0, false, 32.0f).zoomInEnabled);

    // The layout's change does not enable Apply; the tool follows the tab.
    auto state = model.OnTabChanged(0, 6);
    EXPECT_EQ(0, page.apply);
    EXPECT_TRUE(driver.m_feedCrossSection);
    state = model.OnTabChanged(1, 6);
    EXPECT_EQ(7, state.tool);
    EXPECT_TRUE(state.fineTuningOverlay);
    EXPECT_FALSE(state.showLine);
    EXPECT_TRUE(driver.m_feedFineTuning);
    EXPECT_FALSE(driver.m_feedCrossSection);
    EXPECT_EQ(1, page.apply);
    // Tool 0 survives a change of tab, while tool 6 was replaced by 7 on the way to the second
    // tab.
    EXPECT_EQ(0, model.OnTabChanged(0, 0).tool);
    model.SetFeeds(false);
    EXPECT_FALSE(driver.m_feedFineTuning || driver.m_feedCrossSection);

    zy::MeasureViewState view;
    view.RememberTool(1);
    // The remembered tool wins over the one passed in: 1 and 2 come back although 6 is offered.
    EXPECT_EQ(1, view.ToolOnShow(6));
    view.RememberTool(2);
    EXPECT_EQ(2, view.ToolOnShow(6));
    view.RememberTool(7);
    EXPECT_EQ(7, view.ToolOnShow(7));
}
