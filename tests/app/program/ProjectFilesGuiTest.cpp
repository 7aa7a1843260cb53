// The project file commands off the main road, chosen from the program's own menus as the user
// chooses them: Save As of a modified and an unmodified project, Save of a clean one, a New whose
// save prompt is cancelled, and a project's display settings over save, close and reopen.
#include "ProgramTest.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyDDMenu.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TabStops.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/ObservationOperations.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotLayoutDef.h"
#include "app/data/window/DataSetting.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/CommandRules.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPreviewWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/DataWindowServices.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/OptionsUnitDlg.h"
#include "app/frame/window/StartDlg.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotImageView.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/ObservationToolState.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "file_import/LegacyFixtures.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

using guitest::Press;

// A click of the left button in the middle of a control.
void Click(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsShownOnScreen());
    const wxPoint centre(control->GetSize().x / 2, control->GetSize().y / 2);
    guitest::MouseDown(control, centre);
    guitest::MouseUp(control, centre);
    guitest::WaitForPaint();
}

// A combo box choice as the user's pick sends it.
void Pick(Measureparam_Detailed_Panel* panel, int id, int index) {
    ASSERT_NE(panel, nullptr);
    CZyCMBox* box = panel->Combo(id);
    ASSERT_NE(box, nullptr);
    box->SetSelection(index);
    wxCommandEvent picked(wxEVT_COMBOBOX, id);
    picked.SetInt(index);
    picked.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(picked);
}

ProjectSettings Stored(const fs::path& path) {
    ProjectSettings settings;
    EXPECT_EQ(ProjectFile::LoadResult::Loaded, ProjectFile::Load(path, settings)) << path;
    return settings;
}

std::string ClipboardText() {
    wxTextDataObject copied;
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->GetData(copied)) return {};
    return copied.GetText().utf8_string();
}

class ProjectFilesTest : public test::ProgramTest {
protected:
    ProjectFilesTest() : ProgramTest("zy_project_files_") {}
    // File > Exit, and the program started again on the settings it saved at its end.
    void Restart() {
        Answers script;
        Choose(cmd::AppExit);
        guitest::WaitForPaint();
        EXPECT_EQ(0, script.Unexpected());
        m_program->Shutdown();
        m_program.reset();
        guitest::Pump(50);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    ProjectSettings& Settings() const { return *m_program->Project()->GetSettings(); }
    // A data file in the project, listed and shown in the data view.
    void ShowData() {
        ASSERT_NO_FATAL_FAILURE(
            test::WriteRampData(ProjectFile().parent_path() / "DATA0001.dzy", kSerial, 0.0f));
        m_frame->RescanDataFolder();
        guitest::WaitFor([this] { return List() != nullptr && !List()->RowTexts(0).empty(); });
        ASSERT_NE(List(), nullptr);
        List()->SelectRow(0);
        List()->OpenSelectedData();
        guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); });
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(View()->PanelHasData());
    }
    // The project closed and opened again through the recent-file list, its data shown.
    void Reopen() {
        const fs::path file = ProjectFile();
        Answers script;
        Choose(cmd::FileClose);
        ASSERT_EQ(nullptr, Document());
        Choose(cmd::RecentFile1);
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_EQ(0, script.prompts);
        ASSERT_EQ(file, ProjectFile());
        if (fs::exists(file.parent_path() / "DATA0001.dzy")) {
            List()->SelectRow(0);
            List()->OpenSelectedData();
            guitest::WaitFor([this] { return View()->PanelHasData(); });
            ASSERT_TRUE(View()->PanelHasData());
        }
    }
};

// File > Save Project As to X/Copy.pzy: the copy (folder X/Copy, its data, the settings of the
// moment) is open afterwards, with no save prompt for the project it came from, modified or not.
TEST_F(ProjectFilesTest, SaveAsOpensTheCopyWithoutPromptingForTheOldProject) {
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "unmodified");
        const std::string name = modified ? "Changed" : "Clean";
        ASSERT_NO_FATAL_FAILURE(NewProject(name));
        const fs::path original = ProjectFile();
        ASSERT_NO_FATAL_FAILURE(test::WriteRampData(original.parent_path() / "DATA0001.dzy", kSerial, 0.0f));
        const std::vector<char> before = [&] {
            std::ifstream in(original, std::ios::binary);
            return std::vector<char>(std::istreambuf_iterator<char>(in), {});
        }();
        Settings().measureCondition.accumulation = 7;
        if (modified) Document()->Modify(true);

        const fs::path chosen = m_root / "x" / (name + "Copy.pzy");
        fs::create_directories(chosen.parent_path());
        FileChoiceScript files;
        files.ThenChoose({chosen.string()});
        Answers script;
        Choose(cmd::FileSaveAs);
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, script.prompts);
        EXPECT_EQ(0, script.Unexpected());

        const fs::path copy = m_root / "x" / (name + "Copy") / (name + "Copy.pzy");
        ASSERT_EQ(copy, ProjectFile());
        EXPECT_FALSE(Document()->IsModified());
        EXPECT_TRUE(fs::exists(copy.parent_path() / "DATA0001.dzy"));
        EXPECT_EQ(7, Stored(copy).measureCondition.accumulation);
        EXPECT_EQ(7, Settings().measureCondition.accumulation);
        EXPECT_EQ(name + "Copy.pzy", m_program->Settings().ProjectName);
        std::string folder;
        m_program->Project()->GetProjectFolder(folder);
        EXPECT_EQ(copy.parent_path().string(), fs::path(folder).lexically_normal().string());
        // the project it came from stays as it was saved last
        std::ifstream in(original, std::ios::binary);
        EXPECT_EQ(before, std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    }
}

// Save As of a project that shows a data: the copy opens with that data in its view, as a project
// opened from the start dialog does, with no row to double-click first.
TEST_F(ProjectFilesTest, SaveAsOpensTheCopyShowingItsData) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Shown"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    fs::create_directories(m_root / "x");
    FileChoiceScript files;
    files.ThenChoose({(m_root / "x" / "ShownCopy.pzy").string()});
    Answers script;
    Choose(cmd::FileSaveAs);
    EXPECT_EQ(0, script.Unexpected());
    const fs::path copy = m_root / "x" / "ShownCopy" / "ShownCopy.pzy";
    ASSERT_EQ(copy, ProjectFile());
    EXPECT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
    // and it stays so once the project it came from has gone for good (its window goes later)
    guitest::WaitForPaint();
    EXPECT_EQ(1u, m_program->DocManager()->GetDocuments().GetCount());
    ASSERT_NE(nullptr, View());
    EXPECT_TRUE(View()->PanelHasData());
    EXPECT_EQ((copy.parent_path() / "DATA0001.dzy").string(),
              m_program->Project()->GetDataManager()->GetCurrentDataPath());
    EXPECT_EQ(std::vector<std::string>{"DATA0001"}, List()->RowTexts(0));
    EXPECT_EQ(std::vector<std::string>{(copy.parent_path() / "DATA0001.dzy").string()},
              List()->GetSelectedPaths());
    ASSERT_TRUE(Preview() != nullptr && Properties() != nullptr);
    EXPECT_TRUE(Preview()->DataPresent());
    EXPECT_TRUE(Properties()->HasPropertyText());
}

// File > Save Project As by a name typed without the project's extension, or with another one: the
// copy is written as a project the program opens, and it is open afterwards with its data listed.
TEST_F(ProjectFilesTest, SaveAsByABareNameOpensTheCopy) {
    const struct {
        const char* typed;
        const char* file; // under m_root/x
    } cases[] = {{"Copy1", "Copy1/Copy1.pzy"}, {"Lab.v2", "Lab/Lab.v2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(NewProject(std::string("From") + c.file[0]));
        ASSERT_NO_FATAL_FAILURE(
            test::WriteRampData(ProjectFile().parent_path() / "DATA0001.dzy", kSerial, 0.0f));
        m_frame->RescanDataFolder();
        Settings().measureCondition.accumulation = 9;
        fs::create_directories(m_root / "x");
        FileChoiceScript files;
        files.ThenChoose({(m_root / "x" / c.typed).string()});
        Answers script;
        Choose(cmd::FileSaveAs);
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, script.Unexpected());
        const fs::path copy = m_root / "x" / c.file;
        ASSERT_EQ(copy, ProjectFile());
        EXPECT_TRUE(fs::is_regular_file(copy));
        EXPECT_EQ(9, Stored(copy).measureCondition.accumulation);
        EXPECT_EQ(9, Settings().measureCondition.accumulation);
        std::string folder;
        m_program->Project()->GetProjectFolder(folder);
        EXPECT_EQ(copy.parent_path().string(), fs::path(folder).lexically_normal().string());
        ASSERT_TRUE(guitest::WaitFor([this] { return List() != nullptr && !List()->RowTexts(0).empty(); }));
        List()->SelectRow(0);
        List()->OpenSelectedData();
        EXPECT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
        EXPECT_EQ((copy.parent_path() / "DATA0001.dzy").string(),
                  m_program->Project()->GetDataManager()->GetCurrentDataPath());
    }
}

