// The monkey: seeded random keys and clicks into every window of the program as the composition root
// builds it, with a measured project open and the simulated instrument connected. Each window's
// session runs in a child process of its own on a display of its own, so a crash, a hang or a
// toolkit assertion fails the run with the seed, the window and the last inputs.
#include "MonkeyInput.h"
#include "MonkeyWatchdog.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/ChildProcess.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"

#include "app/controls/CZyTabFlow.h"
#include "app/controls/FileChooser.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/MenuItemIds.h"
#include "app/data/window/DataOutputDlg.h"
#include "app/data/window/DataSetting.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/window/CAboutDlg.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/StartDlg.h"
#include "app/frame/window/ToolbarCustomizer.h"
#include "app/frame/window/WindowsDialog.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MesumentSyncFreq.h"
#include "app/measure/window/ProgressDialog.h"
#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/res/MenuDescription.h"
#include "app/spot/window/ColorTableSetting.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/EvaluationRangeCondition.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/NewOption.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/docview.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/textentry.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr int kSerial = 21000001;
constexpr std::uint64_t kCiSeed = 20261216;
constexpr int kCiSteps = 80;
constexpr std::size_t kInputsShown = 30;

// Windows whose known fault another change is curing: the CI run leaves them out until it lands
// (ZY_MONKEY_WINDOWS names them to run them anyway).
struct KnownFault {
    const char* window;
    const char* reason;
};
constexpr std::array<KnownFault, 0> kKnownFaults{};

std::string Env(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

void Log(const std::string& line) {
    std::fprintf(stderr, "monkey: %s\n", line.c_str());
    std::fflush(stderr);
}

void Press(wxWindow& window, int id) {
    wxWindow* button = window.FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    (button != nullptr ? button : &window)->GetEventHandler()->ProcessEvent(click);
}

// Ends a dialog the run is done with: its own Cancel where it has one, so that it cleans up as it does
// for the user.
void EndDialog(wxDialog& dialog) {
    if (dialog.FindWindow(ZyDialog::kIdCancel) != nullptr) Press(dialog, ZyDialog::kIdCancel);
    if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
}

std::string TypeName(const wxWindow& window) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status);
    const std::string text = status == 0 && name != nullptr ? name : typeid(window).name();
    std::free(name);
    return text;
}

// A window's own seed from the run's seed: one window's session can be run again alone.
std::uint64_t WindowSeed(std::uint64_t seed, const std::string& window) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : window)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return seed ^ hash;
}

bool Inside(const fs::path& root, const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    const auto [rootEnd, pathPos] = std::mismatch(root.begin(), root.end(), normal.begin(), normal.end());
    (void)pathPos;
    return rootEnd == root.end();
}

// ---------------------------------------------------------------------------------------------------
// The child process: the program, its measured project, and one window under random input.

class Monkey;

// Every dialog that opens: the next expected one runs its step; any other is a box that popped up
// and is closed, with Escape first as a user would, then through EndModal.
class MonkeyDialogs : public wxModalDialogHook {
public:
    using Match = std::function<bool(wxDialog&)>;
    using Step = std::function<void(wxDialog&)>;

    MonkeyDialogs() : m_deadLoops(*this) { Register(); }
    ~MonkeyDialogs() override { Unregister(); }

    void Expect(Match match, Step step) { m_expected.push_back({std::move(match), std::move(step)}); }
    void Clear() { m_expected.clear(); }

protected:
    int Enter(wxDialog* dialog) override {
        // a message box is the catcher's: it reads and answers it in the box's own loop
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            m_running.push_back(dialog);
            m_openBoxes.push_back(dialog);
            ++s_boxesOpen;
            ++m_boxes;
            Log("message box " + std::to_string(m_boxes) + " read: \"" + box->GetCaption().utf8_string() +
                "\": " + box->GetMessage().utf8_string());
            return wxID_NONE;
        }
        for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
            if (!it->match(*dialog)) continue;
            Step step = std::move(it->step);
            m_expected.erase(it);
            m_running.push_back(dialog);
            RunWhenOnTop(dialog, std::move(step));
            return wxID_NONE;
        }
        m_running.push_back(dialog);
        ++s_popups;
        m_popups.push_back(dialog);
        const std::string name = TypeName(*dialog);
        Log("closing " + name + " \"" + dialog->GetTitle().utf8_string() + "\" that opened");
        wxWeakRef<wxDialog> weak(dialog);
        dialog->CallAfter([this, weak, name] { Close(weak, name); });
        return wxID_NONE;
    }
    // A step runs in its dialog's own loop: a dialog that opens one above itself at once (a CallAfter
    // queued before its ShowModal) runs that one first, and the step waits for it to end.
    void RunWhenOnTop(wxDialog* dialog, Step step) {
        dialog->CallAfter([this, dialog, step = std::move(step)]() mutable {
            if (!m_running.empty() && m_running.back() != dialog) {
                m_deferred.push_back({dialog, std::move(step)});
                return;
            }
            guitest::ShowAndPaint(dialog);
            step(*dialog);
        });
    }
    void RunDeferred() {
        for (auto it = m_deferred.begin(); it != m_deferred.end(); ++it) {
            if (m_running.empty() || m_running.back() != it->first) continue;
            auto [dialog, step] = std::move(*it);
            m_deferred.erase(it);
            guitest::ShowAndPaint(dialog);
            step(*dialog);
            return;
        }
    }
    void Exit(wxDialog* dialog) override {
        if (std::erase(m_popups, dialog) > 0) --s_popups;
        if (std::erase(m_openBoxes, dialog) > 0) --s_boxesOpen;
        std::erase_if(m_deferred, [dialog](const auto& entry) { return entry.first == dialog; });
        m_running.erase(std::remove(m_running.begin(), m_running.end(), dialog), m_running.end());
    }

