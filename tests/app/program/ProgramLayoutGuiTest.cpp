// The main window's layout through a change of the screen's text resolution: stored by a run at
// 96 dpi as the user closes the window, then read by a run at 144 dpi (a child run of this program),
// and the data view whole at the sizes, resolutions and languages of real screens (child runs on
// screens of their own).
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyTab.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"
#include "app/core/CommandIds.h"
#include "app/frame/DockLayoutScale.h"
#include "app/frame/WindowPlacement.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWnd.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/display.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsVariable = "ZY_TEST_LAYOUT_SETTINGS";

// Closes the main window as the user does (which stores the layout), then ends the program.
void CloseAsTheUserDoes(ProgramRoot& program, CMainFrame* frame) {
    program.Project()->SetFrameMediator(nullptr);
    frame->Close(true);
    EXPECT_TRUE(guitest::WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5000));
    program.Shutdown();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command pane whole: as high as its buttons need at this resolution, every button inside it.
void ExpectCommandPaneWhole(CMainFrame* frame) {
    CommandWnd* pane = frame->GetCommandPane();
    ASSERT_NE(pane, nullptr);
    const int height = pane->PaneHeightPixels();
    EXPECT_TRUE(guitest::WaitFor([&] { return pane->GetSize().y == height; }, 5000))
        << pane->GetSize().y << " pixels high, not " << height;
    for (int command : CommandWnd::Commands())
        if (wxControl* button = pane->FindButton(command); button != nullptr && button->IsShown())
            EXPECT_LE(button->GetRect().GetBottom(), pane->GetClientSize().y - 1)
                << "button " << command << " cut";
}

} // namespace

// At 96 dpi the layout is stored with the command pane 50 pixels high; a start at 144 dpi brings it
// back whole, 75 pixels high, and the data panes as wide to the texts as they were.
TEST(ProgramLayout, StoredAt96StartsAt144WithTheCommandPaneWhole) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const fs::path root = fs::temp_directory_path() / ("zy_layout_" + std::to_string(::getpid()));
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartProgram(program, root, "0409", wxSize(1200, 800));
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(96, TextDpi(frame));
        ExpectCommandPaneWhole(frame);
        CloseAsTheUserDoes(program, frame);
    }
    const std::string stored = ReadAll(root / "settings.ini");
    ASSERT_NE(std::string::npos, stored.find("name=Command;")) << stored;
    ASSERT_NE(std::string::npos, stored.find("besth=50;")) << stored;
    const int listWidth = DockLayoutScale::PaneValue(stored, "DataList", "bestw");
    ASSERT_GT(listWidth, 0) << stored;

    ::setenv(kSettingsVariable, (root / "settings.ini").c_str(), 1);
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ProgramLayoutAt144.StartsWithTheCommandPaneWhole");
    ::unsetenv(kSettingsVariable);
    EXPECT_EQ(0, child.exitCode) << child.output;
    // and stores it at its own resolution, the data list as wide to the texts as it was
    const std::string again = ReadAll(root / "settings.ini");
    EXPECT_NE(std::string::npos, again.find("besth=75;")) << again;
    EXPECT_NEAR(listWidth * 3 / 2, DockLayoutScale::PaneValue(again, "DataList", "bestw"), 2) << again;
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The child run of the test above.
TEST(ProgramLayoutAt144, StartsWithTheCommandPaneWhole) {
    const char* settings = std::getenv(kSettingsVariable);
    if (!guitest::At144DpiChild() || settings == nullptr) GTEST_SKIP() << "run by ProgramLayout";
    guitest::UseChildFontResolution();
    ProgramRoot program;
    ASSERT_TRUE(program.Build(test::ProgramOptionsOn(settings)));
    CMainFrame* frame = program.MainFrame();
    test::ShowMainFrame(frame, wxSize(1500, 1000));
    ASSERT_EQ(144, TextDpi(frame));
    ExpectCommandPaneWhole(frame);
    guitest::SaveScreenshot(frame, "program-layout-stored-at-96_144dpi");
    CloseAsTheUserDoes(program, frame);
}