// Instrument > User Calibration, a single colour's reference Lv changed and the file created: the
// project is marked changed, Close Project asks, Yes saves, and the project opened again holds it.
TEST_F(ProjectFilesTest, AnEditedUserCalibrationIsAskedForAtCloseAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Calibrated"));
    const fs::path file = ProjectFile();
    ASSERT_FALSE(Document()->IsModified());
    const double before = Settings().userCalibration.white.reference.lv;
    ASSERT_NE(170.0, before);
    Answers script;
    script.promptAnswer = wxID_YES;
    script.Then([](wxDialog& d) {
        dynamic_cast<UserCalibTypeSelection&>(d).Choose(1);
        Press(d, ZyDialog::kIdOk);
    });
    script.Then([](wxDialog& d) {
        auto& edit = dynamic_cast<UserCalibEdit&>(d);
        edit.NameBox()->SetValue("Single");
        edit.Cell(1, 0, 0)->SetValue("170");
        Press(d, ZyDialog::kIdOk);
    });
    Choose(cmd::UserCalibration);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_DOUBLE_EQ(170.0, Settings().userCalibration.white.reference.lv);
    EXPECT_TRUE(Document()->IsModified());

    Choose(cmd::FileClose);
    EXPECT_EQ(1, script.prompts);
    ASSERT_EQ(nullptr, Document());
    EXPECT_DOUBLE_EQ(170.0, Stored(file).userCalibration.white.reference.lv);
    Answers reopen;
    Choose(cmd::RecentFile1);
    EXPECT_EQ(0, reopen.Unexpected());
    ASSERT_EQ(file, ProjectFile());
    EXPECT_DOUBLE_EQ(170.0, Settings().userCalibration.white.reference.lv);
    EXPECT_FALSE(Document()->IsModified());
}

// File > Save writes the project every time: settings changed without marking it modified reach
// the file.
TEST_F(ProjectFilesTest, SaveWritesAProjectThatIsNotMarkedModified) {
    ASSERT_NO_FATAL_FAILURE(NewProject(""));
    ASSERT_FALSE(Document()->IsModified());
    Settings().measureCondition.accumulation = 12;
    Settings().measureCondition.exposureMode = 0;
    Answers script;
    Choose(cmd::FileSave);
    EXPECT_EQ(0, script.Unexpected());
    const ProjectSettings stored = Stored(ProjectFile());
    EXPECT_EQ(12, stored.measureCondition.accumulation);
    EXPECT_EQ(0, stored.measureCondition.exposureMode);
}

// Ctrl+N with a modified project, a new name, OK, then Cancel in the save prompt: the command ends
// with the open project as it was, nothing of the new one on disk, and the name still free.
TEST_F(ProjectFilesTest, ACancelledNewLeavesNothingBehind) {
    for (const int ownFolder : {1, 0}) {
        SCOPED_TRACE(ownFolder);
        m_program->Settings().CreateFolder = static_cast<std::int16_t>(ownFolder);
        const std::string kept = ownFolder != 0 ? "Kept" : "KeptFlat";
        const std::string refused = ownFolder != 0 ? "NP1" : "NP2";
        ASSERT_NO_FATAL_FAILURE(NewProject(kept));
        const fs::path open = ProjectFile();
        Document()->Modify(true);
        const fs::path location = m_program->Settings().Location;
        const auto entries = [&] {
            std::vector<fs::path> all;
            for (const auto& entry : fs::recursive_directory_iterator(location))
                all.push_back(entry.path());
            std::sort(all.begin(), all.end());
            return all;
        };
        const std::vector<fs::path> before = entries();

        {
            Answers script;
            script.promptAnswer = wxID_CANCEL;
            script.Then(NewProjectNamed(refused));
            Choose(cmd::FileNew);
            EXPECT_EQ(1, script.prompts);
            EXPECT_EQ(0, script.Unexpected());
            EXPECT_EQ(open, ProjectFile());
            EXPECT_TRUE(Document()->IsModified());
            EXPECT_EQ(before, entries());
        }

        // the name is free: the same New goes through once the open project may close
        Answers again;
        again.promptAnswer = wxID_NO;
        again.Then(NewProjectNamed(refused));
        Choose(cmd::FileNew);
        EXPECT_EQ(1, again.prompts);
        EXPECT_EQ(0, again.Unexpected());
        const fs::path made =
            ownFolder != 0 ? location / refused / (refused + ".pzy") : location / (refused + ".pzy");
        EXPECT_EQ(made, ProjectFile());
        EXPECT_GT(fs::file_size(made), 0u);
    }
}