private:
    void Close(wxWeakRef<wxDialog> dialog, const std::string& name) {
        ++s_closing;
        // the toolkit's own boxes are not modal by IsModal: their ShowModal has not returned
        const auto open = [&] {
            if (dialog.get() == nullptr) return false;
            if (!IsNative(*dialog)) return dialog->IsModal();
            return std::find(m_running.begin(), m_running.end(), dialog.get()) != m_running.end() &&
                   dialog->GetHandle() != nullptr && m_visible != nullptr && m_visible(dialog->GetHandle());
        };
        guitest::Pump(60);
        // a progress ends by itself
        if (name.find("Progress") != std::string::npos) guitest::WaitFor([&] { return !open(); }, 15000);
        if (open()) {
            wxUIActionSimulator sim;
            sim.MouseMove(dialog->ClientToScreen(wxPoint(dialog->GetClientSize().x / 2, 4)));
            guitest::Pump(10);
            sim.Char(WXK_ESCAPE);
            guitest::WaitFor([&] { return !open(); }, 1000);
        }
        if (open()) {
            Log(name + " stayed after Escape: ended");
            if (IsNative(*dialog))
                EndNative(*dialog);
            else
                dialog->EndModal(wxID_CANCEL);
        }
        --s_closing;
    }
    // The toolkit's own dialogs run a loop of GTK's, which only GTK's answer ends.
    static bool IsNative(wxDialog& dialog) {
        return dynamic_cast<wxColourDialog*>(&dialog) != nullptr ||
               dynamic_cast<wxFontDialog*>(&dialog) != nullptr ||
               dynamic_cast<wxMessageDialogBase*>(&dialog) != nullptr;
    }
    static void EndNative(wxDialog& dialog) {
        using Respond = void (*)(void*, int);
        static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        constexpr int kGtkResponseCancel = -6;
        if (respond != nullptr && dialog.GetHandle() != nullptr)
            respond(dialog.GetHandle(), kGtkResponseCancel);
        guitest::Pump(50);
    }
    using Visible = int (*)(void*);
    const Visible m_visible = reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));

public:
    int Boxes() const { return m_boxes; }
    // A box that opened is being closed, or its loop has not yet ended: the inputs wait.
    // A box up is the catcher's to answer: no Escape races it.
    static bool Closing() { return s_closing > 0 || s_popups > 0 || s_boxesOpen > 0; }

private:
    static inline int s_closing = 0;
    static inline int s_popups = 0;
    std::vector<wxDialog*> m_popups;
    int m_boxes = 0;
    static inline int s_boxesOpen = 0;
    std::vector<wxDialog*> m_openBoxes;

    struct Expected {
        Match match;
        Step step;
    };
    std::deque<Expected> m_expected;
    std::vector<wxDialog*> m_running;
    std::vector<std::pair<wxDialog*, Step>> m_deferred;

    // A dialog ended while a loop above its own ran: its modal loop goes on with nothing shown, and
    // the program waits for ever. Named at once rather than left to the watchdog.
    class DeadLoops : public wxTimer {
    public:
        explicit DeadLoops(MonkeyDialogs& dialogs) : m_dialogs(dialogs) { Start(500); }
        void Notify() override {
            m_dialogs.RunDeferred();
            const auto now = std::chrono::steady_clock::now();
            const std::vector<wxDialog*>& running = m_dialogs.m_running;
            std::erase_if(m_ended, [&](const auto& entry) {
                return std::find(running.begin(), running.end(), entry.first) == running.end();
            });
            for (wxDialog* dialog : running) {
                if (IsNative(*dialog) || dialog->IsModal()) {
                    m_ended.erase(dialog);
                    continue;
                }
                const auto [at, added] = m_ended.emplace(dialog, now);
                if (added || now - at->second < std::chrono::seconds(5)) continue;
                Log("hang: " + TypeName(*dialog) + " ended, but its modal loop runs on with nothing shown");
                MonkeyWatchdog::PrintBacktrace();
                std::fflush(stderr);
                _exit(MonkeyWatchdog::kHangExit);
            }
        }

    private:
        MonkeyDialogs& m_dialogs;
        std::map<wxDialog*, std::chrono::steady_clock::time_point> m_ended;
    };
    DeadLoops m_deadLoops;
};

// An input that does not return: a popup menu or a list's popup waits in a loop of its own. It is
// answered with Escape or an item chosen with the arrows and Return.
class StuckInputAnswer : public wxTimer {
public:
    explicit StuckInputAnswer(std::uint64_t seed) : m_random(seed) { Start(150); }
    void Arm() {
        m_armed = true;
        m_since = std::chrono::steady_clock::now();
    }
    void Disarm() { m_armed = false; }

