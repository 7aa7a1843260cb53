/*
 * Runs the upkeep dialogs against a simulated instrument and checks what they show, return, store
 * and post. The fixture writes a calibration set to a temporary folder, and a test then sets the
 * age of its defect map, connects and queues script steps before opening a dialog. The queue has
 * to be filled first because a modal call blocks until the dialog closes. Dialogs reach the
 * fixture through the callbacks and pointers in m_services, so errors and posted commands end up
 * in vectors the tests can compare.
 */
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyCMBox.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/measure/window/upkeep/MaintenanceResult.h"
#include "app/measure/window/upkeep/MaintenanceStart.h"
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace zy {
namespace {

namespace fs = std::filesystem;

// Names both the calibration subfolder and the map file. The scenario text in Connect repeats the
// number as a literal, so the two must change together.
constexpr int kSerial = 21000001;

// Answers Ok at once instead of opening a message box, which would block an unattended run.
struct RecordedMessages : UserMessages {
    explicit RecordedMessages(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }
    std::vector<int> shown;

private:
    const LanguageLibrary& m_library;
};

// ProcessEvent is synchronous: the handler, with any modal dialog it opens, has finished when
// Press returns. Steps that compare text before and after a press depend on this.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// The real SDK, control library and simulated instrument, with the instrument's user defect map as
// old as the test wants.
class UpkeepSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        zy5kcal::GeneratorOptions options;
        options.folder = m_root.string();
        options.serial = kSerial;
        options.ndSteps = {0};
        options.userDefectMap = true;
        options.force = true;
        std::string error;
        // Only Failed stops the test; any other result of the generator is accepted.
        ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error),
                  zy5kcal::CalibrationSetGenerator::Failed)
            << error;
        // The SDK and the simulator are driven through free functions, so their state is not tied
        // to a fixture object. Resetting here as well as in TearDown gives each test the same
        // start.
        Zy2DSDK_Disable();
        zy5ksim_reset();
        // The tests pick their map ages around this value: 60 is past 30 and counts as due, 1 does
        // not.
        m_settings.MaintenanceInterval = 30;
        m_settings.NoticeInterval = 0;
        m_settings.CalibDataPath = m_root.string();
        m_services.facade = &m_facade;
        m_services.settings = &m_settings;
        m_services.texts = &m_texts;
        m_services.messages = &m_messages;
        m_services.showError = [this](int code) { m_errors.push_back(code); };
        // Commands are recorded and not carried out, so a test that wants the follow-up dialog
        // must open it itself.
        m_services.postCommand = [this](int command) { m_posted.push_back(command); };
    }
    void TearDown() override {
        // wxWidgets defers the deletion of top-level windows, so the pump has to follow while the
        // services they may use still exist.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        fs::remove_all(m_root);
    }
    // For the serial above this gives 21000001/21000001_UDMap.Cal under the root.
    fs::path UserMap() const {
        return m_root / std::to_string(kSerial) / (std::to_string(kSerial) + "_UDMap.Cal");
    }
    // Sets the access and modification times back by whole 86400-second days, so 60 means 5184000
    // seconds ago. The file must already exist, which SetUp sees to.
    void AgeUserMap(int days) {
        const std::time_t then = std::time(nullptr) - days * 86400;
        utimbuf times{then, then};
        ASSERT_EQ(0, ::utime(UserMap().c_str(), &times));
    }
    // The scenario is loaded before the SDK is enabled, and the calibration folder is set before
    // the instrument is connected. The text in extra lands in the [device] section and must end
    // its own lines with a newline.
    void Connect(const std::string& extra) {
        const std::string scenario = "time_scale = 0\n[device]\nserial = 21000001\nvariant = 1\n"
                                     "periodic = 2019,4,16,12\n" +
                                     extra;
        ASSERT_EQ(1, zy5ksim_load_scenario(scenario.c_str()));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath((m_root.string() + "/").c_str()));
        ASSERT_EQ(1, m_facade.UpdateInstrumentList());
        ASSERT_EQ(1, Zy2DSDK_ConnectInstrument(0));
        // The connection was made directly through the SDK, so the facade is told the same index 0
        // here.
        m_facade.SetConnectedIndex(0);
    }
    // Runs the start dialog from the maintenance window and closes the result.
    void ScriptDiagnosis(ModalScript& script, int headline) {
        // A diagnosis uses up three steps, one for each dialog in the order they open: start,
        // progress, result.
        script.Then([](wxDialog& start) { Press(start, MaintenanceStart::IdStart); });
        script.Then([](wxDialog&) {}); // the progress ends by the library's event
        // The headline id is captured by value because this step runs after ScriptDiagnosis has
        // returned.
        script.Then([this, headline](wxDialog& dialog) {
            EXPECT_EQ(m_language.String(headline).value_or(""),
                      static_cast<MaintenanceResult&>(dialog).Headline().utf8_string());
            Press(dialog, MaintenanceResult::IdClose);
        });
    }

    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path m_root = fs::temp_directory_path() / ("zy_upkeep_sim_" + std::to_string(::getpid()));
    // Declaration order matters: the texts and messages are built from the language library, and
    // the facade from the SDK object below. The library is loaded later, in SetUp, through the
    // same object.
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    RecordedMessages m_messages{m_language};
    LinkedInstrumentSdk m_sdk;
    InstrumentFacade m_facade{m_sdk};
    ApplicationSettings m_settings;
    UpkeepServices m_services;
    std::vector<int> m_errors;
    std::vector<int> m_posted;
};

