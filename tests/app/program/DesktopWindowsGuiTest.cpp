// The program's windows on a display where a window manager (openbox) stacks and activates them, as
// on a user's desktop: which window has the keyboard after dialogs end, what is in front after a
// start, and the main window as the user left it.
#include "DesktopWindows.h"
#include "MeasurementStepKeys.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/ChildProcess.h"
#include "gui/ChooserStep.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/controls/WhenOnScreen.h"
#include "app/controls/ZyDialog.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/FrameDocking.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/StartDlg.h"
#include "app/measure/DetailedParameterModel.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/measure/window/upkeep/MaintenanceResult.h"
#include "app/measure/window/upkeep/MaintenanceStart.h"
#include "app/program/ProgramDialogs.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/combo.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace zy;
namespace fs = std::filesystem;
using desktoptest::DesktopWindows;

namespace {

constexpr int kSerial = 21000001;

using guitest::XWindowOf;

// The window's size on the X server and whether it is mapped, for a failure message.
std::string OnTheServer(unsigned long w) {
    DesktopWindows desktop;
    int width = 0, height = 0;
    bool viewable = false;
    desktop.Size(w, width, height, viewable);
    return " " + std::to_string(width) + "x" + std::to_string(height) +
           (viewable ? " viewable" : " unmapped");
}

// The window manager's active window is the one of w.
bool ActiveByTheWindowManager(DesktopWindows& desktop, wxWindow* w) {
    return desktop.Active() == XWindowOf(w);
}

struct Messages : UserMessages {
    explicit Messages(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    MessageAnswer Show(int, const std::string&, MessageIcon, MessageButtons) override {
        return MessageAnswer::Ok;
    }

private:
    const LanguageLibrary& m_library;
};

// Where the user drags Data Preview out to float it.
const wxRect kFloatedPreview(700, 300, 360, 320);

// Data Preview floated as the user floats it, at kFloatedPreview.
void FloatThePreview(CMainFrame* frame) {
    wxAuiManager* aui = wxAuiManager::GetManager(frame);
    ASSERT_NE(aui, nullptr);
    aui->GetPane(frame->GetDataPane(DataWndBase::DataPreview))
        .Float()
        .FloatingPosition(kFloatedPreview.GetPosition())
        .FloatingSize(kFloatedPreview.GetSize());
    aui->Update();
    guitest::WaitForPaint();
}

// Closes the main window as the user does (which stores the layout), then ends the program.
void CloseAsTheUserDoes(ProgramRoot& program, CMainFrame* frame) {
    program.Project()->SetFrameMediator(nullptr);
    frame->Close(true);
    EXPECT_TRUE(guitest::WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 10000));
    program.Shutdown();
}

} // namespace

// Instrument > Maintenance Information > Run... > Start, and Return on the result: the result box and
// the start dialog close back to back, and the maintenance dialog under them is the active window and
// takes the keys, round after round; Escape then ends it.
TEST(DesktopWindows, TheMaintenanceDialogIsActiveAfterEachSelfDiagnosisResult) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed()) << "no window manager on this display (DISPLAY desktop)";
    LanguageLibrary language;
    ASSERT_TRUE(language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
    LanguageTexts texts(language);
    Messages messages(language);
    test::ScriptedInstrumentSdk sdk;
    InstrumentFacade facade(sdk, std::make_unique<InstrumentParameterLists>(
                                     [](int) -> std::optional<std::string> { return "t"; }));
    InstrumentProperty instrument{};
    instrument.serialNumber = kSerial;
    instrument.modelVariant = 1;
    sdk.instruments = {instrument};
    ASSERT_EQ(1, facade.UpdateInstrumentList());
    sdk.connectedSerial = kSerial;
    sdk.SetResult("DiagnosisInstrument", 1);
    sdk.PostOnCall("DiagnosisInstrument", {{NOTIFY_DIAGNOSIS_START, 0}, {NOTIFY_DIAGNOSIS_DONE, 0}});
    ApplicationSettings settings;
    settings.MaintenanceInterval = 30;
    UpkeepServices services;
    services.facade = &facade;
    services.settings = &settings;
    services.texts = &texts;
    services.messages = &messages;
    services.showError = [](int) {};
    services.postCommand = [](int) {};
    services.countdownMs = 60000;
    auto* owner = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(60, 60), wxSize(1100, 760));
    guitest::ShowAndPaint(owner);

    constexpr int kRounds = 7;
    int activeAfter = 0;
    ModalScript script;
    // a real key goes where the window manager put the keyboard
    const auto pressWhenActive = [&desktop](wxDialog& dialog, int key) {
        EXPECT_TRUE(guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &dialog); }))
            << dialog.GetTitle() << " not active";
        guitest::Key(&dialog, key);
    };
    script.Then([&](wxDialog& info) {
        ASSERT_TRUE(guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &info); }));
        for (int round = 1; round <= kRounds; ++round) {
            script.Then([&](wxDialog& start) { pressWhenActive(start, WXK_RETURN); });
            script.Then([](wxDialog&) {}); // the progress, ended by the instrument's events
            script.Then([&](wxDialog& result) { pressWhenActive(result, WXK_RETURN); });
            wxCommandEvent run(wxEVT_BUTTON, MaintenanceInfo::IdStartDiagnosis);
            run.SetEventObject(info.FindWindow(MaintenanceInfo::IdStartDiagnosis));
            info.GetEventHandler()->ProcessEvent(run);
            if (guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &info) && info.IsActive(); },
                                 5000))
                ++activeAfter;
            else
                ADD_FAILURE() << "round " << round << ": the maintenance dialog is not active\n"
                              << desktoptest::Describe(desktop.Stacking(), desktop.Active());
        }
        guitest::Key(&info, WXK_ESCAPE);
    });
    {
        int autoCheck = 0;
        MaintenanceInfo info(owner, services, autoCheck);
        EXPECT_EQ(ZyDialog::kIdCancel, info.Run());
    }
    EXPECT_EQ(kRounds, activeAfter);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    owner->Destroy();
    guitest::Pump();
}

