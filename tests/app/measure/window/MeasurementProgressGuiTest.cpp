/*
 * Drives a real MeasurementProgress window whose services are closures that log their names and
 * return preset results. Instrument events reach it as posted WM_INSTRUMENT_NOTIFY messages, and
 * the checks then read its lines, return code, the call log and the data folder. That folder is a
 * real temporary directory, because the catalog is filled from it and a run is judged by which
 * data file exists. The usual order is Open, then the first show, which starts the measurement.
 * The dialog works on the fixture's own settings and data, so every window has to be gone before
 * the fixture is.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyProgress.h"
#include "app/core/DataManager.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordingFrameMediator.h"
#include "app/core/UserMessages.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/QuietCalibrationTarget.h"
#include "platform/Messaging.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace zy {
namespace {

class Frame : public RecordingFrameMediator {
public:
    std::function<void()> rescan;
    // Adds nothing to the recorded calls, so tests can compare frame.calls with the posted command
    // alone. The hook is checked first because calling an empty std::function throws.
    void RescanDataFolder() override {
        if (rescan) rescan();
    }
};

class Messages : public UserMessages {
public:
    // Neither this nor the Texts table knows id 971, so the message about a missing calibration
    // file is expected with its id in braces, "{{971}}", in place of a wording.
    std::optional<std::string> Text(int) override { return std::nullopt; }
    // The entry is stored before whileShown runs, so a second box raised from inside the hook is
    // recorded after the first. The answer comes back without waiting for a user.
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back({id, text});
        if (whileShown) whileShown();
        return MessageAnswer::Ok;
    }
    std::vector<std::pair<int, std::string>> shown;
    // what runs while the box is up (a real box runs the program's events)
    std::function<void()> whileShown;
};

class Texts : public TextSource {
public:
    // An id outside the table gives nullopt, which the window shows as the id in braces. The first
    // test relies on that for 703.
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> table = {{704, "Measurement"},
                                                              {166, "Measurement time:"},
                                                              {174, "s"},
                                                              {700, "Preparing the measurement..."},
                                                              {870, "Measuring the dark frame..."},
                                                              {34, "Stop"}};
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

class MeasurementProgressTest : public testing::Test {
protected:
    // A folder left behind by an earlier process with the same id could already hold data files
    // and upset the checks on which file exists, so it is emptied first.
    MeasurementProgressTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        frame.rescan = [this] { data.FillCatalogFromFolder(folder.string()); };
        services.texts = &texts;
        services.frame = &frame;
        services.calibrationTarget = &target;
        // Each closure logs its name before answering, so calls holds the exact order in which the
        // dialog used its services. An answer of 1 stands for success.
        services.setNotifiedParty = [this](platform::WindowHandle) {
            calls.push_back("SetNotifiedParty");
            return 1;
        };
        services.sendCondition = [this](const InstrumentCondition&) {
            calls.push_back("SendCondition");
            return sendResult;
        };
        services.doMeasurement = [this] {
            calls.push_back("DoMeasurement");
            return 1;
        };
        services.stopMeasurement = [this] {
            calls.push_back("StopMeasurement");
            return 1;
        };
        // Hands out the address of the fixture's member: a test changes status first and then
        // posts the filter event that makes the dialog read it.
        services.pollingStatus = [this] { return &status; };
        services.showError = [this](int code) { errors.push_back(code); };
        services.sound = [this] { ++sounds; };
        // The clock stands still at 0, so no expectation depends on when the test runs.
        services.now = [] { return std::int64_t(0); };
        // Fills exactly kXyzValues floats, so the caller's buffer must hold that many. With
        // fetchResult negative the data is still written but the fetch counts as failed.
        services.finish.getAreaBaseData = [this](float* xyz) {
            std::fill(xyz, xyz + MeasurementFinish::kXyzValues, 10.0f);
            return fetchResult;
        };
        services.finish.getInstrumentCondition = [](InstrumentCondition*) { return 0; };
        // $N becomes the counter padded to four digits: 1 gives DATA0001 and 9999 gives DATA9999.
        settings.display.measurementPage.dataNamePattern = u"DATA$N";
    }
    ~MeasurementProgressTest() override { std::filesystem::remove_all(folder); }
    // Destroy only queues a top-level window for deletion. The pump lets the deletion happen while
    // the services, settings and data given to the dialog still exist.
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // The caller does not delete the dialog: either the test calls Destroy on it or TearDown does.
    MeasurementProgress* Make() {
        auto* dialog =
            new MeasurementProgress(nullptr, services, messages, settings, data, folder.string(), &kept);
        dialog->SetPosition(wxPoint(80, 80));
        return dialog;
    }
    // Posting only queues the message. Waiting for the paint afterwards lets the loop deliver it,
    // so the lines after a Post can check its effect directly.
    void Post(MeasurementProgress* dialog, std::int32_t event, std::int64_t value = 0) {
        platform::PostMessage(dialog->Handle(), WM_INSTRUMENT_NOTIFY, static_cast<std::uint64_t>(event),
                              value);
        guitest::WaitForPaint();
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-progress-" + std::to_string(::getpid()));
    ProjectSettings settings;
    DataManager data;
    Frame frame;
    Texts texts;
    Messages messages;
    QuietCalibrationTarget target;
    MeasurementProgress::Services services;
    InstrumentCondition kept{};
    PollingStatus status{};
    std::vector<std::string> calls;
    std::vector<int> errors;
    int sounds = 0;
    // 1 accepts the condition; a negative value makes the start fail and is the code that reaches
    // showError.
    int sendResult = 1;
    int fetchResult = 1;
};

TEST_F(MeasurementProgressTest, FinishedMeasurementLandsDataAndStepsTheCounter) {
    settings.display.measurementPage.dataNameCounter = 9999;
    auto* dialog = Make();
    // the caption in the user's language while the window is up, before its initialisation too
    EXPECT_EQ(dialog->GetTitle(), "Measurement");
    ASSERT_TRUE(dialog->Open());
    guitest::ShowAndPaint(dialog); // the first show starts
    // The start runs from the event loop after the show, so the test waits for all three calls
    // before it compares their order.
    guitest::WaitFor([&] { return calls.size() >= 3; });
    EXPECT_EQ(calls, (std::vector<std::string>{"SendCondition", "SetNotifiedParty", "DoMeasurement"}));
    EXPECT_EQ(dialog->DataPath(), (folder / "DATA9999.dzy").string());

    Post(dialog, NOTIFY_MEASURE_START);
    EXPECT_TRUE(dialog->TimerRunning());
    EXPECT_EQ(dialog->StatusLine(), "{{703}}");
    // The bar shows the fourth number as a share of the third: 2000 of 4000 gives 50.
    status = PollingStatus{0, 0, 4000, 2000};
    Post(dialog, NOTIFY_MEASURE_FILTER, 1);
    EXPECT_EQ(dialog->Bar()->GetPos(), 50);
    EXPECT_EQ(dialog->TimeLine(), "Measurement time:      5 s");
    guitest::WaitForPaint();
    guitest::SaveScreenshot(dialog, "measurement-progress-half-way");

    Post(dialog, NOTIFY_MEASURE_DONE);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk);
    EXPECT_TRUE(std::filesystem::exists(folder / "DATA9999.dzy"));
    // 9999 is the last number that fits four digits, so the counter goes on from 0 after the data
    // is saved.
    EXPECT_EQ(settings.display.measurementPage.dataNameCounter, 0);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MeasurementProgressTest, FileCreatedBetweenOpeningAndStartIsCaught) {
    settings.display.measurementPage.dataNameCounter = 1;
    auto* dialog = Make();
    ASSERT_TRUE(dialog->Open());
    // Open has already found the name free. Creating the file now means that only a second check,
    // made at the start itself, can catch it.
    std::FILE* f = std::fopen((folder / "DATA0001.dzy").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    guitest::ShowAndPaint(dialog);
    guitest::WaitFor([&] { return !dialog->IsShown(); });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 124);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"Post 32875"});
    // Cancelling calls StopMeasurement even though the start never got as far as SendCondition.
    EXPECT_EQ(calls, std::vector<std::string>{"StopMeasurement"}) << "nothing was sent";
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
}

// The opening's box runs events, the first show's start among them: the user is told once, one
// command is posted, and nothing starts.
TEST_F(MeasurementProgressTest, ExistingFileAtOpeningIsToldOnceWhileItsBoxRunsEvents) {
    settings.display.measurementPage.dataNameCounter = 1;
    std::FILE* f = std::fopen((folder / "DATA0001.dzy").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    auto* dialog = Make();
    // the window behind the box shows its texts, never a placeholder
    std::vector<std::string> behind;
    // Waiting for a paint here gives the queued start its chance to run while the box is up. A
    // second box would run this hook again and add four more strings, so the comparison of behind
    // would fail too.
    messages.whileShown = [&] {
        guitest::WaitForPaint();
        for (const wxString& text : {dialog->GetTitle(), dialog->TimeLine(), dialog->StatusLine(),
                                     dialog->FindWindow(ZyDialog::kIdCancel)->GetLabel()})
            behind.push_back(text.utf8_string());
    };
    // Shown without calling Open first, so the opening and its message box happen while the window
    // is already on its way to the screen.
    dialog->Show();
    guitest::WaitFor([&] { return !dialog->IsShown(); });
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ((std::vector<std::string>{"Measurement", "Measurement time:", "Preparing the measurement...",
                                        "Stop"}),
              behind);
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 124);
    EXPECT_EQ(frame.calls, std::vector<std::string>{"Post 32875"});
    EXPECT_EQ(calls, std::vector<std::string>{"StopMeasurement"}) << "nothing was sent";
}

TEST_F(MeasurementProgressTest, FailuresEndWithCancelAndTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(MeasurementProgress*)> drive;
        int error;
    };
    const Case cases[] = {
        {"instrument error", [this](MeasurementProgress* d) { Post(d, NOTIFY_MEASURE_ERROR, -1003); }, -1003},
        {"XYZ data not fetched",
         [this](MeasurementProgress* d) {
             // This stays in force for whatever follows in the table, so a later case that needs a
             // successful fetch would have to set it back.
             fetchResult = -1301;
             Post(d, NOTIFY_MEASURE_DONE);
         },
         -1301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        auto* dialog = Make();
        ASSERT_TRUE(dialog->Open());
        guitest::ShowAndPaint(dialog);
        guitest::WaitForPaint();
        c.drive(dialog);
        EXPECT_EQ(errors, std::vector<int>{c.error});
        EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
        // A failed run must leave no data file; this is the name for a counter of 0.
        EXPECT_FALSE(std::filesystem::exists(folder / "DATA0000.dzy"));
        dialog->Destroy();
        guitest::Pump(30);
    }

    // The refusal is tested without showing the window: StartMeasurement is called directly and
    // must report the code once and end with Cancel.
    sendResult = -1100;
    errors.clear();
    auto* refused = Make();
    ASSERT_TRUE(refused->Open());
    refused->StartMeasurement();
    EXPECT_EQ(errors, std::vector<int>{-1100});
    EXPECT_EQ(refused->GetReturnCode(), ZyDialog::kIdCancel);
}

// A calibration file that cannot be loaded is reported by the processing thread and again by the
// acquisition thread that waited for it. Both reports are queued before the first is handled, and
// the first one's box runs the program's events, as a real box does: the user is told once.
TEST_F(MeasurementProgressTest, OneFailureReportedByBothThreadsIsToldOnce) {
    struct Case {
        const char* what;
        std::int32_t first;
        std::int32_t second;
    };
    const Case cases[] = {
        {"calibration load, then acquisition", NOTIFY_MEASURE_ERROR, NOTIFY_MEASURE_ERROR},
        {"exposure, then acquisition", NOTIFY_EXPOSURE_ERROR, NOTIFY_MEASURE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        // The wait for three calls and the count of StopMeasurement are both per case, so the log
        // starts empty each time.
        calls.clear();
        bool whileTold = false;
        // Only the first report pumps events, which delivers the second queued report while the
        // first is still being told. The flag keeps a repeated report from pumping again inside
        // it.
        services.showError = [&](int code) {
            errors.push_back(code);
            if (whileTold) return;
            whileTold = true;
            guitest::Pump(30);
        };
        auto* dialog = Make();
        ASSERT_TRUE(dialog->Open());
        guitest::ShowAndPaint(dialog);
        guitest::WaitFor([&] { return calls.size() >= 3; });
        Post(dialog, NOTIFY_MEASURE_START);
        // Posted directly and not through Post, which would let the first report be handled before
        // the second is in the queue.
        platform::PostMessage(dialog->Handle(), WM_INSTRUMENT_NOTIFY, static_cast<std::uint64_t>(c.first),
                              static_cast<std::int64_t>(-1501));
        platform::PostMessage(dialog->Handle(), WM_INSTRUMENT_NOTIFY, static_cast<std::uint64_t>(c.second),
                              static_cast<std::int64_t>(-1501));
        guitest::WaitFor([&] { return !dialog->IsShown(); });
        guitest::Pump(30);
        EXPECT_EQ(errors, std::vector<int>{-1501});
        EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
        EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "StopMeasurement"));
        // The closure in services refers to whileTold, which ends with this pass, so the dialog is
        // removed before the next one begins.
        dialog->Destroy();
        guitest::Pump(30);
    }
}

TEST_F(MeasurementProgressTest, EscapeStopsTheMeasurement) {
    auto* dialog = Make();
    ASSERT_TRUE(dialog->Open());
    guitest::ShowAndPaint(dialog);
    guitest::WaitForPaint();
    Post(dialog, NOTIFY_MEASURE_START);
    guitest::Key(dialog, WXK_ESCAPE);
    guitest::WaitFor([&] { return !dialog->IsShown(); });
    EXPECT_EQ(calls.back(), "StopMeasurement");
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
    EXPECT_FALSE(dialog->TimerRunning());
    Post(dialog, NOTIFY_MEASURE_DONE); // late: dropped
    // Had the late event been handled as a normal end, the data would have been saved under this
    // name.
    EXPECT_FALSE(std::filesystem::exists(folder / "DATA0000.dzy"));
}

TEST_F(MeasurementProgressTest, MissingCalibrationFileClearsTheChoice) {
    settings.measureCondition.userCalibration = 1;
    settings.measureCondition.userCalibrationFile = u"/nonexistent/cal.ucl";
    settings.display.measurementPage.dataNamePattern = u"DATA$N";
    auto* dialog = Make();
    EXPECT_FALSE(dialog->Open());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 971);
    EXPECT_EQ(messages.shown[0].second, "{{971}} - /nonexistent/cal.ucl");
    EXPECT_EQ(frame.calls, std::vector<std::string>{"Post 32879"});
    // Both the flag and the path are cleared, so the next opening does not stumble over the same
    // file.
    EXPECT_EQ(settings.measureCondition.userCalibration, 0);
    EXPECT_TRUE(settings.measureCondition.userCalibrationFile.empty());

    messages.shown.clear();
    // A slash cannot be part of a file name. The first half has cleared the calibration choice, so
    // this opening gets as far as the name and reports that instead.
    settings.display.measurementPage.dataNamePattern = u"a/b";
    auto* bad = Make();
    EXPECT_FALSE(bad->Open());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 61357);
}

} // namespace
} // namespace zy