namespace {

constexpr const char* kPlacementVariable = "ZY_TEST_LAYOUT_PLACEMENT";

std::string RectText(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

} // namespace

// A window closed at 1200 x 800 at 96 dpi on a 1920 x 1080 screen opens at 144 dpi as large to the
// texts (1800 wide; 1200 high is more than the screen, so the screen's height from its top), and that
// one, closed at 144 dpi, opens at 96 dpi as 1200 x 720, enlarged to the 738 the frame needs.
TEST(ProgramLayout, AStoredWindowOpensAsLargeToTheTextsAtAnotherResolution) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const fs::path root = fs::temp_directory_path() / ("zy_placement_" + std::to_string(::getpid()));
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartProgram(program, root, "0409", wxSize(1200, 800));
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(96, TextDpi(frame));
        ASSERT_EQ(wxRect(40, 40, 1200, 800), frame->GetRect());
        CloseAsTheUserDoes(program, frame);
    }
    ::setenv(kPlacementVariable, (root / "settings.ini").c_str(), 1);
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ProgramLayoutAt144.OpensTheStoredWindowToTheTexts");
    ::unsetenv(kPlacementVariable);
    EXPECT_EQ(0, child.exitCode) << child.output;
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, root / "settings.ini");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(wxRect(40, 0, 1200, 738), frame->GetRect()) << RectText(frame->GetRect());
        CloseAsTheUserDoes(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The child run of the test above.
TEST(ProgramLayoutAt144, OpensTheStoredWindowToTheTexts) {
    const char* settings = std::getenv(kPlacementVariable);
    if (!guitest::At144DpiChild() || settings == nullptr) GTEST_SKIP() << "run by ProgramLayout";
    guitest::UseChildFontResolution();
    ProgramRoot program;
    CMainFrame* frame = test::StartOnSettings(program, settings);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(144, TextDpi(frame));
    EXPECT_EQ(wxRect(40, 0, 1800, 1080), frame->GetRect()) << RectText(frame->GetRect());
    CloseAsTheUserDoes(program, frame);
}

namespace {

constexpr const char* kScreenVariable = "ZY_TEST_LAYOUT_SCREEN";
constexpr int kSerial = 21000001;

// One start of the program: the screen it runs on, its text resolution, the window's size (the first
// start's own, the smallest the frame is laid out for, or the whole work area) and the language.
struct Screen {
    const char* name;
    int dpi, width, height;
    enum Size { FirstStart, Smallest, WholeArea } size;
    const char* language;
};

// Each language, each resolution and each window size on the smallest and the largest screens.
const Screen kScreens[] = {
    {"en-144dpi-2880x1620-first", 144, 2880, 1620, Screen::FirstStart, "0409"},
    {"ja-144dpi-2880x1620-whole", 144, 2880, 1620, Screen::WholeArea, "0411"},
    {"zh-144dpi-2880x1620-smallest", 144, 2880, 1620, Screen::Smallest, "0804"},
    {"en-144dpi-1920x1080-smallest", 144, 1920, 1080, Screen::Smallest, "0409"},
    {"ja-144dpi-1920x1080-first", 144, 1920, 1080, Screen::FirstStart, "0411"},
    {"zh-144dpi-1920x1080-whole", 144, 1920, 1080, Screen::WholeArea, "0804"},
    // the first start's 1534-pixel window and the whole screen, at both resolutions
    {"en-144dpi-1920x1080-first", 144, 1920, 1080, Screen::FirstStart, "0409"},
    {"en-96dpi-1920x1080-first", 96, 1920, 1080, Screen::FirstStart, "0409"},
    {"en-96dpi-1920x1080-whole", 96, 1920, 1080, Screen::WholeArea, "0409"},
    {"ja-96dpi-1366x768-smallest", 96, 1366, 768, Screen::Smallest, "0411"},
    {"en-96dpi-1366x768-first", 96, 1366, 768, Screen::FirstStart, "0409"},
    {"zh-144dpi-1366x768-whole", 144, 1366, 768, Screen::WholeArea, "0804"},
};

std::string Named(wxWindow* w) {
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) +
           " \"" + w->GetLabel().utf8_string() + "\"";
}

// What keeps a user from the data view's controls: the view reaching past the window or lying under
// a pane, a control of the strip or the panel outside the view's area, or beyond what it shows with
// no scroll bar to bring it in, and cut texts anywhere in the window.
std::vector<std::string> ViewFaults(CMainFrame* frame, CZy2DwView* view, bool quantityWhole) {
    std::vector<std::string> faults;
    wxWindow* canvas = view->Canvas();
    if (!wxDisplay(0u).GetGeometry().Contains(frame->GetScreenRect()))
        faults.push_back("the window " + RectText(frame->GetScreenRect()) + " reaches past the screen");
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    const wxRect shown(canvas->ClientToScreen(wxPoint(0, 0)), canvas->GetClientSize());
    if (!client.Contains(shown)) faults.push_back("the view " + RectText(shown) + " reaches past the window");
    std::vector<wxWindow*> panes{frame->GetCommandPane()};
    for (int kind : {DataWndBase::DataList, DataWndBase::DataPreview, DataWndBase::DataProperty})
        panes.push_back(frame->GetDataPane(kind));
    for (wxWindow* pane : panes)
        if (pane != nullptr && pane->IsShownOnScreen() && pane->GetScreenRect().Intersects(shown))
            faults.push_back("the pane " + Named(pane) + " lies over the view");
    // the strip stands at the top left of the view's whole area
    const wxPoint start = -view->Toolbar()->GetPosition();
    const wxRect area(canvas->GetVirtualSize());
    const bool scrollsAcross = canvas->GetScrollRange(wxHORIZONTAL) > canvas->GetScrollThumb(wxHORIZONTAL);
    const bool scrollsDown = canvas->GetScrollRange(wxVERTICAL) > canvas->GetScrollThumb(wxVERTICAL);
    for (wxWindow* part : {static_cast<wxWindow*>(view->Toolbar()), static_cast<wxWindow*>(view->Panel())})
        for (wxWindow* control : part->GetChildren()) {
            if (!control->IsShown()) continue;
            wxRect r = control->GetScreenRect();
            r.Offset(start.x - shown.x, start.y - shown.y);
            if (!area.Contains(r)) {
                faults.push_back(Named(control) + " at " + RectText(r) + " lies outside the view's " +
                                 RectText(area));
                continue;
            }
            if ((r.x < start.x || r.GetRight() >= start.x + shown.width) && !scrollsAcross)
                faults.push_back(Named(control) + " cut at the view's side, and no scroll bar");
            if ((r.y < start.y || r.GetBottom() >= start.y + shown.height) && !scrollsDown)
                faults.push_back(Named(control) + " cut at the view's foot, and no scroll bar");
        }
    // quantityWhole: the quantity box, the tool row's last control, is whole in the view wherever the
    // row's buttons are, its drop button showing its focus (on 1920-pixel screens and larger; on a
    // smaller one at 144 dpi the view, narrower than the row, scrolls to it)
    wxWindow* quantity = view->Toolbar()->Control(ObservationToolState::ComboQuantity);
    int buttonsEnd = 0;
    for (wxWindow* control : view->Toolbar()->GetChildren())
        if (control != quantity && control->IsShown() && dynamic_cast<CZyTab*>(control) == nullptr)
            buttonsEnd = std::max(buttonsEnd, control->GetScreenRect().GetRight());
    if (quantityWhole && quantity != nullptr && quantity->IsShown() && buttonsEnd <= shown.GetRight() &&
        !shown.Contains(quantity->GetScreenRect()))
        faults.push_back("the quantity box " + RectText(quantity->GetScreenRect()) +
                         " is cut by the view's side " + RectText(shown));
    for (const std::string& fault : guitest::CutTextFaults(frame))
        faults.push_back(fault);
    return faults;
}

} // namespace

