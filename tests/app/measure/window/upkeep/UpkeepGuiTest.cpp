/*
 * Runs the maintenance dialogs, from the explanation and the diagnosis with its progress and
 * result to the calibration notice, and the opener for the manuals, against a scripted SDK and the
 * real language libraries. Modal dialogs block their caller, so each test first queues steps in a
 * ModalScript; each step then acts on the next dialog that appears, and Unexpected must stay 0.
 * The dialogs share one UpkeepServices, through which they reach the facade, settings, clock and
 * messages, while errors and posted commands are collected in the fixture for checking.
 */
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CSplashImage.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyProgress.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/measure/window/upkeep/MaintenanceExplanation.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/measure/window/upkeep/MaintenanceProgress.h"
#include "app/measure/window/upkeep/MaintenanceResult.h"
#include "app/measure/window/upkeep/MaintenanceStart.h"
#include "app/measure/window/upkeep/ManualOpener.h"
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"
#include "app/res/LanguageLibrary.h"
#include "platform/ProgramFolder.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zy {
namespace {

namespace fs = std::filesystem;
using test::ScriptedInstrumentSdk;

constexpr int kSerial = 21000001;

// Takes its texts from the real library, so the recorded wording is what a user would read. It
// keeps a reference only, so the library has to outlive it.
struct RecordedMessages : UserMessages {
    explicit RecordedMessages(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    MessageAnswer Show(int id, const std::string& text, MessageIcon icon, MessageButtons) override {
        shown.push_back(id);
        texts.push_back(text);
        icons.push_back(icon);
        return MessageAnswer::Ok;
    }
    std::vector<int> shown;
    std::vector<std::string> texts;
    std::vector<MessageIcon> icons;

private:
    const LanguageLibrary& m_library;
};

// Builds an instrument whose four dates fall on the 12th of March, April, May and June 2024, so a
// row that shows the wrong date can be told apart.
InstrumentProperty Instrument(int serial, std::array<std::uint8_t, 5> status) {
    InstrumentProperty p{};
    p.serialNumber = serial;
    p.modelVariant = 1;
    // The maintenance window shows this number as 1.21.0003.
    p.firmwareVersion = 1210003;
    for (int i = 0; i < 5; ++i)
        p.lensStatus[i] = status[std::size_t(i)];
    for (int i = 0; i < 4; ++i)
        p.dates[i] = {std::int16_t(2024), std::uint8_t(3 + i), std::uint8_t(12), 10, 0};
    return p;
}

// The event names the pressed button as its source and is handled before the function returns, so
// the dialog may already have ended by then.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

class UpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its texts.
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        m_settings.MaintenanceInterval = 30;
        m_settings.CalibDataPath = "/home/user/calibration/";
        m_services.facade = &m_facade;
        m_services.settings = &m_settings;
        m_services.texts = &m_texts;
        m_services.messages = &m_messages;
        m_services.showError = [this](int code) { m_errors.push_back(code); };
        m_services.postCommand = [this](int command) { m_posted.push_back(command); };
        // Reads m_now at each call, so a test moves the clock by assigning to it.
        m_services.now = [this] { return m_now; };
        m_services.countdownMs = 60000; // the tests tick by hand
        m_now = Local(2025, 5, 10, 15);
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump();
    }
    // The facade has to learn of the instrument from the SDK's list before the SDK reports it as
    // connected. The ASSERT only leaves this function, not the test that called it.
    void Connect(std::array<std::uint8_t, 5> status = {0, 0, 0, 2, 2}) {
        m_sdk.instruments = {Instrument(kSerial, status)};
        ASSERT_EQ(1, m_facade.UpdateInstrumentList());
        m_sdk.connectedSerial = kSerial;
    }
    // The tm fields count years from 1900 and months from 0, so 10 May 2025 becomes 125, 4 and 10.
    // With tm_isdst at -1 mktime works out summer time itself; a fixed value could move the hour
    // by one.
    static std::time_t Local(int year, int month, int day, int hour = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    std::string Text(int id) const { return m_language.String(id).value_or(""); }

    // The order of these members matters: the texts and messages refer to m_language and the
    // facade to m_sdk, so those must be built earlier and destroyed later.
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    RecordedMessages m_messages{m_language};
    ScriptedInstrumentSdk m_sdk;
    // Every name lookup answers "t", because no test here looks at the parameter names.
    InstrumentFacade m_facade{m_sdk, std::make_unique<InstrumentParameterLists>(
                                         [](int) -> std::optional<std::string> { return "t"; })};
    ApplicationSettings m_settings;
    UpkeepServices m_services;
    std::vector<int> m_errors;
    std::vector<int> m_posted;
    std::time_t m_now = 0;
};

TEST_F(UpkeepTest, ExplanationNamesTheSerialAndTheCalibrationFolder) {
    // With no instrument connected the explanation still needs a serial, so a placeholder,
    // 1001050, appears both in the sentence and at the end of the calibration folder.
    m_sdk.connectedSerial = 0;
    MaintenanceExplanation notConnected(nullptr, m_services);
    const std::string text = notConnected.ExplanationText().utf8_string();
    EXPECT_NE(std::string::npos, text.find("(serial number 1001050)")) << text;
    EXPECT_NE(std::string::npos, text.find("/home/user/calibration/1001050")) << text;
    m_sdk.SetResult("IsConnectInstrument", -1000); // library not enabled: still the placeholder serial
    MaintenanceExplanation disabled(nullptr, m_services);
    // The negative answer is an error code and must not end up in the text as if it were a serial
    // number.
    EXPECT_EQ(std::string::npos, disabled.ExplanationText().utf8_string().find("-1000"));
}

TEST_F(UpkeepTest, ProgressCountsDownAndCancelStopsTheDiagnosis) {
    wxDialog parent(nullptr, wxID_ANY, "", wxPoint(60, 60), wxSize(480, 300));
    ModalScript script;
    // Queued before Run, which returns only once the dialog has ended.
    script.Then([this](wxDialog& dialog) {
        auto& progress = static_cast<MaintenanceProgress&>(dialog);
        EXPECT_EQ("05:00", progress.TimeText().utf8_string());
        EXPECT_TRUE(progress.Counting());
        // Each tick is one second of the five minutes: 90 of the 300 leave 210, shown as 03:30,
        // and the bar stands at 90.
        for (int i = 0; i < 90; ++i)
            progress.Tick();
        EXPECT_EQ("03:30", progress.TimeText().utf8_string());
        EXPECT_EQ(90, progress.Bar()->GetPos());
        EXPECT_EQ(300, progress.Bar()->GetMax());
        guitest::WaitFor([&] { return progress.AnimationPlaying(); });
        EXPECT_TRUE(progress.AnimationPlaying());
        guitest::SaveScreenshot(&dialog, "upkeep-progress-90s");
        // Brings the total to 310 ticks, ten more than the countdown has, to show that the time
        // stops at 00:00 and does not go below it.
        for (int i = 90; i < 310; ++i)
            progress.Tick();
        EXPECT_EQ("00:00", progress.TimeText().utf8_string());
        EXPECT_FALSE(progress.Counting()); // rests until an event or Cancel
        Press(dialog, MaintenanceProgress::IdCancelButton);
    });
    MaintenanceProgress progress(&parent, m_services);
    EXPECT_EQ(ZyDialog::kIdCancel, progress.Run());
    EXPECT_EQ(1, m_sdk.CountOf("StopDiagnosis"));
    // The window is registered for events before the diagnosis starts, so an event sent right at
    // the start has somewhere to go.
    EXPECT_EQ((std::vector<std::string>{"SetNotifiedParty", "DiagnosisInstrument", "StopDiagnosis"}),
              m_sdk.CallNames());
    EXPECT_EQ(static_cast<std::int64_t>(progress.Handle()), m_sdk.Calls().front().argument);
    EXPECT_EQ(0, script.Unexpected());
}

// Each row is one course of the diagnosis. In these rows the codes -1402 and -1403, arriving as
// events, open the result window with a detail text, and the other error event goes to showError.
// A start that is refused opens neither progress nor result: its code goes to showError, except
// -1402, which becomes a message box.
TEST_F(UpkeepTest, StartDialogOutcomes) {
    struct Row {
        const char* what;
        int startResult;                                  // DiagnosisInstrument's answer
        std::vector<ScriptedInstrumentSdk::Event> events; // posted by the start
        bool progressShown;
        bool resultShown;
        // Text ids for the result window; a detail of 0 means that no detail is shown.
        int headline, detail;
        std::vector<int> errors;
        std::vector<int> messages;
        int ends;
        const char* screenshot;
    } rows[] = {
        {"done",
         1,
         {{NOTIFY_DIAGNOSIS_START, 0}, {NOTIFY_DIAGNOSIS_DONE, 0}},
         true,
         true,
         797,
         0,
         {},
         {},
         ZyDialog::kIdOk,
         "upkeep-result-success"},
        {"warning grid",
         1,
         {{NOTIFY_DIAGNOSIS_ERROR, -1402}},
         true,
         true,
         799,
         5008,
         {},
         {},
         ZyDialog::kIdCancel,
         "upkeep-result-warning"},
        {"limit",
         1,
         {{NOTIFY_DIAGNOSIS_ERROR, -1403}},
         true,
         true,
         798,
         5009,
         {},
         {},
         ZyDialog::kIdCancel,
         nullptr},
        {"another error code",
         1,
         {{NOTIFY_DIAGNOSIS_ERROR, -1004}},
         true,
         false,
         0,
         0,
         {-1004},
         {},
         ZyDialog::kIdCancel,
         nullptr},
        {"stopped by the library",
         1,
         {{NOTIFY_DIAGNOSIS_STOPPED, 0}},
         true,
         false,
         0,
         0,
         {},
         {},
         ZyDialog::kIdCancel,
         nullptr},
        {"no write access", -1503, {}, false, false, 0, 0, {-1503}, {}, ZyDialog::kIdCancel, nullptr},
        {"refused: no instrument", -1001, {}, false, false, 0, 0, {-1001}, {}, ZyDialog::kIdCancel, nullptr},
        {"refused at once with a warning",
         -1402,
         {},
         false,
         false,
         0,
         0,
         {},
         {5008},
         ZyDialog::kIdCancel,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new SDK and facade for each row, so scripted answers and call counts do not carry over
        // from the row before.
        ScriptedInstrumentSdk sdk;
        sdk.SetResult("DiagnosisInstrument", row.startResult);
        sdk.PostOnCall("DiagnosisInstrument", row.events);
        InstrumentFacade facade(sdk, std::make_unique<InstrumentParameterLists>(
                                         [](int) -> std::optional<std::string> { return "t"; }));
        // A copy, so the fixture's services are not left pointing at a facade that ends with this
        // pass.
        UpkeepServices services = m_services;
        services.facade = &facade;
        m_errors.clear();
        m_messages.shown.clear();

        int resultDialogs = 0;
        ModalScript script;
        script.Then([&](wxDialog& start) {
            // Compared as a std::string because what is a plain pointer, and comparing two
            // pointers would not compare the text.
            if (row.what == std::string("done")) guitest::SaveScreenshot(&start, "upkeep-start");
            Press(start, MaintenanceStart::IdStart);
        });
        // The step does nothing on purpose: the script has to expect the progress window, but the
        // posted event must be what closes it.
        if (row.progressShown) script.Then([](wxDialog&) {}); // ends by the event
        if (row.resultShown)
            script.Then([&](wxDialog& dialog) {
                ++resultDialogs;
                auto& result = static_cast<MaintenanceResult&>(dialog);
                EXPECT_EQ(Text(row.headline), result.Headline().utf8_string());
                EXPECT_EQ(row.detail != 0, result.DetailShown());
                if (row.detail != 0) {
                    EXPECT_EQ(Text(row.detail), result.Detail().utf8_string());
                }
                // The animation follows the outcome: 3289 when there is no detail, 3290 for a
                // warning or a limit.
                EXPECT_EQ(row.detail == 0 ? 3289u : 3290u, result.Content().animation);
                EXPECT_TRUE(result.AnimationPlaying());
                if (row.screenshot) guitest::SaveScreenshot(&dialog, row.screenshot);
                Press(dialog, MaintenanceResult::IdClose);
            });
        MaintenanceStart start(nullptr, services);
        start.SetPosition(wxPoint(60, 60));
        EXPECT_EQ(row.ends, start.ShowModal());
        EXPECT_EQ(row.resultShown ? 1 : 0, resultDialogs);
        EXPECT_EQ(row.errors, m_errors);
        EXPECT_EQ(row.messages, m_messages.shown);
        // In these rows the diagnosis ends by itself or never starts, so nothing may ask the SDK
        // to stop it.
        EXPECT_EQ(0, sdk.CountOf("StopDiagnosis"));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
    }
}

// The start picture speaks the user's language: its caption is the language's own text, drawn over
// the picture, so the three pictures differ where it stands (the picture itself holds no text).
TEST_F(UpkeepTest, TheStartPictureSpeaksEachLanguage) {
    std::vector<wxImage> captions;
    for (const char* language : {"0409", "0411", "0804"}) {
        SCOPED_TRACE(language);
        LanguageLibrary library;
        ASSERT_TRUE(library.LoadPath(platform::ProgramFolder() / ("libres" + std::string(language) + ".so")));
        LanguageTexts texts(library);
        // Only the texts differ from the fixture's services, and the copy keeps m_services from
        // pointing at a library that ends with this pass.
        UpkeepServices services = m_services;
        services.texts = &texts;
        auto* start = new MaintenanceStart(nullptr, services);
        start->SetPosition(wxPoint(60, 60));
        start->Show();
        guitest::ShowAndPaint(start);
        auto* picture = dynamic_cast<CSplashImage*>(start->FindWindow(MaintenanceStart::IdPicture));
        ASSERT_NE(picture, nullptr);
        // The fallback "-" makes a text missing from the library fail here; an empty one could
        // match an empty caption.
        EXPECT_EQ(library.String(res::IDS_DIAGNOSIS_PICTURE_CAPTION).value_or("-"),
                  picture->GetCaption().text.utf8_string());
        // the band under the product's name where the caption stands
        const wxImage shot = guitest::Grab(picture);
        const wxSize size = shot.GetSize();
        // Given as shares of a picture of 480 by 360, so the crop scales with the screen's
        // resolution. At that size it starts at y 160 and is 300 wide and 30 high.
        captions.push_back(
            shot.GetSubImage(wxRect(0, size.y * 160 / 360, size.x * 300 / 480, size.y * 30 / 360)));
        guitest::SaveScreenshot(start, std::string("upkeep-start-") + language + guitest::DpiSuffix());
        start->Destroy();
        guitest::Pump();
    }
    ASSERT_EQ(3u, captions.size());
    // The sizes are compared first because std::equal reads as many bytes from b as a has. The
    // data holds three bytes per pixel.
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    EXPECT_FALSE(same(captions[0], captions[1])) << "English and Japanese";
    EXPECT_FALSE(same(captions[0], captions[2])) << "English and Chinese";
    EXPECT_FALSE(same(captions[1], captions[2])) << "Japanese and Chinese";
}

TEST_F(UpkeepTest, CancelDuringTheCountdownOpensNoResultAndCancelsTheStart) {
    ModalScript script;
    script.Then([](wxDialog& start) { Press(start, MaintenanceStart::IdStart); });
    // The tick shows that the countdown is under way; Escape then has to stop the diagnosis once
    // and end the start dialog with Cancel as well.
    script.Then([](wxDialog& progress) {
        static_cast<MaintenanceProgress&>(progress).Tick();
        guitest::Key(&progress, WXK_ESCAPE); // as the close box: stops the diagnosis
    });
    MaintenanceStart start(nullptr, m_services);
    start.SetPosition(wxPoint(60, 60));
    EXPECT_EQ(ZyDialog::kIdCancel, start.ShowModal());
    EXPECT_EQ(1, m_sdk.CountOf("StopDiagnosis"));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected()); // no result dialog
}

TEST_F(UpkeepTest, MaintenanceWindowShowsTheInstrumentAndKeepsTheIntervalAfterEscape) {
    Connect();
    m_sdk.diagnosisDate = {2025, 5, 1}; // not due for 30 days
    // Not negative, so the notice box starts ticked; -1 is the value for notices switched off.
    m_settings.NoticeInterval = 2;
    int autoCheck = 0;
    ModalScript script;
    script.Then([this](wxDialog& dialog) {
        auto& info = static_cast<MaintenanceInfo&>(dialog);
        EXPECT_EQ(": " + Text(136), info.ValueText(0).utf8_string());
        EXPECT_EQ(": 21000001", info.ValueText(1).utf8_string());
        EXPECT_EQ(": 1.21.0003", info.ValueText(2).utf8_string());
        EXPECT_EQ(": " + MaintenanceSchedule::ShortDateText({2024, 3, 12}), info.ValueText(3).utf8_string());
        EXPECT_EQ(": " + MaintenanceSchedule::ShortDateText({2025, 5, 1}),
                  info.LastDiagnosisText().utf8_string());
        EXPECT_EQ(1, info.NoticeBox()->GetCheck());
        EXPECT_EQ(0, info.IntervalBox()->GetSelection());
        guitest::SaveScreenshot(&dialog, "upkeep-maintenance-connected");
        info.IntervalBox()->SetSelection(1);
        // The change event is sent by hand once the new selection is in place. Its handler stores
        // the interval, which is why 90 days survive an Escape.
        wxCommandEvent changed(wxEVT_COMBOBOX, MaintenanceInfo::IdInterval);
        changed.SetInt(1);
        changed.SetEventObject(info.IntervalBox());
        info.IntervalBox()->GetEventHandler()->ProcessEvent(changed);
        info.NoticeBox()->SetCheck(0); // lost: Escape runs no data exchange
        guitest::Key(&dialog, WXK_ESCAPE);
    });
    {
        // The window lives in its own block, so it is gone before the settings are compared.
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        info.SetPosition(wxPoint(60, 60));
        EXPECT_EQ(ZyDialog::kIdCancel, info.Run());
    }
    // The second interval choice stands for 90 days; the test began with 30. The unticked notice
    // box left no -1 behind, since its state is stored only at OK.
    EXPECT_EQ(90, m_settings.MaintenanceInterval);
    EXPECT_EQ(0, m_settings.NoticeInterval);
    EXPECT_TRUE(m_posted.empty()); // manual mode never posts
    EXPECT_EQ(0, script.Unexpected());
}

TEST_F(UpkeepTest, MaintenanceWindowNotConnectedAndAMissingLens) {
    // The SDK refuses to give the last diagnosis date, as it does without an instrument.
    m_sdk.SetResult("GetDiagnosisDate", -1001);
    int autoCheck = 0;
    ModalScript script;
    script.Then([this](wxDialog& dialog) {
        auto& info = static_cast<MaintenanceInfo&>(dialog);
        for (int row = 3; row < 7; ++row)
            EXPECT_EQ(": not connected", info.ValueText(row).utf8_string());
        EXPECT_EQ(": " + Text(135), info.ValueText(0).utf8_string());
        guitest::SaveScreenshot(&dialog, "upkeep-maintenance-not-connected");
        info.NoticeBox()->SetCheck(0);
        Press(dialog, MaintenanceInfo::IdClose); // OK: the unticked box is stored
    });
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        info.SetPosition(wxPoint(60, 60));
        EXPECT_EQ(ZyDialog::kIdOk, info.Run());
    }
    EXPECT_EQ(std::vector<int>{-1001}, m_errors); // one message for the refused date read
    EXPECT_EQ(-1, m_settings.NoticeInterval);

