/*
 * Opens the measurement and upkeep windows one after another in each language and checks that
 * captions fit and that no control lies over a captioned button. A fixture class owns the services
 * the windows work on and offers a list of named factories; the test makes, shows, checks,
 * photographs and destroys one window at a time. A second test repeats the whole run in a child
 * process at 144 dpi.
 */
#include "gui/CaptionedButtons.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/StepRow.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/DataManager.h"
#include "app/core/MeasureCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/core/UserMessages.h"
#include "app/measure/CalibrationCopy.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/measure/window/CalibrationCopyProgress.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/MesumentSyncFreq.h"
#include "app/measure/window/QuietCalibrationTarget.h"
#include "app/measure/window/upkeep/MaintenanceExplanation.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/measure/window/upkeep/MaintenanceProgress.h"
#include "app/measure/window/upkeep/MaintenanceResult.h"
#include "app/measure/window/upkeep/MaintenanceStart.h"
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"
#include "app/res/LanguageLibrary.h"
#include "platform/ProgramFolder.h"

#include <wx/dcclient.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace zy {
namespace {

using test::ScriptedInstrumentSdk;

// Names a button by id and caption, so a failure can be traced to the control in any language.
std::string Describe(wxWindow* w) {
    return "button " + std::to_string(w->GetId()) + " \"" + w->GetLabel().utf8_string() + "\"";
}

// The shared check of captioned buttons, and one more: no other control over a captioned button
// (group boxes hold the others and are left out).
void CollectControlsOverButtons(wxWindow* parent, std::vector<std::string>& faults) {
    // Only visible children count, and hidden ones are not descended into either. Top-level
    // children are left out because their position is not relative to this parent.
    std::vector<wxWindow*> shown;
    for (wxWindow* w : parent->GetChildren())
        if (w->IsShown() && !w->IsTopLevel() && dynamic_cast<CZyGroupBox*>(w) == nullptr) shown.push_back(w);
    // GetRect is relative to the parent, so only siblings are compared here; the recursion repeats
    // the check inside each child with that child's own coordinates.
    for (wxWindow* w : shown) {
        CollectControlsOverButtons(w, faults);
        auto* button = dynamic_cast<CZyBTButton*>(w);
        if (button == nullptr || button->GetLabel().empty()) continue;
        // Two overlapping buttons are not reported by this loop, only another kind of control over
        // a button.
        for (wxWindow* other : shown)
            if (other != w && dynamic_cast<CZyBTButton*>(other) == nullptr &&
                other->GetRect().Intersects(w->GetRect()))
                faults.push_back(Describe(w) + ": over control " + std::to_string(other->GetId()));
    }
}

// Joins three checks into one list, so a single run reports everything wrong with a window; an
// empty list means it passed.
std::vector<std::string> ButtonFaults(wxWindow* top) {
    std::vector<std::string> faults = guitest::CaptionedButtonFaults(top);
    CollectControlsOverButtons(top, faults);
    // and the lists' cells and captions whole (the connect dialog's instruments)
    for (const std::string& fault : guitest::CutListFaults(top))
        faults.push_back(fault);
    return faults;
}

// Answers each message with Ok at once, so no box can open and hold up the run.
class Messages : public UserMessages {
public:
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int, const std::string&, MessageIcon, MessageButtons) override {
        return MessageAnswer::Ok;
    }
};

// Every window of the measurement and its upkeep with captioned buttons, in one language, over a
// scripted instrument; the pages and the condition panel in a dialog of the language's font, as the
// measurement dialog holds them.
class Windows {
public:
    // The helper and the upkeep services receive addresses of this object's members. It must
    // therefore stay where it is and outlive each window made from it.
    explicit Windows(const TextSource& texts) : m_texts(texts) {
        m_helper.facade = &m_facade;
        m_helper.workingCondition = &m_working;
        m_helper.workingMeasure = &m_measure;
        m_helper.shutterPosition = &m_position;
        m_helper.shutterCount = &m_count;
        m_helper.lastResult = &m_lastResult;
        m_upkeep.facade = &m_facade;
        m_upkeep.settings = &m_application;
        m_upkeep.texts = &m_texts;
        m_upkeep.messages = &m_messages;
        m_upkeep.showError = [](int) {};
        m_upkeep.postCommand = [](int) {};
        // A minute, meant to outlast the short time a window is open here.
        m_upkeep.countdownMs = 60000;
    }

