// The toolkit's own file and folder choosers of the program, opened from its windows and answered with
// real keys on a display where a window manager activates them: a chooser opened after the window
// that had one has ended, and the program's end with a chooser closed before it. No answering hook:
// each chooser is GTK's.
#include "DesktopWindows.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"

#include "app/controls/CZyTabFlow.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/ZyDialog.h"
#include "app/core/CommandIds.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/OptionsPathDlg.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/ProgressDialog.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraProgress.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/views/window/CImgViewDlg.h"
#include "sdk/Zy2DSDK.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;
using desktoptest::DesktopWindows;

namespace {

constexpr int kSerial = 21000001;

// GTK's choosers among the toolkit's top-level windows, shown or hidden.
int ToolkitChoosers() {
    struct Node {
        void* data;
        Node* next;
        Node* prev;
    };
    const auto toplevels = guitest::GtkCall<Node* (*)()>("gtk_window_list_toplevels");
    const auto freeList = guitest::GtkCall<void (*)(Node*)>("g_list_free");
    const auto typeName = guitest::GtkCall<const char* (*)(void*)>("g_type_name_from_instance");
    if (!toplevels || !freeList || !typeName) return -1;
    int count = 0;
    Node* windows = toplevels();
    for (Node* w = windows; w != nullptr; w = w->next)
        if (std::strcmp(typeName(w->data), "GtkFileChooserDialog") == 0) ++count;
    freeList(windows);
    return count;
}

bool IsChooser(wxDialog* dialog) {
    return dynamic_cast<wxFileDialog*>(dialog) != nullptr || dynamic_cast<wxDirDialog*>(dialog) != nullptr;
}

// The toolkit's warnings and criticals while it lives (a chooser's callbacks reaching a chooser torn
// down under them, a freed window handed to the toolkit).
class ToolkitComplaints {
public:
    ToolkitComplaints() {
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
        for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib-GIO", "GLib"})
            m_handlers.emplace_back(domain, g_log_set_handler(domain, levels, &Record, &m_all));
    }
    ~ToolkitComplaints() {
        for (const auto& [domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
    }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;
    std::string All() const {
        std::string all;
        for (const std::string& c : m_all)
            all += c + "\n";
        return all;
    }

private:
    static void Record(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer data) {
        static_cast<std::vector<std::string>*>(data)->push_back(std::string(domain ? domain : "") + ": " +
                                                                message);
    }
    std::vector<std::string> m_all;
    std::vector<std::pair<const char*, guint>> m_handlers;
};

// Each chooser is ended with Escape, pressed on the keyboard once the window manager has made it the
// active window; each other dialog of the program runs the next step, in its own loop once it is on
// the screen, and is cancelled when the step left it open. Progress windows and message boxes go
// their own way. A chooser enters the hook twice (its own ShowModal, then the dialog's): the first
// entry acts.
class Answers : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog&)>;
    explicit Answers(DesktopWindows& desktop) : m_desktop(desktop) { Register(); }
    ~Answers() override { Unregister(); }

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    bool Done() const { return m_steps.empty(); }
    int Unexpected() const { return m_unexpected; }
    int Escaped() const { return m_escaped; }
    const std::vector<std::string>& Failures() const { return m_failures; }

protected:
    int Enter(wxDialog* dialog) override {
        if (IsChooser(dialog)) {
            if (m_choosers[dialog]++ == 0) dialog->CallAfter([this, dialog] { Escape(*dialog); });
            return wxID_NONE;
        }
        if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
            dynamic_cast<ProgressDialog*>(dialog) != nullptr ||
            dynamic_cast<MeasurementProgress*>(dialog) != nullptr ||
            dynamic_cast<CMuraProgress*>(dialog) != nullptr)
            return wxID_NONE;
        if (m_steps.empty()) {
            ++m_unexpected;
            m_failures.push_back(std::string("unexpected dialog ") +
                                 wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
                                 dialog->GetTitle().utf8_string() + "\"");
            return wxID_CANCEL;
        }
        const auto run = [dialog, step = std::move(m_steps.front())] {
            guitest::ShowAndPaint(dialog);
            step(*dialog);
            if (dialog->IsModal()) dialog->EndModal(ZyDialog::kIdCancel);
        };
        // a dialog that opens others at once (the mura window its options, then its progress) acts
        // once they have ended
        auto attempt = std::make_shared<std::function<void()>>();
        *attempt = [dialog, run, weak = std::weak_ptr<std::function<void()>>(attempt)] {
            if (ModalLoopStack::Instance().Above(*dialog) == nullptr) return run();
            if (const auto again = weak.lock()) ModalLoopStack::Instance().WhenOnTop(*dialog, *again);
        };
        m_attempts.push_back(attempt);
        dialog->CallAfter([attempt] { (*attempt)(); });
        m_steps.erase(m_steps.begin());
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto it = m_choosers.find(dialog);
        if (it != m_choosers.end() && --it->second == 0) m_choosers.erase(it);
    }

private:
    void Escape(wxDialog& chooser) {
        const std::string title = chooser.GetTitle().utf8_string();
        if (!guitest::WaitFor([&] {
                const unsigned long window = guitest::XWindowOf(&chooser);
                return window != 0 && m_desktop.Active() == window;
            })) {
            m_failures.push_back("the chooser \"" + title + "\" never became active\n" +
                                 desktoptest::Describe(m_desktop.Stacking(), m_desktop.Active()));
            chooser.EndModal(wxID_CANCEL);
            return;
        }
        m_desktop.PressKey("Escape");
        if (guitest::WaitFor([&] { return !chooser.IsShown(); })) {
            ++m_escaped;
        } else {
            m_failures.push_back("Escape did not end the chooser \"" + title + "\"");
            chooser.EndModal(wxID_CANCEL);
        }
    }