// A failure box and the dialog that told it close in one turn (a run's progress ended by its
// failure, Return on the box): the window under them has the keys again, and Escape ends it.
TEST(DesktopWindows, TheKeysAreBackAfterABoxAndItsOwnerCloseInOneTurn) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed()) << "no window manager on this display (DISPLAY desktop)";
    auto* owner = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(60, 60), wxSize(1000, 700));
    guitest::ShowAndPaint(owner);
    constexpr int kRounds = 3;
    int activeAfter = 0;
    bool ended = false;
    guitest::MessageBoxCatcher boxes;
    ModalScript script;
    script.Then([&](wxDialog& window) {
        ASSERT_TRUE(guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &window); }));
        for (int round = 1; round <= kRounds; ++round) {
            boxes.AnswerByKey(WXK_RETURN);
            script.Then([](wxDialog& progress) {
                wxMessageDialog box(&progress, "The mura evaluation failed.", "Mura", wxOK | wxICON_ERROR);
                box.ShowModal();
                progress.EndModal(ZyDialog::kIdCancel);
            });
            ZyDialog progress(&window, wxID_ANY, "progress", wxSize(300, 120), nullptr);
            progress.ShowModal();
            if (guitest::WaitFor(
                    [&] { return ActiveByTheWindowManager(desktop, &window) && window.IsActive(); }, 5000))
                ++activeAfter;
            else
                ADD_FAILURE() << "round " << round << ": the window under the box is not active\n"
                              << desktoptest::Describe(desktop.Stacking(), desktop.Active());
        }
        desktop.PressKey("Escape");
        ended = guitest::WaitFor([&] { return !window.IsModal(); }, 5000);
        if (!ended) window.EndModal(ZyDialog::kIdCancel);
    });
    {
        ZyDialog window(owner, wxID_ANY, "mura", wxSize(700, 500), nullptr);
        window.AddOkCancel("OK", "Cancel");
        window.ShowModal();
    }
    EXPECT_EQ(kRounds, activeAfter);
    EXPECT_EQ(static_cast<std::size_t>(kRounds), boxes.Shown().size());
    EXPECT_TRUE(ended) << "Escape did not end the window: the keys went nowhere";
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    owner->Destroy();
    guitest::Pump();
}

namespace {

// The program on the desktop with a new project and the simulated instrument connected; body runs
// there, and the program is closed after it however the body ended.
void WithProjectConnected(const std::string& name,
                          const std::function<void(ProgramRoot&, CMainFrame&, DesktopWindows&)>& body) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root =
        fs::temp_directory_path() / ("zy_desktop_" + name + "_" + std::to_string(::getpid()));
    {
        ProgramRoot program;
        ASSERT_TRUE(test::BuildOnTheSimulatedInstrument(program, root, "0409", kSerial));
        CMainFrame* frame = program.MainFrame();
        test::ShowMainFrame(frame, wxSize(1200, 800));
        test::NewProjectConnected(*frame, kSerial);
        if (!testing::Test::HasFatalFailure()) body(program, *frame, desktop);
        test::CloseProgram(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The text of a box as its dialog's OK is pressed: an event filter sees the button's event before
// any handler of the dialog does.
struct TextAtOk : wxEventFilter {
    wxWindow* dialog = nullptr;
    wxComboCtrl* box = nullptr;
    std::string seen;
    void Watch(wxWindow* owner, wxComboCtrl* watched) {
        dialog = owner;
        box = watched;
        wxEvtHandler::AddFilter(this);
    }
    void Stop() {
        if (dialog != nullptr) wxEvtHandler::RemoveFilter(this);
        dialog = nullptr;
        box = nullptr;
    }
    ~TextAtOk() override { Stop(); }
    int FilterEvent(wxEvent& event) override {
        auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_BUTTON && event.GetId() == ZyDialog::kIdOk && origin != nullptr &&
            wxGetTopLevelParent(origin) == dialog && seen.empty())
            seen = box->GetValue().utf8_string();
        return Event_Skip;
    }
};

// The measurement dialog, active by the window manager's word, on its condition step with the
// keyboard in the integration count's text, put there by a click; the box, or null after a failure.
CZyCMBox* ClickIntoTheCountBox(DesktopWindows& desktop, MeasurementDialog& measurement) {
    if (!guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &measurement); })) {
        ADD_FAILURE() << "the measurement dialog is not active";
        return nullptr;
    }
    CZyTabFlow* steps = measurement.StepRow();
    guitest::Click(steps, test::StepCentre(steps, MeasurementDialogModel::Condition));
    if (!guitest::WaitFor([&] { return measurement.CurrentPage() == MeasurementDialogModel::Condition; })) {
        ADD_FAILURE() << "the condition step did not come up";
        return nullptr;
    }
    auto* page =
        dynamic_cast<MeasureConditionPage*>(measurement.Page(MeasurementDialogModel::Condition)->Window());
    CZyCMBox* count = page != nullptr && page->Panel() != nullptr
                          ? page->Panel()->Combo(Measureparam_Detailed_Panel::IdCount)
                          : nullptr;
    if (count == nullptr || count->GetTextCtrl() == nullptr) {
        ADD_FAILURE() << "no integration count box";
        return nullptr;
    }
    guitest::WaitForPaint();
    wxTextCtrl* text = count->GetTextCtrl();
    if (!page->GetScreenRect().Contains(text->GetScreenRect())) {
        ADD_FAILURE() << "the count box is out of view";
        return nullptr;
    }
    guitest::Click(text, wxPoint(text->GetClientSize().x / 2, text->GetClientSize().y / 2));
    // the toolkit names the box as the focus while its text field has it
    if (!guitest::WaitFor([&] { return wxWindow::FindFocus() == text || wxWindow::FindFocus() == count; })) {
        ADD_FAILURE() << "the keys on " << test::FocusNamed();
        return nullptr;
    }
    return count;
}

} // namespace

// F2 with the simulated instrument connected, the window manager activating the measurement dialog
// as it comes up: a click on the Perform step at its first showing, and Right from the condition
// step, give the perform page's number field the keys with its whole number selected.
TEST(DesktopWindows, ThePerformStepGivesItsNumberFieldTheKeys) {
    WithProjectConnected("perform", [](ProgramRoot&, CMainFrame& frame, DesktopWindows& desktop) {
        ASSERT_TRUE(test::InTheMeasurementDialog(frame, [&](MeasurementDialog& measurement) {
            ASSERT_TRUE(guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &measurement); }));
            test::ExpectTheNumberFieldTakesTheKeys(&measurement, "desktop");
            measurement.EndModal(ZyDialog::kIdCancel);
        }));
    });
}