// Marks, lines, tone, limits, view mode and grid of the data view survive save, close and reopen,
// and a save after the reopening keeps them.
TEST_F(ProjectFilesTest, DisplaySettingsSurviveSaveAndReopen) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Shown"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    CZy2DwView* view = View();
    CObservationTabToolbarDlg* toolbar = view->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    // the cross-section tab and the grid button, as the toolbar's clicks run them
    ASSERT_EQ(0, toolbar->SelectViewMode(1));
    guitest::WaitForPaint();
    ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonGrid)));
    ViewDisplaySettings& shown = view->DisplaySettings();
    const bool grid = shown.gridShown != 0;
    ASSERT_TRUE(grid);
    // two marks clicked and a line dragged on the picture with the toolbar's tools
    wxWindow* picture = view->Panel()->Picture();
    ASSERT_NE(picture, nullptr);
    const wxSize size = picture->GetClientSize();
    ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonPointMark)));
    for (const wxPoint at : {wxPoint(size.x / 3, size.y / 2), wxPoint(size.x / 2, size.y / 3)}) {
        guitest::MouseDown(picture, at);
        guitest::MouseUp(picture, at);
        guitest::WaitForPaint();
    }
    ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonTwoPoint)));
    guitest::MouseDown(picture, wxPoint(size.x / 4, size.y / 4));
    guitest::MouseTo(picture, wxPoint(size.x / 2, size.y / 2));
    guitest::MouseTo(picture, wxPoint(size.x * 2 / 3, size.y * 3 / 5));
    guitest::MouseUp(picture, wxPoint(size.x * 2 / 3, size.y * 3 / 5));
    guitest::WaitFor([&] { return shown.markCount == 2; });
    ASSERT_EQ(2, shown.markCount);
    ASSERT_EQ(1, shown.lineCount);
    const PointMark first = shown.marks[0], second = shown.marks[1];
    const TwoPointLine line = shown.lines[0];
    EXPECT_NE(line.fullX1, line.fullX2);
    // a tone count and fixed limits
    DisplayProjectLink link{m_program->Project()->GetSettings(), [this] { Document()->Modify(true); }};
    DisplaySettingsRef ref{&shown, 980, 980, &link};
    shown.tones = 16;
    shown.upperLimitAutomatic = 0;
    shown.upperLimit = 250.0f;
    shown.lowerLimitAutomatic = 0;
    shown.lowerLimit = 30.0f;
    ASSERT_EQ(0, StoreDisplaySettings(ref));
    // the spot table's values in an order of the user's: y, Lv, x
    Settings().display.itemLists.chosenValues = {5, 3, 4};
    EXPECT_TRUE(Document()->IsModified());
    Choose(cmd::FileSave);
    EXPECT_FALSE(Document()->IsModified());

    const auto expectKept = [&](const ViewDisplaySettings& s) {
        EXPECT_EQ(2, s.markCount);
        EXPECT_EQ(first.fullX, s.marks[0].fullX);
        EXPECT_EQ(first.fullY, s.marks[0].fullY);
        EXPECT_EQ(second.fullX, s.marks[1].fullX);
        EXPECT_EQ(second.fullY, s.marks[1].fullY);
        EXPECT_EQ(1, s.lineCount);
        EXPECT_EQ(line.fullX1, s.lines[0].fullX1);
        EXPECT_EQ(line.fullY2, s.lines[0].fullY2);
        EXPECT_EQ(16, s.tones);
        EXPECT_EQ(0, s.upperLimitAutomatic);
        EXPECT_FLOAT_EQ(250.0f, s.upperLimit);
        EXPECT_EQ(0, s.lowerLimitAutomatic);
        EXPECT_FLOAT_EQ(30.0f, s.lowerLimit);
        EXPECT_EQ(grid, s.gridShown != 0);
        EXPECT_EQ(1, s.viewMode);
    };
    ASSERT_NO_FATAL_FAILURE(Reopen());
    {
        SCOPED_TRACE("reopened");
        expectKept(View()->DisplaySettings());
        // the panel shows the limits it draws with
        CImgViewDlg* panel = View()->Panel();
        EXPECT_EQ(250.0, std::stod(panel->UpperEdit()->GetValue().utf8_string()));
        EXPECT_EQ(30.0, std::stod(panel->LowerEdit()->GetValue().utf8_string()));
        // the slider is placed from both limits: a drag moves between them, never on an old scale
        auto* slider = dynamic_cast<CZyXSlider*>(panel->FindWindow(CImgViewDlg::kSliderId));
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(30.0f, float(slider->GetMin()));
        EXPECT_FLOAT_EQ(250.0f, float(slider->GetMax()));
        // the spot table's headings stand over the values they name
        MyFreezableListCtrl* results = panel->ResultList();
        ASSERT_GE(results->GetColumnCount(), 4);
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(m_program->Language()
                          .String(c == 1   ? 285u
                                  : c == 2 ? 283u
                                           : 284u)
                          .value_or("?"),
                      results->GetColumnCaption(c).utf8_string())
                << c;
    }
    // a change and a save after reopening keep the rest
    ASSERT_NO_FATAL_FAILURE(Click(View()->Toolbar()->Control(ObservationToolState::ButtonGrid)));
    EXPECT_EQ(!grid, View()->DisplaySettings().gridShown != 0);
    EXPECT_EQ(!grid, Settings().display.blockA.common.word3 != 0);
    EXPECT_TRUE(Document()->IsModified());
    Choose(cmd::FileSave);
    EXPECT_EQ(!grid, Stored(ProjectFile()).display.blockA.common.word3 != 0);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    {
        SCOPED_TRACE("saved again");
        const ViewDisplaySettings& s = View()->DisplaySettings();
        EXPECT_EQ(!grid, s.gridShown != 0);
        EXPECT_EQ(2, s.markCount);
        EXPECT_EQ(1, s.lineCount);
        EXPECT_EQ(16, s.tones);
        EXPECT_EQ(1, s.viewMode);
    }
    guitest::SaveScreenshot(m_frame, "project-reopened-display");
}

// The round trip of the settings the program keeps for itself: the options dialog's choices and
// the main window's panes, changed through their window and menu, over File > Exit and a new start.
TEST_F(ProjectFilesTest, OptionsAndPaneLayoutSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Layout"));
    const std::int16_t showBefore = m_program->Settings().ShowOnStartup != 0 ? 1 : 0;
    const std::int16_t unitBefore = m_program->Settings().Brightness != 0 ? 1 : 0;
    Answers options;
    options.Then([](wxDialog& dialog) {
        auto& optionsDialog = dynamic_cast<OptionsDlg&>(dialog);
        auto* show = dynamic_cast<CZyCKBox*>(dialog.FindWindow(OptionsDlg::kIdShowOnStartup));
        ASSERT_NE(show, nullptr);
        const wxPoint centre(show->GetSize().y / 2, show->GetSize().y / 2);
        guitest::MouseDown(show, centre);
        guitest::MouseUp(show, centre);
        optionsDialog.Tabs()->SetSelection(1);
        guitest::WaitForPaint();
        OptionsUnitDlg* units = optionsDialog.UnitPage();
        optionsDialog.UnitPage()->Radio(optionsDialog.UnitPage()->FirstUnitChecked() ? 1 : 0)->SetFocus();
        guitest::Key(units, WXK_SPACE);
        guitest::WaitForPaint();
        Press(dialog, ZyDialog::kIdOk);
    });
    Choose(cmd::Options);
    EXPECT_TRUE(options.Done());
    EXPECT_EQ(0, options.Unexpected());
    EXPECT_NE(showBefore, m_program->Settings().ShowOnStartup != 0 ? 1 : 0);
    EXPECT_NE(unitBefore, m_program->Settings().Brightness != 0 ? 1 : 0);
    ASSERT_TRUE(m_frame->IsPaneShown(cmd::ViewDataPreview));
    Choose(cmd::ViewDataPreview);
    ASSERT_FALSE(m_frame->IsPaneShown(cmd::ViewDataPreview));

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_NE(showBefore, m_program->Settings().ShowOnStartup != 0 ? 1 : 0);
    EXPECT_NE(unitBefore, m_program->Settings().Brightness != 0 ? 1 : 0);
    EXPECT_FALSE(m_frame->IsPaneShown(cmd::ViewDataPreview));
    EXPECT_TRUE(m_frame->IsPaneShown(cmd::ViewDataList));
}

// The evaluation condition of a data, changed in the evaluation-condition dialog from the data
// list's menu (a 3 x 3 spot grid), is there again after the project is closed and reopened.
TEST_F(ProjectFilesTest, AnEvaluationConditionSurvivesClosingAndReopening) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Evaluated"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    Answers evaluation;
    evaluation.Then([](wxDialog& dialog) {
        auto& setting = dynamic_cast<EvaluationConditionSetting&>(dialog);
        setting.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        setting.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
        Press(dialog, ZyDialog::kIdOk);
    });
    evaluation.Then([](wxDialog& layout) {
        auto& newLayout = dynamic_cast<NewLayout&>(layout);
        for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
            newLayout.Box(id)->TextCtrl()->ChangeValue(wxString());
            newLayout.Box(id)->TextCtrl()->WriteText("3");
        }
        Press(layout, ZyDialog::kIdOk);
    });
    List()->RunMenuCommand(DataListWnd::MenuEvaluation);
    guitest::WaitFor([&] { return evaluation.Done(); });
    EXPECT_TRUE(evaluation.Done());
    EXPECT_EQ(0, evaluation.Unexpected());
    EXPECT_EQ(0, evaluation.prompts);
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    DataFile* shown = m_program->Project()->GetDataManager()->GetCurrentDataFile();
    ASSERT_NE(shown, nullptr);
    const SpotLayoutDef& layout = shown->evaluationCondition.spotLayout;
    EXPECT_EQ(1, layout.layoutKind);
    EXPECT_EQ(3, layout.rows);
    EXPECT_EQ(3, layout.columns);
    EXPECT_EQ(9u, layout.spots.size());
}

// The data settings of a data, changed in the data-settings dialog from the data list's menu (the
// reflectance on the luminance page), are there again after the project is closed and reopened.
TEST_F(ProjectFilesTest, DataSettingsSurviveClosingAndReopening) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Reflecting"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    Answers settings;
    settings.Then([](wxDialog& dialog) {
        auto& data = dynamic_cast<DataSetting&>(dialog);
        ASSERT_TRUE(data.SelectPage(3));
        guitest::WaitForPaint();
        auto* reflectance = dynamic_cast<ZyEditBox*>(dialog.FindWindow(853));
        ASSERT_NE(reflectance, nullptr);
        reflectance->TextCtrl()->ChangeValue(wxString());
        reflectance->TextCtrl()->WriteText("50");
        Press(dialog, ZyDialog::kIdOk);
    });
    List()->RunMenuCommand(DataListWnd::MenuDataSettings);
    guitest::WaitFor([&] { return settings.Done(); });
    EXPECT_TRUE(settings.Done());
    EXPECT_EQ(0, settings.Unexpected());
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    DataFile* shown = m_program->Project()->GetDataManager()->GetCurrentDataFile();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(50.0f, shown->dataSettings.reflectance);
}