    void Notify() override {
        if (!m_armed || MonkeyDialogs::Closing() ||
            std::chrono::steady_clock::now() - m_since < std::chrono::milliseconds(600))
            return;
        m_since = std::chrono::steady_clock::now();
        wxUIActionSimulator sim;
        if (std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
            Log("an input waits: Escape");
            sim.Char(WXK_ESCAPE);
            return;
        }
        const int downs = std::uniform_int_distribution<int>(1, 5)(m_random);
        Log("an input waits: Down x" + std::to_string(downs) + ", Return");
        for (int i = 0; i < downs; ++i)
            sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    }

private:
    std::mt19937_64 m_random;
    bool m_armed = false;
    std::chrono::steady_clock::time_point m_since;
};

// One window's session: the program built through its root, a measured project, the window opened
// the way the user opens it, and random inputs until the step budget is spent.
class Monkey {
public:
    using Opener = std::function<void(Monkey&)>;

    Monkey(std::string window, std::uint64_t seed, int steps, fs::path root)
        : m_window(std::move(window)), m_seed(seed), m_stepsLeft(steps), m_root(std::move(root)),
          m_input(seed), m_stuck(seed + 1) {}

    void Build();
    void Run(const Opener& open);
    void TearDown();

    // The window's table row opens it with these.
    void Choose(int command) {
        wxMenu* menu = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(MenuItemId(command), &menu);
        if (item == nullptr) {
            // a command of the command pane or a toolbar only
            m_frame->Dispatch(command);
            return;
        }
        m_frame->RefreshMenuBar();
        menu->UpdateUI(m_frame);
        if (!item->IsEnabled()) {
            Log("menu item " + std::to_string(command) + " is disabled");
            return;
        }
        menu->SendEvent(MenuItemId(command), item->IsCheckable() ? !item->IsChecked() : -1);
    }
    template <class Dialog> void ExpectWindow(MonkeyDialogs::Step before = {}) {
        m_dialogs.Expect([](wxDialog& d) { return dynamic_cast<Dialog*>(&d) != nullptr; },
                         [this, before](wxDialog& d) {
                             if (before) before(d);
                             Session(&d, &d);
                         });
    }
    template <class Dialog> void ExpectOnTheWay(MonkeyDialogs::Step step) {
        m_dialogs.Expect([](wxDialog& d) { return dynamic_cast<Dialog*>(&d) != nullptr; }, std::move(step));
    }
    // A window the command shows without a modal loop of its own: the session, then its close box.
    template <class Window> void SessionOnShown() {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* window = dynamic_cast<Window*>(top); window != nullptr && window->IsShown()) {
                wxWeakRef<wxWindow> weak(window);
                Session(window, nullptr);
                if (weak.get() != nullptr && !wxTheApp->IsScheduledForDestruction(weak.get())) weak->Close();
                guitest::Pump(50);
                return;
            }
    }
    // Opens the window again while the budget lasts, then ends the dialog that opens it.
    void Repeat(wxDialog& opener, const std::function<void()>& open);
    void Session(wxWindow* target, wxDialog* modal);
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    CZy2DwView* DataView() const;
    CMainFrame* Frame() const { return m_frame; }
    int StepsLeft() const { return m_stepsLeft; }
    bool Entered() const { return m_entered; }

private:
    void KeepFoldersInside();
    void Measure();

    std::string m_window;
    std::uint64_t m_seed;
    int m_stepsLeft;
    int m_step = 0;
    fs::path m_root;
    MonkeyInput m_input;
    StuckInputAnswer m_stuck;
    std::deque<std::string> m_lastInputs;
    // Random input raises refusals: every box of the session is read and answered with its default,
    // and outlives the program, whose closing may ask too.
    guitest::MessageBoxCatcher m_boxes;
    ProgramRoot m_program;
    wxWeakRef<CMainFrame> m_frame;
    MonkeyDialogs m_dialogs;
    std::unique_ptr<MonkeyWatchdog> m_watchdog;
    bool m_entered = false;
    wxStopWatch m_timer;
};