// F2, the condition step, a click into the integration count's text, then Down and Return at once (as
// a fast typist sends them, both on their way before the program handles either): Return starts the
// measurement with the count the box shows then, and the program lives on after the dialog has gone
// (the box's change, which Down queued, reached it as it closed).
TEST(DesktopWindows, DownAndReturnAtOnceInTheCountBoxMeasureWithTheCountShown) {
    WithProjectConnected("count", [](ProgramRoot& program, CMainFrame& frame, DesktopWindows& desktop) {
        std::string folder;
        program.Project()->GetProjectFolder(folder);
        program.Project()->GetSettings()->measureCondition.accumulation = 16;
        program.Project()->GetSettings()->display.measurementPage.dataNameCounter = 1;
        TextAtOk atStart;
        bool measured = false;
        ModalScript script;
        script.Then([](wxDialog&) {}); // the dark counts' progress ends by itself
        script.Then([&](wxDialog& dialog) {
            auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
            CZyCMBox* count = measurement != nullptr ? ClickIntoTheCountBox(desktop, *measurement) : nullptr;
            if (count == nullptr) {
                ADD_FAILURE() << "not the measurement dialog, or no count box to type into";
                dialog.EndModal(ZyDialog::kIdCancel);
                return;
            }
            atStart.Watch(measurement, count);
            desktop.PressKey("Down");
            desktop.PressKey("Return");
        });
        script.Then([&](wxDialog&) { measured = true; }); // the measurement's progress ends by itself
        ASSERT_TRUE(test::ChooseMenuItem(frame, cmd::MeasureDialog));
        atStart.Stop();
        const fs::path data = fs::path(folder) / "DATA0001.dzy";
        EXPECT_TRUE(guitest::WaitFor([&] { return measured && fs::exists(data); }, 60000));
        guitest::WaitForPaint();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        // Down went on from the entry shown to the next; Start took what the box showed then
        EXPECT_EQ("64 times", atStart.seen);
        const int shown = DetailedParameterModel::LeadingCount(atStart.seen);
        EXPECT_NE(0, shown) << atStart.seen;
        EXPECT_EQ(shown, program.Project()->GetSettings()->measureCondition.accumulation);
        DataFile stored;
        ASSERT_EQ(1, stored.Load(data.string()));
        EXPECT_EQ(shown, stored.measureCondition.accumulation);
    });
}

