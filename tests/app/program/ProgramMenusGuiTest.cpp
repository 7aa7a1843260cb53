#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/DpiChild.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/FileRefusal.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SystemError.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/ColorGamutEdit.h"
#include "app/data/window/ColorGamutManage.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/program/CommandWindowGuard.h"
#include "app/res/LanguageLibrary.h"
#include "app/res/MenuDescription.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/views/DataTextExport.h"
#include "app/views/window/CImgViewDlg.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "file_import/LegacyFixtures.h"
#include "platform/ProgramFolder.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr int kSerial = 21000001;

// Assertions of the toolkit while a test runs: each one is a failure of that test.
int g_assertions = 0;

void CountAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                    const wxString& msg) {
    ++g_assertions;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// The program built as the application builds it, with the simulated instrument and a calibration
// set for it.
class ProgramMenusTest : public testing::Test {
protected:
    void SetUp() override {
        g_assertions = 0;
        m_previousHandler = wxSetAssertHandler(&CountAssertion);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "older");
        ASSERT_EQ("", test::StartSimulatedInstrument(m_root / "calib", kSerial));
        ProgramOptions options = test::WriteProgramSettings(m_root, Language(), m_root / "calib");
        AdjustOptions(options);
        ASSERT_TRUE(m_program.Build(options));
        m_frame = m_program.MainFrame();
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_program.Settings().CalibDataPath.c_str()));
        // the maintenance window a connection asks for stands aside
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
        test::ShowMainFrame(m_frame, wxSize(1200, 800));
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        wxSetAssertHandler(m_previousHandler);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // What a test changes in the program's start-up.
    virtual void AdjustOptions(ProgramOptions&) {}
    virtual std::string Language() const { return "0409"; }
    // A menu item chosen as the user chooses it: the item of the menu bar sends its event.
    void Choose(int command) {
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, command));
        guitest::WaitForPaint();
    }
    // Every menu of the bar opened: their items enabled and checked by the frame's rules.
    void OpenMenus() {
        m_frame->RefreshMenuBar();
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(m_frame);
    }
    wxMenuItem* Item(int command) { return m_frame->GetMenuBar()->FindItem(MenuItemId(command)); }
    // The state of every item of the shown menu bar: present, and enabled as `disabled` says not.
    void ExpectMenuBar(int menuId, std::set<int> disabled) {
        // the recent-file list's item stands greyed while the list is empty
        if (m_program.FileHistory()->GetCount() == 0) disabled.insert(cmd::RecentFile1);
        OpenMenus();
        ASSERT_EQ(menuId, m_frame->MenuBarId());
        const std::optional<MenuDescription> menu = m_program.Language().Menu(menuId);
        ASSERT_TRUE(menu.has_value());
        for (int command : MenuCommands(*menu)) {
            SCOPED_TRACE(command);
            wxMenuItem* item = Item(command);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(disabled.count(command) == 0, item->IsEnabled());
        }
    }
    void NewProject() {
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        Choose(cmd::FileNew);
        ASSERT_EQ(0, script.Unexpected());
    }
    void Connect() {
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        Choose(cmd::InstrumentConnect);
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
        ASSERT_EQ(0, script.Unexpected());
    }
    fs::path ProjectFolder() const {
        std::string folder;
        m_program.Project()->GetProjectFolder(folder);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    std::size_t DataFiles() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(ProjectFolder()))
            count += entry.path().extension() == ".dzy" ? 1 : 0;
        return count;
    }
    // Three CSV groups of the older program, imported through File > Import into the open project.
    void ImportCsv() {
        const auto matrix = [](float base) {
            return fixtures::BuildCsv(196, false, ',',
                                      [&](int r, int c) { return std::to_string(base + r + c); });
        };
        for (const char* group : {"panel", "edge"})
            for (const char* plane : {"_X", "_Y", "_Z"})
                fixtures::WriteFile(m_root / "older" / (std::string(group) + plane + ".csv"), matrix(10.0f));
        FileChoiceScript files;
        files.ThenChoose(
            {(m_root / "older" / "panel_X.csv").string(), (m_root / "older" / "edge_X.csv").string()});
        ModalScript answers; // none expected
        Choose(cmd::ImportLegacy);
        EXPECT_EQ(0, answers.Unexpected());
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, files.Unexpected());
    }
    // The titles of the data list's rows, whatever the sort.
    std::vector<std::string> SortedRows() const {
        std::vector<std::string> rows = List()->RowTexts(0);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // File > Import with the files the user chooses, and no other window.
    void ImportFromMenu(const std::vector<std::string>& chosen) {
        FileChoiceScript files;
        files.ThenChoose(chosen);
        ModalScript answers;
        Choose(cmd::ImportLegacy);
        EXPECT_EQ(0, answers.Unexpected());
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, files.Unexpected());
    }
    // A data pane closed by its close box, then shown again from the View menu of the bar shown.
    void ClosePaneAndBringItBack(int command) {
        SCOPED_TRACE(command);
        wxWindow* pane = m_frame->GetDataPane(command == cmd::ViewDataPreview ? DataWndBase::DataPreview
                                                                              : DataWndBase::DataProperty);
        ASSERT_NE(pane, nullptr);
        wxAuiPaneInfo& info = m_frame->Docking().GetPane(pane);
        ASSERT_TRUE(info.HasCloseButton());
        m_frame->Docking().ClosePane(info);
        m_frame->Docking().Update();
        OpenMenus();
        ASSERT_NE(Item(command), nullptr);
        EXPECT_FALSE(Item(command)->IsChecked());
        Choose(command);
        EXPECT_TRUE(m_frame->Docking().GetPane(pane).IsShown());
        OpenMenus();
        EXPECT_TRUE(Item(command)->IsChecked());
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    CZy2DwView* View() const {
        wxDocManager* docs = m_program.DocManager();
        if (docs == nullptr || docs->GetCurrentDocument() == nullptr) return nullptr;
        return dynamic_cast<CZy2DwView*>(docs->GetCurrentDocument()->GetFirstView());
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_menus_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_previousHandler = nullptr;
};

// Every item of both main menus in each language, the keys and the command pane have a row with a
// handler in the program's table, and every item of every menu of the libraries comes back from its
// menu-item id as its own command.
TEST_F(ProgramMenusTest, EveryMenuItemKeyAndButtonIsAHandledCommandInEachLanguage) {
    EXPECT_TRUE(m_program.UnhandledCommands().empty());
    const int allMenus[] = {res::IDR_MAINFRAME,           res::IDR_PROJECT,
                            res::IDR_POPUP_DATALIST,      res::IDR_POPUP_PROPERTY,
                            res::IDR_POPUP_PSEUDO_COLOR,  res::IDR_POPUP_SPOT,
                            res::IDR_POPUP_CONDITION_EDIT};
    std::map<int, std::vector<std::int32_t>> english;
    for (const char* code : {"0409", "0411", "0804"}) {
        SCOPED_TRACE(code);
        LanguageLibrary language;
        ASSERT_TRUE(language.LoadPath(platform::ProgramFolder() / (std::string("libres") + code + ".so")));
        std::vector<int> ids = CMainFrame::AcceleratorCommands();
        for (int command : CommandWnd::Commands())
            ids.push_back(command);
        for (int menuId : allMenus) {
            const std::optional<MenuDescription> menu = language.Menu(menuId);
            ASSERT_TRUE(menu.has_value()) << menuId;
            const std::vector<std::int32_t> commands = MenuCommands(*menu);
            for (int command : commands) {
                EXPECT_EQ(command, CommandFromMenuItem(MenuItemId(command)));
                if (menuId == res::IDR_MAINFRAME || menuId == res::IDR_PROJECT) ids.push_back(command);
            }
            // the same commands in every language
            if (english.count(menuId) == 0) english[menuId] = commands;
            EXPECT_EQ(english[menuId], commands) << menuId;
        }
        EXPECT_EQ(std::vector<int>{}, m_frame->Commands().Unhandled(ids));
    }
}

// Both menu bars through the states of a session: no project, a project, connected, a row selected;
// each item present and enabled by its rule, the pane toggles checked by their panes, a pane closed
// by its close box back from View, and no toolkit assertion on opening any menu.
TEST_F(ProgramMenusTest, BothMenuBarsFollowTheSessionAndEveryItemItsRule) {
    ExpectMenuBar(res::IDR_MAINFRAME, {cmd::InstrumentDisconnect, cmd::MaintenanceInfo});
    EXPECT_TRUE(Item(cmd::ViewCommandPane)->IsChecked());
    // the document's own commands need a document, on the command pane as in the menus
    const auto paneButtonEnabled = [this](int command) {
        m_frame->GetCommandPane()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_frame->GetCommandPane()->FindButton(command)->IsEnabled();
    };
    EXPECT_FALSE(paneButtonEnabled(cmd::FileSave));
    EXPECT_FALSE(paneButtonEnabled(cmd::FileSaveAs));

    NewProject();
    EXPECT_TRUE(paneButtonEnabled(cmd::FileSave));
    EXPECT_TRUE(paneButtonEnabled(cmd::FileSaveAs));
    const std::set<int> measurement = {cmd::MeasureDialog, cmd::MeasureRun};
    std::set<int> off = {cmd::InstrumentDisconnect, cmd::MaintenanceInfo, cmd::MuraEvaluation};
    off.insert(measurement.begin(), measurement.end());
    ExpectMenuBar(res::IDR_PROJECT, off);
    for (int pane : {cmd::ViewCommandPane, cmd::ViewDataList, cmd::ViewDataPreview, cmd::ViewDataProperty})
        EXPECT_TRUE(Item(pane)->IsChecked()) << pane;

    Connect();
    ExpectMenuBar(res::IDR_PROJECT, {cmd::InstrumentConnect, cmd::MuraEvaluation});

    ImportCsv();
    ASSERT_EQ(2u, DataFiles());
    ASSERT_NE(List(), nullptr);
    List()->SelectRow(0);
    guitest::WaitForPaint();
    ExpectMenuBar(res::IDR_PROJECT, {cmd::InstrumentConnect});

    // the data list has no close box; the other data panes closed by theirs come back from View
    ASSERT_TRUE(m_frame->Docking().GetPane("DataList").IsOk());
    EXPECT_FALSE(m_frame->Docking().GetPane("DataList").HasCloseButton());
    EXPECT_TRUE(m_frame->Docking().GetPane(List()).IsOk());
    ClosePaneAndBringItBack(cmd::ViewDataPreview);

    // closed without the save question
    m_program.DocManager()->GetCurrentDocument()->Modify(false);
    {
        ModalScript none;
        Choose(cmd::FileClose);
        EXPECT_EQ(0, none.Unexpected());
    }
    ExpectMenuBar(res::IDR_MAINFRAME, {cmd::InstrumentConnect});
    // without a project too
    ClosePaneAndBringItBack(cmd::ViewDataProperty);
    ClosePaneAndBringItBack(cmd::ViewDataPreview);
    EXPECT_EQ(0, g_assertions);
}

// The dialog commands of the menus open their windows, and Cancel closes each.
TEST_F(ProgramMenusTest, EachDialogCommandOpensItsWindowAndCancelClosesIt) {
    NewProject();
    Connect();
    ImportCsv();
    List()->SelectRow(0);
    guitest::WaitForPaint();
    for (int command :
         {cmd::Options, cmd::DataOutputSettings, cmd::UserCalibration, cmd::AppAbout, cmd::MuraEvaluation}) {
        SCOPED_TRACE(command);
        OpenMenus();
        ModalScript script;
        wxString opened;
        script.Then([&opened](wxDialog& dialog) {
            opened = dialog.GetClassInfo()->GetClassName();
            if (dynamic_cast<CMuraDialog*>(&dialog) != nullptr) return; // its options' Cancel ends it
            if (dialog.FindWindow(ZyDialog::kIdCancel) != nullptr)
                Press(dialog, ZyDialog::kIdCancel);
            else
                dialog.EndModal(wxID_CANCEL);
        });
        if (command == cmd::MuraEvaluation)
            script.Then([](wxDialog& options) { Press(options, ZyDialog::kIdCancel); });
        Choose(command);
        guitest::WaitFor([&] { return script.Done(); });
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_FALSE(opened.empty());
    }
    EXPECT_EQ(0, g_assertions);
}

// File > Import of an older project: its measurements become the data files of a new project.
TEST_F(ProgramMenusTest, ImportOfAnOlderProjectThroughTheMenu) {
    NewProject();
    fixtures::McpSpec spec;
    spec.dataName = "Panel";
    fixtures::WriteMeasurement(m_root / "older", "M1", spec, 196, 1.0f);
    spec.dataName = "Other";
    fixtures::WriteMeasurement(m_root / "older", "M2", spec, 196, 2.0f);
    fixtures::WriteFile(m_root / "older" / "old.mct", fixtures::BuildMct(fixtures::MctSpec{}));
    fixtures::WriteFile(m_root / "older" / "Old.mcl", fixtures::BuildMcl({"C:\\x\\M1.mcp", "C:\\x\\M2.mcp"}));
    {
        FileChoiceScript files;
        files.ThenChoose({(m_root / "older" / "Old.mcl").string()});
        ModalScript answers; // the open project is left without a question: it was saved
        Choose(cmd::ImportLegacy);
        EXPECT_EQ(0, answers.Unexpected());
        EXPECT_EQ(0, files.Unexpected());
        ASSERT_EQ(1u, files.Requests().size());
        EXPECT_EQ(FileChooser::Mode::OpenMany, files.Requests()[0].mode);
    }
    EXPECT_EQ("Old", ProjectFolder().filename().string());
    EXPECT_EQ(2u, DataFiles());
    EXPECT_EQ(2u, m_program.Project()->GetDataCatalog()->Count());
    EXPECT_EQ(0, g_assertions);
}

// File > Import of an older project: a list that cannot be read is refused by name with the open
// project left open; a measurement without its Y plane is named in one box while the others land and
// are listed at once.
TEST_F(ProgramMenusTest, ImportOfAnOlderProjectNamesWhatWasNotImported) {
    guitest::UseChildFontResolution();
    NewProject();
    const fs::path openFolder = ProjectFolder();
    const auto text = [this](int id) { return m_program.Language().String(id).value_or("?"); };
    const fs::path huge = m_root / "older" / "Huge.mcl";
    fixtures::WriteFile(huge, fixtures::BuildMcl({"M1.mcp"}));
    fs::resize_file(huge, std::uintmax_t(65) << 20); // larger than any list, and sparse
    {
        guitest::MessageBoxCatcher boxes;
        ImportFromMenu({huge.string()});
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ(text(res::IDS_IMPORT_FAILED) + "\n\n" + huge.string() + " - " +
                      text(res::IDS_FILE_TOO_LARGE),
                  boxes.Shown()[0].text);
        EXPECT_EQ(res::IDR_PROJECT, m_frame->MenuBarId());
        EXPECT_EQ(openFolder, ProjectFolder());
    }

    fixtures::McpSpec spec;
    for (const char* stem : {"M1", "M2", "M3"}) {
        spec.dataName = std::string("Panel ") + stem;
        fixtures::WriteMeasurement(m_root / "older", stem, spec, 196, 1.0f);
    }
    fs::remove(m_root / "older" / "M2_Y.raw");
    // its project file gone, its planes still there: never a copy of the entry before it
    spec.dataName = "Panel Gone";
    fixtures::WriteMeasurement(m_root / "older", "Gone", spec, 196, 1.0f);
    fs::remove(m_root / "older" / "Gone.mcp");
    const std::string tooLong(300, 'L'); // no file name can hold it
    spec.dataName = tooLong;
    fixtures::WriteMeasurement(m_root / "older", "M4", spec, 196, 1.0f);
    fixtures::WriteFile(m_root / "older" / "Old.mcl",
                        fixtures::BuildMcl({"C:\\x\\M1.mcp", "C:\\x\\M2.mcp", "C:\\x\\Gone.mcp",
                                            "C:\\x\\M4.mcp", "C:\\x\\M3.mcp"}));
    {
        // one box for all, with the system's reason in it
        guitest::MessageBoxCatcher boxes;
        boxes.WhileShown([](const guitest::ShownBox&, wxDialog&) {
            const wxImage screen = platform::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
            if (screen.IsOk())
                screen.SaveFile("screenshots/import-partial-box" + guitest::DpiSuffix() + ".png",
                                wxBITMAP_TYPE_PNG);
        });
        ImportFromMenu({(m_root / "older" / "Old.mcl").string()});
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ(text(res::IDS_IMPORT_PARTIAL) + "\n\nM2.mcp - " + text(res::IDS_IMPORT_ENTRY_UNREADABLE) +
                      "\nGone.mcp - " + text(res::IDS_IMPORT_ENTRY_UNREADABLE) + "\nM4.mcp - " +
                      text(res::IDS_IMPORT_ENTRY_NOT_SAVED) + " " + tooLong.substr(0, 40) + "\u2026" +
                      tooLong.substr(0, 12) + ".dzy (" + SystemErrorText(ENAMETOOLONG) + ")",
                  boxes.Shown()[0].text);
    }
    EXPECT_EQ("Old", ProjectFolder().filename().string());
    EXPECT_EQ(2u, DataFiles());
    EXPECT_EQ((std::vector<std::string>{"Panel M1", "Panel M3"}), SortedRows());
    EXPECT_EQ(0, g_assertions);
}

// File > Import of an older project whose name a project has already: OK to the question goes on,
// and the box that nothing was imported says why (the project there is never written over).
TEST_F(ProgramMenusTest, ImportOverATakenProjectNameSaysWhyNothingWasImported) {
    guitest::UseChildFontResolution();
    const auto text = [this](int id) { return m_program.Language().String(id).value_or("?"); };
    const fs::path taken = m_root / "projects" / "Old" / "Old.pzy";
    fs::create_directories(taken.parent_path());
    fixtures::WriteFile(taken, std::string("mine"));
    fixtures::WriteMeasurement(m_root / "older", "M1", fixtures::McpSpec{}, 196, 1.0f);
    fixtures::WriteFile(m_root / "older" / "Old.mcl", fixtures::BuildMcl({"M1.mcp"}));
    guitest::MessageBoxCatcher boxes;
    boxes.Answer(wxID_OK);
    boxes.WhileShown([](const guitest::ShownBox& box, wxDialog&) {
        if (box.icon != wxICON_ERROR) return;
        const wxImage screen = platform::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
        if (screen.IsOk())
            screen.SaveFile("screenshots/import-project-exists-box" + guitest::DpiSuffix() + ".png",
                            wxBITMAP_TYPE_PNG);
    });
    ImportFromMenu({(m_root / "older" / "Old.mcl").string()});
    ASSERT_EQ(2u, boxes.Shown().size());
    EXPECT_EQ(text(res::IDS_IMPORT_NAME_TAKEN), boxes.Shown()[0].text);
    EXPECT_EQ(text(res::IDS_IMPORT_FAILED) + "\n\n" + taken.string() + " - " +
                  text(res::IDS_IMPORT_PROJECT_EXISTS),
              boxes.Shown()[1].text);
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[1].icon);
    EXPECT_EQ(4u, fs::file_size(taken));
    EXPECT_EQ(0, g_assertions);
}

