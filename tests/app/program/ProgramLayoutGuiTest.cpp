// The main window's pane layout through a change of the screen's text resolution: stored by a run at
// 96 dpi as the user closes the window, then read by a run at 144 dpi (a child run of this program).
#include "ProgramUnderTest.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"

#include "app/controls/TextResolution.h"
#include "app/frame/DockLayoutScale.h"
#include "app/frame/window/CommandWnd.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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
