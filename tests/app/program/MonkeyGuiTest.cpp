// The monkey: seeded random keys and clicks into every window of the program as the composition root
// builds it, with a measured project open and the simulated instrument connected. Each window's
// session runs the program in a child process of its own on a display of its own (and one session runs
// every window in turn in one program, with the toolkit's own file choosers); the driver, a
// thread of this parent process, sends the inputs as real X input from outside the program's loops
// and waits for the program's answer after each. A crash, a hang (no answer) or a toolkit assertion
// fails the run with the seed, the window, the last inputs and a backtrace.
#include "MonkeyBacktrace.h"
#include "MonkeyDriver.h"
#include "MonkeyInput.h"
#include "MonkeyRequests.h"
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
#include "app/frame/window/OptionsPathDlg.h"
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

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/textentry.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

extern char** environ;

namespace {

constexpr int kSerial = 21000001;
constexpr std::uint64_t kCiSeed = 20261216;
constexpr int kCiSteps = 80;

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
// The child process: the program, its measured project, and one window under test. The inputs come
// from the driver outside; the program runs its own loops, and the hooks here only answer requests,
// open the window through the program's commands, and end what is left at the end.

class Monkey;

// The driver's end of the log: every line of the session goes to standard error and to the driver,
// which keeps the last ones for the report.
MonkeyRequests* g_link = nullptr;

void Say(const std::string& line) {
    Log(line);
    if (g_link != nullptr) g_link->Say("L " + line);
}

// The toolkit's file and folder choosers (in a session of windows in turn, where no hook answers them).
bool IsChooser(wxDialog& dialog) {
    return dynamic_cast<wxFileDialog*>(&dialog) != nullptr || dynamic_cast<wxDirDialog*>(&dialog) != nullptr;
}

// The toolkit's own dialogs run a loop of GTK's, which only GTK's answer ends.
bool IsNative(wxDialog& dialog) {
    return IsChooser(dialog) || dynamic_cast<wxColourDialog*>(&dialog) != nullptr ||
           dynamic_cast<wxFontDialog*>(&dialog) != nullptr ||
           dynamic_cast<wxMessageDialogBase*>(&dialog) != nullptr;
}

// A chooser is GTK's own window: wx knows neither its size nor its place, GTK does.
struct ChooserLook {
    wxRect area;
    bool mapped = false;
    bool active = false;
};

ChooserLook LookAtChooser(wxDialog& chooser) {
    using Geometry = void (*)(void*, int*, int*);
    using Flag = int (*)(void*);
    static const auto position = reinterpret_cast<Geometry>(dlsym(RTLD_DEFAULT, "gtk_window_get_position"));
    static const auto size = reinterpret_cast<Geometry>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
    static const auto mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto active = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    ChooserLook look;
    void* window = chooser.GetHandle();
    if (window == nullptr || !position || !size || !mapped || !active) return look;
    position(window, &look.area.x, &look.area.y);
    size(window, &look.area.width, &look.area.height);
    look.mapped = mapped(window) != 0;
    look.active = look.mapped && active(window) != 0;
    return look;
}

// The folder a chooser shows, or empty (its recent files, say).
fs::path ChooserFolder(wxDialog& chooser) {
    using Get = char* (*)(void*);
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
    static const auto release = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!get || !release || chooser.GetHandle() == nullptr) return {};
    char* folder = get(chooser.GetHandle());
    if (folder == nullptr) return {};
    fs::path path(folder);
    release(folder);
    return path;
}

void SetChooserFolder(wxDialog& chooser, const fs::path& folder) {
    using Set = int (*)(void*, const char*);
    static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    if (set && chooser.GetHandle() != nullptr) set(chooser.GetHandle(), folder.c_str());
}

std::string ChooserAnswer(wxDialog& chooser) {
    if (chooser.GetReturnCode() != wxID_OK) return "cancelled";
    wxString path;
    if (auto* file = dynamic_cast<wxFileDialog*>(&chooser)) path = file->GetPath();
    if (auto* folder = dynamic_cast<wxDirDialog*>(&chooser)) path = folder->GetPath();
    return "\"" + path.utf8_string() + "\" chosen";
}

void EndNative(wxDialog& dialog) {
    using Respond = void (*)(void*, int);
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    constexpr int kGtkResponseCancel = -6;
    if (respond != nullptr && dialog.GetHandle() != nullptr) respond(dialog.GetHandle(), kGtkResponseCancel);
}

// Every dialog that opens: the next expected one runs its step in its own loop; a message box is the
// catcher's; any other is a popup, which the driver closes as a user does (during the setup, which
// has no driver yet, it is ended at once).
class MonkeyDialogs : public wxModalDialogHook {
public:
    using Match = std::function<bool(wxDialog&)>;
    using Step = std::function<void(wxDialog&)>;

    MonkeyDialogs() { Register(); }
    ~MonkeyDialogs() override { Unregister(); }

    void Expect(Match match, Step step) { m_expected.push_back({std::move(match), std::move(step)}); }
    void Clear() { m_expected.clear(); }
    void SetUp(bool setUp) { m_setUp = setUp; }