// Without a project, File > Import of an older project whose measurement area has spots with the
// calibration off (the older program kept zeros for their values): a new project named after it,
// whose data files open, there again when the project is closed and opened.
TEST_F(ProgramMenusTest, ImportOfAnOlderProjectWithSpotsWithoutAProject) {
    ASSERT_EQ(res::IDR_MAINFRAME, m_frame->MenuBarId());
    fixtures::AreaSpec area;
    area.areaRight = area.areaBottom = 195;
    area.rangeLeft = area.rangeTop = 10;
    area.rangeRight = area.rangeBottom = 150;
    fixtures::SpotSpec spot;
    spot.rectangleFlag = 1;
    spot.corners = {30.0, 30.0, 60.0, 60.0};
    area.spots = {spot, spot};
    fixtures::McpSpec spec;
    spec.dataName = "Spots";
    spec.areas = {area};
    fixtures::WriteMeasurement(m_root / "older", "M1", spec, 196, 1.0f);
    fixtures::McpSpec plain; // no measurement area: the spots above stay in its conditions
    plain.dataName = "Plain";
    fixtures::WriteMeasurement(m_root / "older", "M2", plain, 196, 2.0f);
    fixtures::WriteFile(m_root / "older" / "Old.mcl", fixtures::BuildMcl({"M1.mcp", "M2.mcp"}));
    ImportFromMenu({(m_root / "older" / "Old.mcl").string()});

    ASSERT_EQ(res::IDR_PROJECT, m_frame->MenuBarId());
    ASSERT_EQ("Old", ProjectFolder().filename().string());
    const std::string projectFile = (ProjectFolder() / "Old.pzy").string();
    for (const char* name : {"Spots.dzy", "Plain.dzy"}) {
        DataFile data;
        EXPECT_EQ(1, data.Load((ProjectFolder() / name).string())) << name;
    }
    EXPECT_EQ((std::vector<std::string>{"Plain", "Spots"}), SortedRows());

    m_program.DocManager()->GetCurrentDocument()->Modify(false);
    {
        ModalScript none;
        Choose(cmd::FileClose);
        EXPECT_EQ(0, none.Unexpected());
    }
    ASSERT_EQ(res::IDR_MAINFRAME, m_frame->MenuBarId());
    m_program.OpenProjectFile(projectFile);
    guitest::WaitFor([&] { return m_program.Project()->GetDataCatalog()->Count() == 2u; });
    EXPECT_EQ((std::vector<std::string>{"Plain", "Spots"}), SortedRows());
    EXPECT_EQ(2u, m_program.Project()->GetDataCatalog()->Count());
    EXPECT_EQ(0, g_assertions);
}

