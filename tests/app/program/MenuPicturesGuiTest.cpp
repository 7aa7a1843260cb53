/*
 * Drives the program's menu bars from the keyboard and saves a picture of each opened menu, in
 * three languages. The fixture starts a simulated instrument once, then builds one program per
 * language, pictures the bar of the bare main window, makes a project and pictures the bar that
 * replaces it. A menu-open handler records what opened, and the keyboard loop reads that record to
 * know when to go on. Comparing screen grabs shows when a menu has finished painting and how far
 * down the picture must reach. Toolkit assertions raised along the way count as test failures.
 */
#include "ProgramUnderTest.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/ZyDialog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// Global because the toolkit takes a plain function pointer as its assert handler, which cannot
// reach the fixture. It is zeroed once per test, not per language, so one assertion also fails the
// check after each later bar.
int g_menuAssertions = 0;

// Records a non-fatal failure and returns, so the remaining menus are still pictured.
void CountMenuAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                        const wxString& msg) {
    ++g_menuAssertions;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}

// Every top-level menu of the program's two main menu bars opened as the user opens them (F10, then
// the arrow to the next menu), in each language; the screen is read back, since a GTK menu is a
// window of its own, and each picture is written to screenshots/.
class MenuPicturesTest : public testing::Test {
protected:
    // The instrument is disabled before the simulator is reset, and the scenario is loaded before
    // enabling.
    void SetUp() override {
        g_menuAssertions = 0;
        m_previousHandler = wxSetAssertHandler(&CountMenuAssertion);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_EQ(1, zy5ksim_load_scenario("time_scale = 0\n[device]\nserial = 21000001\n"));
        ASSERT_EQ(1, Zy2DSDK_Enable());
    }
    // The program closes while the instrument and the assert handler are still in place, so an
    // assertion raised during closing is still reported. The error code overload keeps a failed
    // removal from throwing.
    void TearDown() override {
        Close();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        wxSetAssertHandler(m_previousHandler);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // Closes the previous language's program first, so only one exists at a time. A failed
    // assertion leaves only this method, so the caller has to check for a fatal failure.
    void Build(const std::string& language) {
        Close();
        const fs::path root = m_root / language;
        fs::create_directories(root);
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(test::WriteProgramSettings(root, language, m_root / "calib")));
        m_frame = m_program->MainFrame();
        m_frame->SetSize(0, 0, 1000, 640);
        m_frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            m_opened.push_back(event.GetMenu());
            // Lets the event go on to the other handlers.
            event.Skip();
        });
        wxTheApp->SetTopWindow(m_frame);
        guitest::ShowAndPaint(m_frame);
        m_frame->RefreshMenuBar();
        guitest::WaitForPaint();
    }
    // Does nothing without a program, so it can run before the first build and again at the end.
    void Close() {
        if (!m_program) return;
        test::CloseProgram(*m_program, m_frame);
        m_frame = nullptr;
        m_program.reset();
    }
    void NewProject() {
        // Set up before the command is sent, so that it is there to answer the dialog.
        ModalScript script;
        script.Then([](wxDialog& dialog) {
            wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
            click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
            dialog.GetEventHandler()->ProcessEvent(click);
        });
        wxMenu* menu = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(MenuItemId(cmd::FileNew), &menu);
        ASSERT_NE(item, nullptr);
        menu->SendEvent(MenuItemId(cmd::FileNew));
        guitest::WaitFor([&] { return script.Done(); });
        ASSERT_EQ(0, script.Unexpected());
        m_frame->RefreshMenuBar();
        guitest::ShowAndPaint(m_frame);
    }

    // Opens each menu of the shown bar in turn with the keyboard and writes its picture.
    void PictureEveryMenu(int menuId, const std::string& language) {
        ASSERT_EQ(menuId, m_frame->MenuBarId());
        wxMenuBar* bar = m_frame->GetMenuBar();
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect frame = m_frame->GetScreenRect();
        // Parks the pointer near the bottom of the window, away from the menu bar, where it could
        // affect the selection.
        guitest::MouseTo(m_frame, wxPoint(m_frame->GetClientSize().x / 2, m_frame->GetClientSize().y - 20));
        guitest::WaitForPaint();
        const wxImage closed = platform::GrabScreen(screen);
        ASSERT_TRUE(closed.IsOk());
        m_opened.clear();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
            wxMenu* menu = bar->GetMenu(i);
            SCOPED_TRACE(bar->GetMenuLabelText(i).utf8_string());
            // a first item with a submenu takes the arrow first; the next arrow goes on to the bar
            for (int step = 0; step < 3 && (m_opened.empty() || m_opened.back() != menu); ++step) {
                guitest::Key(m_frame, i == 0 ? WXK_F10 : WXK_RIGHT);
                // F10 is sent once only; the wait below the loop covers its opening.
                if (i == 0) break;
                guitest::WaitFor([&] { return !m_opened.empty() && m_opened.back() != nullptr; }, 10000);
            }
            ASSERT_TRUE(guitest::WaitFor([&] { return !m_opened.empty() && m_opened.back() == menu; }))
                << "menu " << i << " did not open";
            // the menu painted: the screen shows it below the bar and has stopped changing
            wxImage open;
            // The first grab can never pass, since there is no earlier one to compare with; at
            // least two matching grabs are needed. On a timeout the last grab is kept and checked
            // below.
            guitest::WaitFor([&] {
                const wxImage now = platform::GrabScreen(screen);
                const bool painted = open.IsOk() &&
                                     guitest::ChangedArea(closed, now).GetBottom() > frame.y + 40 &&
                                     guitest::ChangedArea(open, now).IsEmpty();
                open = now;
                return painted;
            });
            const wxRect changed = guitest::ChangedArea(closed, open);
            ASSERT_FALSE(changed.IsEmpty()) << "nothing on the screen changed";
            // the menu bar across the frame's width, down to the open menu's bottom
            wxRect picture(frame.GetLeftTop(), wxPoint(std::max(frame.GetRight(), changed.GetRight() + 8),
                                                       std::max(frame.y + 40, changed.GetBottom() + 8)));
            // The 8 pixel margin may reach past the screen, and a sub-image must lie inside its
            // source. For a frame at y = 0, a change ending at 300 gives a bottom of 308, one
            // ending at 20 gives 40.
            picture.Intersect(screen);
            const std::string name =
                "menu-" + std::to_string(menuId) + "-" + std::to_string(i + 1) + "-" + language;
            wxFileName::Mkdir("screenshots/menus", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_TRUE(
                open.GetSubImage(picture).SaveFile("screenshots/menus/" + name + ".png", wxBITMAP_TYPE_PNG));
        }
        guitest::Key(m_frame, WXK_ESCAPE);
        guitest::Key(m_frame, WXK_ESCAPE);
        guitest::WaitForPaint();
        // Checked after the menus are dismissed, so assertions raised on closing count too.
        EXPECT_EQ(0, g_menuAssertions);
    }

    // The process id keeps concurrent runs out of each other's folders.
    fs::path m_root = fs::temp_directory_path() / ("zy_menu_pictures_" + std::to_string(::getpid()));
    std::unique_ptr<ProgramRoot> m_program;
    // Belongs to the program; cleared before the program is destroyed.
    CMainFrame* m_frame = nullptr;
    // Used only for comparing addresses, and emptied before each bar is walked.
    std::vector<wxMenu*> m_opened;
    wxAssertHandler_t m_previousHandler = nullptr;
};

TEST_F(MenuPicturesTest, EveryMenuOfBothBarsOpensInEachLanguage) {
    for (const char* language : {"0409", "0411", "0804"}) {
        SCOPED_TRACE(language);
        const std::string suffix = std::string(language) == "0409"   ? "en"
                                   : language == std::string("0411") ? "ja"
                                                                     : "zh";
        Build(language);
        if (HasFatalFailure()) return;
        PictureEveryMenu(res::IDR_MAINFRAME, suffix);
        NewProject();
        if (HasFatalFailure()) return;
        PictureEveryMenu(res::IDR_PROJECT, suffix);
        if (HasFatalFailure()) return;
    }
}

} // namespace
