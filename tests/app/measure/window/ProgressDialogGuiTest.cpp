/*
 * Drives ProgressDialog through its two long calls, the dark count table and the exposure check,
 * which block on a worker thread while events are posted to the window. HeldCalls keeps a call
 * waiting until the test fulfils its promise, so the test decides whether the call's return or its
 * end event comes first. Each test has to release exactly once: without it the worker never
 * returns, and a second set_value throws.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyProgress.h"
#include "app/measure/window/ProgressDialog.h"
#include "platform/Messaging.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace zy {
namespace {

// The SDK's two long calls as a test holds them: each blocks until released.
struct HeldCalls {
    std::promise<void> release;
    // Initialised from release, so it must stay declared after it.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> finderStops{0};
    // Atomic because the worker sets it while the test's thread reads it.
    std::atomic<bool> callReturned{false};
    PollingStatus status{};
    int checkResult = 1;
    int darkCountResult = 1;
    platform::WindowHandle party = 0;

    // The closures keep a pointer to this object, so it has to outlive the dialog and its worker.
    ProgressDialog::Calls Calls() {
        ProgressDialog::Calls calls;
        calls.setNotifiedParty = [this](platform::WindowHandle h) {
            party = h;
            return 1;
        };
        calls.createDarkCountTable = [this] {
            released.wait();
            callReturned = true;
            return darkCountResult;
        };
        // Fills two ints before returning, even when checkResult is a failure. The test finds the
        // first of them, 4321, in the result's value.
        calls.checkExposure = [this](int* out) {
            released.wait();
            out[0] = 4321;
            out[1] = 9;
            callReturned = true;
            return checkResult;
        };
        calls.stopFinder = [this] {
            ++finderStops;
            return 1;
        };
        calls.pollingStatus = [this] { return &status; };
        return calls;
    }
};

class ProgressDialogTest : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    void Post(ProgressDialog* dialog, std::int32_t event, std::int64_t value) {
        platform::PostMessage(dialog->Handle(), WM_INSTRUMENT_NOTIFY, static_cast<std::uint64_t>(event),
                              value);
        guitest::WaitForPaint();
    }
    HeldCalls held;
};

TEST_F(ProgressDialogTest, DarkCountShowsRowsAndEndsOnlyAfterTheWorkersCall) {
    auto* dialog = new ProgressDialog(nullptr, held.Calls(), "Creating the dark count table", nullptr);
    // Replaces the dialog's pause with nothing, so the test does not sit through it.
    dialog->SetPause([](int) {});
    dialog->SetPosition(wxPoint(80, 80));
    // The window registers itself for events in its constructor, before it is shown.
    EXPECT_EQ(held.party, dialog->Handle());
    EXPECT_EQ(dialog->OperationLine(), "Creating the dark count table (20)");
    guitest::ShowAndPaint(dialog);
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->WorkerRunning(); }));

    Post(dialog, NOTIFY_DARKCOUNT_START, 0);
    Post(dialog, NOTIFY_DARKCOUNT_PROGRESS, 2010);
    EXPECT_EQ(dialog->Bar()->GetPos(), 50);
    EXPECT_EQ(dialog->OperationLine(), "Creating the dark count table (50%)");
    guitest::WaitForPaint();
    guitest::SaveScreenshot(dialog, "dark-count-progress");

    // Escape and Cancel do nothing
    guitest::Key(dialog, WXK_ESCAPE);
    wxCommandEvent cancel(wxEVT_BUTTON, ZyDialog::kIdCancel);
    dialog->ProcessWindowEvent(cancel);
    guitest::WaitForPaint();
    EXPECT_TRUE(dialog->IsShown());

    // the table ends before the worker's call has returned: the dialog waits for the call
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        held.release.set_value();
    });
    Post(dialog, NOTIFY_DARKCOUNT_DONE, 0);
    EXPECT_TRUE(held.callReturned.load());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk);
    EXPECT_FALSE(dialog->WorkerRunning());
    EXPECT_EQ(held.finderStops.load(), 1) << "hiding stops the finder";
    // A std::thread destroyed while still joinable ends the program, so the checks above use
    // EXPECT, which does not leave the test early as ASSERT would.
    releaser.join();
}

// A table that cannot be made (the instrument gone, say) brings no end event: the window ends when
// the call has failed, rather than wait with no way out for ever.
TEST_F(ProgressDialogTest, DarkCountEndsWhenItsCallFails) {
    held.darkCountResult = -1000;
    auto* dialog = new ProgressDialog(nullptr, held.Calls(), "Creating the dark count table", nullptr);
    dialog->SetPause([](int) {});
    dialog->SetPosition(wxPoint(80, 80));
    int result = -1;
    // ShowModal does not return until the dialog ends, so the release is queued beforehand and
    // runs inside the modal loop.
    dialog->CallAfter([&] { held.release.set_value(); });
    dialog->CallAfter([&] {
        // a run that never ends is this test's failure, not a hang of the suite
        if (!guitest::WaitFor([&] { return !dialog->IsModal(); }, 20000)) dialog->EndModal(-2);
    });
    result = dialog->ShowModal();
    EXPECT_TRUE(held.callReturned.load());
    EXPECT_EQ(result, ZyDialog::kIdCancel);
    EXPECT_FALSE(dialog->WorkerRunning());
}

TEST_F(ProgressDialogTest, TooBrightCheckLeavesRowMinusOneAndTheValue) {
    // Filled through the pointer given to the dialog, so it is declared before the dialog and read
    // after it has closed.
    CheckProgressModel::ExposureCheckResult result;
    held.checkResult = -1201;
    auto* dialog = new ProgressDialog(nullptr, held.Calls(), "Checking the exposure...", &result, nullptr);
    dialog->SetPause([](int) {});
    dialog->SetPosition(wxPoint(80, 80));
    guitest::ShowAndPaint(dialog);
    // 250 of 1000 puts the bar at 25.
    held.status = PollingStatus{0, 0, 1000, 250};
    Post(dialog, NOTIFY_MEASURE_FILTER, 1);
    EXPECT_EQ(dialog->Bar()->GetPos(), 25);
    // Released before the end event is posted, since handling that event waits for the worker's
    // call.
    held.release.set_value();
    Post(dialog, NOTIFY_EXPOSURECHECK_DONE, 0);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(result.value, 4321);
    // The call wrote 9 as its second number, yet the failure code makes the row -1 while the
    // measured value is kept.
    EXPECT_EQ(result.Row(), -1);
}

} // namespace
} // namespace zy