// Without a project, File > Import of a CSV group: a new project named after the group holds it.
TEST_F(ProgramMenusTest, ImportOfACsvGroupWithoutAProject) {
    ASSERT_EQ(res::IDR_MAINFRAME, m_frame->MenuBarId());
    for (const char* plane : {"_X", "_Y", "_Z"})
        fixtures::WriteFile(
            m_root / "older" / (std::string("panel") + plane + ".csv"),
            fixtures::BuildCsv(196, false, ',', [](int r, int c) { return std::to_string(r + c); }));
    ImportFromMenu({(m_root / "older" / "panel_X.csv").string()});
    ASSERT_EQ(res::IDR_PROJECT, m_frame->MenuBarId());
    EXPECT_EQ("panel", ProjectFolder().filename().string());
    EXPECT_EQ(1u, DataFiles());
    EXPECT_EQ((std::vector<std::string>{"panel"}), List()->RowTexts(0));
    EXPECT_EQ(0, g_assertions);
}

// File > Import of a CSV group with CSV files that name no X/Y/Z plane: the group lands and the box
// names each file that was not imported, those too.
TEST_F(ProgramMenusTest, ImportNamesTheCsvFilesOfNoGroup) {
    NewProject();
    const auto text = [this](int id) { return m_program.Language().String(id).value_or("?"); };
    const auto csv = fixtures::BuildCsv(196, false, ',', [](int r, int c) { return std::to_string(r + c); });
    for (const char* name : {"panel_X.csv", "panel_Y.csv", "panel_Z.csv", "plain.csv", "edge_W.csv"})
        fixtures::WriteFile(m_root / "older" / name, csv);
    guitest::MessageBoxCatcher boxes;
    ImportFromMenu({(m_root / "older" / "plain.csv").string(), (m_root / "older" / "panel_X.csv").string(),
                    (m_root / "older" / "edge_W.csv").string()});
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(text(res::IDS_IMPORT_PARTIAL) + "\n\nplain.csv\nedge_W.csv", boxes.Shown()[0].text);
    EXPECT_EQ(1u, DataFiles());
    EXPECT_EQ((std::vector<std::string>{"panel"}), List()->RowTexts(0));
    EXPECT_EQ(0, g_assertions);
}

// The program started beside a colour library that does not load: start-up leaves the import
// library unloaded, and the import does not load it behind start-up's back.
class ProgramWithoutColorLibraryTest : public ProgramMenusTest {
protected:
    void AdjustOptions(ProgramOptions& options) override {
        const fs::path folder = m_root / "program";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(options.programFolder))
            if (entry.path().filename() != "libZy2DCalculateColor.so")
                fs::create_symlink(entry.path(), folder / entry.path().filename());
        options.programFolder = folder;
    }
};

TEST_F(ProgramWithoutColorLibraryTest, ImportFindsNoImportLibrary) {
    fixtures::WriteMeasurement(m_root / "older", "M1", fixtures::McpSpec{}, 196, 1.0f);
    fixtures::WriteFile(m_root / "older" / "Old.mcl", fixtures::BuildMcl({"M1.mcp"}));
    guitest::MessageBoxCatcher boxes;
    ImportFromMenu({(m_root / "older" / "Old.mcl").string()});
    // nothing was imported: the user is told so, and the folder made for it is gone again
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(m_program.Language().String(res::IDS_IMPORT_FAILED).value_or("?"), boxes.Shown()[0].text);
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
    EXPECT_EQ(res::IDR_MAINFRAME, m_frame->MenuBarId());
    EXPECT_FALSE(fs::exists(m_root / "projects" / "Old"));
    EXPECT_EQ(0, g_assertions);
}