void Monkey::Build() {
    wxStopWatch setup;
    ASSERT_EQ("", test::StartSimulatedInstrument(m_root / "calib", kSerial));
    Log("calibration set made in " + std::to_string(setup.Time()) + " ms");
    ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
    options.log = nullptr;
    ASSERT_TRUE(m_program.Build(options));
    m_frame = m_program.MainFrame();
    ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_program.Settings().CalibDataPath.c_str()));
    // the file dialogs are the toolkit's own: they answer Cancel
    FileChooser::SetAnswer([](const FileChooser::Request&) {
        Log("file dialog: cancelled");
        return std::vector<std::string>{};
    });
    m_frame->SetSize(20, 20, 1200, 820);
    wxTheApp->SetTopWindow(m_frame);
    m_frame->Show();
    guitest::Pump(100);

    // File > New, F5 with the one instrument, then one measurement with the stored condition
    ExpectOnTheWay<ZyDialog>([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
    Choose(cmd::FileNew);
    guitest::Pump(50);
    ExpectOnTheWay<ZyDialog>([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
    Choose(cmd::InstrumentConnect);
    ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    m_frame->PollConnectedFlag();
    guitest::Pump(300); // the maintenance window asked for by the connection is closed
    Log("program built and connected in " + std::to_string(setup.Time()) + " ms");
    ASSERT_NO_FATAL_FAILURE(Measure());
    Log("measured in " + std::to_string(setup.Time()) + " ms");
}

void Monkey::Measure() {
    std::string folder;
    m_program.Project()->GetProjectFolder(folder);
    const auto measured = [&] {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".dzy") return true;
        return false;
    };
    m_dialogs.Clear();
    ExpectOnTheWay<ZyDialog>([](wxDialog&) {}); // the progress ends by itself with the data
    Choose(cmd::MeasureRun);
    ASSERT_TRUE(guitest::WaitFor(measured, 30000)) << "no measurement";
    guitest::Pump(300);
    m_dialogs.Clear();
    ASSERT_NE(List(), nullptr);
    ASSERT_EQ(1u, List()->GetSelectedPaths().size());
    ASSERT_NE(DataView(), nullptr);
    ASSERT_TRUE(DataView()->PanelHasData());
}

CZy2DwView* Monkey::DataView() const {
    wxDocManager* docs = m_program.DocManager();
    if (docs == nullptr || docs->GetCurrentDocument() == nullptr) return nullptr;
    return dynamic_cast<CZy2DwView*>(docs->GetCurrentDocument()->GetFirstView());
}

void Monkey::Run(const Opener& open) {
    m_timer.Start();
    m_watchdog = std::make_unique<MonkeyWatchdog>(
        std::chrono::seconds(std::stoi(Env("ZY_MONKEY_HANG_SECONDS", "30"))));
    int opened = 0;
    while (m_stepsLeft > 0 && m_frame.get() != nullptr) {
        const int before = m_stepsLeft;
        m_entered = false;
        open(*this);
        m_dialogs.Clear();
        guitest::Pump(50);
        m_watchdog->Beat();
        if (!m_entered) {
            // the first opening must work; later a closed project or instrument may refuse it
            if (opened == 0) ADD_FAILURE() << "the window " << m_window << " did not open";
            Log("the window did not open again: the run moves on");
            break;
        }
        ++opened;
        // a window that closes at once, again and again
        if (before == m_stepsLeft && opened > 3) break;
    }
    Log("done " + m_window + " after " + std::to_string(m_step) + " inputs, " + std::to_string(opened) +
        " openings, " + std::to_string(m_dialogs.Boxes()) + " message boxes, " +
        std::to_string(m_timer.Time() / 1000) + " s");
    m_watchdog.reset();
}

void Monkey::Session(wxWindow* target, wxDialog* modal) {
    m_entered = true;
    wxWeakRef<wxWindow> weak(target);
    const auto alive = [&] {
        if (weak.get() == nullptr) return false;
        // a closed window may stay shown until it is deleted: the user is done with it
        if (wxTheApp->IsScheduledForDestruction(wxGetTopLevelParent(weak.get()))) return false;
        return modal == nullptr ? weak->IsShownOnScreen() : static_cast<wxDialog*>(weak.get())->IsModal();
    };
    // a dialog hidden while its modal loop runs on leaves the user nothing to answer
    const auto hiddenButModal = [&] {
        return modal != nullptr && alive() &&
               !guitest::WaitFor([&] { return !alive() || weak->IsShownOnScreen(); }, 3000);
    };
    // the window's own start (a follow-up dialog, a live image) first
    guitest::Pump(200);
    const std::string shots = Env("ZY_MONKEY_SHOTS");
    if (!shots.empty() && alive()) {
        const fs::path here = fs::current_path();
        fs::current_path(shots);
        guitest::SaveScreenshot(wxGetTopLevelParent(weak.get()), "monkey-" + m_window);
        fs::current_path(here);
    }
    while (m_stepsLeft > 0 && alive()) {
        if (hiddenButModal()) {
            Log("hang: the dialog is hidden while its modal loop runs on");
            MonkeyWatchdog::PrintBacktrace();
            std::fflush(stderr);
            _exit(MonkeyWatchdog::kHangExit);
        }
        KeepFoldersInside();
        const MonkeyStep step = m_input.Next(weak->GetClientSize());
        ++m_step;
        --m_stepsLeft;
        Log("step " + std::to_string(m_step) + ": " + step.Describe());
        m_stuck.Arm();
        MonkeyInput::Perform(step, weak.get());
        m_stuck.Disarm();
        if (m_watchdog) m_watchdog->Beat();
    }
    // the budget is spent: the run moves on
    if (modal != nullptr && alive()) EndDialog(*modal);
}

// The options may name other folders: a folder the inputs moved out of the temporary root is put
// back inside it before the next input can confirm it.
void Monkey::KeepFoldersInside() {
    const fs::path cwd = fs::current_path();
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        if (auto* entry = dynamic_cast<wxTextEntry*>(window)) {
            const std::string value = entry->GetValue().utf8_string();
            if (value.find('/') != std::string::npos || value.find("..") != std::string::npos) {
                const fs::path path = fs::path(value).is_absolute() ? fs::path(value) : cwd / value;
                if (!Inside(m_root, path)) {
                    Log("the folder \"" + value + "\" lies outside the test's folder: put back inside");
                    entry->ChangeValue(wxString::FromUTF8((m_root / "elsewhere").string()));
                }
            }
        }
        for (wxWindow* child : window->GetChildren())
            visit(child);
    };
    for (wxWindow* top : wxTopLevelWindows)
        visit(top);
}

void Monkey::Repeat(wxDialog& opener, const std::function<void()>& open) {
    int opened = 0;
    while (m_stepsLeft > 0 && opener.IsModal()) {
        const int before = m_stepsLeft;
        open();
        guitest::Pump(50);
        ++opened;
        if (before == m_stepsLeft && opened > 3) break;
    }
    if (opener.IsModal()) EndDialog(opener);
}

void Monkey::TearDown() {
    m_dialogs.Clear();
    test::CloseProgram(m_program, m_frame.get());
    Zy2DSDK_Disable();
    zy5ksim_reset();
    for (const guitest::ShownBox& box : m_boxes.Shown())
        EXPECT_TRUE(box.onScreen) << "a message box not on the screen: " << box.caption << ": " << box.text;
}

// ---------------------------------------------------------------------------------------------------
// The windows, each opened as the user opens it.

struct MonkeyWindow {
    const char* name;
    Monkey::Opener open;
};

Monkey::Opener MeasurementPage(int page) {
    return [page](Monkey& m) {
        m.ExpectOnTheWay<ProgressDialog>([](wxDialog&) {}); // the dark-count table ends by itself
        m.ExpectWindow<MeasurementDialog>([page](wxDialog& d) {
            static_cast<MeasurementDialog&>(d).StepRow()->SetCurSel(page);
            guitest::Pump(100);
        });
        m.Choose(cmd::MeasureDialog);
    };
}

Monkey::Opener EvaluationPage(int page) {
    return [page](Monkey& m) {
        m.ExpectWindow<EvaluationConditionSetting>(
            [page](wxDialog& d) { static_cast<EvaluationConditionSetting&>(d).SelectPage(page); });
        m.List()->RunMenuCommand(DataListWnd::MenuEvaluation);
    };
}

// A window opened from a page of the evaluation condition.
template <class Dialog>
Monkey::Opener EvaluationChild(int page, std::function<void(EvaluationConditionSetting&)> open) {
    return [page, open](Monkey& m) {
        m.ExpectOnTheWay<EvaluationConditionSetting>([&m, page, open](wxDialog& d) {
            auto& setting = static_cast<EvaluationConditionSetting&>(d);
            setting.SelectPage(page);
            guitest::Pump(50);
            m.Repeat(d, [&] {
                m.ExpectWindow<Dialog>();
                open(setting);
            });
        });
        m.List()->RunMenuCommand(DataListWnd::MenuEvaluation);
    };
}

Monkey::Opener DataViewMode(int mode) {
    return [mode](Monkey& m) {
        CZy2DwView* view = m.DataView();
        if (view == nullptr || view->Canvas() == nullptr) return;
        view->Toolbar()->SelectViewMode(mode);
        guitest::Pump(100);
        m.Session(view->Canvas(), nullptr);
    };
}

const std::vector<MonkeyWindow>& Windows() {
    static const std::vector<MonkeyWindow> windows = {
        {"options",
         [](Monkey& m) {
             m.ExpectWindow<OptionsDlg>();
             m.Choose(cmd::Options);
         }},
        {"data-output",
         [](Monkey& m) {
             m.ExpectWindow<DataOutputDlg>();
             m.Choose(cmd::DataOutputSettings);
         }},
        {"user-calibration",
         [](Monkey& m) {
             m.ExpectWindow<UserCalibTypeSelection>();
             m.Choose(cmd::UserCalibration);
         }},
        {"user-calibration-edit",
         [](Monkey& m) {
             m.ExpectOnTheWay<UserCalibTypeSelection>([](wxDialog& d) {
                 static_cast<UserCalibTypeSelection&>(d).Choose(2);
                 Press(d, ZyDialog::kIdOk);
             });
             m.ExpectWindow<UserCalibEdit>();
             m.Choose(cmd::UserCalibration);
         }},
        {"maintenance",
         [](Monkey& m) {
             m.ExpectWindow<MaintenanceInfo>();
             m.Choose(cmd::MaintenanceInfo);
         }},
        {"main-window",
         [](Monkey& m) {
             // the panes, their context menus, the command pane, the toolbars and the menu bar
             m.Session(m.Frame(), nullptr);
         }},
        {"new-project",
         [](Monkey& m) {
             m.ExpectWindow<NewProjectDlg>();
             m.Choose(cmd::FileNew);
         }},
        {"start",
         [](Monkey& m) {
             m.ExpectWindow<StartDlg>();
             m.Frame()->Dispatch(cmd::StartDialog);
         }},
        {"windows",
         [](Monkey& m) {
             m.ExpectWindow<WindowsDialog>();
             m.Choose(cmd::WindowsDialog);
         }},
        {"toolbar-customize",
         [](Monkey& m) {
             m.Choose(cmd::ToolbarCustomize);
             m.SessionOnShown<ToolbarCustomizer>();
         }},
        {"about",
         [](Monkey& m) {
             m.ExpectWindow<CAboutDlg>();
             m.Choose(cmd::AppAbout);
         }},
        {"measurement-finder", MeasurementPage(0)},
        {"measurement-condition", MeasurementPage(1)},
        {"measurement-perform", MeasurementPage(2)},
        {"measurement-sync",
         [](Monkey& m) {
             m.ExpectOnTheWay<ProgressDialog>([](wxDialog&) {});
             m.ExpectOnTheWay<MeasurementDialog>([&m](wxDialog& d) {
                 auto& measurement = static_cast<MeasurementDialog&>(d);
                 measurement.StepRow()->SetCurSel(0);
                 guitest::Pump(100);
                 m.Repeat(d, [&] {
                     m.ExpectWindow<MesumentSyncFreq>();
                     Press(*measurement.PageWindow(0), MeasureFinderPage::IdSyncButton);
                 });
             });
             m.Choose(cmd::MeasureDialog);
         }},
        {"evaluation-ranges", EvaluationPage(EvaluationConditionSetting::RangePage)},
        {"evaluation-spots", EvaluationPage(EvaluationConditionSetting::SpotPage)},
        {"evaluation-results", EvaluationPage(EvaluationConditionSetting::ResultPage)},
        {"evaluation-range-settings", EvaluationChild<EvaluationRangeCondition>(
                                          EvaluationConditionSetting::RangePage,
                                          [](EvaluationConditionSetting& s) {
                                              s.RangeSetting()->Command(EvaluationRangeSetting::kIdSettings);
                                          })},
        {"spot-new-layout", EvaluationChild<NewLayout>(EvaluationConditionSetting::SpotPage,
                                                       [](EvaluationConditionSetting& s) {
                                                           s.SpotsSetting()->Command(
                                                               SpotSetting::kIdNewLayout);
                                                       })},
        {"spot-new-shape", EvaluationChild<NewOption>(EvaluationConditionSetting::SpotPage,
                                                      [](EvaluationConditionSetting& s) {
                                                          s.SpotsSetting()->Command(SpotSetting::kIdNewShape);
                                                      })},
        {"spot-color-table", EvaluationChild<ColorTableSetting>(EvaluationConditionSetting::ResultPage,
                                                                [](EvaluationConditionSetting& s) {
                                                                    Press(*s.ResultDisplay(),
                                                                          SpotResultDisplay::kIdColorTable);
                                                                })},
        {"spot-advanced",
         [](Monkey& m) {
             // a 3 x 3 grid laid on the spot page, its first spot chosen in the results
             m.ExpectOnTheWay<EvaluationConditionSetting>([&m](wxDialog& d) {
                 auto& setting = static_cast<EvaluationConditionSetting&>(d);
                 setting.SelectPage(EvaluationConditionSetting::SpotPage);
                 guitest::Pump(50);
                 m.ExpectOnTheWay<NewLayout>([](wxDialog& dialog) {
                     auto& layout = static_cast<NewLayout&>(dialog);
                     for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
                         layout.Box(id)->TextCtrl()->ChangeValue(wxString());
                         layout.Box(id)->TextCtrl()->WriteText("3");
                     }
                     Press(layout, ZyDialog::kIdOk);
                 });
                 setting.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
                 setting.SelectPage(EvaluationConditionSetting::ResultPage);
                 guitest::Pump(50);
                 m.Repeat(d, [&] {
                     MyFreezableListCtrl* list = setting.ResultDisplay()->List();
                     list->ClearSelection();
                     if (list->GetItemCount() > 0) list->SelectItem(0);
                     m.ExpectWindow<SpotAdvancedSettings>();
                     Press(*setting.ResultDisplay(), SpotResultDisplay::kIdAdvanced);
                 });
             });
             m.List()->RunMenuCommand(DataListWnd::MenuEvaluation);
         }},
        {"data-settings",
         [](Monkey& m) {
             m.ExpectWindow<DataSetting>();
             m.List()->RunMenuCommand(DataListWnd::MenuDataSettings);
         }},
        {"graph-settings",
         [](Monkey& m) {
             m.ExpectWindow<CGraphSettingsDlg>();
             if (CZy2DwView* view = m.DataView()) view->Panel()->RunCommand(cmd::PanelGraphSettings);
         }},
        {"mura",
         [](Monkey& m) {
             // its processing options come first; their OK shows the mura window
             m.ExpectOnTheWay<CMuraProcessingOptions>([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
             m.ExpectWindow<CMuraDialog>();
             m.Choose(cmd::MuraEvaluation);
         }},
        {"view-pseudo-colour", DataViewMode(0)},
        {"view-cross-section", DataViewMode(1)},
        {"view-spot", DataViewMode(2)},
        {"view-chromaticity", DataViewMode(3)},
    };
    return windows;
}

// The child's side: runs only when the parent run starts it.
TEST(MonkeySession, OneWindowForTheParentRun) {
    const std::string window = Env("ZY_MONKEY_WINDOW");
    if (Env("ZY_MONKEY_CHILD") != "1" || window.empty()) GTEST_SKIP() << "started by the parent run only";
    const auto row = std::find_if(Windows().begin(), Windows().end(),
                                  [&](const MonkeyWindow& w) { return w.name == window; });
    ASSERT_NE(row, Windows().end()) << "no window " << window;
    const fs::path root = Env("ZY_MONKEY_ROOT");
    ASSERT_FALSE(root.empty());
    // relative folders typed into the options land inside the root
    fs::create_directories(root / "work" / "here");
    fs::current_path(root / "work" / "here");
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
        std::fprintf(stderr, "\nmonkey: toolkit assertion \"%s\" in %s (%s:%d): %s\n",
                     condition.utf8_str().data(), function.utf8_str().data(), file.utf8_str().data(), line,
                     message.utf8_str().data());
        MonkeyWatchdog::PrintBacktrace();
        std::fflush(stderr);
        _exit(MonkeyWatchdog::kAssertionExit);
    });
    Monkey monkey(window, std::stoull(Env("ZY_MONKEY_WINDOW_SEED", "1")),
                  std::stoi(Env("ZY_MONKEY_STEPS", "150")), root);
    monkey.Build();
    if (!HasFatalFailure()) monkey.Run(row->open);
    monkey.TearDown();
}