    int Boxes() const { return m_boxes; }
    bool BoxUp() const { return !m_openBoxes.empty(); }
    // Steps queued to run in a dialog's loop that have not run yet.
    bool StepsWaiting() const { return m_stepsQueued > 0 || !m_deferred.empty(); }
    // The innermost dialog whose loop runs.
    wxDialog* Top() const { return m_running.empty() ? nullptr : m_running.back(); }
    bool IsPopup(wxDialog* dialog) const {
        return std::find(m_popups.begin(), m_popups.end(), dialog) != m_popups.end();
    }
    // A dialog that has ended while its loop runs on: the loop returns when the loops above it do.
    wxDialog* Stale() const {
        for (wxDialog* dialog : m_running)
            if (!IsNative(*dialog) && !dialog->IsModal()) return dialog;
        return nullptr;
    }

protected:
    int Enter(wxDialog* dialog) override {
        // a chooser enters twice, through its own ShowModal and then the dialog's: it is one dialog
        if (std::find(m_running.begin(), m_running.end(), dialog) != m_running.end()) return wxID_NONE;
        m_running.push_back(dialog);
        // a message box is the catcher's: it reads and answers it in the box's own loop
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            m_openBoxes.push_back(dialog);
            ++m_boxes;
            Say("message box " + std::to_string(m_boxes) + " read: \"" + box->GetCaption().utf8_string() +
                "\": " + box->GetMessage().utf8_string());
            return wxID_NONE;
        }
        for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
            if (!it->match(*dialog)) continue;
            Step step = std::move(it->step);
            m_expected.erase(it);
            RunWhenOnTop(dialog, std::move(step));
            return wxID_NONE;
        }
        m_popups.push_back(dialog);
        Say("a dialog opened over it: " + TypeName(*dialog) + " \"" + dialog->GetTitle().utf8_string() +
            "\"");
        if (m_setUp) {
            wxWeakRef<wxDialog> weak(dialog);
            wxTheApp->CallAfter([this, weak] {
                if (weak.get() != nullptr) EndPopup(*weak);
            });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (IsChooser(*dialog) && std::find(m_running.begin(), m_running.end(), dialog) != m_running.end())
            Say(TypeName(*dialog) + " answered: " + ChooserAnswer(*dialog));
        std::erase(m_popups, dialog);
        std::erase(m_openBoxes, dialog);
        std::erase_if(m_deferred, [dialog](const auto& entry) { return entry.first == dialog; });
        std::erase(m_running, dialog);
        if (!m_deferred.empty()) wxTheApp->CallAfter([this] { RunDeferred(); });
    }

public:
    // Ends a popup: the driver's Escape did not.
    static void EndPopup(wxDialog& dialog) {
        if (IsNative(dialog))
            EndNative(dialog);
        else if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    }

private:
    // A step runs in its dialog's own loop: a dialog that opens one above itself at once (a CallAfter
    // queued before its ShowModal) runs that one first, and the step waits for it to end.
    void RunWhenOnTop(wxDialog* dialog, Step step) {
        ++m_stepsQueued;
        wxWeakRef<wxDialog> weak(dialog);
        dialog->CallAfter([this, weak, step = std::move(step)]() mutable {
            --m_stepsQueued;
            wxDialog* d = weak.get();
            if (d == nullptr) return;
            if (Top() != d) {
                m_deferred.push_back({d, std::move(step)});
                return;
            }
            step(*d);
        });
    }
    void RunDeferred() {
        for (auto it = m_deferred.begin(); it != m_deferred.end(); ++it) {
            if (Top() != it->first) continue;
            auto [dialog, step] = std::move(*it);
            m_deferred.erase(it);
            step(*dialog);
            return;
        }
    }

    struct Expected {
        Match match;
        Step step;
    };
    std::deque<Expected> m_expected;
    std::vector<wxDialog*> m_running;
    std::vector<wxDialog*> m_popups;
    std::vector<wxDialog*> m_openBoxes;
    std::vector<std::pair<wxDialog*, Step>> m_deferred;
    int m_stepsQueued = 0;
    int m_boxes = 0;
    bool m_setUp = true;
};

// One window's session: the program built through its root, a measured project, then the program's
// own event loop until the driver is done. The driver asks for the window (Open) as often as its
// budget lasts; the window's table row opens it the way the user does.
class Monkey {
public:
    using Opener = std::function<void(Monkey&)>;

    Monkey(std::string window, fs::path root) : m_window(std::move(window)), m_root(std::move(root)) {}

    void Build();
    void Serve(const Opener& open);
    void TearDown();

    // The window's table row opens it with these.
    void Choose(int command) {
        if (const testing::AssertionResult chosen = test::ChooseMenuItem(*m_frame, command, true); !chosen)
            Say(chosen.message());
    }
    // The dialog under test: once it runs, the driver's inputs go to it.
    template <class Dialog> void ExpectWindow(MonkeyDialogs::Step before = {}) {
        m_dialogs.Expect([](wxDialog& d) { return dynamic_cast<Dialog*>(&d) != nullptr; },
                         [this, before](wxDialog& d) {
                             if (before) before(d);
                             Target(&d, true);
                         });
    }
    template <class Dialog> void ExpectOnTheWay(MonkeyDialogs::Step step) {
        m_dialogs.Expect([](wxDialog& d) { return dynamic_cast<Dialog*>(&d) != nullptr; }, std::move(step));
    }
    // A window the command shows without a modal loop of its own.
    template <class Window> void TargetOnShown() {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* window = dynamic_cast<Window*>(top); window != nullptr && window->IsShown()) {
                Target(window, false);
                return;
            }
    }
    void Target(wxWindow* window, bool modal);
    // A dialog that opens the window under test: while it runs, the next opening goes through `open`
    // in its loop, as its button does for the user.
    void Repeat(wxDialog& opener, std::function<void()> open);
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    CZy2DwView* DataView() const;
    CMainFrame* Frame() const { return m_frame; }
    bool Finishing() const { return m_finishing; }
    // A session of several windows in turn: each opening is the next window's, and a window opened
    // from a dialog ends that dialog when it ends (the next window must not open inside it).
    void SetChained(bool chained) { m_chained = chained; }