// Data > Mura Evaluation on the selected row of imported CSV data runs the mura window; no instrument
// is needed, only a selected row.
TEST_F(ProgramMenusTest, MuraEvaluationOfTheSelectedRow) {
    NewProject();
    ImportCsv();
    ASSERT_EQ(0, Zy2DSDK_IsConnectInstrument());
    List()->SelectRow(0);
    guitest::WaitForPaint();
    OpenMenus();
    ASSERT_TRUE(Item(cmd::MuraEvaluation)->IsEnabled());
    ModalScript script;
    bool mura = false;
    // the mura window opens with its processing options first; their Cancel ends both
    script.Then([&mura](wxDialog& dialog) { mura = dynamic_cast<CMuraDialog*>(&dialog) != nullptr; });
    script.Then([](wxDialog& options) { Press(options, ZyDialog::kIdCancel); });
    Choose(cmd::MuraEvaluation);
    EXPECT_TRUE(mura);
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(0, g_assertions);
}

// A data file stored at 490, selected in the list: shown at once and rewritten at 980 by a thread of
// its own, whose end reaches the main thread through the program's receiver, which collects it.
TEST_F(ProgramMenusTest, AReducedDataFileSelectedIsWrittenBackAndCollectedOnTheMainThread) {
    NewProject();
    const fs::path path = ProjectFolder() / "DATA0001.dzy";
    {
        DataFile reduced;
        reduced.size = 490;
        reduced.dataSettings.dataSize = 490;
        ASSERT_EQ(reduced.Save(path.string()), 0);
    }
    m_frame->RescanDataFolder();
    guitest::WaitForPaint();
    List()->SelectRow(0);
    List()->OpenSelectedData();
    DataManager* data = m_program.Project()->GetDataManager();
    const auto collected = [&] {
        return data->GetCurrentDataFile() != nullptr && !data->GetCurrentDataFile()->WriteBackInProgress();
    };
    ASSERT_TRUE(guitest::WaitFor(collected, 10000));
    EXPECT_EQ(data->GetCurrentDataFile()->size, 980);
    std::int16_t stored = 0;
    std::int32_t version = 0;
    std::u16string name;
    std::tm time{};
    ASSERT_EQ(LoadDataFileHeader(path.string(), stored, version, name, time), 1);
    EXPECT_EQ(stored, 980);
    EXPECT_EQ(0, g_assertions);
}

// Measurement > Run with the simulated instrument: the new file is listed, selected and shown, and
// the list is filled once, not once for the rescan, once for the new entry and once to sort it.
TEST_F(ProgramMenusTest, AMeasurementFillsTheDataListOnce) {
    NewProject();
    Connect();
    DataListWnd* list = List();
    ASSERT_NE(list, nullptr);
    const int fillsBefore = list->RowFills();
    ModalScript script;
    script.Then([](wxDialog&) {}); // the progress ends by itself with the data
    Choose(cmd::MeasureRun);
    ASSERT_TRUE(guitest::WaitFor([&] { return DataFiles() == 1; }, 30000));
    guitest::WaitFor([&] { return m_program.Project()->GetDataCatalog()->Count() == 1u; });
    EXPECT_EQ(0, script.Unexpected());
    const DataCatalog& catalog = *m_program.Project()->GetDataCatalog();
    ASSERT_EQ(1u, catalog.Count());
    EXPECT_EQ(fillsBefore + 1, list->RowFills());
    EXPECT_EQ(std::vector<std::string>{catalog.Entries()[0].path}, list->GetSelectedPaths());
    EXPECT_EQ(catalog.Entries()[0].path, m_program.Project()->GetDataManager()->GetCurrentDataPath());
    EXPECT_EQ(0, g_assertions);
}

// Tools > User Calibration to saved files: a new RGB calibration written into the calibration folder;
// then that file taken through the open dialog, edited and saved elsewhere through the save dialog,
// and read back; then a new colour-gamut list written as a .ccl.
TEST_F(ProgramMenusTest, UserCalibrationFlowSavesUclAndCclFiles) {
    NewProject();
    Connect();
    const fs::path folder = m_program.Settings().UserCalibPath;
    const fs::path saved = m_root / "saved";
    fs::create_directories(saved);
    const auto type = [](wxDialog& d) -> UserCalibTypeSelection& {
        return dynamic_cast<UserCalibTypeSelection&>(d);
    };
    const auto edit = [](wxDialog& d) -> UserCalibEdit& { return dynamic_cast<UserCalibEdit&>(d); };
    const auto setText = [](wxTextCtrl* box, const char* text) { box->SetValue(text); };
    {
        ModalScript script;
        script.Then([&](wxDialog& d) {
            type(d).Choose(2);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            setText(edit(d).NameBox(), "Lab");
            Press(d, ZyDialog::kIdOk);
        });
        FileChoiceScript files; // a new calibration goes to the calibration folder without asking
        Choose(cmd::UserCalibration);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_TRUE(files.Requests().empty());
    }
    ASSERT_TRUE(fs::exists(folder / "Lab.ucl"));
    {
        ModalScript script;
        FileChoiceScript files;
        files.ThenChoose({(folder / "Lab.ucl").string()});
        files.Then([&](const FileChoiceScript::Request& request) {
            EXPECT_EQ(FileChooser::Mode::Save, request.mode);
            return std::vector<std::string>{(saved / "Copy").string()}; // the extension comes with the type
        });
        script.Then([&](wxDialog& d) {
            type(d).Choose(5);
            Press(d, UserCalibTypeSelection::IdSelect);
            EXPECT_EQ((folder / "Lab.ucl").string(), type(d).PathBox()->GetValue().utf8_string());
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            EXPECT_EQ(3, edit(d).Rows());
            // the file's values open with the first cell's whole value selected: a digit typed
            // takes its place
            wxTextCtrl* first = nullptr;
            ASSERT_TRUE(guitest::WaitFor([&] {
                first = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
                return first != nullptr && wxGetTopLevelParent(first) == &d;
            }));
            const wxString before = first->GetValue();
            guitest::Key(first, '1');
            ASSERT_TRUE(guitest::WaitFor([&] { return first->GetValue() != before; }));
            EXPECT_EQ("1", first->GetValue()) << "opened with " << before;
            setText(edit(d).Cell(1, 0, 0), "0.06");
            Press(d, ZyDialog::kIdOk);
        });
        Choose(cmd::UserCalibration);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, files.Unexpected());
        ASSERT_EQ(2u, files.Requests().size());
        EXPECT_EQ(FileChooser::Mode::Open, files.Requests()[0].mode);
        EXPECT_EQ(folder.string(), files.Requests()[0].folder.utf8_string());
        // Save As starts beside the file, with its bare name (a path as the name is a toolkit fault)
        EXPECT_EQ(folder.string(), files.Requests()[1].folder.utf8_string());
        EXPECT_EQ("Lab.ucl", files.Requests()[1].name);
    }
    UserCalibData read;
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::LoadUserCalib((saved / "Copy.ucl").string(), read, {}));
    EXPECT_EQ(UserCalibData::Rgb, read.type);
    EXPECT_DOUBLE_EQ(0.06, read.red.reference.lv);
    EXPECT_DOUBLE_EQ(0.06, m_program.Project()->GetSettings()->userCalibration.red.reference.lv);
    // the edit's OK handed the matrix to the calibration library, which holds it now
    UserCalibrationData held{};
    ASSERT_EQ(1, Zy2DSDK_GetUserCalibrationData(&held));
    EXPECT_EQ(UserCalibData::Rgb, held.kind);
    UserCalibrationData expected{};
    BuildSdkUserCalibration(expected, read);
    EXPECT_EQ(0, std::memcmp(expected.red, held.red, sizeof held.red));
    {
        ModalScript script;
        script.Then([&](wxDialog& d) {
            type(d).Choose(4);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            script.Then([&](wxDialog& e) {
                auto& gamut = dynamic_cast<ColorGamutEdit&>(e);
                setText(gamut.NameBox(), "Red");
                for (const auto& [x, y] : {std::pair{"0.5", "0.3"}, {"0.7", "0.3"}, {"0.6", "0.38"}}) {
                    setText(gamut.XBox(), x);
                    setText(gamut.YBox(), y);
                    gamut.AddPoint();
                }
                Press(e, ZyDialog::kIdOk);
            });
            Press(d, ColorGamutManage::IdAdd);
            setText(dynamic_cast<ColorGamutManage&>(d).NameBox(), "Area");
            Press(d, ZyDialog::kIdOk);
        });
        Choose(cmd::UserCalibration);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
    }
    ColorGamutSet gamuts;
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::LoadGamutSet((folder / "Area.ccl").string(), gamuts, {}));
    ASSERT_EQ(1, gamuts.gamutCount);
    EXPECT_EQ(u"Red", gamuts.gamuts[0].name);
    EXPECT_EQ(gamuts.gamuts, m_program.Project()->GetSettings()->colorGamuts.gamuts);
    // the list from its file, saved under another name: the dialog starts beside the file
    {
        ModalScript script;
        FileChoiceScript files;
        files.ThenChoose({(folder / "Area.ccl").string()});
        files.Then([&](const FileChoiceScript::Request& request) {
            EXPECT_EQ(FileChooser::Mode::Save, request.mode);
            EXPECT_EQ(folder.string(), request.folder.utf8_string());
            EXPECT_EQ("Area.ccl", request.name);
            return std::vector<std::string>{(saved / "Gamuts").string()};
        });
        script.Then([&](wxDialog& d) {
            type(d).Choose(5);
            Press(d, UserCalibTypeSelection::IdSelect);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
        Choose(cmd::UserCalibration);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, files.Unexpected());
    }
    EXPECT_TRUE(fs::exists(saved / "Gamuts.ccl"));
    EXPECT_EQ(0, g_assertions);
}