    // Status 2 at index 1, where the usual instrument has 0, is what turns row 5 into text 148.
    Connect({0, 2, 0, 2, 2});
    // Without this the window would still be refused the date, although an instrument is now
    // connected.
    m_sdk.ClearResult("GetDiagnosisDate");
    // Never run: the row texts can be read as soon as the window has been constructed.
    MaintenanceInfo info(nullptr, m_services, autoCheck);
    EXPECT_EQ(": " + Text(148), info.ValueText(5).utf8_string()); // the wide-angle lens
}

// The dialogs whose close button is their OK take Return as OK from a control that does not use it.
TEST_F(UpkeepTest, ReturnPressesTheOkCloseButton) {
    Connect();
    int autoCheck = 0;
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        auto& info = static_cast<MaintenanceInfo&>(dialog);
        info.NoticeBox()->SetCheck(0);
        // Puts the focus on a control that has no use for Return, so the key has to reach the
        // dialog's close button.
        info.NoticeBox()->SetFocus();
        guitest::Key(&dialog, WXK_RETURN); // OK: the unticked box is stored
    });
    // Meant for the result window, which opens after the maintenance window has closed.
    script.Then([](wxDialog& dialog) { guitest::Key(&dialog, WXK_RETURN); });
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdOk, info.Run());
    }
    EXPECT_EQ(-1, m_settings.NoticeInterval);
    MaintenanceResult result(nullptr, m_services, true, 0);
    EXPECT_EQ(ZyDialog::kIdOk, result.ShowModal());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
}