private:
    void OnRequest(long request, long serial);
    monkey::ProgramState State();
    bool TargetAlive() const;
    void RunOpen();
    void FinishStep();
    void KeepFoldersInside();
    void KeepChooserInside(wxDialog& chooser);
    void Measure();

    std::string m_window;
    fs::path m_root;
    // Random input raises refusals: every box of the session is read and answered with its default,
    // and outlives the program, whose closing may ask too.
    guitest::MessageBoxCatcher m_boxes;
    ProgramRoot m_program;
    wxWeakRef<CMainFrame> m_frame;
    MonkeyDialogs m_dialogs;
    MonkeyRequests m_requests;
    Opener m_open;
    wxGUIEventLoop* m_loop = nullptr;
    wxWeakRef<wxWindow> m_target;
    bool m_targetModal = false;
    bool m_opening = false;
    bool m_finishing = false;
    bool m_endingWindow = false;
    bool m_chained = false;
    int m_opened = 0;
    int m_failed = 0;
    int m_openers = 0; // openers whose frames are on the stack
    wxDialog* m_lastEnded = nullptr;
    class FinishTimer : public wxTimer {
    public:
        explicit FinishTimer(Monkey& monkey) : m_monkey(monkey) {}
        void Notify() override { m_monkey.FinishStep(); }

    private:
        Monkey& m_monkey;
    };
    FinishTimer m_finishTimer{*this};
    wxWeakRef<wxDialog> m_reopenHost;
    std::function<void()> m_reopen;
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
    // A window's session of its own answers the file dialogs with Cancel; windows in turn meet the
    // toolkit's own choosers, which the driver answers as it does any dialog.
    if (!m_chained)
        FileChooser::SetAnswer([](const FileChooser::Request&) {
            Say("file dialog: cancelled");
            return std::vector<std::string>{};
        });
    m_frame->SetSize(20, 20, 1200, 820);
    wxTheApp->SetTopWindow(m_frame);
    m_frame->Show();
    guitest::ShowAndPaint(m_frame);

    // File > New, F5 with the one instrument, then one measurement with the stored condition
    ExpectOnTheWay<ZyDialog>([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
    Choose(cmd::FileNew);
    guitest::WaitForPaint();
    ExpectOnTheWay<ZyDialog>([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
    Choose(cmd::InstrumentConnect);
    ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    m_frame->PollConnectedFlag();
    guitest::WaitForPaint(); // the maintenance window asked for by the connection is closed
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
    guitest::WaitFor([&] { return List() != nullptr && List()->GetSelectedPaths().size() == 1u; });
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

// The session: the program's main loop runs until the driver has finished; its requests are
// answered from whichever loop runs.
void Monkey::Serve(const Opener& open) {
    m_open = open;
    m_dialogs.Clear();
    m_dialogs.SetUp(false);
    std::string error;
    ASSERT_TRUE(m_requests.Open(
        Env("ZY_MONKEY_SOCKET"), [this](long r, long s) { OnRequest(r, s); }, error))
        << error;
    g_link = &m_requests;
    m_timer.Start();
    m_requests.Say("H " + std::to_string(m_requests.Window()));
    wxGUIEventLoop loop;
    m_loop = &loop;
    loop.Run();
    m_loop = nullptr;
    Say("done " + m_window + ": " + std::to_string(m_opened) + " openings, " +
        std::to_string(m_dialogs.Boxes()) + " message boxes, " + std::to_string(m_timer.Time()) + " ms");
}

void Monkey::OnRequest(long request, long serial) {
    switch (request) {
    case monkey::kOpen:
        m_opening = true;
        wxTheApp->CallAfter([this] { RunOpen(); });
        break;
    case monkey::kFinish:
        if (!m_finishing) {
            m_finishing = true;
            wxTheApp->CallAfter([this] { FinishStep(); });
        }
        break;
    case monkey::kEndWindow:
        if (!m_finishing && !m_endingWindow) {
            m_endingWindow = true;
            wxTheApp->CallAfter([this] { FinishStep(); });
        }
        break;
    case monkey::kEndPopup:
        wxTheApp->CallAfter([this] {
            wxDialog* top = m_dialogs.Top();
            if (top != nullptr && m_dialogs.IsPopup(top)) MonkeyDialogs::EndPopup(*top);
        });
        break;
    default:
        break;
    }
    // answered once the loop has run what the input queued before this request (a context menu
    // shown from a posted call, say): the answer says what the user then sees
    wxTheApp->CallAfter([this, serial] { m_requests.Say(monkey::FormatAnswer(serial, State())); });
}

void Monkey::Target(wxWindow* window, bool modal) {
    m_target = window;
    m_targetModal = modal;
    m_opening = false;
    ++m_opened;
    m_dialogs.Clear();
    Say("window under test: " + TypeName(*window) + ", opening " + std::to_string(m_opened));
}

bool Monkey::TargetAlive() const {
    wxWindow* target = m_target.get();
    if (target == nullptr) return false;
    // a closed window may stay shown until it is deleted: the user is done with it
    if (wxTheApp->IsScheduledForDestruction(wxGetTopLevelParent(target))) return false;
    return m_targetModal ? static_cast<wxDialog*>(target)->IsModal() : target->IsShownOnScreen();
}

monkey::ProgramState Monkey::State() {
    using Phase = monkey::ProgramState::Phase;
    monkey::ProgramState state;
    state.opened = m_opened;
    state.failed = m_failed;
    if (m_frame.get() == nullptr || wxTheApp->IsScheduledForDestruction(m_frame.get())) {
        state.phase = Phase::Closed;
        return state;
    }
    if (m_endingWindow) {
        state.kind = "ending";
        return state;
    }
    if (m_dialogs.BoxUp()) {
        state.kind = "box";
        return state;
    }
    wxDialog* top = m_dialogs.Top();
    if (top != nullptr && m_dialogs.IsPopup(top) && IsChooser(*top)) {
        // the driver's keys wait for the chooser to have the keyboard
        const ChooserLook look = LookAtChooser(*top);
        KeepChooserInside(*top);
        state.phase = Phase::Popup;
        state.area = look.area;
        // a bare display gives the keyboard to the window under the pointer, which the driver moves there
        const bool desktop = Env("ZY_MONKEY_WINDOW_MANAGER", "openbox") != "none";
        state.kind = (desktop ? look.active : look.mapped) ? "chooser" : "chooser-unfocused";
        state.name = TypeName(*top);
        return state;
    }
    if (top != nullptr && m_dialogs.IsPopup(top)) {
        state.phase = Phase::Popup;
        state.area = top->GetScreenRect();
        const std::string name = TypeName(*top);
        state.kind = IsNative(*top)                               ? "native"
                     : name.find("Progress") != std::string::npos ? "progress"
                                                                  : "dialog";
        state.name = name;
        return state;
    }
    // a step waiting for a dialog under the window under test (the window it opened at once) waits for
    // the inputs to end this one
    const bool targetOnTop = m_targetModal && TargetAlive() && top == m_target.get();
    if (!targetOnTop && (m_opening || m_dialogs.StepsWaiting())) {
        state.kind = "opening";
        return state;
    }
    if (TargetAlive()) {
        wxWindow* target = m_target.get();
        if (m_targetModal && top != target) {
            state.kind = "above";
            return state;
        }
        if (!wxGetTopLevelParent(target)->IsShownOnScreen()) {
            state.phase = m_targetModal ? Phase::Hidden : Phase::Gone;
            return state;
        }
        KeepFoldersInside();
        state.phase = Phase::Ready;
        state.area = wxRect(target->ClientToScreen(wxPoint(0, 0)), target->GetClientSize());
        return state;
    }
    if (wxDialog* stale = m_dialogs.Stale()) {
        state.phase = Phase::Stale;
        state.name = TypeName(*stale);
        return state;
    }
    // the command that opened it is still on its way back
    const bool hostRuns = m_reopenHost.get() != nullptr && m_reopenHost->IsModal();
    if (m_openers > (hostRuns ? 1 : 0)) {
        state.kind = "closing";
        return state;
    }
    state.phase = Phase::Gone;
    return state;
}

void Monkey::RunOpen() {
    const int before = m_opened;
    ++m_openers;
    if (m_reopenHost.get() != nullptr && m_reopenHost->IsModal() && m_dialogs.Top() == m_reopenHost.get()) {
        const std::function<void()> reopen = m_reopen;
        reopen();
    } else {
        m_reopenHost = nullptr;
        m_reopen = nullptr;
        m_open(*this);
    }
    --m_openers;
    if (m_opened == before && m_opening) {
        // the first opening must work; later a closed project or instrument may refuse it
        ++m_failed;
        Say("the window did not open");
    }
    m_opening = false;
}

void Monkey::Repeat(wxDialog& opener, std::function<void()> open) {
    if (m_chained) {
        wxWeakRef<wxDialog> host(&opener);
        if (!m_finishing) open();
        if (host.get() != nullptr && host->IsModal() && !m_finishing) EndDialog(*host);
        return;
    }
    m_reopenHost = &opener;
    m_reopen = std::move(open);
    if (!m_finishing) m_reopen();
}

// Ends what is left, the innermost dialog first, each in its own turn of the loop that runs it, then
// the session's loop.
void Monkey::FinishStep() {
    // the next look comes from a timer: a call queued again at once would keep the loop that runs it
    // from ever returning
    const auto again = [this] { m_finishTimer.StartOnce(5); };
    if (m_dialogs.BoxUp()) return again();
    if (wxDialog* top = m_dialogs.Top()) {
        if (top == m_lastEnded) return again(); // its loop is on its way back
        m_lastEnded = top;
        if (m_dialogs.IsPopup(top)) {
            Say("ending " + TypeName(*top) + " at the end");
            MonkeyDialogs::EndPopup(*top);
        } else if (top->IsModal()) {
            Say("ending " + TypeName(*top) + " at the end");
            EndDialog(*top);
        }
        return again();
    }
    if (m_openers > 0) return again();
    if (!m_targetModal && TargetAlive() && m_target.get() != m_frame.get()) m_target->Close();
    m_lastEnded = nullptr;
    if (m_endingWindow) {
        // only the window: the session goes on with the next opening
        m_target = nullptr;
        m_endingWindow = false;
        Say("window under test ended for the next one");
        return;
    }
    if (m_loop != nullptr) m_loop->Exit();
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
                    Say("the folder \"" + value + "\" lies outside the test's folder: put back inside");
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

// A chooser's inputs may take it to a folder outside the temporary root, where a save would write:
// it is put back inside before the next input.
void Monkey::KeepChooserInside(wxDialog& chooser) {
    const fs::path folder = ChooserFolder(chooser);
    if (folder.empty() || Inside(m_root, folder)) return;
    Say("the chooser's folder \"" + folder.string() + "\" lies outside the test's folder: put back inside");
    SetChooserFolder(chooser, m_root / "work");
}

void Monkey::TearDown() {
    m_dialogs.Clear();
    m_dialogs.SetUp(true);
    test::CloseProgram(m_program, m_frame.get());
    Zy2DSDK_Disable();
    zy5ksim_reset();
    // a box the driver's own input answered before the catcher's look came to it was on the screen
    // for that input
    for (const guitest::ShownBox& box : m_boxes.Shown())
        EXPECT_TRUE(box.onScreen || box.endedUnread)
            << "a message box not on the screen: " << box.caption << ": " << box.text;
    g_link = nullptr;
    m_requests.Close();
}

// ---------------------------------------------------------------------------------------------------
// The windows, each opened as the user opens it.

struct MonkeyWindow {
    const char* name;
    Monkey::Opener open;
    // A road through a file chooser: only windows in turn meet the toolkit's own, so only they run it
    // (alone, the hook answers its chooser at once and the row is its dialog's again).
    bool inTurnOnly = false;
};

// A dialog whose file or folder chooser the user opens first: the driver answers the chooser, then the
// dialog takes the inputs.
template <class Dialog> Monkey::Opener ThroughChooser(std::function<void(Monkey&)> open, int button) {
    return [open, button](Monkey& m) {
        m.ExpectWindow<Dialog>([button](wxDialog& d) { Press(d, button); });
        open(m);
    };
}

Monkey::Opener MeasurementPage(int page) {
    return [page](Monkey& m) {
        m.ExpectOnTheWay<ProgressDialog>([](wxDialog&) {}); // the dark-count table ends by itself
        m.ExpectWindow<MeasurementDialog>(
            [page](wxDialog& d) { static_cast<MeasurementDialog&>(d).StepRow()->SetCurSel(page); });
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
            auto* setting = static_cast<EvaluationConditionSetting*>(&d);
            setting->SelectPage(page);
            m.Repeat(d, [&m, setting, open] {
                m.ExpectWindow<Dialog>();
                open(*setting);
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
        m.Target(view->Canvas(), false);
    };
}

const std::vector<MonkeyWindow>& Windows() {
    static const std::vector<MonkeyWindow> windows = {
        {"options",
         [](Monkey& m) {
             m.ExpectWindow<OptionsDlg>();
             m.Choose(cmd::Options);
         }},
        {"options-folder",
         ThroughChooser<OptionsDlg>([](Monkey& m) { m.Choose(cmd::Options); }, OptionsPathDlg::kBrowseIds[0]),
         true},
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
             m.Target(m.Frame(), false);
         }},
        {"open-project",
         [](Monkey& m) {
             // File > Open's chooser over the main window, which then takes the inputs
             m.Choose(cmd::FileOpen);
             m.Target(m.Frame(), false);
         },
         true},
        {"new-project",
         [](Monkey& m) {
             m.ExpectWindow<NewProjectDlg>();
             m.Choose(cmd::FileNew);
         }},
        {"new-project-folder",
         ThroughChooser<NewProjectDlg>([](Monkey& m) { m.Choose(cmd::FileNew); }, NewProjectDlg::kIdBrowse),
         true},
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
             m.TargetOnShown<ToolbarCustomizer>();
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
                 auto* measurement = static_cast<MeasurementDialog*>(&d);
                 measurement->StepRow()->SetCurSel(0);
                 m.Repeat(d, [&m, measurement] {
                     m.ExpectWindow<MesumentSyncFreq>();
                     Press(*measurement->PageWindow(0), MeasureFinderPage::IdSyncButton);
                 });
             });
             m.Choose(cmd::MeasureDialog);
         }},
        {"evaluation-ranges", EvaluationPage(EvaluationConditionSetting::RangePage)},
        {"evaluation-spots", EvaluationPage(EvaluationConditionSetting::SpotPage)},
        {"evaluation-results", EvaluationPage(EvaluationConditionSetting::ResultPage)},
        {"evaluation-open",
         ThroughChooser<EvaluationConditionSetting>(
             [](Monkey& m) { m.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
             EvaluationConditionSetting::kIdLoad),
         true},
        {"evaluation-save",
         ThroughChooser<EvaluationConditionSetting>(
             [](Monkey& m) { m.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
             EvaluationConditionSetting::kIdSave),
         true},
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
                 auto* setting = static_cast<EvaluationConditionSetting*>(&d);
                 setting->SelectPage(EvaluationConditionSetting::SpotPage);
                 m.ExpectOnTheWay<NewLayout>([](wxDialog& dialog) {
                     auto& layout = static_cast<NewLayout&>(dialog);
                     for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
                         layout.Box(id)->TextCtrl()->ChangeValue(wxString());
                         layout.Box(id)->TextCtrl()->WriteText("3");
                     }
                     Press(layout, ZyDialog::kIdOk);
                 });
                 setting->SpotsSetting()->Command(SpotSetting::kIdNewLayout);
                 if (!setting->IsModal()) return;
                 setting->SelectPage(EvaluationConditionSetting::ResultPage);
                 m.Repeat(d, [&m, setting] {
                     MyFreezableListCtrl* list = setting->ResultDisplay()->List();
                     list->ClearSelection();
                     if (list->GetItemCount() > 0) list->SelectItem(0);
                     m.ExpectWindow<SpotAdvancedSettings>();
                     Press(*setting->ResultDisplay(), SpotResultDisplay::kIdAdvanced);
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
        {"mura-options",
         [](Monkey& m) {
             // the processing options take the inputs first; once they are answered, the mura window
             // (its first run under way) takes the rest
             m.ExpectWindow<CMuraDialog>();
             m.ExpectWindow<CMuraProcessingOptions>();
             m.Choose(cmd::MuraEvaluation);
         }},
        {"view-pseudo-colour", DataViewMode(0)},
        {"view-cross-section", DataViewMode(1)},
        {"view-spot", DataViewMode(2)},
        {"view-chromaticity", DataViewMode(3)},
    };
    return windows;
}

// The names of a session's windows: one, or several joined by "+" (they run in turn in one program);
// "in-turn" is every window of the table in its order.
std::vector<std::string> ChainOf(const std::string& session) {
    std::vector<std::string> names;
    if (session == "in-turn") {
        for (const MonkeyWindow& w : Windows())
            names.push_back(w.name);
        return names;
    }
    std::istringstream list(session);
    std::string name;
    while (std::getline(list, name, '+'))
        if (!name.empty()) names.push_back(name);
    return names;
}

int OpeningSteps() {
    return std::stoi(Env("ZY_MONKEY_OPENING_STEPS", "12"));
}

// The inputs of a session: ZY_MONKEY_STEPS where it is set; else a window's own session has the run's
// steps, and windows in turn have one round, each opening its inputs.
int SessionSteps(const std::string& session, int steps) {
    const std::size_t windows = ChainOf(session).size();
    if (windows < 2 || !Env("ZY_MONKEY_STEPS").empty()) return steps;
    return int(windows) * OpeningSteps();
}

// The child's side: runs only when the parent run starts it.
TEST(MonkeySession, OneWindowForTheParentRun) {
    const std::string window = Env("ZY_MONKEY_WINDOW");
    if (Env("ZY_MONKEY_CHILD") != "1" || window.empty()) GTEST_SKIP() << "started by the parent run only";
    // "a+b+c": those windows in turn in one program, round and round
    std::vector<Monkey::Opener> openers;
    for (const std::string& name : ChainOf(window)) {
        const auto row = std::find_if(Windows().begin(), Windows().end(),
                                      [&](const MonkeyWindow& w) { return w.name == name; });
        ASSERT_NE(row, Windows().end()) << "no window " << name;
        openers.push_back(row->open);
    }
    const bool chained = openers.size() > 1;
    Monkey::Opener open = openers.front();
    if (chained)
        open = [openers, next = std::size_t(0)](Monkey& m) mutable { openers[next++ % openers.size()](m); };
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
        MonkeyBacktrace::Print();
        std::fflush(stderr);
        _exit(MonkeyBacktrace::kAssertionExit);
    });
    MonkeyBacktrace::Install();
    Monkey monkey(window, root);
    monkey.SetChained(chained);
    monkey.Build();
    if (!HasFatalFailure()) monkey.Serve(open);
    monkey.TearDown();
}

// ---------------------------------------------------------------------------------------------------
// The parent: one child per window, on displays of their own, a few at a time.

struct Verdict {
    std::string window;
    std::uint64_t seed = 0;
    guitest::ChildResult result;
    monkey::Outcome outcome;
    int steps = 0;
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

// What a failed session left: the driver's cause, the last events (the driver's inputs and what the
// program said between them) and the program's output from its first failure line on.
std::string Report(const Verdict& v, std::uint64_t runSeed, int steps) {
    std::istringstream lines(v.result.output);
    std::vector<std::string> failure;
    std::string line, cause;
    while (std::getline(lines, line)) {
        const bool first =
            failure.empty() && (line.rfind("monkey: crash", 0) == 0 || line.rfind("monkey: hang", 0) == 0 ||
                                line.rfind("monkey: toolkit assertion", 0) == 0 ||
                                line.find("ERROR: AddressSanitizer") != std::string::npos ||
                                line.find("Failure") != std::string::npos);
        if (first) cause = line;
        if ((first || !failure.empty()) && failure.size() < 80) failure.push_back(line);
    }
    // the driver's word on a hang comes first: the program's lines are its backtrace
    if (!v.outcome.cause.empty() && (cause.empty() || cause.rfind("monkey: hang", 0) == 0))
        cause = v.outcome.cause;
    std::ostringstream out;
    out << "window \"" << v.window << "\", seed " << runSeed << " (window seed " << v.seed << "), " << steps
        << " inputs: ";
    if (v.result.timedOut)
        out << "no end within the time limit (killed)";
    else if (!cause.empty())
        out << cause;
    else
        out << "exit code " << v.result.exitCode;
    out << "\n  again: " << (Env("ZY_MONKEY_IMPATIENT") == "1" ? "ZY_MONKEY_IMPATIENT=1 " : "")
        << "ZY_MONKEY_SEED=" << runSeed << " ZY_MONKEY_WINDOWS=" << v.window
        << " ctest -R program_monkey_tests --output-on-failure\n  last events:\n";
    for (const std::string& event : v.outcome.events)
        out << "    " << event << "\n";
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

// A failed session's report: the window, both seeds, the command that runs it again, the last events
// (inputs, boxes read, popups closed) and the failure with what follows it; a hang is named by the
// driver, with the program's backtrace under it; a child that printed nothing it knows ends with its
// last lines.
TEST(MonkeyReport, NamesTheWindowSeedsLastEventsAndTheFailure) {
    Verdict crash{
        "options", 99, {-1, false, "setup\nmonkey: crash: signal 11 (Segmentation fault)\nframe one\n"}, {}};
    crash.outcome.cause = "the program ended during its session";
    for (int i = 1; i <= 40; ++i)
        crash.outcome.events.push_back("step " + std::to_string(i) + ": key Tab");
    while (crash.outcome.events.size() > monkey::MonkeyDriver::kEventsKept)
        crash.outcome.events.pop_front();
    const std::string report = Report(crash, 7, 40);
    EXPECT_NE(std::string::npos,
              report.find("window \"options\", seed 7 (window seed 99), 40 inputs: monkey: crash: "
                          "signal 11"))
        << report;
    EXPECT_NE(std::string::npos, report.find("ZY_MONKEY_SEED=7 ZY_MONKEY_WINDOWS=options ctest"));
    EXPECT_EQ(std::string::npos, report.find("step 10: ")) << "only the last 30 events";
    EXPECT_NE(std::string::npos, report.find("    step 11: key Tab"));
    EXPECT_NE(std::string::npos, report.find("    frame one"));

    Verdict hang{"mura", 5, {3, false, "monkey: hang: backtrace of the main thread:\nframe two\n"}, {}};
    hang.outcome.cause = "hang: the program did not answer for 30 s";
    const std::string hung = Report(hang, 7, 40);
    EXPECT_NE(std::string::npos, hung.find("40 inputs: hang: the program did not answer for 30 s")) << hung;
    EXPECT_NE(std::string::npos, hung.find("    frame two"));

    Verdict silent{"about", 1, {-1, true, "line a\nline b\n"}, {}};
    const std::string killed = Report(silent, 7, 40);
    EXPECT_NE(std::string::npos, killed.find("no end within the time limit (killed)")) << killed;
    EXPECT_NE(std::string::npos, killed.find("    line b"));
}

// The answer lines between the program and the driver, both ways.
TEST(MonkeyReport, AnswersCarryTheProgramsState) {
    monkey::ProgramState popup;
    popup.phase = monkey::ProgramState::Phase::Popup;
    popup.area = wxRect(10, 20, 300, 200);
    popup.opened = 2;
    popup.kind = "progress";
    popup.name = "zy::ProgressDialog";
    long serial = 0;
    monkey::ProgramState read;
    ASSERT_TRUE(monkey::ParseAnswer(monkey::FormatAnswer(41, popup), serial, read));
    EXPECT_EQ(41, serial);
    EXPECT_EQ(monkey::ProgramState::Phase::Popup, read.phase);
    EXPECT_EQ(popup.area, read.area);
    EXPECT_EQ(2, read.opened);
    EXPECT_EQ("progress", read.kind);
    EXPECT_EQ("zy::ProgressDialog", read.name);
    EXPECT_FALSE(monkey::ParseAnswer("L a line of the log", serial, read));
    EXPECT_FALSE(monkey::ParseAnswer("A 3 sleeping 0 0 0 0 0 0 - -", serial, read));
}

// A box answered by other input before the catcher's queued look runs (a key of the driver's reached it
// first) may be gone by then: the catcher lets it go and never reads the dead window.
TEST(MonkeyHarness, ABoxGoneBeforeTheCatcherLooksIsLetGo) {
    guitest::MessageBoxCatcher boxes;
    int read = 0;
    boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) { ++read; });
    auto* box = new wxMessageDialog(nullptr, "answered", "monkey", wxOK);
    boxes.Catch(*box); // as the guard does when the box opens
    delete box;        // answered and gone before its loop ran the look
    ASSERT_TRUE(guitest::WaitFor([&] { return !boxes.Looking(); }, 20000));
    EXPECT_EQ(0, read) << "a box read after it had gone";
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_TRUE(boxes.Shown()[0].endedUnread);
    EXPECT_FALSE(boxes.Shown()[0].onScreen);
}

// A display of one worker: the test run's Xvfb fixture, started in a folder of its own.
struct WorkerDisplay {
    fs::path state;
    std::string name;
};

bool StartDisplay(WorkerDisplay& display) {
    fs::create_directories(display.state);
    // on a desktop, which stacks and activates windows as a user's does (ZY_MONKEY_WINDOW_MANAGER=none:
    // a bare display)
    const guitest::ChildResult started =
        guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "start", display.state.string(), "1920x1080x24",
                           "96", Env("ZY_MONKEY_WINDOW_MANAGER", "openbox")},
                          120000);
    std::ifstream in(display.state / "display");
    std::getline(in, display.name);
    return started.exitCode == 0 && !display.name.empty();
}