// ---------------------------------------------------------------------------------------------------
// The parent: one child per window, on displays of their own, a few at a time.

struct Verdict {
    std::string window;
    std::uint64_t seed = 0;
    guitest::ChildResult result;
};

// Backtrace lines of the test program itself carry offsets only: named through addr2line when it is
// there.
std::vector<std::string> NameFrames(const std::vector<std::string>& lines) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const std::string marker = exe + "(+";
    std::vector<std::string> command = {"/usr/bin/addr2line", "-f", "-C", "-s", "-e", exe};
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t start = lines[i].find(marker);
        if (start == std::string::npos) continue;
        const std::size_t end = lines[i].find(')', start);
        if (end == std::string::npos) continue;
        command.push_back(lines[i].substr(start + marker.size(), end - start - marker.size()));
        at.push_back(i);
    }
    if (at.empty() || !fs::exists(command[0])) return lines;
    const guitest::ChildResult named = guitest::RunChild(command, 60000);
    if (named.exitCode != 0) return lines;
    std::istringstream out(named.output);
    std::vector<std::string> result = lines;
    for (std::size_t i : at) {
        std::string function, place;
        if (!std::getline(out, function) || !std::getline(out, place)) break;
        result[i] = "  " + function + " (" + place + ")";
    }
    return result;
}