// The measurement condition set in the measurement dialog (F2) and applied, then File > Save and
// File > Exit: the next start's project holds it.
TEST_F(ProjectFilesTest, AnAppliedMeasurementConditionSurvivesSaveAndARestart) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Measured"));
    const fs::path file = ProjectFile();
    // the maintenance window a connection asks for stands aside
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
    {
        Answers connect;
        connect.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        Choose(cmd::InstrumentConnect);
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
        ASSERT_EQ(0, connect.Unexpected());
    }
    const std::int16_t countBefore = Settings().measureCondition.accumulation;
    bool applied = false;
    Answers measurement;
    const auto onDialog = [&](wxDialog& dialog) {
        auto* measure = dynamic_cast<MeasurementDialog*>(&dialog);
        if (measure == nullptr) return; // the dark-count progress ends by itself
        measure->StepRow()->SetCurSel(1);
        guitest::WaitForPaint();
        auto* condition = dynamic_cast<MeasureConditionPage*>(measure->PageWindow(1));
        ASSERT_NE(condition, nullptr);
        Measureparam_Detailed_Panel* panel = condition->Panel();
        Pick(panel, Measureparam_Detailed_Panel::IdExposureMode, 0); // fixed
        Pick(panel, Measureparam_Detailed_Panel::IdCount, 2);
        Press(dialog, MeasurementDialog::IdApply);
        applied = true;
        Press(dialog, ZyDialog::kIdCancel);
    };
    for (int k = 0; k < 3; ++k)
        measurement.Then(onDialog);
    Choose(cmd::MeasureDialog);
    ASSERT_TRUE(guitest::WaitFor([&] { return applied; }, 20000));
    guitest::WaitFor([&] { return Settings().measureCondition.accumulation != countBefore; });
    const std::int16_t appliedCount = Settings().measureCondition.accumulation;
    EXPECT_NE(countBefore, appliedCount);
    EXPECT_EQ(0, Settings().measureCondition.exposureMode);
    Choose(cmd::FileSave);

    ASSERT_NO_FATAL_FAILURE(Restart());
    Answers reopen;
    Choose(cmd::RecentFile1);
    EXPECT_EQ(0, reopen.Unexpected());
    ASSERT_EQ(file, ProjectFile());
    EXPECT_EQ(appliedCount, Settings().measureCondition.accumulation);
    EXPECT_EQ(0, Settings().measureCondition.exposureMode);
}

// The mura window's processing options (the operation width) taken with OK and the window closed
// with OK after its run: after File > Exit and a new start the mura window offers that width again.
TEST_F(ProjectFilesTest, MuraSettingsSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Mura"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    const auto widthEdit = [](wxDialog& options) {
        auto* edit = dynamic_cast<ZyEditBox*>(options.FindWindow(CMuraProcessingOptions::kWidthEdit));
        EXPECT_NE(edit, nullptr);
        return edit;
    };
    std::string shownWidth;
    {
        CMuraDialog* mura = nullptr;
        double widthTaken = 0;
        // OK once the run has shown its results; the window is gone once the command has returned, so
        // what it took is read while it is open
        wxTimer closeWhenRun;
        closeWhenRun.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (mura == nullptr || mura->Results() == nullptr) return;
            closeWhenRun.Stop();
            widthTaken = mura->Settings().OperationWidth;
            Press(*mura, ZyDialog::kIdOk);
        });
        Answers script;
        script.Then([&](wxDialog& dialog) {
            mura = dynamic_cast<CMuraDialog*>(&dialog);
            ASSERT_NE(mura, nullptr);
            closeWhenRun.Start(50);
        });
        script.Then([&](wxDialog& options) {
            ZyEditBox* edit = widthEdit(options);
            ASSERT_NE(edit, nullptr);
            shownWidth = edit->GetValue().utf8_string();
            edit->TextCtrl()->ChangeValue(wxString());
            edit->TextCtrl()->WriteText("200");
            Press(options, ZyDialog::kIdOk);
        });
        for (int k = 0; k < 3; ++k)
            script.Then([](wxDialog&) {}); // the run's progress ends by itself
        Choose(cmd::MuraEvaluation);
        ASSERT_NE(mura, nullptr);
        EXPECT_DOUBLE_EQ(200.0, widthTaken);
        EXPECT_EQ(0, script.Unexpected());
    }
    ASSERT_NE(shownWidth.find("359"), std::string::npos) << shownWidth;

    Document()->Modify(false);
    ASSERT_NO_FATAL_FAILURE(Restart());
    {
        Answers reopen;
        Choose(cmd::RecentFile1);
        EXPECT_EQ(0, reopen.Unexpected());
    }
    List()->SelectRow(0);
    guitest::WaitForPaint();
    std::string width;
    Answers script;
    script.Then([](wxDialog&) {});
    script.Then([&](wxDialog& options) {
        ZyEditBox* edit = widthEdit(options);
        ASSERT_NE(edit, nullptr);
        width = edit->GetValue().utf8_string();
        Press(options, ZyDialog::kIdCancel);
    });
    Choose(cmd::MuraEvaluation);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(0.0, std::stod(width.empty() ? std::string("0") : width) - 200.0) << width;
}

} // namespace

namespace {

// A fixed upper limit taken from the graph settings is the statistics table's upper limit too, at
// once and after the project is opened again.
TEST_F(ProjectFilesTest, TheStatisticsTableShowsAFixedUpperLimit) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Limits"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    ViewDisplaySettings& shown = View()->DisplaySettings();
    DisplayProjectLink link{m_program->Project()->GetSettings(), [this] { Document()->Modify(true); }};
    DisplaySettingsRef ref{&shown, 980, 980, &link};
    // what the graph settings dialog's OK leaves: the limit fixed, stored, the view told
    shown.upperLimitAutomatic = 0;
    shown.upperLimit = 120.0f;
    ASSERT_EQ(0, StoreDisplaySettings(ref));
    View()->OnObservationCommand(OBS_REGION_LIMITS_CHANGED, 3);
    guitest::WaitForPaint();
    const auto upperCell = [this] {
        MyFreezableListCtrl* table = View()->Panel()->RegionList();
        return table->GetItemCount() > 0 ? table->GetItemText(0, 1).utf8_string() : std::string();
    };
    EXPECT_EQ("120.00", upperCell());
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(0, View()->DisplaySettings().upperLimitAutomatic);
    EXPECT_EQ("120.00", upperCell());
}

// Data files of one date: the project opened lists them in the order Refresh gives, by name as
// numbers read.
TEST_F(ProjectFilesTest, AnOpenedProjectListsItsDataInTheOrderOfRefresh) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Order"));
    for (const char* title : {"DATA10", "DATA9", "DATA0000"})
        ASSERT_NO_FATAL_FAILURE(
            test::WriteRampData(ProjectFile().parent_path() / (std::string(title) + ".dzy"), kSerial, 0.0f));
    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_TRUE(guitest::WaitFor([this] { return List()->RowTexts(0).size() == 3; }));
    const std::vector<std::string> opened = List()->RowTexts(0);
    List()->RefreshFolder();
    guitest::WaitForPaint();
    EXPECT_EQ(List()->RowTexts(0), opened);
    EXPECT_EQ(opened, (std::vector<std::string>{"DATA0000", "DATA9", "DATA10"}));
}

// A rescan of a project folder that has gone (a measurement's, after the folder was moved away)
// keeps the list's rows; they are there when the folder is back.
TEST_F(ProjectFilesTest, TheDataListKeepsItsRowsWhileTheProjectFolderIsGone) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Moved"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    const fs::path folder = ProjectFile().parent_path();
    const fs::path away = folder.string() + "-away";
    fs::rename(folder, away);
    m_frame->RescanDataFolder();
    guitest::WaitFor([this] { return List()->RowTexts(0).size() == 1; });
    EXPECT_EQ(1u, List()->RowTexts(0).size());
    fs::rename(away, folder);
    m_frame->RescanDataFolder();
    guitest::WaitFor([this] { return List()->RowTexts(0).size() == 1; });
    EXPECT_EQ(1u, List()->RowTexts(0).size());
    List()->SelectRow(0);
    List()->OpenSelectedData();
    guitest::WaitFor([this] { return View()->PanelHasData(); });
    EXPECT_TRUE(View()->PanelHasData());
}