void StopDisplay(const WorkerDisplay& display) {
    guitest::RunChild({"/bin/bash", ZY_XVFB_FIXTURE, "stop", display.state.string()}, 30000);
}

// The socket the program's answers come back on.
int Listen(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.string().size() >= sizeof address.sun_path) return -1;
    std::strcpy(address.sun_path, path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One session: the program in a child process whose output goes to a file, the driver here.
Verdict RunSession(const std::string& window, std::uint64_t runSeed, int steps, const WorkerDisplay& display,
                   const fs::path& home) {
    Verdict verdict{window, WindowSeed(runSeed, window), {}, {}};
    fs::create_directories(home / "home" / ".config");
    fs::create_directories(home / "home" / ".local" / "share");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const fs::path socketPath = home / "link";
    const int listener = Listen(socketPath);
    if (listener < 0) {
        verdict.outcome.cause = "no socket for the session at " + socketPath.string();
        return verdict;
    }
    const std::vector<std::string> environment = {
        "ZY_MONKEY_CHILD=1",
        "ZY_MONKEY_WINDOW=" + window,
        "ZY_MONKEY_ROOT=" + (home / "root").string(),
        "ZY_MONKEY_SOCKET=" + socketPath.string(),
        "DISPLAY=" + display.name,
        "XAUTHORITY=" + (display.state / "Xauthority").string(),
        "HOME=" + (home / "home").string(),
        "XDG_CONFIG_HOME=" + (home / "home" / ".config").string(),
        "XDG_DATA_HOME=" + (home / "home" / ".local" / "share").string(),
        "XDG_CACHE_HOME=" + (home / "home" / ".cache").string(),
        "XDG_RUNTIME_DIR=" + (home / "run").string(),
    };
    std::vector<std::string> arguments = {"/usr/bin/env"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    arguments.insert(arguments.end(), {fs::read_symlink("/proc/self/exe").string(),
                                       "--gtest_filter=MonkeySession.*", "--gtest_brief=1"});
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path outputPath = home / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(listener);
        verdict.outcome.cause = "cannot start the program's process";
        return verdict;
    }
    // windows in turn: each opening has a few inputs, then the next window opens
    const int openingSteps = ChainOf(window).size() > 1 ? OpeningSteps() : 0;
    monkey::MonkeyDriver driver(display.name, (display.state / "Xauthority").string(), verdict.seed, steps,
                                std::chrono::seconds(std::stoi(Env("ZY_MONKEY_HANG_SECONDS", "30"))),
                                openingSteps, Env("ZY_MONKEY_IMPATIENT") == "1");
    verdict.outcome = driver.Run(pid, listener);
    close(listener);
    // the program ends by itself once the driver is done, or after a hang's backtrace; a setup that
    // never ends has the limit of a whole session
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300 + steps * 5);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (std::chrono::steady_clock::now() > limit) {
            verdict.result.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(20000);
    }
    if (!verdict.result.timedOut && WIFEXITED(status)) verdict.result.exitCode = WEXITSTATUS(status);
    std::ifstream in(outputPath);
    verdict.result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return verdict;
}