    // remove_all accepts a folder that does not exist, so it does not matter whether a window ever
    // created it.
    ~Windows() { std::filesystem::remove_all(m_folder); }

    // The name goes into failure messages and screenshot file names, so it should stay unique. The
    // window is built only when make is called.
    struct Entry {
        const char* name;
        std::function<wxWindow*()> make;
    };

    // The factories capture this, so an entry may be used only while the object lives. Each call
    // of make builds a new top-level window, which the caller has to destroy.
    std::vector<Entry> Entries() {
        return {
            {"sync_frequency",
             [this] { return new MesumentSyncFreq(nullptr, m_measure, &m_texts, m_messages); }},
            {"measurement_progress", [this] { return MakeProgress(); }},
            {"connect_dialog",
             [this] {
                 return new ConnectDialog(nullptr, m_facade, m_project, m_application, m_messages, &m_texts);
             }},
            {"measurement_dialog", [this] { return MakeMeasurementDialog(); }},
            {"calibration_copy", [this] { return new CalibrationCopyProgress(nullptr, m_copy, &m_texts); }},
            {"condition_panel", [this] { return MakeConditionPanel(); }},
            {"finder_page", [this] { return MakeFinderPage(); }},
            {"maintenance_info", [this] { return new MaintenanceInfo(nullptr, m_upkeep, m_autoCheck); }},
            {"maintenance_explanation", [this] { return new MaintenanceExplanation(nullptr, m_upkeep); }},
            {"maintenance_start", [this] { return new MaintenanceStart(nullptr, m_upkeep); }},
            {"maintenance_progress", [this] { return new MaintenanceProgress(nullptr, m_upkeep); }},
            {"maintenance_result", [this] { return new MaintenanceResult(nullptr, m_upkeep, false, 3); }},
            {"calibration_postpone",
             [this] { return new PeriodicCalibrationNotificationPostpone(nullptr, m_upkeep); }},
        };
    }

private:
    // The services answer 1 without reaching an instrument, and the polling status stays the
    // zeroed m_status, so no measurement moves the dialog on while it is checked.
    wxWindow* MakeProgress() {
        MeasurementProgress::Services s;
        s.texts = &m_texts;
        s.calibrationTarget = &m_target;
        s.setNotifiedParty = [](platform::WindowHandle) { return 1; };
        s.sendCondition = [](const InstrumentCondition&) { return 1; };
        s.doMeasurement = [] { return 1; };
        s.stopMeasurement = [] { return 1; };
        s.pollingStatus = [this] { return &m_status; };
        s.showError = [](int) {};
        s.sound = [] {};
        s.timerMs = 60000;
        return new MeasurementProgress(nullptr, std::move(s), m_messages, m_project, m_data,
                                       m_folder.string(), &m_working);
    }
    // Takes lambdas instead of the facade: the condition query reports 1 and leaves the caller's
    // structure as it was.
    wxWindow* MakeMeasurementDialog() {
        MeasurementDialog::Services s;
        s.texts = &m_texts;
        s.getCondition = [](InstrumentCondition*) { return 1; };
        s.keepCondition = [](const InstrumentCondition&) {};
        s.stopFinder = [] { return 1; };
        s.mainWindowRect = ScreenRect{0, 0, 1000, 600};
        return new MeasurementDialog(nullptr, std::move(s), m_messages, m_project, m_folder.string(), 0);
    }
    // The panel and the page are no top-level windows, so they need a dialog around them that
    // supplies the language's texts.
    ZyDialog* Host(const wxSize& size) { return new ZyDialog(nullptr, wxID_ANY, "host", size, &m_texts); }
    wxWindow* MakeConditionPanel() {
        ZyDialog* host = Host(wxSize(480, 420));
        Measureparam_Detailed_Panel::Context c;
        c.helper = &m_helper;
        c.driver = &m_driver;
        c.target = &m_target;
        c.texts = &m_texts;
        c.messages = &m_messages;
        // The pointer is not kept because the host, as parent, owns the panel and deletes it with
        // itself. The host is returned, so the checks cover it and everything inside.
        new Measureparam_Detailed_Panel(host, wxPoint(10, 10), 460, std::move(c));
        return host;
    }
    wxWindow* MakeFinderPage() {
        ZyDialog* host = Host(wxSize(1040, 720));
        MeasureFinderPage::Context c;
        c.helper = &m_helper;
        c.buffers = &m_buffers;
        c.texts = &m_texts;
        c.showError = [](int) {};
        c.cancelDialog = [] {};
        c.enableApply = [] {};
        c.sleep = [](int) {};
        c.viewState = &m_viewState;
        auto* page = new MeasureFinderPage(host, std::move(c));
        // The page gets its size before LayoutControls, so that the controls are placed for the
        // host's real client area.
        page->SetSize(host->GetClientSize());
        page->LayoutControls();
        return host;
    }

