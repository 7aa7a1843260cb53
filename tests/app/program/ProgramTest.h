#pragma once

#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPreviewWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/program/ProgramRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/docview.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zy::test {

// A test of the program as the application builds it (ProgramRoot), with the simulated instrument
// attached: settings of its own under a fresh folder, the main window shown at 1200 x 800, and all of
// it ended after each test. Its helpers are public: a table's rows reach them from outside the test.
class ProgramTest : public testing::Test {
public:
    static constexpr int kSerial = 21000001;

    // The program's dialogs scripted in order; the framework's save prompt (a message box) is
    // answered with `promptAnswer` and counted.
    class Answers : public ModalScript {
    public:
        explicit Answers(int answer = wxID_CANCEL) : promptAnswer(answer) {}
        int promptAnswer;
        int prompts = 0;

    protected:
        int Enter(wxDialog* dialog) override {
            if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr) {
                ++prompts;
                return promptAnswer;
            }
            return ModalScript::Enter(dialog);
        }
    };

    // runName: the start of the run's folder name in the temporary folder.
    explicit ProgramTest(const std::string& runName)
        : m_root(std::filesystem::temp_directory_path() / (runName + std::to_string(::getpid()))) {}

    void SetUp() override {
        std::filesystem::remove_all(m_root);
        ASSERT_EQ("", AttachSimulatedInstrument(
                          m_root / "calib", kSerial,
                          "time_scale = 0\n[device]\nserial = " + std::to_string(kSerial) + "\n"));
        m_options = WriteProgramSettings(m_root, m_language, m_root / "calib");
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void TearDown() override { EndProgramRun(m_program.get(), m_frame, m_root); }

    // The program built on m_options, its main window shown.
    void Start() {
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(m_options));
        m_frame = m_program->MainFrame();
        m_docs = m_program->DocManager();
        ShowMainFrame(m_frame, wxSize(1200, 800));
    }

    // A menu item chosen as the user chooses it.
    void Choose(int command) {
        ASSERT_TRUE(ChooseMenuItem(*m_frame, command));
        guitest::WaitForPaint();
    }
    // The new-project dialog's OK on the name typed (the proposed one when empty).
    static ModalScript::Step NewProjectNamed(const std::string& name) {
        return [name](wxDialog& dialog) {
            if (!name.empty()) {
                auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(NewProjectDlg::kIdName));
                ASSERT_NE(box, nullptr);
                box->TextCtrl()->ChangeValue(wxString::FromUTF8(name));
            }
            guitest::Press(dialog, ZyDialog::kIdOk);
        };
    }
    // File > New of the name, with no prompt on the way: its project file written.
    void NewProject(const std::string& name) {
        Answers script;
        script.Then(NewProjectNamed(name));
        Choose(cmd::FileNew);
        ASSERT_EQ(0, script.Unexpected());
        ASSERT_EQ(0, script.prompts);
        ASSERT_TRUE(std::filesystem::exists(ProjectFile())) << ProjectFile();
    }

    wxDocument* Document() const { return m_docs->GetCurrentDocument(); }
    std::filesystem::path ProjectFile() const {
        wxDocument* document = Document();
        return document != nullptr ? std::filesystem::path(document->GetFilename().utf8_string())
                                   : std::filesystem::path();
    }
    CZy2DProject& Project() const { return *m_program->Project(); }
    CZy2DwView* View() const {
        wxDocument* document = Document();
        return document != nullptr ? dynamic_cast<CZy2DwView*>(document->GetFirstView()) : nullptr;
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    DataPreviewWnd* Preview() const {
        return dynamic_cast<DataPreviewWnd*>(m_frame->GetDataPane(DataWndBase::DataPreview));
    }
    DataPropertyWnd* Properties() const {
        return dynamic_cast<DataPropertyWnd*>(m_frame->GetDataPane(DataWndBase::DataProperty));
    }

    std::filesystem::path m_root;
    std::string m_language = "0409"; // set before SetUp: "0409", "0411", "0804"
    ProgramOptions m_options;
    std::unique_ptr<ProgramRoot> m_program;
    CMainFrame* m_frame = nullptr;
    wxDocManager* m_docs = nullptr;
};

} // namespace zy::test