// Each start runs in a child of this program on an X screen of its own, as large as the screen named.
TEST(ProgramLayout, TheDataViewIsWholeAtEverySizeResolutionAndLanguage) {
    if (guitest::At144DpiChild() || std::getenv(kScreenVariable) != nullptr) GTEST_SKIP() << "a child";
    for (std::size_t i = 0; i < std::size(kScreens); ++i) {
        const Screen& screen = kScreens[i];
        const guitest::ChildResult child =
            test::RunOnScreen(screen.width, screen.height, screen.dpi, kScreenVariable, std::to_string(i),
                              "ProgramLayoutOnScreen.TheDataViewIsWhole", 180000);
        EXPECT_TRUE(test::ChildPassedOneTest(child)) << screen.name;
    }
}

// The child run of the test above: a new project with one measured data file, shown in each view mode.
TEST(ProgramLayoutOnScreen, TheDataViewIsWhole) {
    const char* which = std::getenv(kScreenVariable);
    if (which == nullptr) GTEST_SKIP() << "run by ProgramLayout";
    const Screen& screen = kScreens[std::stoul(which)];
    guitest::UseChildFontResolution();
    const fs::path root = fs::temp_directory_path() / ("zy_layout_screen_" + std::to_string(::getpid()));
    fs::remove_all(root);
    ASSERT_EQ("", test::AttachSimulatedInstrument(root / "calib", kSerial,
                                                  "time_scale = 0\n[device]\nserial = 21000001\n"));
    ProgramRoot program;
    ASSERT_TRUE(program.Build(test::WriteProgramSettings(root, screen.language, root / "calib")));
    CMainFrame* frame = program.MainFrame();
    ASSERT_EQ(screen.dpi, TextDpi(frame));
    const wxRect area = wxDisplay(0u).GetClientArea();
    ASSERT_EQ(screen.width, wxDisplay(0u).GetGeometry().width);
    if (screen.size == Screen::Smallest) {
        const auto [width, height] = MinimumFrameSize(screen.dpi);
        frame->SetSize(area.x, area.y, std::min(width, area.width), std::min(height, area.height));
    } else if (screen.size == Screen::WholeArea) {
        frame->SetSize(area);
    }
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    guitest::ShowAndPaint(frame);
    {
        ModalScript script;
        script.Then([](wxDialog& dialog) {
            wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
            click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
            dialog.GetEventHandler()->ProcessEvent(click);
        });
        ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::FileNew));
        guitest::WaitForPaint();
        ASSERT_EQ(0, script.Unexpected());
    }
    wxDocManager* docs = program.DocManager();
    ASSERT_NE(docs->GetCurrentDocument(), nullptr);
    auto* view = dynamic_cast<CZy2DwView*>(docs->GetCurrentDocument()->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(test::ShowRampData(program, *frame, kSerial), nullptr);
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << screen.name << ", view mode " << mode);
        ASSERT_EQ(0, view->Toolbar()->SelectViewMode(mode));
        guitest::WaitForPaint();
        // the panes give way at the next quiet moment
        guitest::WaitFor([&] { return ViewFaults(frame, view, screen.width >= 1920).empty(); }, 5000);
        for (const std::string& fault : ViewFaults(frame, view, screen.width >= 1920))
            ADD_FAILURE() << fault;
        const char* modes[] = {"pseudocolor", "crosssection", "spot", "chromaticity"};
        guitest::SaveScreenshot(frame, std::string("main-window-") + screen.name + "-" + modes[mode]);
    }
    test::CloseProgram(program, frame);
    Zy2DSDK_Disable();
    zy5ksim_reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