// An existing .ucl whose path, and whose name alone, is longer than the 50 characters a new
// calibration's name may have: the edit dialog shows the whole path, and Save As starts in the
// file's own folder with its own name.
TEST_F(ProgramMenusTest, SaveAsOfAnEditedCalibrationFileOffersItsOwnFolderAndName) {
    NewProject();
    Connect();
    const fs::path folder = m_root / "calibrations of the second line" / "kept for the yearly check";
    const std::string name = "Display line two after the panel change of March 2026.ucl";
    const fs::path file = folder / name;
    ASSERT_GT(name.size(), 50u);
    fs::create_directories(folder);
    UserCalibData original;
    original.type = UserCalibData::Rgb;
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::SaveUserCalib(file.string(), original, true, {}));
    ModalScript script;
    FileChoiceScript files;
    files.ThenChoose({file.string()});
    files.Then([&](const FileChoiceScript::Request& request) {
        EXPECT_EQ(FileChooser::Mode::Save, request.mode);
        EXPECT_EQ(folder.string(), request.folder.utf8_string());
        EXPECT_EQ(name, request.name.utf8_string());
        return std::vector<std::string>{file.string()};
    });
    script.Then([&](wxDialog& d) {
        auto& type = dynamic_cast<UserCalibTypeSelection&>(d);
        type.Choose(5);
        Press(d, UserCalibTypeSelection::IdSelect);
        Press(d, ZyDialog::kIdOk);
    });
    script.Then([&](wxDialog& d) {
        auto& edit = dynamic_cast<UserCalibEdit&>(d);
        EXPECT_EQ(file.string(), edit.NameBox()->GetValue().utf8_string());
        edit.Cell(1, 0, 0)->SetValue("0.07");
        Press(d, ZyDialog::kIdOk);
    });
    Choose(cmd::UserCalibration);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(files.Done());
    EXPECT_EQ(0, files.Unexpected());
    UserCalibData read;
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::LoadUserCalib(file.string(), read, {}));
    EXPECT_DOUBLE_EQ(0.07, read.red.reference.lv);
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    EXPECT_EQ(0, g_assertions);
}

// The data list's Save of values opens the save dialog under its caption.
TEST_F(ProgramMenusTest, TheValueExportSaveDialogHasItsTitle) {
    NewProject();
    ImportCsv();
    ASSERT_NE(List(), nullptr);
    List()->SelectRow(0);
    guitest::Pump(50);
    FileChoiceScript files;
    files.ThenCancel();
    List()->RunMenuCommand(DataListWnd::SaveRanges);
    ASSERT_EQ(1u, files.Requests().size());
    EXPECT_EQ(FileChooser::Mode::Save, files.Requests()[0].mode);
    EXPECT_EQ(m_program.Language().String(res::IDS_EXPORT_SAVE_TITLE).value_or("?"),
              files.Requests()[0].title.utf8_string());
    EXPECT_FALSE(files.Requests()[0].title.empty());
    EXPECT_EQ(0, g_assertions);
}

// Save values with "CSV" chosen in the file-type list and a name typed without an extension: the file
// is a ".csv" with its cells parted by the list separator, not a ".txt" with tabs.
TEST_F(ProgramMenusTest, TheChosenFileTypeDecidesTheExtensionAndTheSeparator) {
    NewProject();
    ImportCsv();
    List()->SelectRow(0);
    guitest::Pump(50);
    FileChoiceScript files;
    files.Then([&](const FileChoiceScript::Request& request) {
        EXPECT_NE(nullptr, request.chosenFilter);
        if (request.chosenFilter != nullptr) *request.chosenFilter = 1; // "CSV files (*.csv)"
        return std::vector<std::string>{(m_root / "values").string()};
    });
    List()->RunMenuCommand(DataListWnd::SaveRanges);
    EXPECT_TRUE(files.Done());
    EXPECT_FALSE(fs::exists(m_root / "values.txt"));
    ASSERT_TRUE(fs::exists(m_root / "values.csv"));
    std::ifstream in(m_root / "values.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, bytes.find('\t'));
    EXPECT_NE(std::string::npos, bytes.find(CsvListSeparator()));
    EXPECT_EQ(0, g_assertions);
}

// Opening fails as soon as a dialog is about to show.
class FailingDialogOpen : public wxModalDialogHook {
public:
    FailingDialogOpen() { Register(); }
    ~FailingDialogOpen() override { Unregister(); }
    int opened = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // the message that tells of it opens
        if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) return wxID_NONE;
        ++opened;
        throw std::runtime_error("no window for the test");
    }
    void Exit(wxDialog*) override {}
};

// A command whose window fails to open (a dialog on the stack, one of a flow, and the start dialog,
// which the start sequence sends and which is built on the heap) shows the message and leaves no
// window behind; the program goes on.
TEST_F(ProgramMenusTest, ACommandWhoseWindowFailsToOpenShowsTheMessage) {
    NewProject();
    const std::vector<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (int command :
         {cmd::Options, cmd::DataOutputSettings, cmd::UserCalibration, cmd::AppAbout, cmd::StartDialog}) {
        SCOPED_TRACE(command);
        OpenMenus();
        guitest::MessageBoxCatcher boxes;
        {
            FailingDialogOpen failing;
            if (command == cmd::StartDialog)
                EXPECT_EQ(CommandTable::Result::Handled, m_frame->Commands().Dispatch(command));
            else
                Choose(command);
            EXPECT_EQ(1, failing.opened);
        }
        EXPECT_EQ(std::vector<std::string>{CommandWindowGuard::kCreateFailedText}, boxes.Texts());
        guitest::WaitForPaint();
        EXPECT_EQ(before, std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()));
    }
    // the same command opens once nothing stands in its way
    ModalScript script;
    script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdCancel); });
    Choose(cmd::Options);
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, g_assertions);
}