// Choosing a data row by a click records it in the project (the data it opens with next time):
// another row marks the project changed, the row already chosen marks nothing, and nothing else that
// showing the data does marks it.
TEST_F(ProjectFilesTest, OnlyAnotherChosenDataRowMarksTheProjectChanged) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Rows"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    ASSERT_NO_FATAL_FAILURE(test::WriteRampData(ProjectFile().parent_path() / "DATA0002.dzy", kSerial, 1.0f));
    m_frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([this] { return List()->RowTexts(0).size() == 2; }));
    const auto save = [this] {
        Answers script;
        Choose(cmd::FileSave);
        EXPECT_EQ(0, script.Unexpected());
        ASSERT_FALSE(Document()->IsModified());
    };
    std::chrono::steady_clock::time_point last;
    const auto click = [&](int row) {
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - last > apart; });
        auto* grid = List()->List();
        const wxRect cell = grid->CellToRect(row, 1);
        guitest::Click(grid->GetGridWindow(), grid->CalcScrolledPosition(cell.GetPosition()) +
                                                  wxPoint(cell.width / 2, cell.height / 2));
        last = std::chrono::steady_clock::now();
        guitest::WaitFor([&] { return List()->List()->GetSelectedItems() == std::vector<int>{row}; });
        guitest::WaitForPaint();
    };
    const auto rowOf = [this](const std::string& title) {
        const std::vector<std::string> titles = List()->RowTexts(0);
        return int(std::find(titles.begin(), titles.end(), title) - titles.begin());
    };
    // the row shown already
    ASSERT_NO_FATAL_FAILURE(save());
    click(rowOf("DATA0001"));
    EXPECT_FALSE(Document()->IsModified()) << "the row already chosen marked the project changed";
    // another row: recorded, a change
    click(rowOf("DATA0002"));
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(u"DATA0002.dzy", Settings().display.dataSetText);
    ASSERT_NO_FATAL_FAILURE(save());
    click(rowOf("DATA0002"));
    EXPECT_FALSE(Document()->IsModified()) << "the row already chosen marked the project changed";
}

// Import losses are told through the program's boxes: an empty older project leaves no folder that
// would refuse a new project of its name, and four of five CSV groups imported are not reported as
// nothing imported, the box names the one that was not.
TEST_F(ProjectFilesTest, ImportLossesAreToldAndAnEmptyProjectLeavesNoFolder) {
    const fs::path older = m_root / "older";
    fs::create_directories(older);
    fixtures::WriteFile(older / "Empty.mcl", fixtures::Bytes(12, 0));
    {
        guitest::MessageBoxCatcher boxes;
        FileChoiceScript files;
        files.ThenChoose({(older / "Empty.mcl").string()});
        ModalScript none;
        Choose(cmd::ImportLegacy);
        EXPECT_EQ(0, none.Unexpected());
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
        EXPECT_EQ(nullptr, Document());
    }
    EXPECT_FALSE(fs::exists(m_root / "projects" / "Empty"));
    ASSERT_NO_FATAL_FAILURE(NewProject("Empty"));

    std::vector<std::string> chosen;
    for (int g = 1; g <= 5; ++g) {
        const std::string name = "g" + std::to_string(g) + "_X.csv";
        const std::string text =
            g == 5 ? std::string("not,a,matrix\n") : fixtures::BuildCsv(196, false, ',', [g](int r, int c) {
                return std::to_string(g + r + c);
            });
        fixtures::WriteFile(older / name, text);
        chosen.push_back((older / name).string());
    }
    guitest::MessageBoxCatcher boxes;
    FileChoiceScript files;
    files.ThenChoose(chosen);
    ModalScript none;
    Choose(cmd::ImportLegacy);
    EXPECT_EQ(0, none.Unexpected());
    ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
    EXPECT_EQ(4u, List()->RowTexts(0).size());
    const std::string& told = boxes.Shown()[0].text;
    EXPECT_EQ(std::string::npos, told.find("could not be imported.")) << told;
    EXPECT_NE(std::string::npos, told.find("Some of the selected files")) << told;
    EXPECT_NE(std::string::npos, told.find("g5_X.csv")) << told;
    EXPECT_EQ(std::string::npos, told.find("g4_X.csv")) << told;
}

// Runs the program's own event loop, as the user's session does (no yielding that idles on its own),
// until pred holds or ms have passed; pred is looked at by a timer.
bool RunLoopUntil(const std::function<bool()>& pred, int ms) {
    wxGUIEventLoop loop;
    wxTimer timer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (pred() || std::chrono::steady_clock::now() > end) loop.Exit();
    });
    timer.Start(50);
    loop.Run();
    return pred();
}

// A project saved in the cross-section mode with a mark, opened from the start dialog with the
// instrument connected: the toolbar is enabled by its rules at once, without a click anywhere
// (Measure Setup, Start Measurement, Save, Save As), and the data view shows the mode as a switch
// to it lays it out, the picture beside the vertical graph and both graphs drawn.
TEST_F(ProjectFilesTest, AProjectOpenedFromTheStartDialogShowsItsToolbarAndCrossSectionsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Tools"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(1));
    guitest::WaitForPaint();
    // a mark on the picture: both graphs draw its profiles
    {
        CObservationTabToolbarDlg* toolbar = View()->Toolbar();
        wxWindow* picture = View()->Panel()->Picture();
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonPointMark)));
        const wxPoint at(picture->GetClientSize().x / 3, picture->GetClientSize().y / 2);
        guitest::MouseDown(picture, at);
        guitest::MouseUp(picture, at);
        guitest::WaitFor([this] { return View()->DisplaySettings().markCount == 1; });
        ASSERT_EQ(1, View()->DisplaySettings().markCount);
    }
    Choose(cmd::FileSave);
    {
        Answers script;
        Choose(cmd::FileClose);
    }
    // the maintenance window a connection asks for stands aside
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
    ASSERT_EQ(nullptr, Document());
    CommandWnd* pane = m_frame->GetCommandPane();
    const int commands[] = {cmd::MeasureDialog, cmd::MeasureRun, cmd::FileSave, cmd::FileSaveAs};
    for (int command : commands)
        ASSERT_FALSE(pane->FindButton(command)->IsEnabled()) << command;
    // the start sequence as the program runs it: the connect dialog, then the start dialog's
    // recent project
    Answers start;
    start.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
    start.Then([](wxDialog& dialog) { Press(dialog, StartDlg::kIdFirstRecent); });
    m_program->Project()->RunStartSequence(false, std::string());
    ASSERT_EQ(0, start.Unexpected());
    ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    ASSERT_NE(nullptr, Document());
    const auto allEnabled = [&] {
        return std::all_of(std::begin(commands), std::end(commands),
                           [&](int command) { return pane->FindButton(command)->IsEnabled(); });
    };
    EXPECT_TRUE(RunLoopUntil(allEnabled, 3000));
    for (int command : commands)
        EXPECT_TRUE(pane->FindButton(command)->IsEnabled()) << command;
    guitest::SaveScreenshot(m_frame, "start-dialog-opened-cross-section");
    // the data view as it was saved: the cross-section mode laid out as a switch to it lays it out
    ASSERT_NE(nullptr, View());
    CImgViewDlg* panel = View()->Panel();
    const auto part = [panel](int id) {
        wxWindow* window = panel->FindWindow(id);
        return window != nullptr && window->IsShown() ? window->GetRect() : wxRect();
    };
    const wxRect picture = part(CImgViewDlg::kPictureId), vertical = part(CImgViewDlg::kVerticalSectionId),
                 horizontal = part(CImgViewDlg::kHorizontalSectionId);
    const auto drawn = [panel](int id) {
        guitest::ShowAndPaint(panel);
        const wxImage image = guitest::Grab(panel->FindWindow(id));
        std::map<unsigned, int> counts;
        const unsigned char* p = image.GetData();
        const int n = image.GetWidth() * image.GetHeight();
        for (int k = 0; k < n; ++k, p += 3)
            ++counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
        return int(counts.size());
    };
    const int verticalColours = drawn(CImgViewDlg::kVerticalSectionId);
    const int horizontalColours = drawn(CImgViewDlg::kHorizontalSectionId);
    ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(0));
    guitest::WaitForPaint();
    ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(1));
    guitest::WaitForPaint();
    EXPECT_EQ(part(CImgViewDlg::kPictureId), picture);
    EXPECT_EQ(part(CImgViewDlg::kVerticalSectionId), vertical);
    EXPECT_EQ(part(CImgViewDlg::kHorizontalSectionId), horizontal);
    // both graphs draw the mark's profile from the start, as after the switch
    EXPECT_GT(verticalColours, 2);
    EXPECT_GT(horizontalColours, 2);
    EXPECT_EQ(verticalColours, drawn(CImgViewDlg::kVerticalSectionId));
    EXPECT_EQ(horizontalColours, drawn(CImgViewDlg::kHorizontalSectionId));
}