// What a failed session left: the last inputs and what came after the first failure line.
std::string Report(const Verdict& v, std::uint64_t runSeed, int steps) {
    std::istringstream lines(v.result.output);
    std::deque<std::string> inputs;
    std::vector<std::string> failure;
    std::string line, cause;
    while (std::getline(lines, line)) {
        const bool event = line.rfind("monkey: step ", 0) == 0 || line.rfind("monkey: closing ", 0) == 0 ||
                           line.rfind("monkey: an input waits", 0) == 0 ||
                           line.find(" stayed after ") != std::string::npos;
        if (event) {
            inputs.push_back(line.substr(8));
            if (inputs.size() > kInputsShown) inputs.pop_front();
            continue;
        }
        const bool first =
            failure.empty() &&
            (line.rfind("monkey: crash", 0) == 0 || line.rfind("monkey: hang", 0) == 0 ||
             line.rfind("monkey: toolkit assertion", 0) == 0 || line.find("Failure") != std::string::npos);
        if (first) cause = line;
        if ((first || !failure.empty()) && failure.size() < 80) failure.push_back(line);
    }
    std::ostringstream out;
    out << "window \"" << v.window << "\", seed " << runSeed << " (window seed " << v.seed << "), " << steps
        << " inputs: ";
    if (v.result.timedOut)
        out << "no end within the time limit (killed)";
    else if (!cause.empty())
        out << cause;
    else
        out << "exit code " << v.result.exitCode;
    out << "\n  again: ZY_MONKEY_SEED=" << runSeed << " ZY_MONKEY_WINDOWS=" << v.window
        << " ctest -R program_monkey_tests --output-on-failure\n  last inputs:\n";
    for (const std::string& input : inputs)
        out << "    " << input << "\n";
    if (failure.empty()) {
        // nothing recognised: the end of the output
        std::vector<std::string> all;
        std::istringstream again(v.result.output);
        while (std::getline(again, line))
            all.push_back(line);
        for (std::size_t i = all.size() > 60 ? all.size() - 60 : 0; i < all.size(); ++i)
            failure.push_back(all[i]);
    }
    out << "  output:\n";
    for (const std::string& l : NameFrames(failure))
        out << "    " << l << "\n";
    return out.str();
}