TEST(MonkeyTest, EveryWindowTakesRandomInputWithoutCrashHangOrAssertion) {
    if (Env("ZY_MONKEY_CHILD") == "1") GTEST_SKIP() << "a child runs one window only";
    const std::uint64_t seed = std::stoull(Env("ZY_MONKEY_SEED", std::to_string(kCiSeed)));
    const int steps = std::stoi(Env("ZY_MONKEY_STEPS", std::to_string(kCiSteps)));
    const std::string named = Env("ZY_MONKEY_WINDOWS");
    std::vector<std::string> windows;
    if (named.empty()) {
        // every window in turn in one program with the toolkit's own choosers (first: the longest
        // session), then each window in a program of its own
        windows.push_back("in-turn");
        for (const MonkeyWindow& w : Windows()) {
            if (w.inTurnOnly) continue;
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
    std::vector<WorkerDisplay> displays;
    for (int i = 0; i < std::max(1, std::min<int>(jobs, int(windows.size()))); ++i) {
        WorkerDisplay display{root / ("display" + std::to_string(i)), {}};
        ASSERT_TRUE(StartDisplay(display)) << "no display for the monkey";
        displays.push_back(display);
    }
    std::mutex lock;
    std::size_t next = 0;
    std::vector<Verdict> verdicts;
    const auto worker = [&](const WorkerDisplay& display) {
        for (;;) {
            std::string window;
            std::size_t index = 0;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next == windows.size()) return;
                index = next++;
                window = windows[index];
            }
            // by number: a session of several windows has a long name
            const fs::path home = root / ("session-" + std::to_string(index));
            const int sessionSteps = SessionSteps(window, steps);
            Verdict verdict = RunSession(window, seed, sessionSteps, display, home);
            verdict.steps = sessionSteps;
            std::error_code ec;
            fs::remove_all(home, ec);
            std::lock_guard<std::mutex> guard(lock);
            const bool passed = verdict.outcome.passed && verdict.result.exitCode == 0;
            std::printf("monkey: %-28s %s (%d inputs, %d openings)\n", window.c_str(),
                        passed ? "passed" : "FAILED", verdict.outcome.inputs, verdict.outcome.openings);
            if (Env("ZY_MONKEY_VERBOSE") == "1") {
                std::printf("%s\n", verdict.result.output.c_str());
                for (const std::string& event : verdict.outcome.events)
                    std::printf("monkey: driver: %s\n", event.c_str());
            }
            std::fflush(stdout);
            if (!passed) verdicts.push_back(std::move(verdict));
        }
    };
    std::vector<std::thread> workers;
    for (const WorkerDisplay& display : displays)
        workers.emplace_back(worker, std::cref(display));
    for (std::thread& w : workers)
        w.join();
    for (const WorkerDisplay& display : displays)
        StopDisplay(display);
    std::error_code ec;
    fs::remove_all(root, ec);
    for (const Verdict& v : verdicts)
        ADD_FAILURE() << Report(v, seed, v.steps);
}

} // namespace