namespace {

constexpr const char* kGivingWayVariable = "ZY_TEST_LAYOUT_GIVING_WAY";

// The size stored for the left dock of the data panes, or -1.
int LeftDockSize(const std::string& layout) {
    std::smatch found;
    if (!std::regex_search(layout, found, std::regex(R"(dock_size\(4,1,0\)=(\d+))"))) return -1;
    return std::stoi(found[1]);
}

// The user's own close with every document left unchanged, so no box asks to save.
void CloseDocumentsAsTheUserDoes(ProgramRoot& program, CMainFrame* frame) {
    for (wxDocument* document : program.DocManager()->GetDocumentsVector())
        document->Modify(false);
    CloseAsTheUserDoes(program, frame);
}

} // namespace

// The data list widened by the user to 318 pixels at 96 dpi: one start at 144 dpi on a 1920 x 1080
// screen, where the list gives way to the data view, stores the user's width (477 at 144 dpi), not
// the one it gave way to, and the next start at 96 dpi shows the list 318 wide again.
TEST(ProgramLayout, AUsersPaneWidthSurvivesAStartWhereThePaneGaveWay) {
    if (guitest::At144DpiChild() || std::getenv(kGivingWayVariable) != nullptr) GTEST_SKIP() << "a child";
    const fs::path root = fs::temp_directory_path() / ("zy_giving_way_" + std::to_string(::getpid()));
    const fs::path settings = root / "settings.ini";
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartProgram(program, root, "0409", wxSize(1400, 800));
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(96, TextDpi(frame));
        CloseAsTheUserDoes(program, frame);
    }
    std::string stored = ReadAll(settings);
    ASSERT_GT(LeftDockSize(stored), 0) << stored;
    stored = std::regex_replace(stored, std::regex(R"(dock_size\(4,1,0\)=\d+)"), "dock_size(4,1,0)=318");
    std::ofstream(settings) << stored;

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const guitest::ChildResult child = guitest::RunChild(
        {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1920x1080x24 -dpi 144 -nolisten tcp", "/usr/bin/env",
         std::string(kGivingWayVariable) + "=" + settings.string(), "GDK_DPI_SCALE=1.5", self,
         "--gtest_filter=ProgramLayoutOnScreen.TheDataListGivesWayToTheDataView"},
        180000);
    EXPECT_EQ(0, child.exitCode) << child.output;
    EXPECT_NE(std::string::npos, child.output.find("[  PASSED  ] 1 test")) << child.output;
    EXPECT_NEAR(477, LeftDockSize(ReadAll(settings)), 2) << ReadAll(settings);
    {
        ProgramRoot program;
        CMainFrame* frame = test::StartOnSettings(program, settings);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(318, frame->GetDataPane(DataWndBase::DataList)->GetSize().x, 4);
        CloseAsTheUserDoes(program, frame);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The child run of the test above: the list at the user's width, then a project's data shown, to
// which the list gives way.
TEST(ProgramLayoutOnScreen, TheDataListGivesWayToTheDataView) {
    const char* settings = std::getenv(kGivingWayVariable);
    if (settings == nullptr) GTEST_SKIP() << "run by ProgramLayout";
    guitest::UseChildFontResolution();
    ProgramRoot program;
    CMainFrame* frame = test::StartOnSettings(program, settings);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(144, TextDpi(frame));
    wxWindow* list = frame->GetDataPane(DataWndBase::DataList);
    const int wanted = list->GetSize().x;
    EXPECT_NEAR(477, wanted, 4);
    {
        ModalScript script;
        script.Then([](wxDialog& dialog) {
            wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
            click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
            dialog.GetEventHandler()->ProcessEvent(click);
        });
        ASSERT_TRUE(test::ChooseMenuItem(*frame, cmd::FileNew));
        guitest::WaitForPaint();
        ASSERT_EQ(0, script.Unexpected());
    }
    auto* view = dynamic_cast<CZy2DwView*>(program.DocManager()->GetCurrentDocument()->GetFirstView());
    ASSERT_NE(view, nullptr);
    std::string folder;
    program.Project()->GetProjectFolder(folder);
    ASSERT_NO_FATAL_FAILURE(test::WriteRampData(fs::path(folder) / "DATA0001.dzy", kSerial, 0.05f));
    auto* rows = dynamic_cast<DataListWnd*>(list);
    frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([rows] { return !rows->RowTexts(0).empty(); }));
    rows->SelectRow(0);
    rows->OpenSelectedData();
    ASSERT_TRUE(guitest::WaitFor([view] { return view->PanelHasData(); }));
    ASSERT_EQ(0, view->Toolbar()->SelectViewMode(2));
    EXPECT_TRUE(guitest::WaitFor([&] { return list->GetSize().x < wanted; }, 5000))
        << "the list keeps " << list->GetSize().x << ": it gave no way, and the test shows nothing";
    CloseDocumentsAsTheUserDoes(program, frame);
}