// Help > Software Manual and Help > Hardware Manual hand the manuals that the build set beside the
// program to the desktop's viewer (xdg-open, here a stand-in that notes what it was given): each is
// there and is a whole PDF with its title.
TEST_F(ProgramMenusTest, TheHelpMenuOpensTheManualsThatShipBesideTheProgram) {
    const fs::path tools = m_root / "tools";
    const fs::path noted = m_root / "opened.txt";
    fs::create_directories(tools);
    {
        std::ofstream script(tools / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << noted.string() << "'\n";
    }
    fs::permissions(tools / "xdg-open", fs::perms::owner_all);
    const std::string path = wxGetenv("PATH") ? std::string(wxString(wxGetenv("PATH")).utf8_string()) : "";
    wxSetEnv("PATH", wxString::FromUTF8(tools.string() + ":" + path));
    guitest::MessageBoxCatcher boxes;
    Choose(cmd::SoftwareManual);
    Choose(cmd::HardwareManual);
    auto openedPaths = [&] {
        std::vector<std::string> lines;
        std::ifstream in(noted);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const bool both = guitest::WaitFor([&] { return openedPaths().size() >= 2; }, 20000);
    EXPECT_TRUE(boxes.Texts().empty());
    // a launcher that starts and finds no viewer for the file (xdg-open's 3) is told, with the file
    {
        // a new file in its place: the earlier stand-ins may still be reading theirs
        std::ofstream(tools / "xdg-open.failing") << "#!/bin/sh\nexit 3\n";
        fs::permissions(tools / "xdg-open.failing", fs::perms::owner_all);
        fs::rename(tools / "xdg-open.failing", tools / "xdg-open");
    }
    Choose(cmd::SoftwareManual);
    const bool told = guitest::WaitFor([&] { return !boxes.Shown().empty(); }, 20000);
    wxSetEnv("PATH", wxString::FromUTF8(path));
    ASSERT_TRUE(both);
    ASSERT_TRUE(told);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find(
                                     m_program.Language().String(res::IDS_MANUAL_OPEN_FAILED).value_or("?")));
    EXPECT_NE(std::string::npos,
              boxes.Shown()[0].text.find((platform::ProgramFolder() / "Manual(ZY-Q41w).pdf").string()));
    const std::vector<std::string> opened = openedPaths();
    const fs::path folder = platform::ProgramFolder();
    const std::pair<fs::path, std::string> expected[] = {
        {folder / "Manual(ZY-Q41w).pdf", "ZY-Q41w Software Manual"},
        {folder / "Manual(ZY-7700).pdf", "ZY-7700 Hardware Manual"}};
    std::vector<std::string> sorted = opened;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{expected[1].first.string(), expected[0].first.string()}));
    for (const auto& [file, title] : expected) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.rfind("%PDF-1.", 0), 0u);
        EXPECT_NE(bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0), std::string::npos);
        EXPECT_NE(bytes.find("/Title (" + title + ")"), std::string::npos);
        EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    }
    EXPECT_EQ(0, g_assertions);
}

// The program in Japanese.
class JapaneseProgramMenusTest : public ProgramMenusTest {
protected:
    std::string Language() const override { return "0411"; }
};

// A folder of the program's replaced by a regular file while it lives: every write into it fails
// with ENOTDIR, as root too.
class FolderAsFile {
public:
    explicit FolderAsFile(fs::path folder)
        : m_folder(std::move(folder)), m_away(m_folder.string() + ".away") {
        fs::rename(m_folder, m_away);
        std::ofstream(m_folder) << "a file in the folder's place";
    }
    ~FolderAsFile() {
        fs::remove(m_folder);
        fs::rename(m_away, m_folder);
    }
    FolderAsFile(const FolderAsFile&) = delete;
    FolderAsFile& operator=(const FolderAsFile&) = delete;

private:
    fs::path m_folder;
    fs::path m_away;
};