TEST_F(UpkeepTest, AutomaticModeClosesUnshownWhenNotDueAndAsksForTheNotice) {
    Connect();
    // Nine days before the test's 10 May, well inside the interval of 30, so no diagnosis is due.
    m_sdk.diagnosisDate = {2025, 5, 1};
    ModalScript script; // no step: nothing may show
    // 1 asks for the automatic mode. The dialog takes the variable by reference, and the first run
    // leaves it at 0, so it is set again before the next.
    int autoCheck = 1;
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdCancel, info.Run());
    }
    // With no window to show, the command that brings up the calibration notice is posted straight
    // away.
    EXPECT_EQ(std::vector<int>{MaintenanceInfo::kCalibrationNoticeCommand}, m_posted);
    EXPECT_EQ(0, autoCheck);

    m_settings.NoticeInterval = -1; // notices off: nothing follows
    m_posted.clear();
    autoCheck = 1;
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdCancel, info.Run());
    }
    EXPECT_TRUE(m_posted.empty());
    EXPECT_EQ(0, script.Unexpected());

    // Due: the window shows in automatic mode too.
    m_sdk.diagnosisDate = {2025, 3, 1};
    m_settings.NoticeInterval = 0;
    script.Then([](wxDialog& dialog) { Press(dialog, MaintenanceInfo::IdClose); });
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdOk, info.Run());
    }
    // The notice also follows a window that was shown and closed with OK.
    EXPECT_EQ(std::vector<int>{MaintenanceInfo::kCalibrationNoticeCommand}, m_posted);
    EXPECT_EQ(0, script.Unexpected());
}

