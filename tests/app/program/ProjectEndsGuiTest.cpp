// Every way a project ends or is refused, chosen as the user chooses it, leaves one state: no
// document linked to the project, nothing in the data list, preview or properties, no folder to list
// again, the project commands disabled; and an import that brings nothing in afterwards shows nothing.
#include "ProgramTest.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/ZyDialog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataManager.h"
#include "app/core/DocumentLink.h"
#include "app/core/MenuItemIds.h"
#include "app/core/document/CZy2DwDoc.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPreviewWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/MainStatusBar.h"
#include "app/frame/window/StartDlg.h"
#include "extlibs/res/ResourceIds.h"
#include "file_import/LegacyFixtures.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

using guitest::Press;

// The rows of the table below reach the helpers from outside the test's own class.
class ProjectEndsTest : public test::ProgramTest {
public:
    ProjectEndsTest() : ProgramTest("zy_project_ends_") {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        // the maintenance window a connection at start asks for stands aside
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
    }

    std::string ProjectFolder() const {
        std::string folder;
        Project().GetProjectFolder(folder);
        return folder;
    }

    // A new project of the name with `rows` ramp data files, the first one shown.
    void ProjectWithData(const std::string& name, int rows = 1) {
        ASSERT_NO_FATAL_FAILURE(NewProject(name));
        ASSERT_NE(nullptr, Document());
        for (int r = 0; r < rows; ++r)
            ASSERT_NO_FATAL_FAILURE(test::WriteRampData(
                fs::path(ProjectFolder()) / ("DATA000" + std::to_string(r) + ".dzy"), kSerial, 0.01f * r));
        m_frame->RescanDataFolder();
        ASSERT_TRUE(guitest::WaitFor([&] { return List()->RowTexts(0).size() == std::size_t(rows); }));
        List()->SelectRow(0);
        List()->OpenSelectedData();
        ASSERT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
        ASSERT_TRUE(Preview()->DataPresent());
        ASSERT_TRUE(Properties()->HasPropertyText());
        // the row opened marks the project changed: saved, so no prompt stands in the way
        Document()->Modify(false);
    }

    // The one state after a project's end.
    void ExpectNoProject() {
        EXPECT_EQ(nullptr, Document());
        EXPECT_EQ(nullptr, Project().GetDocument());
        EXPECT_EQ("", ProjectFolder());
        EXPECT_EQ(0u, Project().GetDataCatalog()->Count());
        EXPECT_EQ("", Project().GetDataManager()->GetCurrentDataPath());
        EXPECT_EQ(nullptr, Project().GetDataManager()->GetCurrentDataFile());
        EXPECT_TRUE(List()->RowTexts(0).empty());
        EXPECT_FALSE(Preview()->DataPresent());
        EXPECT_FALSE(Properties()->HasPropertyText());
        ExpectNothingToReach();
        // Refresh has no folder to list again
        List()->RefreshFolder();
        guitest::WaitForPaint();
        EXPECT_TRUE(List()->RowTexts(0).empty());
        EXPECT_EQ(0u, Project().GetDataCatalog()->Count());
    }

    // Every command that needs a project or a data, wherever the user reaches it: the menus, the
    // keys, the command pane, the data panes' buttons and context menus; and the status bar tells
    // of no data.
    void ExpectNothingToReach() {
        m_frame->RefreshMenuBar();
        EXPECT_EQ(res::IDR_MAINFRAME, m_frame->MenuBarId());
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(m_frame);
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const int needProject[] = {cmd::FileClose,
                                   cmd::FileSave,
                                   cmd::FileSaveAs,
                                   cmd::MeasureDialog,
                                   cmd::MeasureRun,
                                   cmd::MuraEvaluation,
                                   cmd::MeasureDialogCalibError,
                                   cmd::MeasureDialogDataExists};
        for (int command : needProject) {
            SCOPED_TRACE(command);
            EXPECT_FALSE(m_frame->Commands().IsEnabled(command));
            if (wxMenuItem* item = bar->FindItem(MenuItemId(command))) EXPECT_FALSE(item->IsEnabled());
            if (wxControl* button = m_frame->GetCommandPane()->FindButton(command))
                EXPECT_FALSE(button->IsEnabled());
            // a key or a send that reaches the frame anyway opens nothing
            ModalScript none;
            wxCommandEvent send(wxEVT_MENU, MenuItemId(command));
            m_frame->GetEventHandler()->ProcessEvent(send);
            guitest::WaitForPaint();
            EXPECT_EQ(0, none.Unexpected());
            EXPECT_EQ(nullptr, Document());
        }
        // the commands that need no project stay at hand (the user calibration edits the settings
        // record that a new project starts from)
        for (int command :
             {cmd::FileNew, cmd::FileOpen, cmd::ImportLegacy, cmd::Options, cmd::UserCalibration})
            EXPECT_TRUE(m_frame->Commands().IsEnabled(command)) << command;

        for (int command : {DataListWnd::DataSettings, DataListWnd::Evaluation, DataListWnd::Delete,
                            DataListWnd::Refresh}) {
            wxWindow* button = List()->FindWindow(DataListWnd::ButtonId(command));
            ASSERT_NE(nullptr, button) << command;
            EXPECT_FALSE(button->IsEnabled()) << command;
        }
        const std::unique_ptr<wxMenu> menu(List()->BuildContextMenu());
        ASSERT_NE(nullptr, menu);
        for (int command :
             {DataListWnd::MenuEvaluation, DataListWnd::MenuDataSettings, DataListWnd::MenuDelete,
              DataListWnd::CopyImage, DataListWnd::CopyRanges, DataListWnd::CopySpots, DataListWnd::SaveImage,
              DataListWnd::SaveRanges, DataListWnd::SaveSpots}) {
            wxMenuItem* item = menu->FindItem(MenuItemId(command));
            ASSERT_NE(nullptr, item) << command;
            EXPECT_FALSE(item->IsEnabled()) << command;
        }
        for (int command :
             {DataPreviewWnd::ShowRanges, DataPreviewWnd::ShowSpots, DataPreviewWnd::CopyPicture}) {
            wxWindow* button = Preview()->FindWindow(DataPreviewWnd::ButtonId(command));
            ASSERT_NE(nullptr, button) << command;
            EXPECT_FALSE(button->IsEnabled()) << command;
        }
        EXPECT_FALSE(Properties()->CopyToClipboard());

        m_frame->RefreshAllStatusPanes();
        MainStatusBar* status = m_frame->GetMainStatusBar();
        EXPECT_EQ(Project().LoadString(res::IDS_STATUS_READY), status->PaneText(0));
        EXPECT_EQ(Project().LoadString(res::IDS_RESOLUTION) + ": ", status->PaneText(4));
    }