// Data Preview floated, the program closed and started again: the pane is where it was, in front of
// the main window that owns it.
TEST(DesktopWindows, AFloatingPaneComesBackInFrontOfTheMainWindow) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_float_" + std::to_string(::getpid()));
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartProgram(program, root, "0409", wxSize(1200, 800));
        ASSERT_NE(frame, nullptr);
        ASSERT_NO_FATAL_FAILURE(FloatThePreview(frame));
        CloseAsTheUserDoes(program, frame);
    }
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, root / "settings.ini");
        ASSERT_NE(frame, nullptr);
        wxAuiManager* aui = wxAuiManager::GetManager(frame);
        const wxAuiPaneInfo& pane = aui->GetPane(frame->GetDataPane(DataWndBase::DataPreview));
        ASSERT_TRUE(pane.IsFloating() && pane.IsShown() && pane.frame != nullptr);
        const unsigned long main = XWindowOf(frame);
        const unsigned long floating = XWindowOf(pane.frame);
        // the window manager's stacking, bottom to top: the pane above the main window
        const auto above = [&] {
            int mainAt = -1;
            int paneAt = -1;
            const std::vector<desktoptest::Client> stacking = desktop.Stacking();
            for (std::size_t i = 0; i < stacking.size(); ++i) {
                if (stacking[i].id == main) mainAt = int(i);
                if (stacking[i].id == floating) paneAt = int(i);
            }
            return mainAt >= 0 && paneAt > mainAt;
        };
        EXPECT_TRUE(guitest::WaitFor(above))
            << desktoptest::Describe(desktop.Stacking(), desktop.Active()) << "the pane " << floating
            << (pane.frame->IsShown() ? " shown" : "") << OnTheServer(floating);
        EXPECT_EQ(kFloatedPreview.GetSize(), pane.frame->GetSize());
        CloseAsTheUserDoes(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

namespace {

// Where the window is in the window manager's stacking, 0 at the bottom; -1 when not listed.
int StackedAt(DesktopWindows& desktop, unsigned long window) {
    const std::vector<desktoptest::Client> stacking = desktop.Stacking();
    for (std::size_t i = 0; i < stacking.size(); ++i)
        if (stacking[i].id == window) return int(i);
    return -1;
}

// Who has the keys, for a failure message: the window manager's stacking and active window, and the
// X server's input focus.
std::string KeysOn(DesktopWindows& desktop) {
    char focus[64];
    std::snprintf(focus, sizeof focus, "\nX input focus 0x%lx", desktop.Focus());
    return desktoptest::Describe(desktop.Stacking(), desktop.Active()) + focus;
}

// The key a user gives a dialog of the start sequence: Return connects, Escape closes the options, the
// start choice and the maintenance window; anything else (a copy's progress) ends by itself.
const char* StartKey(wxDialog& dialog) {
    if (dynamic_cast<ConnectDialog*>(&dialog) != nullptr) return "Return";
    if (dynamic_cast<OptionsDlg*>(&dialog) != nullptr || dynamic_cast<StartDlg*>(&dialog) != nullptr ||
        dynamic_cast<MaintenanceInfo*>(&dialog) != nullptr)
        return "Escape";
    return nullptr;
}

} // namespace

// Data Preview floated, the program closed and started again as the application starts it, with the
// instrument attached: the options (Escape), Connect (Return) and what follows them come and go over
// the main window, each taking a real key once the window manager has made it active; then the pane
// is in front of the main window that owns it, as after a start without them.
TEST(DesktopWindows, AFloatingPaneComesBackInFrontAfterTheStartDialogs) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root =
        fs::temp_directory_path() / ("zy_desktop_float_start_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_EQ("", test::StartSimulatedInstrument(root / "calib", kSerial));
    {
        ProgramRoot program;
        ASSERT_TRUE(program.Build(test::WriteProgramSettings(root, "0409", root / "calib")));
        CMainFrame* frame = program.MainFrame();
        test::ShowMainFrame(frame, wxSize(1200, 800));
        ASSERT_NO_FATAL_FAILURE(FloatThePreview(frame));
        // the options at every start, as the user asked in them
        program.Settings().ShowOnStartup = 1;
        CloseAsTheUserDoes(program, frame);
    }
    {
        ProgramRoot program;
        ASSERT_TRUE(program.Build(test::ProgramOptionsOn(root / "settings.ini")));
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(program.Settings().CalibDataPath.c_str()));
        CMainFrame* frame = program.MainFrame();
        std::vector<std::string> answered;
        bool optionsFirst = false;
        ModalScript script;
        std::function<void(wxDialog&)> answer = [&](wxDialog& dialog) {
            script.Then(answer); // whatever comes next
            const char* key = StartKey(dialog);
            if (key == nullptr) return;
            if (answered.empty()) optionsFirst = dynamic_cast<OptionsDlg*>(&dialog) != nullptr;
            answered.push_back(dialog.GetTitle().utf8_string() + ": " + key);
            if (!guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &dialog); })) {
                ADD_FAILURE() << dialog.GetTitle() << " not active\n" << KeysOn(desktop);
                dialog.EndModal(ZyDialog::kIdCancel);
                return;
            }
            // the pane the layout brought back floats over the main window, not over its dialogs
            const wxAuiPaneInfo& floating =
                wxAuiManager::GetManager(frame)->GetPane(frame->GetDataPane(DataWndBase::DataPreview));
            const unsigned long paneWindow = floating.frame != nullptr ? XWindowOf(floating.frame) : 0;
            EXPECT_TRUE(guitest::WaitFor([&] {
                const int paneAt = StackedAt(desktop, paneWindow);
                return paneAt >= 0 && StackedAt(desktop, XWindowOf(&dialog)) > paneAt;
            })) << "the pane over "
                << dialog.GetTitle() << "\n"
                << KeysOn(desktop);
            desktop.PressKey(key);
            if (!guitest::WaitFor([&] { return !dialog.IsShown(); })) {
                ADD_FAILURE() << key << " did not end " << dialog.GetTitle() << "\n" << KeysOn(desktop);
                dialog.EndModal(ZyDialog::kIdCancel);
            }
        };
        script.Then(answer);
        // as the application shows its main window and runs the start sequence
        bool started = false;
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        frame->Update();
        WhenOnScreen::Run(*frame, [&] {
            program.Project()->RunStartSequence(false, std::string());
            started = true;
        });
        ASSERT_TRUE(guitest::WaitFor([&] { return started; }, 120000));
        EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument()) << "Connect did not connect";
        ASSERT_GE(answered.size(), 2u);
        EXPECT_TRUE(optionsFirst) << "the options did not show first";
        std::string sequence;
        for (const std::string& a : answered)
            sequence += "\n  " + a;
        wxAuiManager* aui = wxAuiManager::GetManager(frame);
        const wxAuiPaneInfo& pane = aui->GetPane(frame->GetDataPane(DataWndBase::DataPreview));
        ASSERT_TRUE(pane.IsFloating() && pane.IsShown() && pane.frame != nullptr);
        const unsigned long main = XWindowOf(frame);
        const unsigned long floating = XWindowOf(pane.frame);
        EXPECT_TRUE(guitest::WaitFor([&] {
            const int mainAt = StackedAt(desktop, main);
            return mainAt >= 0 && StackedAt(desktop, floating) > mainAt;
        })) << "the pane 0x"
            << std::hex << floating << " not above the main window 0x" << main << std::dec << " after"
            << sequence << "\n"
            << KeysOn(desktop) << "\nthe pane" << OnTheServer(floating);
        guitest::SaveScreenshot(frame, "floating_pane_in_front_after_the_start_dialogs");
        CloseAsTheUserDoes(program, frame);
    }
    Zy2DSDK_Disable();
    zy5ksim_reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