// Every command that writes a file, named by the user or by the program, aimed at a target that
// cannot be written: one box, over the window that ran the command, names the file and the system's
// reason in the user's language; nothing is left at the target, and nothing passes for done. The
// targets cannot be written as root either: they lie under a regular file (ENOTDIR), the project
// folder is replaced by a regular file for the writes into it, and the settings file is read-only
// (its mode, which a save refuses to replace).
TEST_F(JapaneseProgramMenusTest, EveryFailedWriteNamesTheFileAndWhyInTheUsersLanguage) {
    guitest::UseChildFontResolution();
    NewProject();
    Connect();
    ImportCsv();
    ASSERT_EQ(2u, m_program.Project()->GetDataCatalog()->Count());
    List()->SelectRow(0);
    List()->OpenSelectedData();
    ASSERT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
    ASSERT_EQ(1u, List()->GetSelectedPaths().size());
    const std::string current = List()->GetSelectedPaths()[0];
    ASSERT_EQ(current, m_program.Project()->GetDataManager()->GetCurrentDataPath());
    wxDocument* document = m_program.DocManager()->GetCurrentDocument();
    ASSERT_NE(document, nullptr);

    const fs::path blocker = m_root / "blocker";
    std::ofstream(blocker) << "a file";
    const fs::path project = ProjectFolder();
    const std::error_code notDir = std::make_error_code(std::errc::not_a_directory);
    const TextLookup text = [this](int id) { return m_program.Language().String(id); };
    // the reason is the system's, in Japanese (whatever the character set of the test's own locale)
    ASSERT_EQ(SystemErrorText(notDir), "ディレクトリではありません");
    const auto failure = [&](const fs::path& path, const std::error_code& error) {
        return FileWriteFailureMessage(path.string(), error, text);
    };
    const auto type = [](wxDialog& d) -> UserCalibTypeSelection& {
        return dynamic_cast<UserCalibTypeSelection&>(d);
    };
    const auto endIfOpen = [](wxDialog& d) {
        if (d.IsModal()) Press(d, ZyDialog::kIdCancel);
    };

    struct Expected {
        std::string text;
        fs::path target;
        wxWindow* owner = nullptr; // none: not checked
    };
    struct Row {
        const char* name;
        std::function<Expected()> run;
    };
    const Row rows[] = {
        {"measurement",
         [&] {
             auto& page = m_program.Project()->GetSettings()->display.measurementPage;
             page.dataNamePattern = u"DATA$N";
             page.dataNameCounter = 7;
             FolderAsFile broken(project);
             ModalScript script;
             script.Then([](wxDialog&) {}); // the progress ends by itself
             Choose(cmd::MeasureRun);
             EXPECT_EQ(7, page.dataNameCounter);
             const fs::path target = project / "DATA0007.dzy";
             return Expected{failure(target, notDir), target};
         }},
        {"data-name",
         [&] {
             FolderAsFile broken(project);
             List()->EditDataName(0, "changed");
             // the list and the catalog keep the name the file holds
             for (const DataCatalogEntry& entry : m_program.Project()->GetDataCatalog()->Entries())
                 EXPECT_NE(u"changed", entry.dataName);
             for (const std::string& name : List()->RowTexts(2))
                 EXPECT_NE("changed", name);
             return Expected{failure(current, notDir), current + ".changed", m_frame};
         }},
        {"rename",
         [&] {
             FolderAsFile broken(project);
             List()->EditTitle(0, "moved");
             const FileRefusal why{FileRefusal::Reason::System, notDir};
             return Expected{FileRefusalMessage(res::IDS_RENAME_FAILED, current, why, text),
                             project / "moved.dzy", m_frame};
         }},
        {"list-values",
         [&] {
             FileChoiceScript files;
             files.ThenChoose({(blocker / "spots.txt").string()});
             List()->RunMenuCommand(DataListWnd::SaveSpots);
             EXPECT_TRUE(files.Done());
             return Expected{failure(blocker / "spots.txt", notDir), blocker / "spots.txt", m_frame};
         }},
        {"picture-values",
         [&] {
             FileChoiceScript files;
             files.ThenChoose({(blocker / "stat.txt").string()});
             // the context menu's command: a failure told here leaves nothing for the menu to tell
             EXPECT_EQ(0, View()->Panel()->RunCommand(cmd::PanelSaveRangeStatistics));
             EXPECT_TRUE(files.Done());
             return Expected{failure(blocker / "stat.txt", notDir), blocker / "stat.txt", m_frame};
         }},
        {"project",
         [&] {
             const fs::path file = document->GetFilename().utf8_string();
             FolderAsFile broken(project);
             document->Modify(true);
             Choose(cmd::FileSave);
             EXPECT_TRUE(document->IsModified());
             document->Modify(false);
             return Expected{failure(file, notDir), file.string() + ".none", m_frame};
         }},
        {"project-copy",
         [&] {
             FileChoiceScript files;
             files.ThenChoose({(blocker / "Copy").string()});
             Choose(cmd::FileSaveAs);
             return Expected{failure(blocker / "Copy", notDir), blocker / "Copy", m_frame};
         }},
        {"evaluation-file",
         [&] {
             wxWindow* dialogSeen = nullptr;
             ModalScript script;
             script.Then([&](wxDialog& dialog) {
                 dialogSeen = &dialog;
                 EXPECT_FALSE(dynamic_cast<EvaluationConditionSetting&>(dialog).SaveFile(
                     (blocker / "cond.evl").string()));
                 Press(dialog, ZyDialog::kIdCancel);
             });
             List()->RunMenuCommand(DataListWnd::MenuEvaluation);
             EXPECT_TRUE(script.Done());
             return Expected{failure(blocker / "cond.evl", notDir), blocker / "cond.evl", dialogSeen};
         }},
        {"evaluation-write-back",
         [&] {
             document->Modify(false);
             FolderAsFile broken(project);
             ModalScript script;
             script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
             List()->RunMenuCommand(DataListWnd::MenuEvaluation);
             EXPECT_TRUE(script.Done());
             // nothing of the project changed
             EXPECT_FALSE(document->IsModified());
             // one box for the command: its list names the file and why
             return Expected{*text(res::IDS_FILES_NOT_UPDATED) + "\n" + current + " - " +
                                 FileRefusalText({FileRefusal::Reason::System, notDir}, text),
                             current + ".none", m_frame};
         }},
        {"user-calibration",
         [&] {
             const std::string folder = m_program.Settings().UserCalibPath;
             m_program.Settings().UserCalibPath = (blocker / "calib").string();
             wxWindow* editSeen = nullptr;
             ModalScript script;
             script.Then([&](wxDialog& d) {
                 type(d).Choose(2);
                 Press(d, ZyDialog::kIdOk);
             });
             script.Then([&](wxDialog& d) {
                 editSeen = &d;
                 dynamic_cast<UserCalibEdit&>(d).NameBox()->SetValue("Lab");
                 Press(d, ZyDialog::kIdOk);
                 endIfOpen(d);
             });
             Choose(cmd::UserCalibration);
             EXPECT_TRUE(script.Done());
             m_program.Settings().UserCalibPath = folder;
             return Expected{failure(blocker / "calib" / "Lab.ucl", notDir), blocker / "calib" / "Lab.ucl",
                             editSeen};
         }},
        {"color-gamuts",
         [&] {
             const std::string folder = m_program.Settings().UserCalibPath;
             m_program.Settings().UserCalibPath = (blocker / "calib").string();
             wxWindow* manageSeen = nullptr;
             ModalScript script;
             script.Then([&](wxDialog& d) {
                 type(d).Choose(4);
                 Press(d, ZyDialog::kIdOk);
             });
             script.Then([&](wxDialog& d) {
                 manageSeen = &d;
                 script.Then([&](wxDialog& e) {
                     auto& gamut = dynamic_cast<ColorGamutEdit&>(e);
                     gamut.NameBox()->SetValue("Red");
                     for (const auto& [x, y] : {std::pair{"0.5", "0.3"}, {"0.7", "0.3"}, {"0.6", "0.38"}}) {
                         gamut.XBox()->SetValue(x);
                         gamut.YBox()->SetValue(y);
                         gamut.AddPoint();
                     }
                     Press(e, ZyDialog::kIdOk);
                 });
                 Press(d, ColorGamutManage::IdAdd);
                 dynamic_cast<ColorGamutManage&>(d).NameBox()->SetValue("Area");
                 Press(d, ZyDialog::kIdOk);
                 endIfOpen(d);
             });
             Choose(cmd::UserCalibration);
             EXPECT_TRUE(script.Done());
             m_program.Settings().UserCalibPath = folder;
             return Expected{failure(blocker / "calib" / "Area.ccl", notDir), blocker / "calib" / "Area.ccl",
                             manageSeen};
         }},
        {"csv-import",
         [&] {
             for (const char* plane : {"_X", "_Y", "_Z"})
                 fixtures::WriteFile(
                     m_root / "older" / (std::string("third") + plane + ".csv"),
                     fixtures::BuildCsv(196, false, ',', [](int r, int c) { return std::to_string(r * c); }));
             FolderAsFile broken(project);
             FileChoiceScript files;
             files.ThenChoose({(m_root / "older" / "third_X.csv").string()});
             Choose(cmd::ImportLegacy);
             EXPECT_EQ(2u, m_program.Project()->GetDataCatalog()->Count());
             return Expected{*text(res::IDS_IMPORT_FAILED) + "\n\nthird_X.csv - " +
                                 *text(res::IDS_IMPORT_ENTRY_NOT_SAVED) + " third.dzy (" +
                                 SystemErrorText(notDir) + ")",
                             project / "third.dzy", m_frame};
         }},
        {"older-import",
         [&] {
             fixtures::McpSpec spec;
             spec.dataName = "Panel";
             fixtures::WriteMeasurement(m_root / "older", "M1", spec, 196, 1.0f);
             fixtures::WriteFile(m_root / "older" / "old.mct", fixtures::BuildMct(fixtures::MctSpec{}));
             fixtures::WriteFile(m_root / "older" / "Old.mcl", fixtures::BuildMcl({"C:\\x\\M1.mcp"}));
             const std::string location = m_program.Settings().Location;
             m_program.Settings().Location = blocker.string();
             document->Modify(false);
             FileChoiceScript files;
             files.ThenChoose({(m_root / "older" / "Old.mcl").string()});
             Choose(cmd::ImportLegacy);
             m_program.Settings().Location = location;
             // the folder that could not be made, and no question whether a free name is taken
             return Expected{failure(blocker / "Old", notDir), blocker / "Old", m_frame};
         }},
        {"settings-at-exit",
         [&] {
             const fs::path settings = m_root / "settings.ini";
             std::ifstream in(settings);
             const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             ::chmod(settings.c_str(), 0444);
             // the language library goes with the program
             const std::string expected =
                 *text(res::IDS_SETTINGS_NOT_SAVED) + "\n\n" +
                 failure(settings, std::make_error_code(std::errc::permission_denied));
             m_program.Settings().ShowOnStartup = m_program.Settings().ShowOnStartup != 0 ? 0 : 1;
             test::CloseProgram(m_program, m_frame);
             m_frame = nullptr;
             std::ifstream after(settings);
             EXPECT_EQ(before, std::string((std::istreambuf_iterator<char>(after)),
                                           std::istreambuf_iterator<char>()));
             ::chmod(settings.c_str(), 0644);
             return Expected{expected, m_root / "settings.none"};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        guitest::MessageBoxCatcher boxes;
        int errorBoxes = 0;
        boxes.WhileShown([&row, &errorBoxes](const guitest::ShownBox& box, wxDialog&) {
            if (box.icon != wxICON_ERROR) return;
            // a second box of the same command (the re-evaluation's list) gets a picture of its own
            ++errorBoxes;
            const std::string name = row.name + (errorBoxes > 1 ? "-" + std::to_string(errorBoxes) : "");
            const wxRect display(wxPoint(0, 0), wxGetDisplaySize());
            const wxRect around = wxRect(box.screenRect).Inflate(24).Intersect(display);
            const wxImage screen = platform::GrabScreen(around.IsEmpty() ? display : around);
            fs::create_directories("screenshots/failed-writes");
            if (screen.IsOk())
                screen.SaveFile("screenshots/failed-writes/" + name + guitest::DpiSuffix() + ".png",
                                wxBITMAP_TYPE_PNG);
        });
        const Expected expected = row.run();
        if (!guitest::WaitFor([&] { return !boxes.Shown().empty(); }, 30000)) {
            ADD_FAILURE() << "no box at all";
            continue;
        }
        // the failure's own box, once; a question before it (the rename's) is another box
        const auto shown =
            std::count_if(boxes.Shown().begin(), boxes.Shown().end(),
                          [&](const guitest::ShownBox& box) { return box.text == expected.text; });
        EXPECT_EQ(1, shown) << testing::PrintToString(boxes.Texts());
        for (const guitest::ShownBox& box : boxes.Shown()) {
            if (box.text != expected.text) continue;
            EXPECT_EQ(wxICON_ERROR, box.icon);
            EXPECT_TRUE(box.onScreen);
            if (expected.owner != nullptr) {
                EXPECT_EQ(expected.owner, box.owner);
            }
        }
        // nothing claims success
        for (const guitest::ShownBox& box : boxes.Shown())
            EXPECT_NE(wxICON_INFORMATION, box.icon) << box.text;
        EXPECT_FALSE(fs::exists(expected.target));
    }
    EXPECT_EQ(0, g_assertions);
}

// Every save whose chosen name the program completes with the file type's extension, given a bare
// name ("keep", "keep " with a trailing space, "keep" with CSV chosen) that points at an existing
// file: the toolkit's question in the user's language, over the window that saves; No (Return too)
// keeps the file and opens the dialog again on it (cancelled here); Yes replaces it.
TEST_F(JapaneseProgramMenusTest, EverySaveAsksBeforeReplacingTheFileABareNamePointsAt) {
    guitest::UseChildFontResolution();
    NewProject();
    Connect();
    ImportCsv();
    List()->SelectRow(0);
    List()->OpenSelectedData();
    ASSERT_TRUE(guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); }));
    const fs::path calib = m_program.Settings().UserCalibPath;
    const fs::path folder = m_root / "saves";
    fs::create_directories(folder);
    const auto type = [](wxDialog& d) -> UserCalibTypeSelection& {
        return dynamic_cast<UserCalibTypeSelection&>(d);
    };
    // the calibration files the "existing file" rows open: a new RGB calibration and a gamut list
    {
        ModalScript script;
        script.Then([&](wxDialog& d) {
            type(d).Choose(2);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            dynamic_cast<UserCalibEdit&>(d).NameBox()->SetValue("Lab");
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            type(d).Choose(4);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            script.Then([&](wxDialog& e) {
                auto& gamut = dynamic_cast<ColorGamutEdit&>(e);
                gamut.NameBox()->SetValue("Red");
                for (const auto& [x, y] : {std::pair{"0.5", "0.3"}, {"0.7", "0.3"}, {"0.6", "0.38"}}) {
                    gamut.XBox()->SetValue(x);
                    gamut.YBox()->SetValue(y);
                    gamut.AddPoint();
                }
                Press(e, ZyDialog::kIdOk);
            });
            Press(d, ColorGamutManage::IdAdd);
            dynamic_cast<ColorGamutManage&>(d).NameBox()->SetValue("Area");
            Press(d, ZyDialog::kIdOk);
        });
        Choose(cmd::UserCalibration);
        Choose(cmd::UserCalibration);
        ASSERT_TRUE(script.Done());
        ASSERT_TRUE(fs::exists(calib / "Lab.ucl"));
        ASSERT_TRUE(fs::exists(calib / "Area.ccl"));
    }
    const auto endIfOpen = [](wxDialog& d) {
        if (d.IsModal()) Press(d, ZyDialog::kIdCancel);
    };
    // the calibration type dialog on "existing file", then OK in the dialog it opens
    const auto fromFile = [&](wxWindow** saving) {
        ModalScript script;
        script.Then([&](wxDialog& d) {
            type(d).Choose(5);
            Press(d, UserCalibTypeSelection::IdSelect);
            Press(d, ZyDialog::kIdOk);
        });
        script.Then([&](wxDialog& d) {
            *saving = &d;
            Press(d, ZyDialog::kIdOk);
            endIfOpen(d);
        });
        Choose(cmd::UserCalibration);
        EXPECT_TRUE(script.Done());
    };

    struct Row {
        const char* name;
        const char* typed;
        const char* kept; // the file the final name points at
        int fileType = 0; // the entry chosen in the dialog's type list
        std::vector<fs::path> opened;
        // runs the save; gives the window that saves (none: the main window)
        std::function<wxWindow*()> run;
        int answer = wxID_NO;
        bool byReturn = false; // answered by Return, which the question takes as No
    };
    const Row rows[] = {
        {"list-whole-image",
         "keep",
         "keep.txt",
         0,
         {},
         [&] {
             List()->RunMenuCommand(DataListWnd::SaveImage);
             return nullptr;
         }},
        {"list-ranges-csv",
         "keep",
         "keep.csv",
         1,
         {},
         [&] {
             List()->RunMenuCommand(DataListWnd::SaveRanges);
             return nullptr;
         }},
        {"list-spots-trailing-space",
         "keep ",
         "keep.txt",
         0,
         {},
         [&] {
             List()->RunMenuCommand(DataListWnd::SaveSpots);
             return nullptr;
         },
         wxID_NO,
         true},
        {"picture-values",
         "keep",
         "keep.txt",
         0,
         {},
         [&] {
             View()->Panel()->RunCommand(cmd::PanelSaveWholeImage);
             return nullptr;
         }},
        {"picture-statistics-csv",
         "keep ",
         "keep.csv",
         1,
         {},
         [&] {
             View()->Panel()->RunCommand(cmd::PanelSaveRangeStatistics);
             return nullptr;
         }},
        {"evaluation-condition",
         "keep",
         "keep.evl",
         0,
         {},
         [&] {
             wxWindow* saving = nullptr;
             ModalScript script;
             script.Then([&](wxDialog& d) {
                 saving = &d;
                 Press(d, EvaluationConditionSetting::kIdSave);
                 Press(d, ZyDialog::kIdCancel);
             });
             List()->RunMenuCommand(DataListWnd::MenuEvaluation);
             EXPECT_TRUE(script.Done());
             return saving;
         }},
        {"user-calibration-from-file",
         "keep",
         "keep.ucl",
         0,
         {calib / "Lab.ucl"},
         [&] {
             wxWindow* saving = nullptr;
             fromFile(&saving);
             return saving;
         }},
        {"color-gamuts-from-file",
         "keep",
         "keep.ccl",
         0,
         {calib / "Area.ccl"},
         [&] {
             wxWindow* saving = nullptr;
             fromFile(&saving);
             return saving;
         }},
        {"list-whole-image-yes",
         "keep",
         "keep.txt",
         0,
         {},
         [&] {
             List()->RunMenuCommand(DataListWnd::SaveImage);
             return nullptr;
         },
         wxID_YES},
    };
    const std::string line = "a line the user keeps\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path kept = folder / row.kept;
        std::ofstream(kept, std::ios::trunc) << line;
        FileChoiceScript files;
        for (const fs::path& opened : row.opened)
            files.ThenChoose({opened.string()});
        files.Then([&](const FileChoiceScript::Request& request) {
            EXPECT_EQ(FileChooser::Mode::Save, request.mode);
            if (request.chosenFilter != nullptr) *request.chosenFilter = row.fileType;
            return std::vector<std::string>{(folder / row.typed).string()};
        });
        FileChoiceScript::Request again;
        if (row.answer == wxID_NO)
            files.Then([&](const FileChoiceScript::Request& request) {
                again = request;
                return std::vector<std::string>{};
            });
        guitest::MessageBoxCatcher boxes;
        if (row.byReturn)
            boxes.AnswerByKey(WXK_RETURN);
        else
            boxes.Answer(row.answer);
        boxes.WhileShown([&row](const guitest::ShownBox& box, wxDialog&) {
            const wxRect display(wxPoint(0, 0), wxGetDisplaySize());
            const wxRect around = wxRect(box.screenRect).Inflate(24).Intersect(display);
            const wxImage screen = platform::GrabScreen(around.IsEmpty() ? display : around);
            fs::create_directories("screenshots/overwrite-question");
            if (screen.IsOk())
                screen.SaveFile(std::string("screenshots/overwrite-question/") + row.name +
                                    guitest::DpiSuffix() + ".png",
                                wxBITMAP_TYPE_PNG);
        });
        wxWindow* saving = row.run();
        EXPECT_TRUE(files.Done());
        EXPECT_EQ(0, files.Unexpected());
        ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
        const guitest::ShownBox& question = boxes.Shown()[0];
        // the toolkit's own question, in Japanese
        EXPECT_EQ("ファイル " + kept.string() + " はすでに存在します。上書きしてよろしいですか?",
                  question.text);
        EXPECT_EQ(long(wxYES_NO), question.buttons & wxYES_NO);
        EXPECT_TRUE(question.onScreen);
        EXPECT_EQ(row.answer, question.answer);
        EXPECT_EQ(saving != nullptr ? saving : m_frame, question.owner);
        std::ifstream in(kept, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (row.answer == wxID_NO) {
            EXPECT_EQ(line, now);
            // the dialog again, on the file kept
            EXPECT_EQ(folder.string(), again.folder.utf8_string());
            EXPECT_EQ(row.kept, again.name.utf8_string());
        } else {
            EXPECT_NE(line, now);
            EXPECT_GT(now.size(), line.size());
        }
        // nothing written beside it under the name as typed
        EXPECT_FALSE(fs::exists(folder / row.typed));
    }
    EXPECT_EQ(0, g_assertions);
}

TEST(FailedWritesAt144Dpi, EveryFailedWriteNamesTheFileAndWhyInTheUsersLanguage) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi(
        "JapaneseProgramMenusTest.EveryFailedWriteNamesTheFileAndWhyInTheUsersLanguage", 240000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