// The spot page of a data's evaluation condition, opened from the data list's menu: a polygon
// closed with a double click after row 3 was chosen leaves no row, spot or value chosen, so Delete
// removes nothing, least of all spot 3.
TEST_F(ProjectFilesTest, AFinishedPolygonOnTheSpotPageLeavesTheEarlierSpotAlone) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Polygon"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    bool checked = false;
    Answers evaluation;
    evaluation.Then([&checked](wxDialog& dialog) {
        auto& setting = dynamic_cast<EvaluationConditionSetting&>(dialog);
        setting.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        SpotSetting* page = setting.SpotsSetting();
        SpotImageView* view = page->View();
        const auto at = [view](int x, int y) {
            ImageViewState& s = view->State();
            const PixelRect r = s.ImageToClientRect(x, y, x, y);
            return wxPoint(s.m_squareLeft + ImageViewState::kMargin + r.left + 1,
                           s.m_squareTop + ImageViewState::kMargin + r.top + 1);
        };
        // clicks as the view's mouse hands them on
        SpotEditor& editor = view->Spots();
        const auto click = [&editor](wxPoint p) {
            editor.ButtonDown(p.x, p.y, false);
            editor.ButtonUp(p.x, p.y, true);
        };
        if (page->Tool(SpotSetting::kLayout)->IsLatched()) page->Command(SpotSetting::kLayout); // explicit
        // three circles drawn with the circle tool
        page->Command(SpotSetting::kCircle);
        ASSERT_EQ(TOOL_CIRCLE, view->State().m_toolMode);
        for (const wxPoint p : {at(200, 200), at(320, 200), at(440, 200)})
            click(p);
        const int spots = page->List()->GetItemCount();
        ASSERT_GE(spots, 3);
        page->List()->SelectItem(2);
        page->SelectionFromList();
        ASSERT_EQ(2, page->ShownSpot());
        page->Command(SpotSetting::kPolygon);
        ASSERT_EQ(TOOL_POLYGON, view->State().m_toolMode);
        // three corners inside the first range and a double click
        for (const wxPoint p : {at(200, 380), at(420, 400), at(300, 540)})
            click(p);
        editor.DoubleClick(at(300, 540).x, at(300, 540).y);
        guitest::WaitFor([&] { return page->List()->GetItemCount() == spots + 1; });
        ASSERT_EQ(spots + 1, page->List()->GetItemCount());
        EXPECT_TRUE(page->List()->GetSelectedItems().empty());
        EXPECT_EQ(-1, page->ShownSpot());
        EXPECT_FALSE(page->Tool(SpotSetting::kDelete)->IsEnabled());
        // the Delete button, pressed now, has nothing to remove
        page->Command(SpotSetting::kDelete);
        guitest::WaitForPaint();
        EXPECT_EQ(spots + 1, page->List()->GetItemCount());
        checked = true;
        Press(dialog, ZyDialog::kIdCancel);
    });
    List()->RunMenuCommand(DataListWnd::MenuEvaluation);
    guitest::WaitFor([&] { return checked; });
    EXPECT_TRUE(checked);
    EXPECT_EQ(0, evaluation.Unexpected());
}

// An older project whose second measurement holds no date made of six numbers: its row and its
// properties show no date, the first one's a real date, and neither the day before a month began.
TEST_F(ProjectFilesTest, AnImportedMeasurementWithoutADateShowsNoneInTheListAndTheProperties) {
    const fs::path older = m_root / "older";
    fs::create_directories(older);
    fixtures::McpSpec spec;
    spec.dataName = "Dated";
    spec.importDate = "9,5,14,10,11,12";
    fixtures::WriteMeasurement(older, "M1", spec, 196, 1.0f);
    spec.dataName = "Undated";
    spec.importDate = "unknown";
    fixtures::WriteMeasurement(older, "M2", spec, 196, 2.0f);
    fixtures::WriteFile(older / "Old.mcl", fixtures::BuildMcl({"M1.mcp", "M2.mcp"}));
    FileChoiceScript files;
    files.ThenChoose({(older / "Old.mcl").string()});
    ModalScript none;
    Choose(cmd::ImportLegacy);
    EXPECT_EQ(0, none.Unexpected());
    ASSERT_NE(nullptr, Document());
    const std::vector<std::string> titles = List()->RowTexts(0), dates = List()->RowTexts(1);
    ASSERT_EQ(2u, titles.size());
    auto* properties = dynamic_cast<DataPropertyWnd*>(m_frame->GetDataPane(DataWndBase::DataProperty));
    ASSERT_NE(nullptr, properties);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(titles[std::size_t(row)]);
        const bool dated = titles[std::size_t(row)] == "Dated";
        EXPECT_EQ(dated, !dates[std::size_t(row)].empty()) << dates[std::size_t(row)];
        EXPECT_EQ(std::string::npos, dates[std::size_t(row)].find("99"));
        List()->SelectRow(row);
        List()->OpenSelectedData();
        guitest::WaitForPaint();
        // the properties' date row: its caption, a tab, its value
        const std::string text = properties->CopyText();
        const std::size_t at = text.find("Date/Time\t");
        ASSERT_NE(std::string::npos, at) << text;
        const std::string value = text.substr(at + 10, text.find('\r', at) - at - 10);
        EXPECT_EQ(dated, !value.empty()) << value;
        EXPECT_EQ(std::string::npos, value.find("00/00/00")) << value;
    }
}

// A spot of an older project whose user calibration was on but cannot be read comes in with the
// calibration off, and the box after the import names the data file and the spot.
TEST_F(ProjectFilesTest, AnImportTellsWhichSpotsLostTheirCalibration) {
    const fs::path older = m_root / "older";
    fs::create_directories(older);
    fixtures::AreaSpec area;
    area.areaRight = area.areaBottom = 195;
    area.rangeLeft = area.rangeTop = 10;
    area.rangeRight = area.rangeBottom = 150;
    fixtures::SpotSpec kept; // calibration off: nothing lost
    kept.rectangleFlag = 1;
    kept.corners = {30.0, 30.0, 60.0, 60.0};
    fixtures::SpotSpec lost = kept; // on, with values no calibration can use
    lost.userCalibKind = 3;
    area.spots = {kept, lost};
    fixtures::McpSpec spec;
    spec.dataName = "Spots";
    spec.areas = {area};
    fixtures::WriteMeasurement(older, "M1", spec, 196, 1.0f);
    fixtures::WriteFile(older / "Old.mcl", fixtures::BuildMcl({"M1.mcp"}));
    guitest::MessageBoxCatcher boxes;
    FileChoiceScript files;
    files.ThenChoose({(older / "Old.mcl").string()});
    ModalScript none;
    Choose(cmd::ImportLegacy);
    EXPECT_EQ(0, none.Unexpected());
    ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
    const std::string& told = boxes.Shown()[0].text;
    EXPECT_NE(std::string::npos, told.find("user calibration")) << told;
    EXPECT_NE(std::string::npos, told.find("Spots.dzy: 2")) << told;
    EXPECT_EQ(1u, List()->RowTexts(0).size());
}