namespace {

// The floating pane's window between the main window and what the program shows over it, in the
// window manager's stacking: above main, and below above when one is given.
bool PaneBetween(DesktopWindows& desktop, unsigned long main, unsigned long pane, unsigned long above = 0) {
    const int mainAt = StackedAt(desktop, main);
    const int paneAt = StackedAt(desktop, pane);
    return mainAt >= 0 && paneAt > mainAt && (above == 0 || StackedAt(desktop, above) > paneAt);
}

// With Data Preview floating over the main window and a project of two data open, as a user goes on:
// a click into the data list, the open-project chooser ended by Escape (when asked), and a rename of
// the first data to the second's title ("Rename the data file?" OK, then the box that the name
// exists). The pane stays above the main window after each, the chooser and both boxes above the pane.
void WalkAroundAFloatingPane(DesktopWindows& desktop, ProgramRoot& program, CMainFrame& frame, bool chooser) {
    const wxAuiPaneInfo& pane =
        wxAuiManager::GetManager(&frame)->GetPane(frame.GetDataPane(DataWndBase::DataPreview));
    ASSERT_TRUE(pane.IsFloating() && pane.IsShown() && pane.frame != nullptr);
    const unsigned long main = XWindowOf(&frame);
    const unsigned long floating = XWindowOf(pane.frame);
    std::string folder;
    program.Project()->GetProjectFolder(folder);
    test::WriteRampData(fs::path(folder) / "DATA0001.dzy", kSerial, 0.05f);
    test::WriteRampData(fs::path(folder) / "DATA0002.dzy", kSerial, 0.1f);
    frame.RescanDataFolder();
    auto* list = dynamic_cast<DataListWnd*>(frame.GetDataPane(DataWndBase::DataList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(guitest::WaitFor([list] { return list->RowTexts(0).size() == 2; }));
    EXPECT_TRUE(guitest::WaitFor([&] { return PaneBetween(desktop, main, floating); })) << "at the start\n"
                                                                                        << KeysOn(desktop);
    // told so: a tool window of the main window
    for (const desktoptest::Client& client : desktop.Stacking()) {
        if (client.id == floating) {
            EXPECT_TRUE(client.utility && client.transientFor == main) << KeysOn(desktop);
        }
    }

    // a real click: the window manager acts on it before the list gets it
    int clicks = 0;
    wxWindow* rows = list->List()->GetGridWindow();
    const auto count = [&clicks](wxMouseEvent& event) {
        ++clicks;
        event.Skip();
    };
    rows->Bind(wxEVT_LEFT_DOWN, count);
    wxUIActionSimulator mouse;
    mouse.MouseMove(rows->ClientToScreen(wxPoint(rows->GetClientSize().x / 2, rows->GetClientSize().y - 4)));
    guitest::Pump(50);
    mouse.MouseClick();
    EXPECT_TRUE(guitest::WaitFor([&] { return clicks > 0; })) << "the click did not reach the list";
    rows->Unbind(wxEVT_LEFT_DOWN, count);
    EXPECT_TRUE(guitest::WaitFor([&] { return PaneBetween(desktop, main, floating); }))
        << "after a click into the data list\n"
        << KeysOn(desktop);

    if (chooser) {
        // the window manager's own stacking and activation are under test: nothing raises the chooser
        guitest::ChooserStep step(
            [&](wxDialog& dialog) {
                const unsigned long own = XWindowOf(&dialog);
                if (!guitest::WaitFor([&] { return desktop.Active() == own; })) {
                    ADD_FAILURE() << "the chooser not active\n" << KeysOn(desktop);
                    dialog.EndModal(wxID_CANCEL);
                    return;
                }
                EXPECT_TRUE(guitest::WaitFor([&] { return PaneBetween(desktop, main, floating, own); }))
                    << "under the chooser\n"
                    << KeysOn(desktop);
                desktop.PressKey("Escape");
                if (!guitest::WaitFor([&] { return !dialog.IsShown(); })) {
                    ADD_FAILURE() << "Escape did not end the chooser\n" << KeysOn(desktop);
                    dialog.EndModal(wxID_CANCEL);
                }
            },
            guitest::ChooserStep::Show::AsItComes);
        ASSERT_TRUE(test::ChooseMenuItem(frame, cmd::FileOpen));
        EXPECT_GE(step.Entered(), 1) << "no chooser came";
        EXPECT_TRUE(guitest::WaitFor([&] {
            return desktop.Active() == main && PaneBetween(desktop, main, floating);
        })) << "after the chooser\n"
            << KeysOn(desktop);
    }

    guitest::MessageBoxCatcher boxes;
    boxes.WhileShown([&](const guitest::ShownBox& shown, wxDialog& box) {
        const unsigned long own = XWindowOf(&box);
        EXPECT_TRUE(guitest::WaitFor([&] {
            return desktop.Active() == own && PaneBetween(desktop, main, floating, own);
        })) << "the pane not under \""
            << shown.text << "\"\n"
            << KeysOn(desktop);
    });
    const std::vector<std::string> titles = list->RowTexts(0);
    list->EditTitle(0, titles[1]);
    EXPECT_EQ(2u, boxes.Shown().size());
    EXPECT_TRUE(guitest::WaitFor([&] { return PaneBetween(desktop, main, floating); })) << "after the boxes\n"
                                                                                        << KeysOn(desktop);
}

} // namespace

// Data Preview floated by the user, then as the layout brings it back at the next start: the walk
// around it finds it where a desktop keeps a tool window each time.
TEST(DesktopWindows, AFloatingPaneStaysAboveTheMainWindowAndBelowItsBoxes) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_tool_" + std::to_string(::getpid()));
    std::string projectFile;
    {
        SCOPED_TRACE("floated by the user");
        ProgramRoot program;
        CMainFrame* frame = test::StartProgram(program, root, "0409", wxSize(1200, 800));
        ASSERT_NE(frame, nullptr);
        {
            ModalScript script;
            script.Then([](wxDialog& dialog) { test::PressOk(dialog); });
            ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::FileNew));
            EXPECT_TRUE(script.Done());
        }
        ASSERT_NO_FATAL_FAILURE(FloatThePreview(frame));
        WalkAroundAFloatingPane(desktop, program, *frame, true);
        projectFile = program.DocManager()->GetCurrentDocument()->GetFilename().utf8_string();
        program.DocManager()->GetCurrentDocument()->Modify(false);
        CloseAsTheUserDoes(program, frame);
    }
    {
        SCOPED_TRACE("brought back by the layout");
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, root / "settings.ini");
        ASSERT_NE(frame, nullptr);
        program.OpenProjectFile(projectFile);
        ASSERT_NE(program.DocManager()->GetCurrentDocument(), nullptr);
        guitest::WaitForPaint();
        WalkAroundAFloatingPane(desktop, program, *frame, true);
        program.DocManager()->GetCurrentDocument()->Modify(false);
        CloseAsTheUserDoes(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// A damaged project named on the command line, the application starting with it and the instrument
// attached: after the start dialogs, its one refusal comes up over the main window, active and on top,
// while nothing of the refused project shows (no tab, no project menus or commands, no folder); a
// real Return ends it, and the main window is left as before, with the keys.
TEST(DesktopWindows, ADamagedProjectFromTheCommandLineIsRefusedOverTheMainWindowAlone) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_refused_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_EQ("", test::StartSimulatedInstrument(root / "calib", kSerial));
    const fs::path damaged = root / "Damaged" / "Damaged.pzy";
    fs::create_directories(damaged.parent_path());
    std::ofstream(damaged, std::ios::binary) << std::string(40, '\x7f');
    test::WriteRampData(damaged.parent_path() / "DATA0000.dzy", kSerial, 0.0f);
    {
        ProgramRoot program;
        ASSERT_TRUE(program.Build(test::WriteProgramSettings(root, "0409", root / "calib")));
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(program.Settings().CalibDataPath.c_str()));
        CMainFrame* frame = program.MainFrame();
        const auto nothingOfAProject = [&]() -> std::string {
            std::string folder;
            program.Project()->GetProjectFolder(folder);
            auto* list = dynamic_cast<DataListWnd*>(frame->GetDataPane(DataWndBase::DataList));
            std::string seen;
            for (int command : {cmd::FileSave, cmd::FileSaveAs, cmd::FileClose})
                if (frame->Commands().IsEnabled(command)) seen += " command " + std::to_string(command) + ";";
            if (frame->GetNotebook() != nullptr && frame->GetNotebook()->GetPageCount() != 0)
                seen += " a tab;";
            if (frame->MenuBarId() != res::IDR_MAINFRAME) seen += " the project menus;";
            if (!folder.empty()) seen += " the folder " + folder + ";";
            if (list == nullptr || !list->RowTexts(0).empty()) seen += " rows in the data list;";
            return seen;
        };

        // the start dialogs, each ended by its key once the window manager has made it active
        ModalScript script;
        std::function<void(wxDialog&)> answer = [&](wxDialog& dialog) {
            script.Then(answer);
            const char* key = StartKey(dialog);
            if (key == nullptr) return;
            if (!guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &dialog); })) {
                ADD_FAILURE() << dialog.GetTitle() << " not active\n" << KeysOn(desktop);
                dialog.EndModal(ZyDialog::kIdCancel);
                return;
            }
            desktop.PressKey(key);
            if (!guitest::WaitFor([&] { return !dialog.IsShown(); })) {
                ADD_FAILURE() << key << " did not end " << dialog.GetTitle() << "\n" << KeysOn(desktop);
                dialog.EndModal(ZyDialog::kIdCancel);
            }
        };
        script.Then(answer);

        guitest::MessageBoxCatcher boxes;
        boxes.AnswerByKey(WXK_RETURN);
        std::string behind = "the box was not read";
        boxes.WhileShown([&](const guitest::ShownBox&, wxDialog& box) {
            behind = nothingOfAProject();
            const unsigned long own = XWindowOf(&box);
            const unsigned long main = XWindowOf(frame);
            EXPECT_TRUE(guitest::WaitFor([&] {
                const std::vector<desktoptest::Client> stacking = desktop.Stacking();
                return desktop.Active() == own && !stacking.empty() && stacking.back().id == own &&
                       stacking.back().transientFor == main;
            })) << "the refusal not in front of the main window\n"
                << KeysOn(desktop);
        });

        // as the application starts with a project named on its command line
        bool started = false;
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        frame->Update();
        WhenOnScreen::Run(*frame, [&] {
            program.Project()->RunStartSequence(true, damaged.string());
            started = true;
        });
        ASSERT_TRUE(guitest::WaitFor([&] { return started; }, 120000));
        guitest::WaitForPaint();

        ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
        const guitest::ShownBox& refusal = boxes.Shown()[0];
        EXPECT_NE(std::string::npos, refusal.text.find(damaged.string())) << refusal.text;
        EXPECT_EQ(wxICON_ERROR, refusal.icon);
        EXPECT_EQ(frame, refusal.owner);
        EXPECT_EQ(wxID_OK, refusal.answer);
        EXPECT_EQ("", behind) << "shown behind the refusal";
        EXPECT_EQ("", nothingOfAProject()) << "shown after the refusal";
        EXPECT_TRUE(guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, frame); }))
            << "the main window has not the keys\n"
            << KeysOn(desktop);
        CloseAsTheUserDoes(program, frame);
    }
    Zy2DSDK_Disable();
    zy5ksim_reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The data list widened by the user in a window too narrow for the data view beside it, the project