TEST_F(UpkeepTest, NoticeShowsWhenDueAndStoresThePostponement) {
    Connect();
    // This answer is what makes the calibration notice due.
    m_sdk.SetResult("CheckPeriodicalCalibration", -1350);
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        auto& notice = static_cast<PeriodicCalibrationNotificationPostpone&>(dialog);
        EXPECT_EQ(0, notice.ChoiceBox()->GetSelection());
        guitest::SaveScreenshot(&dialog, "upkeep-calibration-notice");
        notice.ChoiceBox()->SetSelection(1);
        Press(dialog, ZyDialog::kIdOk);
    });
    {
        PeriodicCalibrationNotificationPostpone notice(nullptr, m_services);
        notice.SetPosition(wxPoint(60, 60));
        EXPECT_EQ(ZyDialog::kIdOk, notice.Run());
    }
    // The second choice puts the notice off by a week: 10 May becomes 17 May. The choice itself is
    // kept as NoticeInterval 1.
    EXPECT_EQ(2025, m_settings.NotifyYear);
    EXPECT_EQ(5, m_settings.NotifyMonth);
    EXPECT_EQ(17, m_settings.NotifyDay);
    EXPECT_EQ(1, m_settings.NoticeInterval);

    // Postponed: not shown; Escape on a shown notice stores nothing.
    {
        PeriodicCalibrationNotificationPostpone notice(nullptr, m_services);
        // The clock still says 10 May, before the stored date, so Run returns Cancel without
        // showing. The script has no step left, so a window here would count as unexpected.
        EXPECT_EQ(ZyDialog::kIdCancel, notice.Run());
    }
    // Midnight at the start of the 17th: the notice comes back on the stored day itself, not the
    // day after.
    m_now = Local(2025, 5, 17);
    script.Then([](wxDialog& dialog) { guitest::Key(&dialog, WXK_ESCAPE); });
    {
        PeriodicCalibrationNotificationPostpone notice(nullptr, m_services);
        notice.SetPosition(wxPoint(60, 60));
        EXPECT_EQ(ZyDialog::kIdCancel, notice.Run());
    }
    EXPECT_EQ(17, m_settings.NotifyDay);
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(m_errors.empty());
}