    // A reference only: the language's texts belong to the caller and must outlive this object.
    const TextSource& m_texts;
    Messages m_messages;
    QuietCalibrationTarget m_target;
    // Members are constructed in the order declared, and several depend on earlier ones: the
    // facade needs m_sdk, the driver needs m_sdk and m_buffers, and the calibration copy needs
    // m_folder. Keep these orders when moving members.
    ScriptedInstrumentSdk m_sdk;
    InstrumentFacade m_facade{m_sdk};
    ProjectSettings m_project;
    ApplicationSettings m_application;
    DataManager m_data;
    // The process id keeps the 96 dpi run and its 144 dpi child apart; with one shared folder,
    // either could remove the other's files.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("zy_captions_" + std::to_string(::getpid()));
    InstrumentCondition m_working{};
    MeasureCondition m_measure;
    std::int32_t m_position = 10, m_count = 0, m_lastResult = 1;
    MeasurementParameterHelper m_helper;
    FinderBuffers m_buffers;
    MeasureViewState m_viewState;
    FinderDriver m_driver{m_sdk, m_buffers.Buffer(1), nullptr, {}};
    PollingStatus m_status{};
    CalibrationCopy m_copy{m_folder / "source", m_folder / "copy"};
    UpkeepServices m_upkeep;
    int m_autoCheck = 0;
};

// Every captioned button of the measurement windows in every language, at 96 dpi here and at 144 dpi
// in a child run: each caption on its button's face, nothing moved over a neighbour or out of its
// window. Pictures of each window land in the screenshots.
TEST(MeasureButtonCaptions, FitInThreeLanguages) {
    // Called before the first window is built, as the windows' text resolution is checked below.
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        // New for each language, so no setting or state left by one language's windows reaches the
        // next.
        Windows windows(texts);
        for (const Windows::Entry& entry : windows.Entries()) {
            wxWindow* window = entry.make();
            ASSERT_NE(window, nullptr);
            // Guards the check itself: at the wrong resolution the captions could fit and prove
            // nothing.
            EXPECT_EQ(TextDpi(window), guitest::At144DpiChild() ? 144 : 96);
            if (auto* dialog = dynamic_cast<ZyDialog*>(window)) dialog->ApplyTexts();
            window->SetPosition(wxPoint(20, 20));
            // shown and painted once: the check is of sizes, the picture of what it shows
            window->Show();
            // A failed ASSERT inside a lambda leaves only the lambda, so it ends this language's
            // windows, not the whole test function.
            ASSERT_TRUE(guitest::WaitFor([window] { return window->IsShownOnScreen(); }));
            window->Update();
            guitest::WaitForPaint();
            // ADD_FAILURE does not stop the test, so all faults of all windows appear in one run.
            for (const std::string& fault : ButtonFaults(window))
                ADD_FAILURE() << entry.name << " " << suffix << guitest::DpiSuffix() << ": " << fault;
            // at 96 dpi "Measurement condition" keeps the picture's width, set a little smaller
            if (auto* dialog = dynamic_cast<MeasurementDialog*>(window))
                for (const std::string& fault : guitest::StepRowFaults(dialog->StepRow(), false))
                    ADD_FAILURE() << entry.name << " " << suffix << guitest::DpiSuffix() << ": " << fault;
            guitest::SaveScreenshot(window, std::string("captions_") + entry.name + "_" + suffix +
                                                guitest::DpiSuffix());
            // wxWidgets deletes a destroyed top-level window later, from the event loop. Pumping
            // gives it the chance to go before the next window opens and before the services it
            // points to are gone.
            window->Destroy();
            guitest::Pump(10);
        }
    });
}

// The child runs only the named test and reports through its exit code; its output is attached to
// the failure, since its messages would otherwise not be seen here. The skip keeps a child from
// starting a child of its own.
TEST(MeasureButtonCaptions, FitAt144Dpi) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("MeasureButtonCaptions.FitInThreeLanguages");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