// closed with the program: the next start, with the project opened again, has the list as wide. Then
// the window maximised and closed: the next start is maximised.
TEST(DesktopWindows, TheMainWindowComesBackAsTheUserLeftIt) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed());
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_left_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_EQ("", test::AttachSimulatedInstrument(root / "calib", kSerial,
                                                  "time_scale = 0\n[device]\nserial = 21000001\n"));
    int listWidth = 0;
    wxSize left;
    std::string projectFile;
    {
        ProgramRoot program;
        ASSERT_TRUE(program.Build(test::WriteProgramSettings(root, "0409", root / "calib")));
        CMainFrame* frame = program.MainFrame();
        test::ShowMainFrame(frame, wxSize(1440, 810));
        {
            ModalScript script;
            script.Then([](wxDialog& dialog) {
                wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
                click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
                dialog.GetEventHandler()->ProcessEvent(click);
            });
            ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::FileNew));
            guitest::WaitForPaint();
        }
        ASSERT_NE(test::ShowRampData(program, *frame, kSerial), nullptr);
        guitest::WaitForPaint();
        auto* docks = dynamic_cast<FrameDocking*>(wxAuiManager::GetManager(frame));
        ASSERT_NE(docks, nullptr);
        // the user drags the list's sash out, past where the view beside it is whole
        listWidth = docks->DockSize(wxAUI_DOCK_LEFT, 1) + 120;
        docks->SetDockSize(wxAUI_DOCK_LEFT, 1, listWidth);
        docks->Update();
        guitest::WaitForPaint();
        ASSERT_EQ(listWidth, docks->DockSize(wxAUI_DOCK_LEFT, 1));
        projectFile = program.DocManager()->GetCurrentDocument()->GetFilename().utf8_string();
        program.DocManager()->GetCurrentDocument()->Modify(false);
        left = frame->GetSize();
        CloseAsTheUserDoes(program, frame);
    }
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, root / "settings.ini");
        ASSERT_NE(frame, nullptr);
        // (the toolkit's guess at the frame before the window manager has framed it may add a few pixels)
        EXPECT_EQ(left.x, frame->GetSize().x);
        EXPECT_NEAR(left.y, frame->GetSize().y, 8);
        program.OpenProjectFile(projectFile);
        ASSERT_NE(test::ShowRampData(program, *frame, kSerial), nullptr);
        guitest::WaitForPaint();
        auto* docks = dynamic_cast<FrameDocking*>(wxAuiManager::GetManager(frame));
        EXPECT_EQ(listWidth, docks->DockSize(wxAUI_DOCK_LEFT, 1));
        program.DocManager()->GetCurrentDocument()->Modify(false);
        frame->Maximize();
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsMaximized(); }));
        guitest::WaitForPaint();
        CloseAsTheUserDoes(program, frame);
    }
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, root / "settings.ini");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsMaximized(); })) << "not maximised";
        // restored, it takes the size it had before it was maximised
        frame->Maximize(false);
        EXPECT_TRUE(guitest::WaitFor([&] {
            return frame->GetSize().x == left.x && std::abs(frame->GetSize().y - left.y) <= 8;
        })) << frame->GetSize().x
            << " x " << frame->GetSize().y;
        CloseAsTheUserDoes(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

namespace {

// The size of the window as the X server has it (the frame's inside), whatever the toolkit thinks.
wxSize ServerSize(wxWindow* topLevel) {
    DesktopWindows desktop;
    int width = 0, height = 0;
    bool viewable = false;
    return desktop.Size(XWindowOf(topLevel), width, height, viewable) ? wxSize(width, height) : wxSize();
}

// The evaluation condition dialog, run by the program's launcher on a measurement, dragged by its
// bottom-right corner out to the screen's far corner and let go: once the window manager is done, the
// frame is the size the dialog laid its pages out for, its OK button at the right edge.
void DragTheEvaluationConditionDialogToTheScreensCorner(const std::string& picture) {
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_drag_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ProgramRoot program;
    ProgramOptions options = test::WriteProgramSettings(root, "0409", root / "calib");
    ASSERT_TRUE(program.Build(options));
    CMainFrame* frame = program.MainFrame();
    frame->SetSize(0, 0, 900, 700);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    guitest::ShowAndPaint(frame);
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = 50.0f + float(i % 980) * 0.1f;
    DataFile data;
    data.size = 980;
    data.dataSettings.dataSize = 980;
    data.evaluationCondition.rangeDef.ranges[0] = {100, 100, 399, 399};
    data.evaluationCondition.rangeDef.rangeCount = 1;
    ProjectSettings settings;
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        EXPECT_TRUE(guitest::WaitFor([&] { return dialog.IsActive(); })) << "not active";
        guitest::WaitForPaint();
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxPoint inside = dialog.ClientToScreen(wxPoint(0, 0));
        const wxSize client = dialog.GetClientSize();
        // openbox's grip at the frame's bottom-right corner, in the handle under the window's inside
        const wxPoint grip(inside.x + client.x - 6, inside.y + client.y + 3);
        wxUIActionSimulator sim;
        sim.MouseMove(grip);
        guitest::Pump(100);
        sim.MouseDown();
        guitest::Pump(100);
        for (int step = 1; step <= 10; ++step) {
            sim.MouseMove(grip + (wxPoint(screen.GetRight(), screen.GetBottom()) - grip) * step / 10);
            guitest::Pump(60);
        }
        sim.MouseUp();
        // the frame settles: the server's size and the dialog's own agree, and stay so
        wxSize last;
        const bool settled = guitest::WaitFor([&] {
            const wxSize now = ServerSize(&dialog);
            const bool same = now == last && now == dialog.GetClientSize();
            last = now;
            guitest::Pump(100);
            return same;
        });
        EXPECT_TRUE(settled) << "the frame's inside " << ServerSize(&dialog).x << " x "
                             << ServerSize(&dialog).y << ", the dialog laid out for "
                             << dialog.GetClientSize().x << " x " << dialog.GetClientSize().y;
        EXPECT_GT(ServerSize(&dialog).x, client.x + 100) << "not resized";
        guitest::WaitForPaint();
        wxWindow* cancel = dialog.FindWindow(ZyDialog::kIdCancel);
        if (cancel != nullptr) {
            // the button keeps its margin to the frame's right edge
            const int margin = ServerSize(&dialog).x - cancel->GetRect().GetRight();
            EXPECT_GT(margin, 0);
            EXPECT_LT(margin, dialog.FromDIP(40) * TextDpi(&dialog) / 96);
        }
        guitest::SaveScreenshot(&dialog, picture);
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    program.Dialogs()->RunEvaluationConditionDialog(settings, &data, planes.data());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    test::CloseProgram(program, frame);
    std::error_code ec;
    fs::remove_all(root, ec);
}

constexpr const char* kDragChild = "ZY_TEST_DESKTOP_DRAG_144";

} // namespace

TEST(DesktopWindows, TheEvaluationConditionDialogDraggedToTheScreensCornerIsLaidOutToItsFrame) {
    if (std::getenv(kDragChild) != nullptr) GTEST_SKIP() << "the child itself";
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Managed());
    DragTheEvaluationConditionDialogToTheScreensCorner("evaluation_condition_dragged_to_the_corner");
}