    DesktopWindows& m_desktop;
    std::vector<Step> m_steps;
    std::map<wxDialog*, int> m_choosers;
    std::vector<std::shared_ptr<std::function<void()>>> m_attempts;
    int m_unexpected = 0;
    int m_escaped = 0;
    std::vector<std::string> m_failures;
};

// A button of a dialog pressed as its click presses it.
void Press(wxWindow& window, int id) {
    wxWindow* button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no control " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class ToolkitChoosersTest : public testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.Open());
        ASSERT_TRUE(m_desktop.Managed()) << "no window manager on this display (DISPLAY desktop)";
        fs::remove_all(m_root);
        ASSERT_EQ("", test::StartSimulatedInstrument(m_root / "calib", kSerial));
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(test::WriteProgramSettings(m_root, "0409", m_root / "calib")));
        m_frame = m_program->MainFrame();
        test::ShowMainFrame(m_frame, wxSize(1200, 800));
    }
    void TearDown() override {
        m_answers.reset();
        test::EndProgramRun(m_program.get(), m_frame, m_root);
        m_program.reset();
    }

    // A project, the simulated instrument connected and a data file shown: every chooser is reachable.
    void OpenProjectConnectedWithData() {
        m_answers->Then([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, cmd::FileNew, true));
        // the maintenance window a connection asks for stands aside
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
        m_answers->Then([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, cmd::InstrumentConnect, true));
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
        ASSERT_NE(test::ShowRampData(*m_program, *m_frame, kSerial), nullptr);
        ASSERT_TRUE(m_answers->Done());
    }
    CZy2DwView* View() const {
        wxDocument* document = m_program->DocManager()->GetCurrentDocument();
        return document != nullptr ? dynamic_cast<CZy2DwView*>(document->GetFirstView()) : nullptr;
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }

    DesktopWindows m_desktop;
    fs::path m_root = fs::temp_directory_path() / ("zy_toolkit_choosers_" + std::to_string(::getpid()));
    std::unique_ptr<ProgramRoot> m_program;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<Answers> m_answers = std::make_unique<Answers>(m_desktop);
    guitest::MessageBoxCatcher m_boxes;
};

// A window with a chooser: how the user opens it (a command of the main window) and what opens the
// chooser inside it; none: the main window's own command opens the chooser.
struct ChooserRoad {
    const char* name;
    std::function<void(ToolkitChoosersTest&)> open;
    std::function<void(wxDialog&)> inDialog;
    // the main window's command whose chooser follows
    int elsewhere = cmd::FileOpen;
    // a dialog the window opens by itself first
    std::function<void(wxDialog&)> nested = {};
};

std::function<void(ToolkitChoosersTest&)> Command(int command) {
    return
        [command](ToolkitChoosersTest& t) { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, command, true)); };
}

} // namespace