    // File > Import of the CSV file, chosen in the file chooser: no dialog of the program's comes.
    void ImportCsv(const fs::path& file) {
        FileChoiceScript files;
        files.ThenChoose({file.string()});
        ModalScript none;
        Choose(cmd::ImportLegacy);
        EXPECT_EQ(0, none.Unexpected());
        EXPECT_TRUE(files.Done());
    }

    // File > Import of a CSV group that cannot be read: one failure box, nothing else.
    void ImportUnreadableCsv() {
        const fs::path folder = m_root / "csv";
        fs::create_directories(folder);
        fixtures::WriteFile(folder / "bad_X.csv", std::string("not,a,matrix\n"));
        guitest::MessageBoxCatcher boxes;
        ASSERT_NO_FATAL_FAILURE(ImportCsv(folder / "bad_X.csv"));
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
        guitest::WaitForPaint();
        EXPECT_EQ(1u, boxes.Shown().size());
    }

    // A project file that is read and refused, beside a data file of its own.
    fs::path DamagedProject() {
        const fs::path folder = m_root / "damaged";
        fs::create_directories(folder);
        const fs::path file = folder / "Damaged.pzy";
        std::ofstream(file, std::ios::binary) << std::string(40, '\x7f');
        test::WriteRampData(folder / "DATA0000.dzy", kSerial, 0.0f);
        return file;
    }
};

// Each road out of an open project (or into a refused one), then a CSV import that brings nothing
// in: the program lives, no project is open, and nothing of the ended project can be reached.
TEST_F(ProjectEndsTest, EveryEndOfAProjectLeavesNoProjectAndAFailedImportShowsNothing) {
    const struct {
        const char* road;
        std::function<void(ProjectEndsTest&)> end;
    } roads[] = {
        {"File > Close", [](ProjectEndsTest& t) { t.Choose(cmd::FileClose); }},
        {"the tab's close",
         [](ProjectEndsTest& t) {
             ASSERT_NE(nullptr, t.View());
             t.View()->GetFrame()->Close();
             guitest::WaitFor([&t] { return t.Document() == nullptr; });
         }},
        {"Open of a damaged project over the open one",
         [](ProjectEndsTest& t) {
             guitest::MessageBoxCatcher boxes;
             FileChoiceScript files;
             files.ThenChoose({t.DamagedProject().string()});
             t.Choose(cmd::FileOpen);
             EXPECT_TRUE(files.Done());
             EXPECT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
         }},
        {"a damaged project on the command line",
         [](ProjectEndsTest& t) {
             // the script answers the refusal's box too
             Answers start(wxID_NO);
             start.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
             t.Project().RunStartSequence(true, t.DamagedProject().string());
             EXPECT_EQ(0, start.Unexpected());
             EXPECT_TRUE(guitest::WaitFor([&] { return start.prompts == 1; }));
         }},
        {"the start dialog's recent project, damaged since",
         [](ProjectEndsTest& t) {
             const fs::path file = t.Document()->GetFilename().utf8_string();
             t.Choose(cmd::FileClose);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(40, '\x7f');
             Answers start(wxID_NO);
             // Connect comes first unless the instrument is connected already
             const auto step = [](wxDialog& dialog) {
                 Press(dialog, dynamic_cast<StartDlg*>(&dialog) != nullptr ? StartDlg::kIdFirstRecent
                                                                           : ZyDialog::kIdOk);
             };
             start.Then(step);
             start.Then(step);
             t.Project().RunStartSequence(false, std::string());
             EXPECT_EQ(0, start.Unexpected());
             EXPECT_TRUE(guitest::WaitFor([&] { return start.prompts == 1; }));
         }},
    };
    int n = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ASSERT_NO_FATAL_FAILURE(ProjectWithData("Ends" + std::to_string(++n)));
        ASSERT_NO_FATAL_FAILURE(road.end(*this));
        ASSERT_NO_FATAL_FAILURE(ExpectNoProject());
        ASSERT_NO_FATAL_FAILURE(ImportUnreadableCsv());
        ASSERT_NO_FATAL_FAILURE(ExpectNoProject());
        EXPECT_FALSE(fs::exists(m_root / "projects" / "bad")) << "the import's candidate folder stays";
        fs::remove_all(m_root / "damaged");
    }
}