// At 144 dpi on a large screen of its own with the window manager on it (a child of this program).
TEST(DesktopWindows, TheEvaluationConditionDialogDraggedToTheScreensCornerAt144Dpi) {
    if (std::getenv(kDragChild) != nullptr) GTEST_SKIP() << "the child itself";
    const fs::path state = fs::temp_directory_path() / ("zy-desktop-drag-" + std::to_string(::getpid()));
    const guitest::ChildResult started = guitest::RunChild(
        {"/bin/bash", ZY_XVFB_FIXTURE, "start", state.string(), "2880x1620x24", "144", "openbox"}, 120000);
    std::string display;
    std::getline(std::ifstream(state / "display"), display);
    ASSERT_TRUE(started.exitCode == 0 && !display.empty()) << started.output;
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + (state / "Xauthority").string(),
         "GDK_DPI_SCALE=1.5", std::string(kDragChild) + "=1", fs::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=DesktopWindowsAt144.DragToTheScreensCorner"},
        240000);
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
    fs::remove_all(state);
    EXPECT_TRUE(test::ChildPassedOneTest(child));
}

TEST(DesktopWindowsAt144, DragToTheScreensCorner) {
    if (std::getenv(kDragChild) == nullptr) GTEST_SKIP() << "run by DesktopWindows";
    guitest::UseChildFontResolution();
    DragTheEvaluationConditionDialogToTheScreensCorner("evaluation_condition_dragged_to_the_corner_144dpi");
}