TEST_F(UpkeepSimulatorTest, OldDefectMapOffersTheDiagnosisAndTheNoticeFollows) {
    AgeUserMap(60);
    Connect("");
    int autoCheck = 1; // as after a connection
    ModalScript script;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    const std::string today = ": " + MaintenanceSchedule::ShortDateText([] {
                                  const std::time_t now = std::time(nullptr);
                                  std::tm t{};
                                  localtime_r(&now, &t);
                                  return CalendarDate{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
                              }());
    // Queued before the diagnosis steps because the maintenance window opens first; those steps
    // then run nested inside its press of the start button.
    script.Then([&](wxDialog& dialog) {
        auto& info = static_cast<MaintenanceInfo&>(dialog);
        EXPECT_NE(today, info.LastDiagnosisText().utf8_string());
        Press(dialog, MaintenanceInfo::IdStartDiagnosis); // runs the steps below
        EXPECT_EQ(today, info.LastDiagnosisText().utf8_string());
        Press(dialog, MaintenanceInfo::IdClose);
    });
    // 797 is the string id of the headline expected for a map without a warning.
    ScriptDiagnosis(script, 797);
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdOk, info.Run());
    }
    EXPECT_TRUE(script.Done());
    // Exactly one notice command must be posted. It is only recorded, so the notice is opened by
    // hand below.
    EXPECT_EQ(std::vector<int>{MaintenanceInfo::kCalibrationNoticeCommand}, m_posted);

    // The periodic calibration of 2019 is due: the notice shows; 7 days stores the date.
    script.Then([](wxDialog& dialog) {
        static_cast<PeriodicCalibrationNotificationPostpone&>(dialog).ChoiceBox()->SetSelection(1); // 7 days
        Press(dialog, ZyDialog::kIdOk);
    });
    {
        PeriodicCalibrationNotificationPostpone notice(nullptr, m_services);
        EXPECT_EQ(ZyDialog::kIdOk, notice.Run());
    }
    // The 1 is the same choice index that the step selected in the box.
    const CalendarDate next = MaintenanceSchedule::PostponedNoticeDate(std::time(nullptr), 1);
    EXPECT_EQ(next.year, m_settings.NotifyYear);
    EXPECT_EQ(next.month, m_settings.NotifyMonth);
    EXPECT_EQ(next.day, m_settings.NotifyDay);
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(0, script.Unexpected());
}

TEST_F(UpkeepSimulatorTest, AWarningGridEndsInTheWarningResult) {
    AgeUserMap(1); // not due: automatic mode closes unshown
    Connect("hot_pixel_grid = 3000,500\n");
    ModalScript script;
    int autoCheck = 1;
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        // No step is queued yet, so the window has to return Cancel by itself, and a dialog that
        // did open would be counted as unexpected.
        EXPECT_EQ(ZyDialog::kIdCancel, info.Run());
    }
    EXPECT_EQ(0, script.Unexpected());
    autoCheck = 0; // the menu command
    script.Then([](wxDialog& dialog) {
        Press(dialog, MaintenanceInfo::IdStartDiagnosis);
        Press(dialog, MaintenanceInfo::IdClose);
    });
    // The hot pixel grid in the scenario changes the expected headline from 797 to 799.
    ScriptDiagnosis(script, 799);
    {
        MaintenanceInfo info(nullptr, m_services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdOk, info.Run());
    }
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(UpkeepSimulatorTest, AReadOnlyDefectMapIsRefusedWith994) {
    AgeUserMap(60);
    Connect("");
    // Write permission is removed after connecting, so the refusal comes from the start dialog and
    // not from the connection.
    ASSERT_EQ(0, ::chmod(UserMap().c_str(), 0444));
    ModalScript script;
    // One step is enough: the start is refused, so no progress or result dialog follows.
    script.Then([](wxDialog& start) { Press(start, MaintenanceStart::IdStart); });
    MaintenanceStart start(nullptr, m_services);
    EXPECT_EQ(ZyDialog::kIdCancel, start.ShowModal());
    // The refusal arrives through showError as the code -1503.
    EXPECT_EQ(std::vector<int>{-1503}, m_errors);
    EXPECT_EQ(0, script.Unexpected());
    ::chmod(UserMap().c_str(), 0644);
}

} // namespace
} // namespace zy