// Goes through the maintenance window and the notice in Japanese to take their screenshots; the
// only check beyond loading is that both windows appeared.
TEST_F(UpkeepTest, JapaneseTextsForTheReview) {
    LanguageLibrary japanese;
    ASSERT_TRUE(japanese.LoadPath(platform::ProgramFolder() / "libres0411.so"));
    // Declared before the dialogs that read from it, so it is destroyed after them.
    LanguageTexts texts(japanese);
    m_services.texts = &texts;
    Connect();
    m_sdk.diagnosisDate = {2025, 5, 1};
    m_sdk.SetResult("CheckPeriodicalCalibration", -1350);
    int autoCheck = 0;
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        guitest::SaveScreenshot(&dialog, "upkeep-maintenance-connected-ja");
        guitest::Key(&dialog, WXK_ESCAPE);
    });
    script.Then([](wxDialog& dialog) {
        guitest::SaveScreenshot(&dialog, "upkeep-calibration-notice-ja");
        guitest::Key(&dialog, WXK_ESCAPE);
    });
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        info.SetPosition(wxPoint(60, 60));
        info.Run();
    }
    PeriodicCalibrationNotificationPostpone notice(nullptr, m_services);
    notice.SetPosition(wxPoint(60, 60));
    notice.Run();
    EXPECT_TRUE(script.Done());
}