namespace {

constexpr const char* kDiagnosisChild = "ZY_TEST_DESKTOP_DIAGNOSIS";

// The program connected to the simulated instrument, its main window filling the screen, then
// rounds of Instrument > Maintenance Information..., Run..., Return on the question, Return on the
// result once it shows, and Escape: the maintenance window must have the keys again and end.
void SelfDiagnosisRoundsEndedByEscape(int rounds) {
    DesktopWindows desktop;
    ASSERT_TRUE(desktop.Open());
    ASSERT_TRUE(desktop.Managed()) << "no window manager on this display";
    const fs::path root = fs::temp_directory_path() / ("zy_desktop_diagnosis_" + std::to_string(::getpid()));
    ProgramRoot program;
    ASSERT_TRUE(test::BuildOnTheSimulatedInstrument(program, root, "0409", kSerial));
    CMainFrame* frame = program.MainFrame();
    const wxRect area = wxDisplay(0u).GetClientArea();
    test::ShowMainFrame(frame, wxSize(area.width - 80, area.height - 80));
    {
        ModalScript script;
        script.Then([](wxDialog& dialog) { test::PressOk(dialog); });
        ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::FileNew));
        guitest::WaitForPaint();
    }
    {
        // Connect, and the maintenance window a connection opens when a diagnosis is due
        ModalScript script;
        script.Then([](wxDialog& dialog) { test::PressOk(dialog); });
        script.Then([](wxDialog& dialog) { dialog.EndModal(ZyDialog::kIdCancel); });
        ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::InstrumentConnect));
        ASSERT_TRUE(guitest::WaitFor([] { return Zy2DSDK_IsConnectInstrument() == kSerial; }));
        ASSERT_TRUE(guitest::WaitFor([&] { return program.MaintenanceAutoOpenFlag() == 0; }));
        frame->PollConnectedFlag();
    }
    // a real key goes where the window manager put the keyboard
    const auto pressWhenActive = [&desktop](wxDialog& dialog, const char* key) {
        if (!guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &dialog); })) {
            ADD_FAILURE() << dialog.GetTitle() << " not active\n" << KeysOn(desktop);
            dialog.EndModal(ZyDialog::kIdCancel);
            return;
        }
        desktop.PressKey(key);
    };
    int ended = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ModalScript script;
        bool resultShown = false;
        script.Then([&](wxDialog& info) {
            ASSERT_NE(dynamic_cast<MaintenanceInfo*>(&info), nullptr) << info.GetTitle();
            if (!guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &info); })) {
                ADD_FAILURE() << "the maintenance window not active\n" << KeysOn(desktop);
                info.EndModal(ZyDialog::kIdCancel);
                return;
            }
            script.Then([&](wxDialog& start) { pressWhenActive(start, "Return"); });
            script.Then([](wxDialog&) {}); // the progress, ended by the instrument
            script.Then([&](wxDialog& result) {
                resultShown = dynamic_cast<MaintenanceResult*>(&result) != nullptr;
                pressWhenActive(result, "Return");
            });
            wxCommandEvent run(wxEVT_BUTTON, MaintenanceInfo::IdStartDiagnosis);
            run.SetEventObject(info.FindWindow(MaintenanceInfo::IdStartDiagnosis));
            info.GetEventHandler()->ProcessEvent(run);
            // the user's Escape once the window manager shows the window active again (or never does)
            guitest::WaitFor([&] { return ActiveByTheWindowManager(desktop, &info); }, 5000);
            const std::string before = KeysOn(desktop);
            desktop.PressKey("Escape");
            if (guitest::WaitFor([&] { return !info.IsShown(); }, 5000)) {
                ++ended;
                return;
            }
            ADD_FAILURE() << "Escape did not end the maintenance window: the keys went nowhere\n" << before;
            info.EndModal(ZyDialog::kIdCancel);
        });
        ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::MaintenanceInfo));
        EXPECT_TRUE(resultShown);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        if (testing::Test::HasFatalFailure()) break;
    }
    EXPECT_EQ(rounds, ended);
    test::EndProgramRun(&program, frame, root);
}

// Runs one test of this program again as a child, on an X screen of its own (screen as Xvfb takes
// it, at dpi) with the window manager on it and variable set; whether its one test passed.
testing::AssertionResult RunOnDesktopOfItsOwn(const std::string& screen, int dpi, const char* variable,
                                              const std::string& filter) {
    const fs::path state = fs::temp_directory_path() /
                           ("zy-desktop-own-" + std::to_string(::getpid()) + "-" + std::to_string(dpi));
    const guitest::ChildResult started = guitest::RunChild(
        {"/bin/bash", ZY_XVFB_FIXTURE, "start", state.string(), screen, std::to_string(dpi), "openbox"},
        120000);
    std::string display;
    std::getline(std::ifstream(state / "display"), display);
    if (started.exitCode != 0 || display.empty()) {
        guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
        return testing::AssertionFailure() << "no display: " << started.output;
    }
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/env", "DISPLAY=" + display, "XAUTHORITY=" + (state / "Xauthority").string(),
         dpi == 144 ? "GDK_DPI_SCALE=1.5" : "GDK_DPI_SCALE=1", std::string(variable) + "=1",
         fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + filter},
        400000);
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", state.string()}, 30000);
    fs::remove_all(state);
    return test::ChildPassedOneTest(child);
}

} // namespace

// Ten rounds on a 1366 x 768 desktop at 96 dpi, and ten on a 1920 x 1080 one at 144 dpi.
TEST(DesktopWindows, TheKeysAreBackAfterEachSelfDiagnosisResultAt1366x768) {
    if (std::getenv(kDiagnosisChild) != nullptr) GTEST_SKIP() << "the child itself";
    EXPECT_TRUE(RunOnDesktopOfItsOwn("1366x768x24", 96, kDiagnosisChild, "DesktopWindowsOfItsOwn.*"));
}

TEST(DesktopWindows, TheKeysAreBackAfterEachSelfDiagnosisResultAt1920x1080And144Dpi) {
    if (std::getenv(kDiagnosisChild) != nullptr) GTEST_SKIP() << "the child itself";
    EXPECT_TRUE(RunOnDesktopOfItsOwn("1920x1080x24", 144, kDiagnosisChild, "DesktopWindowsOfItsOwn.*"));
}

TEST(DesktopWindowsOfItsOwn, TenSelfDiagnosisRoundsEndedByEscape) {
    if (std::getenv(kDiagnosisChild) == nullptr) GTEST_SKIP() << "run by DesktopWindows";
    guitest::UseChildFontResolution();
    SelfDiagnosisRoundsEndedByEscape(10);
}