// A failed session's report: the window, both seeds, the command that runs it again, the last 30
// events (inputs and boxes closed) and the failure with what follows it; a child that printed
// nothing it knows ends with its last lines.
TEST(MonkeyReport, NamesTheWindowSeedsLastInputsAndTheFailure) {
    std::string output = "monkey: closing zy::MaintenanceInfo \"Instrument\" that opened\n";
    for (int i = 1; i <= 40; ++i)
        output += "monkey: step " + std::to_string(i) + ": key Tab\n";
    output += "monkey: an input waits: Escape\nmonkey: crash: signal 11 (Segmentation fault)\nframe one\n";
    Verdict crash{"options", 99, {-1, false, output}};
    const std::string report = Report(crash, 7, 40);
    EXPECT_NE(std::string::npos,
              report.find("window \"options\", seed 7 (window seed 99), 40 inputs: monkey: crash: "
                          "signal 11"))
        << report;
    EXPECT_NE(std::string::npos, report.find("ZY_MONKEY_SEED=7 ZY_MONKEY_WINDOWS=options ctest"));
    EXPECT_EQ(std::string::npos, report.find("step 11: ")) << "only the last 30 events";
    EXPECT_NE(std::string::npos, report.find("step 12: key Tab"));
    EXPECT_NE(std::string::npos, report.find("an input waits: Escape"));
    EXPECT_NE(std::string::npos, report.find("    frame one"));

    Verdict silent{"about", 1, {-1, true, "line a\nline b\n"}};
    const std::string killed = Report(silent, 7, 40);
    EXPECT_NE(std::string::npos, killed.find("no end within the time limit (killed)")) << killed;
    EXPECT_NE(std::string::npos, killed.find("    line b"));
}