// A viewer that cannot start shows 995; a missing file a text of its own, so the user knows which.
TEST_F(UpkeepTest, ManualsOpenTheStoredOrTheDefaultPathAndReport995) {
    const fs::path folder = fs::temp_directory_path() / ("zy_manual_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // This is the default name of the software manual, found in the given folder when the settings
    // hold no path.
    std::ofstream(folder / "Manual(ZY-Q41w).pdf") << "%PDF-1.4\n";
    std::ofstream(folder / "hardware.pdf") << "%PDF-1.4\n";
    std::vector<std::string> launched;
    bool launchWorks = true;
    std::function<void(int)> ended;
    // The launcher is replaced by one that notes the path and keeps the callback for the viewer's
    // end, so the test can decide later when and how the viewer ends.
    ManualOpener opener(m_settings, folder.string(), m_messages,
                        [&](const std::string& path, std::function<void(int)> end) {
                            launched.push_back(path);
                            ended = std::move(end);
                            return launchWorks;
                        });
    m_settings.HardwareManual = (folder / "hardware.pdf").string();
    m_settings.SoftwareManual.clear();
    EXPECT_TRUE(opener.Open(ManualOpener::Kind::Hardware));
    EXPECT_TRUE(opener.Open(ManualOpener::Kind::Software));
    EXPECT_EQ((std::vector<std::string>{(folder / "hardware.pdf").string(),
                                        (folder / "Manual(ZY-Q41w).pdf").string()}),
              launched);
    EXPECT_TRUE(m_messages.shown.empty());

    launchWorks = false;
    EXPECT_FALSE(opener.Open(ManualOpener::Kind::Software));
    m_settings.HardwareManual.clear(); // the default hardware manual is not there
    EXPECT_FALSE(opener.Open(ManualOpener::Kind::Hardware));
    // Two successful openings and the one that was refused; the missing hardware manual added
    // none.
    EXPECT_EQ(3u, launched.size()); // a missing file is never handed to the viewer
    EXPECT_EQ((std::vector<int>{995, ManualOpener::kFileMissing}), m_messages.shown);
    ASSERT_EQ(2u, m_messages.texts.size());
    // Comparing only the beginnings shows that the wording itself differs, not merely the file
    // named in it.
    EXPECT_NE(m_messages.texts[0].substr(0, 20), m_messages.texts[1].substr(0, 20));
    EXPECT_NE(std::string::npos, m_messages.texts.back().find("Manual(ZY-7700).pdf"));

    // A launcher that starts and then ends with an error is told too, naming the file: 995 for
    // "no viewer for this file", the error otherwise; a launcher's good end tells nothing.
    launchWorks = true;
    m_settings.HardwareManual = (folder / "hardware.pdf").string();
    // Pairs of the viewer's end status and the message it must bring, 0 for none. The cast gives
    // all three pairs the same type, which the list needs.
    for (const auto& [status, message] : {std::pair{0, 0}, std::pair{ManualOpener::kNoViewerStatus, 995},
                                          std::pair{4, int(ManualOpener::kViewerFailed)}}) {
        SCOPED_TRACE(status);
        m_messages.shown.clear();
        m_messages.texts.clear();
        EXPECT_TRUE(opener.Open(ManualOpener::Kind::Hardware));
        EXPECT_TRUE(m_messages.shown.empty()); // nothing until it ends
        // Calling an empty callback would throw, so the test stops here if the opener passed none.
        ASSERT_TRUE(ended);
        ended(status);
        if (message == 0) {
            EXPECT_TRUE(m_messages.shown.empty());
            continue;
        }
        ASSERT_EQ((std::vector<int>{message}), m_messages.shown);
        EXPECT_NE(std::string::npos, m_messages.texts.back().find((folder / "hardware.pdf").string()));
        if (status == 4) {
            // A failure with a status of its own has to name that number in its text.
            EXPECT_NE(std::string::npos, m_messages.texts.back().find("4"));
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace zy