// New over an open project: the new one is linked and listed, nothing of the old one remains; and
// File > Exit unlinks the project before the window goes.
TEST_F(ProjectEndsTest, NewReplacesTheProjectWholeAndExitUnlinksIt) {
    ASSERT_NO_FATAL_FAILURE(ProjectWithData("Old", 2));
    ASSERT_NO_FATAL_FAILURE(ProjectWithData("Young"));
    EXPECT_EQ(dynamic_cast<DocumentLink*>(Document()), Project().GetDocument());
    EXPECT_EQ((m_root / "projects" / "Young").string(), ProjectFolder());
    EXPECT_EQ(1u, Project().GetDataCatalog()->Count());
    EXPECT_EQ(1u, List()->RowTexts(0).size());

    Answers script(wxID_NO);
    Choose(cmd::AppExit);
    guitest::WaitForPaint();
    EXPECT_EQ(nullptr, Project().GetDocument());
    EXPECT_EQ("", ProjectFolder());
    EXPECT_EQ(0u, Project().GetDataCatalog()->Count());
    EXPECT_EQ(nullptr, Project().GetDataManager()->GetCurrentDataFile());
    m_program->Shutdown();
    m_program.reset();
    m_frame = nullptr;
}

// File > Close, then a CSV import that reads: the import makes its project, named after the group,
// opens it with the data shown, and the project's commands are at hand again.
TEST_F(ProjectEndsTest, AnImportAfterAnEndMakesItsProjectAndShowsTheData) {
    ASSERT_NO_FATAL_FAILURE(ProjectWithData("Before"));
    Choose(cmd::FileClose);
    ASSERT_NO_FATAL_FAILURE(ExpectNoProject());
    const fs::path folder = m_root / "csv";
    fs::create_directories(folder);
    fixtures::WriteFile(folder / "Panel_X.csv", fixtures::BuildCsv(196, false, ',', [](int r, int c) {
                            return std::to_string(10 + r + c);
                        }));
    guitest::MessageBoxCatcher boxes;
    ASSERT_NO_FATAL_FAILURE(ImportCsv(folder / "Panel_X.csv"));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_NE(nullptr, Document());
    EXPECT_EQ(dynamic_cast<DocumentLink*>(Document()), Project().GetDocument());
    const fs::path project = m_root / "projects" / "Panel";
    EXPECT_EQ(project.string(), fs::path(ProjectFolder()).lexically_normal().string());
    EXPECT_TRUE(fs::is_regular_file(project / "Panel.pzy"));
    ASSERT_TRUE(guitest::WaitFor([this] { return List()->RowTexts(0).size() == 1; }));
    EXPECT_EQ((project / "Panel.dzy").string(), Project().GetDataManager()->GetCurrentDataPath());
    EXPECT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
    EXPECT_TRUE(Preview()->DataPresent());
    m_frame->RefreshMenuBar();
    for (int command : {cmd::FileClose, cmd::FileSave, cmd::FileSaveAs})
        EXPECT_TRUE(m_frame->Commands().IsEnabled(command)) << command;
    Document()->Modify(false);
}

// A CSV import that fails into a project with two of its rows chosen: both stay chosen, so the next
// command on the chosen data reaches both.
TEST_F(ProjectEndsTest, AFailedImportKeepsTheChosenRows) {
    ASSERT_NO_FATAL_FAILURE(ProjectWithData("Chosen", 3));
    DataListCtrl* grid = List()->List();
    grid->ClearSelection();
    grid->SelectRow(0, true);
    grid->SelectRow(2, true);
    const std::vector<std::string> chosen = List()->GetSelectedPaths();
    ASSERT_EQ(2u, chosen.size());
    const std::string current = Project().GetDataManager()->GetCurrentDataPath();
    ASSERT_NO_FATAL_FAILURE(ImportUnreadableCsv());
    EXPECT_EQ(chosen, List()->GetSelectedPaths());
    EXPECT_EQ(current, Project().GetDataManager()->GetCurrentDataPath());
    EXPECT_EQ(3u, List()->RowTexts(0).size());
}

} // namespace