// A display of one worker: the test run's Xvfb fixture, started in a folder of its own.
struct Display {
    fs::path state;
    std::string name;
};

bool StartDisplay(Display& display) {
    fs::create_directories(display.state);
    const guitest::ChildResult started =
        guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "start", display.state.string()}, 30000);
    std::ifstream in(display.state / "display");
    std::getline(in, display.name);
    return started.exitCode == 0 && !display.name.empty();
}

void StopDisplay(const Display& display) {
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", display.state.string()}, 30000);
}

TEST(MonkeyTest, EveryWindowTakesRandomInputWithoutCrashHangOrAssertion) {
    if (Env("ZY_MONKEY_CHILD") == "1") GTEST_SKIP() << "a child runs one window only";
    const std::uint64_t seed = std::stoull(Env("ZY_MONKEY_SEED", std::to_string(kCiSeed)));
    const int steps = std::stoi(Env("ZY_MONKEY_STEPS", std::to_string(kCiSteps)));
    const std::string named = Env("ZY_MONKEY_WINDOWS");
    std::vector<std::string> windows;
    if (named.empty()) {
        for (const MonkeyWindow& w : Windows()) {
            const auto known =
                std::find_if(std::begin(kKnownFaults), std::end(kKnownFaults),
                             [&](const KnownFault& f) { return f.window == std::string(w.name); });
            if (known != std::end(kKnownFaults))
                std::printf("monkey: %s left out: %s\n", w.name, known->reason);
            else
                windows.push_back(w.name);
        }
    } else {
        std::istringstream list(named);
        std::string name;
        while (std::getline(list, name, ','))
            windows.push_back(name);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int jobs = std::stoi(Env("ZY_MONKEY_JOBS", std::to_string(std::clamp(cores / 2, 2u, 4u))));
    const fs::path root = fs::temp_directory_path() / ("zy_monkey_" + std::to_string(::getpid()));
    fs::remove_all(root);

    // one display a worker, started one after the other (they choose free display numbers)
    std::vector<Display> displays;
    for (int i = 0; i < std::max(1, std::min<int>(jobs, int(windows.size()))); ++i) {
        Display display{root / ("display" + std::to_string(i)), {}};
        ASSERT_TRUE(StartDisplay(display)) << "no display for the monkey";
        displays.push_back(display);
    }
    std::mutex lock;
    std::size_t next = 0;
    std::vector<Verdict> verdicts;
    const auto worker = [&](const Display& display) {
        for (;;) {
            std::string window;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next == windows.size()) return;
                window = windows[next++];
            }
            const fs::path home = root / ("session-" + window);
            fs::create_directories(home / "home" / ".config");
            fs::create_directories(home / "home" / ".local" / "share");
            fs::create_directories(home / "run");
            fs::permissions(home / "run", fs::perms::owner_all);
            Verdict verdict{window, WindowSeed(seed, window), {}};
            const std::vector<std::string> command = {
                "/usr/bin/env",
                "ZY_MONKEY_CHILD=1",
                "ZY_MONKEY_WINDOW=" + window,
                "ZY_MONKEY_WINDOW_SEED=" + std::to_string(verdict.seed),
                "ZY_MONKEY_STEPS=" + std::to_string(steps),
                "ZY_MONKEY_ROOT=" + (home / "root").string(),
                "DISPLAY=" + display.name,
                "XAUTHORITY=" + (display.state / "Xauthority").string(),
                "HOME=" + (home / "home").string(),
                "XDG_CONFIG_HOME=" + (home / "home" / ".config").string(),
                "XDG_DATA_HOME=" + (home / "home" / ".local" / "share").string(),
                "XDG_CACHE_HOME=" + (home / "home" / ".cache").string(),
                "XDG_RUNTIME_DIR=" + (home / "run").string(),
                "ZY_MONKEY_SHOTS=" + (Env("ZY_MONKEY_VERBOSE") == "1" ? fs::current_path().string() : ""),
                fs::read_symlink("/proc/self/exe").string(),
                "--gtest_filter=MonkeySession.*",
                "--gtest_brief=1"};
            // the setup, then the inputs at about a fifth of a second each, with room to spare for a busy
            // machine: a hang is the watchdog's
            verdict.result = guitest::RunChild(command, 120000 + steps * 1000);
            std::error_code ec;
            fs::remove_all(home, ec);
            std::lock_guard<std::mutex> guard(lock);
            const bool passed = verdict.result.exitCode == 0 &&
                                verdict.result.output.find("monkey: done " + window) != std::string::npos;
            std::printf("monkey: %-28s %s\n", window.c_str(), passed ? "passed" : "FAILED");
            if (Env("ZY_MONKEY_VERBOSE") == "1") std::printf("%s\n", verdict.result.output.c_str());
            std::fflush(stdout);
            if (!passed) verdicts.push_back(std::move(verdict));
        }
    };
    std::vector<std::thread> workers;
    for (const Display& display : displays)
        workers.emplace_back(worker, std::cref(display));
    for (std::thread& w : workers)
        w.join();
    for (const Display& display : displays)
        StopDisplay(display);
    std::error_code ec;
    fs::remove_all(root, ec);
    for (const Verdict& v : verdicts)
        ADD_FAILURE() << Report(v, seed, steps);
}

} // namespace