// In a project without data the strip offers nothing: every control of it is disabled, the export
// list too, and a click on the list opens no list and shows no error.
TEST_F(ProjectFilesTest, AnEmptyProjectsStripIsDisabledWithItsExportList) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Empty"));
    CZy2DwView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->PanelHasData());
    CObservationTabToolbarDlg* toolbar = view->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    guitest::ShowAndPaint(toolbar);
    for (wxWindow* control : toolbar->GetChildren()) {
        const int id = control->GetId();
        const bool tab = ObservationToolState::ViewModeOfTab(id) >= 0;
        if (control->IsShown() && (tab || id == ObservationToolState::ComboQuantity ||
                                   dynamic_cast<CZyButton*>(control) != nullptr))
            EXPECT_FALSE(control->IsEnabled()) << "control " << id;
    }
    wxWindow* exportList = toolbar->Control(ObservationToolState::ListExport);
    ASSERT_NE(exportList, nullptr);
    EXPECT_FALSE(exportList->IsEnabled());
    guitest::MessageBoxCatcher boxes;
    const wxPoint centre(exportList->GetSize().x / 2, exportList->GetSize().y / 2);
    guitest::MouseDown(exportList, centre);
    guitest::MouseUp(exportList, centre);
    guitest::WaitForPaint();
    // a list opened would take the next click; Escape closes it
    guitest::Key(exportList, WXK_ESCAPE);
    guitest::WaitForPaint();
    EXPECT_EQ(std::vector<std::string>{}, boxes.Texts());
    EXPECT_FALSE(exportList->IsEnabled());
}

// The strip's export list, opened by a click in each view mode chosen by its tab: the four entries
// of every mode, and the cross sections or the spot results as the fifth in their own modes, also
// on a second round; the fifth entry exports what it names.
TEST_F(ProjectFilesTest, TheExportListOffersTheEntriesOfEachViewMode) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Exports"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    CObservationTabToolbarDlg* toolbar = View()->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    auto* list = dynamic_cast<CZyDList*>(toolbar->Control(ObservationToolState::ListExport));
    ASSERT_NE(list, nullptr);
    using T = ObservationToolState;
    const std::vector<std::string> four = {"Whole image", "Evaluation ranges", "Visible area",
                                           "Range statistics"};
    const struct {
        int tab;
        const char* fifth; // nullptr: four entries
    } modes[] = {{T::TabCrossSection, "Cross sections"}, {T::TabSpot, "Spot results"},
                 {T::TabPseudoColor, nullptr},           {T::TabChromaticity, nullptr},
                 {T::TabSpot, "Spot results"},           {T::TabCrossSection, "Cross sections"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.tab);
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(mode.tab)));
        ASSERT_TRUE(guitest::WaitFor(
            [&] { return View()->DisplaySettings().viewMode == T::ViewModeOfTab(mode.tab); }));
        ASSERT_NO_FATAL_FAILURE(Click(list));
        CZyDDMenu* popup = list->Popup();
        ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }));
        std::vector<std::string> expected = four;
        if (mode.fifth) expected.push_back(mode.fifth);
        EXPECT_EQ(expected, list->Model().Items());
        EXPECT_EQ(popup->ItemSize().y * int(expected.size()), popup->GetClientSize().y);
        if (mode.fifth == nullptr) {
            popup->End(0);
            ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
            continue;
        }
        // the fifth entry copies what the view's context menu copies under the same name
        const auto copied = [&](const std::function<void()>& copy) {
            {
                wxClipboardLocker locker;
                wxTheClipboard->SetData(new wxTextDataObject("-"));
            }
            EXPECT_TRUE(guitest::WaitFor([&] { return ClipboardText() == "-"; }));
            copy();
            EXPECT_TRUE(guitest::WaitFor([&] { return ClipboardText() != "-"; }));
            return ClipboardText();
        };
        const std::string chosen = copied([&] { popup->End(5); });
        EXPECT_FALSE(popup->IsShown());
        const std::string context = copied([&] {
            View()->Panel()->RunCommand(mode.tab == T::TabSpot ? cmd::PanelCopySpots
                                                               : cmd::PanelCopyCrossSections);
        });
        EXPECT_EQ(context, chosen);
        // the spot table's heading, or the ends of the cross sections' line above their rows
        EXPECT_TRUE(chosen.starts_with(mode.tab == T::TabSpot ? "\tLv\tx\ty\n" : "x1\ny1\nx2\ny2\n0\n"))
            << chosen.substr(0, 40);
    }
    // left in cross-section mode, saved and opened again: the program applies the stored mode,
    // and the list follows it
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_TRUE(guitest::WaitFor([&] { return View()->DisplaySettings().viewMode == 1; }));
    toolbar = View()->Toolbar();
    list = dynamic_cast<CZyDList*>(toolbar->Control(ObservationToolState::ListExport));
    ASSERT_NE(list, nullptr);
    guitest::ShowAndPaint(toolbar);
    ASSERT_NO_FATAL_FAILURE(Click(list));
    ASSERT_TRUE(guitest::WaitFor([&] { return list->Popup()->IsShown(); }));
    std::vector<std::string> expected = four;
    expected.push_back("Cross sections");
    EXPECT_EQ(expected, list->Model().Items());
    list->Popup()->End(0);
    EXPECT_TRUE(guitest::WaitFor([&] { return !list->Popup()->IsShown(); }));
}

// In Japanese: a project with data, a new project, the measurement dialog opened and cancelled, the
// first project opened again with Ctrl+O; the export list, after a choice in pseudo-colour mode,
// offers the spot results in spot mode and the cross sections in cross-section mode.
class ProjectFilesJapaneseTest : public ProjectFilesTest {
protected:
    ProjectFilesJapaneseTest() { m_language = "0411"; }
};

TEST_F(ProjectFilesJapaneseTest, TheExportListOffersTheModesEntriesAfterAnotherProjectAndADialog) {
    ASSERT_NO_FATAL_FAILURE(NewProject("First"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    const fs::path first = ProjectFile();
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(NewProject("Second"));
    {
        ModalScript connect;
        connect.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        Choose(cmd::InstrumentConnect);
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
    }
    {
        // the dark count's progress ends by itself; the measurement dialog is cancelled
        bool cancelled = false;
        ModalScript measurement;
        const auto step = [&cancelled](wxDialog& dialog) {
            if (dynamic_cast<MeasurementDialog*>(&dialog) == nullptr) return;
            Press(dialog, ZyDialog::kIdCancel);
            cancelled = true;
        };
        measurement.Then(step);
        measurement.Then(step);
        Choose(cmd::MeasureDialog);
        ASSERT_TRUE(guitest::WaitFor([&] { return cancelled; }, 60000));
        guitest::WaitForPaint();
    }
    {
        Answers prompts;
        prompts.promptAnswer = wxID_NO;
        FileChoiceScript files;
        files.ThenChoose({first.string()});
        Choose(cmd::FileOpen);
        ASSERT_EQ(first, ProjectFile());
    }
    List()->SelectRow(0);
    List()->OpenSelectedData();
    ASSERT_TRUE(guitest::WaitFor([this] { return View()->PanelHasData(); }));
    CObservationTabToolbarDlg* toolbar = View()->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    guitest::ShowAndPaint(toolbar);
    auto* list = dynamic_cast<CZyDList*>(toolbar->Control(ObservationToolState::ListExport));
    ASSERT_NE(list, nullptr);
    using T = ObservationToolState;
    for (const int tab : {T::TabSpot, T::TabCrossSection}) {
        SCOPED_TRACE(tab);
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(T::TabPseudoColor)));
        ASSERT_TRUE(guitest::WaitFor([&] { return View()->DisplaySettings().viewMode == 0; }));
        ASSERT_NO_FATAL_FAILURE(Click(list));
        CZyDDMenu* popup = list->Popup();
        ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }));
        EXPECT_EQ(4u, list->Model().Items().size());
        popup->End(4); // the ranges' statistics
        ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
        guitest::WaitForPaint();
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(tab)));
        ASSERT_TRUE(
            guitest::WaitFor([&] { return View()->DisplaySettings().viewMode == T::ViewModeOfTab(tab); }));
        guitest::Pump(200); // past the gate that keeps a dismissing click from reopening the list
        ASSERT_NO_FATAL_FAILURE(Click(list));
        popup = list->Popup();
        ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsShown(); }));
        EXPECT_EQ(5u, list->Model().Items().size());
        // on the screen: the popup shown with four entries before kept its height and cut the fifth off
        static const auto window = guitest::GtkCall<void* (*)(void*)>("gtk_widget_get_window");
        static const auto height = guitest::GtkCall<int (*)(void*)>("gdk_window_get_height");
        ASSERT_TRUE(window != nullptr && height != nullptr);
        EXPECT_TRUE(guitest::WaitFor([&] {
            return height(window(popup->GetHandle())) == popup->ItemSize().y * 5;
        })) << height(window(popup->GetHandle()));
        popup->End(0);
        ASSERT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    }
}