// Each window that has a chooser: its chooser opened and ended with Escape, the window closed, then a
// chooser of the main window (File > Open); in turn in one program. No crash, no toolkit complaint,
// and every chooser came up and took its key.
TEST_F(ToolkitChoosersTest, AChooserOpensAfterTheWindowOfTheLastOneHasEnded) {
    ASSERT_NO_FATAL_FAILURE(OpenProjectConnectedWithData());
    const ToolkitComplaints complaints;
    const std::vector<ChooserRoad> roads = {
        {"options-browse", Command(cmd::Options),
         [](wxDialog& d) { Press(d, OptionsPathDlg::kBrowseIds[0]); }},
        {"measurement-condition-calibration-file", Command(cmd::MeasureDialog),
         [](wxDialog& d) {
             auto& measurement = static_cast<MeasurementDialog&>(d);
             measurement.StepRow()->SetCurSel(1);
             guitest::WaitForPaint();
             Press(*measurement.PageWindow(1), Measureparam_Detailed_Panel::IdCalibrationBrowse);
         }},
        {"evaluation-condition-open",
         [](ToolkitChoosersTest& t) { t.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
         [](wxDialog& d) { Press(d, EvaluationConditionSetting::kIdLoad); }},
        {"evaluation-condition-save",
         [](ToolkitChoosersTest& t) { t.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
         [](wxDialog& d) { Press(d, EvaluationConditionSetting::kIdSave); }},
        {"user-calibration-file",
         [](ToolkitChoosersTest& t) {
             ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::UserCalibration, true));
         },
         [](wxDialog& d) {
             static_cast<UserCalibTypeSelection&>(d).Choose(5);
             Press(d, UserCalibTypeSelection::IdSelect);
         }},
        {"connect-load-calibration-data",
         [](ToolkitChoosersTest& t) {
             // the connect dialog opens while no instrument is connected
             ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::InstrumentDisconnect, true));
             guitest::WaitForPaint();
             t.m_frame->PollConnectedFlag();
             ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::InstrumentConnect, true));
         },
         [](wxDialog& d) { Press(d, ConnectDialog::kLoadButton); }},
        {"mura-open-settings", Command(cmd::MuraEvaluation),
         [](wxDialog& d) {
             auto& mura = static_cast<CMuraDialog&>(d);
             ASSERT_TRUE(guitest::WaitFor([&] { return mura.Results() != nullptr; }, 30000));
             guitest::WaitForPaint();
             Press(d, CMuraDialog::kOpenSettings);
         },
         cmd::FileOpen,
         // its processing options, taken as they are
         [](wxDialog& options) { Press(options, ZyDialog::kIdOk); }},
        {"data-view-save-values",
         [](ToolkitChoosersTest& t) {
             ASSERT_NE(t.View(), nullptr);
             // the picture's menu > Save values > Whole image
             t.View()->Panel()->RunCommand(cmd::PanelSaveWholeImage);
         },
         {}},
        {"file-save-project-as", Command(cmd::FileSaveAs), {}},
        {"file-open", Command(cmd::FileOpen), {}, cmd::FileSaveAs},
    };
    int expected = 0;
    for (const ChooserRoad& road : roads) {
        SCOPED_TRACE(road.name);
        wxWeakRef<wxDialog> window;
        if (road.inDialog) {
            m_answers->Then([&window, step = road.inDialog](wxDialog& d) {
                window = &d;
                step(d);
            });
            if (road.nested) m_answers->Then(road.nested);
        }
        ASSERT_NO_FATAL_FAILURE(road.open(*this));
        ++expected;
        ASSERT_TRUE(m_answers->Done()) << "the window did not open";
        ASSERT_EQ(expected, m_answers->Escaped()) << "its chooser did not come";
        // the window and everything it held is gone before the next chooser
        ASSERT_TRUE(guitest::WaitFor([&] { return window.get() == nullptr; }));
        guitest::WaitForPaint();
        // the closed chooser, kept hidden, takes no clicks: no grab of the toolkit, no mouse capture
        EXPECT_EQ(nullptr, guitest::GtkCall<void* (*)()>("gtk_grab_get_current")());
        EXPECT_EQ(nullptr, wxWindow::GetCapture());
        // a chooser elsewhere: the main window's
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, road.elsewhere, true));
        ++expected;
        ASSERT_EQ(expected, m_answers->Escaped()) << "the main window's chooser did not come";
    }
    for (const std::string& failure : m_answers->Failures())
        ADD_FAILURE() << failure;
    EXPECT_EQ(0, m_answers->Unexpected());
    guitest::WaitForPaint();
    EXPECT_EQ("", complaints.All());
}

// The program ended as the user ends it, with a chooser closed before: the chooser goes with it, and
// a chooser of the next program opens cleanly.
TEST_F(ToolkitChoosersTest, TheProgramEndsCleanlyWithAChooserKept) {
    const ToolkitComplaints complaints;
    wxWeakRef<wxDialog> options;
    m_answers->Then([&options](wxDialog& d) {
        options = &d;
        Press(d, OptionsPathDlg::kBrowseIds[0]);
    });
    ASSERT_TRUE(test::ChooseMenuItem(*m_frame, cmd::Options, true));
    ASSERT_EQ(1, m_answers->Escaped());
    ASSERT_TRUE(guitest::WaitFor([&] { return options.get() == nullptr; }));
    // closed as the user closes it
    m_program->Project()->SetFrameMediator(nullptr);
    m_frame->Close(true);
    ASSERT_TRUE(guitest::WaitFor([] { return wxTopLevelWindows.IsEmpty(); }));
    m_program->Shutdown();
    m_frame = nullptr;
    EXPECT_TRUE(guitest::WaitFor([] { return ToolkitChoosers() == 0; })) << ToolkitChoosers() << " left";

    // the next program's first chooser
    m_program = std::make_unique<ProgramRoot>();
    ASSERT_TRUE(m_program->Build(test::WriteProgramSettings(m_root, "0409", m_root / "calib")));
    m_frame = m_program->MainFrame();
    test::ShowMainFrame(m_frame, wxSize(1200, 800));
    ASSERT_TRUE(test::ChooseMenuItem(*m_frame, cmd::FileOpen, true));
    EXPECT_EQ(2, m_answers->Escaped());
    for (const std::string& failure : m_answers->Failures())
        ADD_FAILURE() << failure;
    guitest::WaitForPaint();
    EXPECT_EQ("", complaints.All());
}