// The statistics list answers clicks as the view's region mode wants from the view's opening: a
// display in whole-image mode, rows chosen in spot mode, also for a project stored in spot mode and
// opened again (the mode was applied only on a change of region mode).
TEST_F(ProjectFilesTest, TheStatisticsListIsInItsRegionModesClickModeAtOpening) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Regions"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    EXPECT_EQ(0, View()->DisplaySettings().regionMode);
    EXPECT_EQ(0, View()->Panel()->RegionList()->GetClickMode());
    CObservationTabToolbarDlg* toolbar = View()->Toolbar();
    auto* regions = dynamic_cast<CZyDList*>(toolbar->Control(ObservationToolState::ListRegion));
    ASSERT_NE(regions, nullptr);
    guitest::ShowAndPaint(toolbar);
    ASSERT_NO_FATAL_FAILURE(Click(regions));
    ASSERT_TRUE(guitest::WaitFor([&] { return regions->Popup()->IsShown(); }));
    regions->Popup()->End(2); // the evaluation ranges
    ASSERT_TRUE(guitest::WaitFor([&] { return View()->Panel()->RegionList()->GetClickMode() == 3; }));
    Choose(cmd::FileSave);
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(1, View()->DisplaySettings().regionMode);
    EXPECT_EQ(3, View()->Panel()->RegionList()->GetClickMode());
}

// The data list is a Tab stop only while it has rows: an empty one (no project, or a project
// without data) would take the keyboard and show it nowhere.
TEST_F(ProjectFilesTest, AnEmptyDataListIsNoTabStop) {
    const auto listIsStop = [this] {
        std::vector<wxWindow*> stops;
        CollectTabStops(List(), stops);
        return std::find(stops.begin(), stops.end(), List()->List()) != stops.end();
    };
    ASSERT_NE(List(), nullptr);
    EXPECT_FALSE(listIsStop()) << "no project";
    ASSERT_NO_FATAL_FAILURE(NewProject("Stops"));
    EXPECT_FALSE(listIsStop()) << "no data";
    ASSERT_NO_FATAL_FAILURE(ShowData());
    EXPECT_TRUE(listIsStop()) << "one data";
}

// Zoomed in twice with the zoom tool, both preview overlays on and Y chosen, saved, File > Exit, a
// new start and the project reopened: the view shows the stored zoom and place, the strip's zoom
// buttons and quantity box say so, and the preview's frame marks what the view shows.
TEST_F(ProjectFilesTest, ZoomQuantityAndOverlaysComeBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(NewProject("Zoomed"));
    ASSERT_NO_FATAL_FAILURE(ShowData());
    const auto preview = [this] {
        return dynamic_cast<DataPreviewWnd*>(m_frame->GetDataPane(DataWndBase::DataPreview));
    };
    ASSERT_NE(preview(), nullptr);
    {
        CObservationTabToolbarDlg* toolbar = View()->Toolbar();
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonZoomIn)));
        wxWindow* picture = View()->Panel()->Picture();
        const wxSize size = picture->GetClientSize();
        for (const wxPoint at : {wxPoint(size.x / 3, size.y / 3), wxPoint(size.x / 3, size.y / 3)}) {
            guitest::MouseDown(picture, at);
            guitest::MouseUp(picture, at);
            guitest::WaitForPaint();
        }
        ASSERT_NO_FATAL_FAILURE(Click(toolbar->Control(ObservationToolState::ButtonPointer)));
        for (int command : {DataPreviewWnd::ShowRanges, DataPreviewWnd::ShowSpots})
            ASSERT_NO_FATAL_FAILURE(Click(preview()->FindWindow(DataPreviewWnd::ButtonId(command))));
        auto* quantity = dynamic_cast<CZyCMBox*>(toolbar->Control(ObservationToolState::ComboQuantity));
        ASSERT_NE(quantity, nullptr);
        for (unsigned i = 0; i < quantity->GetCount(); ++i)
            if (reinterpret_cast<std::intptr_t>(quantity->GetClientData(i)) == 1) {
                quantity->SetSelection(int(i));
                wxCommandEvent picked(wxEVT_COMBOBOX, quantity->GetId());
                picked.SetInt(int(i));
                picked.SetEventObject(quantity);
                quantity->GetEventHandler()->ProcessEvent(picked);
            }
        guitest::WaitForPaint();
    }
    const ViewDisplaySettings before = View()->DisplaySettings();
    ASSERT_GT(before.zoom, 100);
    ASSERT_EQ(1, before.quantity);
    ASSERT_EQ(1, preview()->RangesSwitch());
    ASSERT_EQ(1, preview()->SpotsSwitch());
    PixelRect visibleBefore{};
    ASSERT_EQ(0, View()->Panel()->Picture()->State().GetVisibleImageRect(visibleBefore));
    Choose(cmd::FileSave);
    ASSERT_FALSE(Document()->IsModified());

    ASSERT_NO_FATAL_FAILURE(Restart());
    {
        Answers reopen;
        Choose(cmd::RecentFile1);
        EXPECT_EQ(0, reopen.Unexpected());
    }
    ASSERT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
    guitest::WaitForPaint();
    CZy2DwView* view = View();
    const ViewDisplaySettings& after = view->DisplaySettings();
    EXPECT_EQ(before.zoom, after.zoom);
    EXPECT_EQ(before.originX, after.originX);
    EXPECT_EQ(before.originY, after.originY);
    EXPECT_EQ(1, after.quantity);
    // the picture shows the stored area
    PixelRect visible{};
    ASSERT_EQ(0, view->Panel()->Picture()->State().GetVisibleImageRect(visible));
    EXPECT_EQ(visibleBefore.left, visible.left);
    EXPECT_EQ(visibleBefore.top, visible.top);
    EXPECT_EQ(visibleBefore.right, visible.right);
    EXPECT_EQ(visibleBefore.bottom, visible.bottom);
    // the strip: zoomed in, so zoom out, 100 % and pan are offered; the quantity box says Y
    CObservationTabToolbarDlg* toolbar = view->Toolbar();
    for (int id : {ObservationToolState::ButtonZoomOut, ObservationToolState::ButtonZoom100,
                   ObservationToolState::ButtonPan})
        EXPECT_TRUE(toolbar->Control(id)->IsEnabled()) << id;
    auto* quantity = dynamic_cast<CZyCMBox*>(toolbar->Control(ObservationToolState::ComboQuantity));
    ASSERT_NE(quantity, nullptr);
    ASSERT_NE(wxNOT_FOUND, quantity->GetSelection());
    EXPECT_EQ(1,
              reinterpret_cast<std::intptr_t>(quantity->GetClientData(unsigned(quantity->GetSelection()))));
    // the preview: both overlays on, its frame round what the view shows
    EXPECT_EQ(1, preview()->RangesSwitch());
    EXPECT_EQ(1, preview()->SpotsSwitch());
    EXPECT_EQ(1, preview()->Display()->RangesSwitch());
    EXPECT_EQ(1, preview()->Display()->SpotsSwitch());
    const PixelRect shared = m_program->DataServices()->sharedVisibleRect;
    EXPECT_EQ(visible.left, shared.left);
    EXPECT_EQ(visible.top, shared.top);
    EXPECT_EQ(visible.right + 1, shared.right);
    EXPECT_EQ(visible.bottom + 1, shared.bottom);
    EXPECT_FALSE(Document()->IsModified());
    guitest::SaveScreenshot(m_frame, "project-reopened-zoomed");
}

} // namespace
