#include "DesktopWindows.h"
#include "ProgramUnderTest.h"
#include "gui/DpiChild.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyDDMenu.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyTab.h"
#include "app/controls/CZyXSlider.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataManager.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/views/ObservationToolState.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CMark.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "file_import/LegacyFixtures.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace zy;
namespace fs = std::filesystem;

namespace {

int g_assertions = 0;

void CountAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                    const wxString& msg) {
    ++g_assertions;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}

// Ends the test program with the last input when the main thread stops answering: a spinning event
// loop would otherwise hold the test until CTest's own limit, and say nothing of why.
class HangWatch {
public:
    explicit HangWatch(int seconds) : m_thread([this, seconds] { Watch(seconds); }) {}
    ~HangWatch() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Step(std::string step) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_step = std::move(step);
        m_beat = std::chrono::steady_clock::now();
    }

private:
    void Watch(int seconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            if (!m_done && std::chrono::steady_clock::now() - m_beat > std::chrono::seconds(seconds)) {
                std::fprintf(stderr, "the program stopped answering after: %s\n", m_step.c_str());
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::string m_step = "(start)";
    std::chrono::steady_clock::time_point m_beat = std::chrono::steady_clock::now();
    std::thread m_thread;
};

// Context menus opened while it lives are counted and closed with Escape once they are on screen.
class MenuCloser {
public:
    explicit MenuCloser(wxWindow* owner) {
        owner->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            if (event.GetMenu() != nullptr && event.IsPopup()) {
                ++m_opened;
                m_open = true;
            }
            event.Skip();
        });
        owner->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
            m_open = false;
            event.Skip();
        });
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_open) wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        m_timer.Start(80);
    }
    int Opened() const { return m_opened; }

private:
    wxTimer m_timer;
    int m_opened = 0;
    bool m_open = false;
};

// The program as the application builds it, with a project holding one imported measurement shown
// in its data view.
class DataViewInputTest : public testing::Test {
protected:
    void SetUp() override {
        g_assertions = 0;
        m_previousHandler = wxSetAssertHandler(&CountAssertion);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        fs::create_directories(m_root / "older");
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_EQ(1, zy5ksim_load_scenario("time_scale = 0\n[device]\nserial = 21000001\n"));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
        ASSERT_TRUE(m_program.Build(options));
        m_frame = m_program.MainFrame();
        test::ShowMainFrame(m_frame, wxSize(1280, 900));

        ModalScript newProject;
        newProject.Then([](wxDialog& dialog) {
            wxCommandEvent ok(wxEVT_BUTTON, ZyDialog::kIdOk);
            ok.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
            dialog.GetEventHandler()->ProcessEvent(ok);
        });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Commands().Dispatch(cmd::FileNew));
        guitest::WaitFor([&] { return newProject.Done(); });
        ASSERT_EQ(0, newProject.Unexpected());

        // one CSV group of the older program, imported into the project and selected
        const auto plane = [](float scale) {
            return fixtures::BuildCsv(196, false, ',', [scale](int r, int c) {
                return std::to_string(scale * float(10 + r + 2 * c));
            });
        };
        fixtures::WriteFile(m_root / "older" / "panel_X.csv", plane(0.95f));
        fixtures::WriteFile(m_root / "older" / "panel_Y.csv", plane(1.0f));
        fixtures::WriteFile(m_root / "older" / "panel_Z.csv", plane(1.1f));
        FileChoiceScript files;
        files.ThenChoose({(m_root / "older" / "panel_X.csv").string()});
        ModalScript none;
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Commands().Dispatch(cmd::ImportLegacy));
        guitest::WaitForPaint();
        ASSERT_EQ(0, none.Unexpected());
        auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
        ASSERT_NE(list, nullptr);
        list->SelectRow(0);
        guitest::WaitFor([&] { return m_program.DocManager()->GetCurrentDocument() != nullptr; });
        wxDocument* document = m_program.DocManager()->GetCurrentDocument();
        ASSERT_NE(document, nullptr);
        m_view = dynamic_cast<CZy2DwView*>(document->GetFirstView());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_view->PanelHasData());
        guitest::ShowAndPaint(m_view->Panel());
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        wxSetAssertHandler(m_previousHandler);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    CImgViewDlg* Panel() const { return m_view->Panel(); }
    CObservationTabToolbarDlg* Toolbar() const { return m_view->Toolbar(); }
    void Click(wxWindow* window, const wxPoint& at, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        guitest::MouseTo(window, at);
        wxUIActionSimulator().MouseClick(button);
        guitest::WaitForPaint();
    }
    void Center(wxWindow* window, wxMouseButton button = wxMOUSE_BTN_LEFT) {
        Click(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2), button);
    }
    // True when a call queued now runs: the event loop is not stuck.
    static bool Answers() {
        bool ran = false;
        wxTheApp->CallAfter([&ran] { ran = true; });
        return guitest::WaitFor([&ran] { return ran; }, 10000);
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_dataview_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
    CZy2DwView* m_view = nullptr;
    wxAssertHandler_t m_previousHandler = nullptr;
};

// Keys and clicks of everyday use on each of the four tabs of a data view, the focus walked round
// the strip and the panel with Tab and Shift+Tab: the program answers after each, and no toolkit
// assertion is raised.
TEST_F(DataViewInputTest, EveryTabAnswersKeysAndClicks) {
    HangWatch watch(20);
    MenuCloser menus(Panel());
    struct Input {
        const char* name;
        int key;
        int modifiers;
    };
    const Input keys[] = {
        {"Tab", WXK_TAB, 0},
        {"Tab", WXK_TAB, 0},
        {"Tab", WXK_TAB, 0},
        {"Shift+Tab", WXK_TAB, wxMOD_SHIFT},
        {"Shift+Tab", WXK_TAB, wxMOD_SHIFT},
        {"Shift+Tab", WXK_TAB, wxMOD_SHIFT},
        {"Shift+Tab", WXK_TAB, wxMOD_SHIFT},
        {"Backspace", WXK_BACK, 0},
        {"Delete", WXK_DELETE, 0},
        {"Ctrl+Z", 'Z', wxMOD_CONTROL},
        {"Escape", WXK_ESCAPE, 0},
        {"Return", WXK_RETURN, 0},
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL},
        {"Tab", WXK_TAB, 0},
        {"Shift", WXK_SHIFT, 0},
        {"Ctrl", WXK_CONTROL, 0},
    };
    const int tabs[] = {ObservationToolState::TabPseudoColor, ObservationToolState::TabSpot,
                        ObservationToolState::TabCrossSection, ObservationToolState::TabChromaticity};
    const int modes[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(modes[i]);
        watch.Step("click on tab " + std::to_string(tabs[i]));
        CZyTab* tab = Toolbar()->Tab(tabs[i]);
        ASSERT_NE(tab, nullptr);
        Center(tab);
        ASSERT_TRUE(Answers());
        EXPECT_EQ(modes[i], m_view->DisplaySettings().viewMode);
        // into the picture (or the diagram), then the keys from there and from the tab
        wxWindow* target = Panel()->Picture();
        if (modes[i] == 3)
            if (wxWindow* diagram = Panel()->FindWindow(CImgViewDlg::kDiagramId)) target = diagram;
        for (wxWindow* start : {target, static_cast<wxWindow*>(tab)}) {
            watch.Step("click into the view of tab " + std::to_string(tabs[i]));
            Center(start);
            if (start == tab) tab->SetFocus();
            for (const Input& key : keys) {
                watch.Step(std::string(key.name) + " on tab " + std::to_string(tabs[i]));
                guitest::Key(start, key.key, key.modifiers);
                ASSERT_TRUE(Answers()) << key.name;
            }
        }
        watch.Step("right click on the view of tab " + std::to_string(tabs[i]));
        Center(target, wxMOUSE_BTN_RIGHT);
        guitest::WaitForPaint();
        ASSERT_TRUE(Answers());
    }
    EXPECT_EQ(0, g_assertions);
}

// A right click on the picture opens the panel's menu, as one on the panel's grey ground does; with
// Shift and Ctrl held it zooms out and opens none.
TEST_F(DataViewInputTest, ARightClickOnThePictureOpensThePanelsMenu) {
    HangWatch watch(20);
    MenuCloser menus(Panel());
    wxWindow* picture = Panel()->Picture();
    Center(picture, wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(guitest::WaitFor([&] { return menus.Opened() == 1; }, 10000));
    guitest::WaitForPaint();
    ASSERT_TRUE(Answers());

    wxUIActionSimulator keys;
    keys.KeyDown(WXK_SHIFT);
    keys.KeyDown(WXK_CONTROL);
    guitest::WaitForPaint();
    Center(picture, wxMOUSE_BTN_RIGHT);
    guitest::WaitForPaint();
    keys.KeyUp(WXK_CONTROL);
    keys.KeyUp(WXK_SHIFT);
    guitest::WaitForPaint();
    EXPECT_EQ(1, menus.Opened());
    ASSERT_TRUE(Answers());
    EXPECT_EQ(0, g_assertions);
}

// The pointer over the picture, a right click, and the pointer taken away while the panel's menu is
// up (the toolkit tells the picture no leave under the menu's grab), Escape, then a click on the
// cross-section tab: no cursor is left at the right-clicked pixel, so no cross-hair and no cursor
// profile shows for a pointer that is elsewhere.
TEST_F(DataViewInputTest, TheCursorGoesWithAPointerThatLeftUnderTheMenu) {
    HangWatch watch(20);
    wxWindow* picture = Panel()->Picture();
    CZyTab* cross = Toolbar()->Tab(ObservationToolState::TabCrossSection);
    const ViewDisplaySettings& s = m_view->DisplaySettings();
    const wxPoint away =
        cross->ClientToScreen(wxPoint(cross->GetClientSize().x / 2, cross->GetClientSize().y / 2));
    bool open = false, left = false;
    Panel()->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (event.IsPopup()) open = true;
        event.Skip();
    });
    wxTimer leave;
    leave.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!open || left) return;
        left = true;
        wxUIActionSimulator sim;
        sim.MouseMove(away);
        sim.Char(WXK_ESCAPE);
    });
    leave.Start(80);
    guitest::MouseTo(picture, wxPoint(picture->GetClientSize().x / 3, picture->GetClientSize().y / 3));
    ASSERT_TRUE(guitest::WaitFor([&] { return s.cursorX >= 0; }));
    Center(picture, wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return left; }, 10000)) << "the menu did not open";
    ASSERT_TRUE(Answers());
    leave.Stop();
    Click(cross, cross->ScreenToClient(away));
    ASSERT_EQ(1, s.viewMode);
    EXPECT_EQ(-1, s.cursorX);
    EXPECT_EQ(-1, s.cursorY);
    EXPECT_EQ("", Panel()->ReadoutText());
    EXPECT_EQ(0, g_assertions);
}

// The view's refusals reach the program's own message service (which, unattended, writes each box's
// string id and text to the log): the 21st point mark, an emptied limit edit, and a tone count the
// graph settings dialog refuses.
TEST_F(DataViewInputTest, RefusalsOfTheViewReachTheProgramsMessages) {
    HangWatch watch(30);
    CZyTab* cross = Toolbar()->Tab(ObservationToolState::TabCrossSection);
    Center(cross);
    ASSERT_EQ(1, m_view->DisplaySettings().viewMode);
    guitest::MessageBoxCatcher boxes;
    wxWindow* pointMark = Toolbar()->Control(ObservationToolState::ButtonPointMark);
    ASSERT_NE(pointMark, nullptr);
    Center(pointMark);
    ASSERT_EQ(ObservationToolState::PointMark, m_view->DisplaySettings().tool);
    wxWindow* picture = Panel()->Picture();
    const wxSize size = picture->GetClientSize();
    for (int i = 0; i < 21 && m_view->DisplaySettings().tool == ObservationToolState::PointMark; ++i) {
        watch.Step("mark " + std::to_string(i + 1));
        Click(picture, wxPoint(size.x / 4 + (i % 7) * 12, size.y / 4 + (i / 7) * 12));
    }
    EXPECT_EQ(20, m_view->DisplaySettings().markCount);

    // the lower limit emptied by hand, then Return
    watch.Step("empty lower limit");
    wxWindow* lowerBox = Panel()->FindWindow(CImgViewDlg::kLowerBoxId);
    ASSERT_NE(lowerBox, nullptr);
    if (dynamic_cast<CZyCKBox*>(lowerBox)->IsChecked()) Center(lowerBox);
    wxTextCtrl* lower = Panel()->LowerEdit()->TextCtrl();
    ASSERT_TRUE(lower->IsEnabled());
    Center(lower);
    lower->SelectAll();
    guitest::Key(lower, WXK_DELETE);
    guitest::Key(lower, WXK_RETURN);
    guitest::WaitForPaint();

    // the graph settings dialog from the toolbar: 300 tones, OK refused, then Cancel
    watch.Step("graph settings");
    ModalScript script;
    script.Then([](wxDialog& dialog) {
        auto* tones = dynamic_cast<wxTextEntry*>(dialog.FindWindow(CToneSetting::kIdTones));
        ASSERT_NE(tones, nullptr);
        tones->SetValue("300");
        for (int id : {ZyDialog::kIdOk, ZyDialog::kIdCancel}) {
            wxCommandEvent press(wxEVT_BUTTON, id);
            press.SetEventObject(dialog.FindWindow(id));
            dialog.GetEventHandler()->ProcessEvent(press);
        }
    });
    Center(Toolbar()->Control(ObservationToolState::ButtonGraphSettings));
    guitest::WaitFor([&] { return script.Done(); });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    // The 21st mark, the emptied limit and the refused tone count, each a box on the screen.
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("No more point marks can be added (at most 20).", texts[0]);
    EXPECT_EQ(m_program.Language().String(358).value_or("?"), texts[1]);
    EXPECT_NE(std::string::npos, texts[2].find("256")) << texts[2];
    for (const guitest::ShownBox& box : boxes.Shown())
        EXPECT_TRUE(box.onScreen) << box.text;
    EXPECT_EQ(0, g_assertions);
}

// A mark's coordinate typed in the graph settings dialog is bounded by the data shown (196 pixels
// here), not by the full resolution.
TEST_F(DataViewInputTest, AMarksTypedCoordinateIsBoundedByTheShownData) {
    HangWatch watch(30);
    Center(Toolbar()->Tab(ObservationToolState::TabCrossSection));
    ASSERT_EQ(1, m_view->DisplaySettings().viewMode);
    Center(Toolbar()->Control(ObservationToolState::ButtonPointMark));
    Center(Panel()->Picture());
    ASSERT_EQ(1, m_view->DisplaySettings().markCount);
    const std::int16_t x = m_view->DisplaySettings().marks[0].imageX;

    guitest::MessageBoxCatcher boxes;
    std::string typedAfter;
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        auto* graph = dynamic_cast<CGraphSettingsDlg*>(&dialog);
        ASSERT_NE(graph, nullptr);
        auto* page = dynamic_cast<CMark*>(graph->Page(GraphPage::Marks));
        ASSERT_NE(page, nullptr);
        for (int tab = 0; tab < graph->Tabs()->GetPageCount(); ++tab)
            if (graph->Tabs()->GetPage(tab) == page) graph->Tabs()->SetSelection(tab);
        guitest::WaitForPaint();
        CListCtrlEdit* list = page->List();
        ASSERT_TRUE(list->IsShownOnScreen());
        const wxRect cell = list->CellRectInList(0, 1);
        guitest::MouseTo(list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        wxUIActionSimulator().MouseDblClick();
        ASSERT_TRUE(guitest::WaitFor([&] {
            return list->Editor() != nullptr && wxWindow::FindFocus() == list->Editor()->TextCtrl();
        }));
        wxTextCtrl* editor = list->Editor()->TextCtrl();
        editor->SelectAll();
        for (char k : std::string("600"))
            guitest::Key(editor, k);
        guitest::Key(editor, WXK_RETURN);
        guitest::WaitFor([&] { return boxes.Shown().size() == 1; });
        typedAfter = list->GetItemText(0, 1).utf8_string();
        wxCommandEvent cancel(wxEVT_BUTTON, ZyDialog::kIdCancel);
        cancel.SetEventObject(dialog.FindWindow(ZyDialog::kIdCancel));
        dialog.GetEventHandler()->ProcessEvent(cancel);
    });
    Center(Toolbar()->Control(ObservationToolState::ButtonGraphSettings));
    ASSERT_TRUE(guitest::WaitFor([&] { return script.Done(); }));
    EXPECT_EQ(0, script.Unexpected());
    ASSERT_EQ(1u, boxes.Texts().size()) << "600 was taken";
    EXPECT_NE(std::string::npos, boxes.Texts()[0].find("195")) << boxes.Texts()[0];
    EXPECT_EQ(std::to_string(x), typedAfter);
    EXPECT_EQ(x, m_view->DisplaySettings().marks[0].imageX);
    EXPECT_EQ(0, g_assertions);
}

// A closed project's view goes at once, its frame at the next idle time: the picture and the panel,
// which read the view's settings, must not outlive the view (a mouse leaving the picture in between
// wrote into the deleted view).
TEST_F(DataViewInputTest, ClosingTheProjectTakesThePictureWithTheView) {
    const wxWeakRef<wxWindow> picture(Panel()->Picture());
    ASSERT_NE(picture.get(), nullptr);
    wxDocument* document = m_program.DocManager()->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    document->Modify(false);
    ASSERT_TRUE(document->Close());
    ASSERT_TRUE(document->DeleteAllViews());
    EXPECT_EQ(picture.get(), nullptr) << "the picture waits for the next idle time";
    m_view = nullptr;
    guitest::Pump(50);
}

// Return, keypad Enter and Escape on the data list (the list holding the keyboard): the selected
// row stays the one whose data the view shows, with Up and Down between them.
TEST_F(DataViewInputTest, ReturnAndEscapeOnTheDataListKeepItAndTheViewAgreeing) {
    std::string folder;
    m_program.Project()->GetProjectFolder(folder);
    ASSERT_NO_FATAL_FAILURE(test::WriteRampData(fs::path(folder) / "second.dzy", 21000001, 0.0f));
    auto* pane = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    ASSERT_NE(pane, nullptr);
    m_frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([&] { return pane->List()->GetItemCount() == 2; }));
    pane->SelectRow(0);
    pane->OpenSelectedData();
    DataManager* data = m_program.Project()->GetDataManager();
    // the one selected row is the data the project and its view show
    const auto agreeing = [&](int row) {
        const std::vector<int> selected = pane->List()->GetSelectedItems();
        const std::string title = pane->List()->GetItemText(row, 0).utf8_string();
        const std::string shown = fs::path(data->GetCurrentDataPath()).stem().string();
        if (selected == std::vector<int>{row} && shown == title && m_view->PanelHasData())
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "selected " << testing::PrintToString(selected) << ", shown \"" << shown << "\"";
    };
    ASSERT_TRUE(guitest::WaitFor([&] { return bool(agreeing(0)); }));
    wxWindow* grid = pane->List()->GetGridWindow();
    // the keyboard in the list, as Tab puts it there (a click on the selected row would rename it)
    pane->List()->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == grid || focus == pane->List();
    }));
    ASSERT_TRUE(agreeing(0));
    struct Step {
        const char* name;
        int key;
        int row; // selected and shown afterwards
    };
    const Step steps[] = {{"Return", WXK_RETURN, 0}, {"Escape", WXK_ESCAPE, 0},
                          {"Down", WXK_DOWN, 1},     {"Enter", WXK_NUMPAD_ENTER, 1},
                          {"Return", WXK_RETURN, 1}, {"Escape", WXK_ESCAPE, 1},
                          {"Up", WXK_UP, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        guitest::Key(grid, step.key);
        guitest::WaitForPaint();
        EXPECT_TRUE(guitest::WaitFor([&] { return bool(agreeing(step.row)); }, 5000)) << agreeing(step.row);
        EXPECT_TRUE(Answers());
    }
    EXPECT_EQ(0, g_assertions);
}

// Alt+F from the strip's quantity box opens the File menu as it does from any other control, and
// the Up that follows moves in the menu, not the quantity.
TEST_F(DataViewInputTest, AltFromTheQuantityBoxOpensTheMenu) {
    HangWatch watch(30);
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<wxMenu*> opened;
    m_frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (!event.IsPopup()) opened.push_back(event.GetMenu());
        event.Skip();
    });
    wxWindow* quantity = Toolbar()->Control(ObservationToolState::ComboQuantity);
    ASSERT_NE(quantity, nullptr);
    ASSERT_TRUE(quantity->IsEnabled());
    const int before = m_view->DisplaySettings().quantity;
    for (int menu : {0, 1}) {
        const wxString label = bar->GetMenuLabel(std::size_t(menu));
        const int at = label.Find('&');
        ASSERT_NE(wxNOT_FOUND, at) << label;
        const int letter = wxToupper(label[std::size_t(at + 1)]);
        SCOPED_TRACE(label.utf8_string());
        watch.Step("Alt+letter of menu " + std::to_string(menu));
        quantity->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == quantity; }));
        opened.clear();
        guitest::Key(quantity, letter, wxMOD_ALT);
        EXPECT_TRUE(
            guitest::WaitFor([&] { return !opened.empty() && opened.back() == bar->GetMenu(menu); }, 5000));
        guitest::Key(quantity, WXK_UP);
        guitest::Key(quantity, WXK_ESCAPE);
        guitest::Key(quantity, WXK_ESCAPE);
        guitest::WaitForPaint();
        ASSERT_TRUE(Answers());
        EXPECT_EQ(before, m_view->DisplaySettings().quantity);
    }
    EXPECT_EQ(0, g_assertions);
}

// The limit check boxes on the panel's dark ground show their focus in dots that stand out from it.
TEST_F(DataViewInputTest, TheLimitCheckBoxesShowTheirFocusClearly) {
    for (int id : {CImgViewDlg::kUpperBoxId, CImgViewDlg::kLowerBoxId}) {
        SCOPED_TRACE(id);
        wxWindow* box = Panel()->FindWindow(id);
        ASSERT_NE(box, nullptr);
        Panel()->Picture()->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() != box; }));
        const wxImage before = guitest::GrabSettled(box);
        box->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box; }));
        const wxImage after = guitest::GrabWhen(
            box, [&](const wxImage& now) { return !guitest::ChangedArea(before, now).IsEmpty(); });
        ASSERT_FALSE(guitest::ChangedArea(before, after).IsEmpty()) << "no focus mark";
        // the brightest change of a pixel between the two pictures
        const auto luminance = [](const wxImage& image, int x, int y) {
            return (image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 + image.GetBlue(x, y) * 114) / 1000;
        };
        int strongest = 0;
        for (int y = 0; y < after.GetHeight(); ++y)
            for (int x = 0; x < after.GetWidth(); ++x)
                strongest = std::max(strongest, std::abs(luminance(after, x, y) - luminance(before, x, y)));
        EXPECT_GE(strongest, 96);
        if (id == CImgViewDlg::kUpperBoxId) guitest::SaveScreenshot(Panel(), "limit-box-focus");
    }
}

// A drag of either thumb of the range slider unticks its Auto box; the limit box beside it then takes
// a typed limit with Return.
TEST_F(DataViewInputTest, ALimitTypedAfterAThumbDragIsTaken) {
    // the panel whole in the main window at a large font too (its review pictures at 144 dpi)
    if (guitest::At144DpiChild()) {
        m_frame->SetSize(20, 20, 2800, 1550);
        guitest::WaitForPaint();
    }
    auto* slider = dynamic_cast<CZyXSlider*>(Panel()->FindWindow(CImgViewDlg::kSliderId));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsShownOnScreen());
    const ViewDisplaySettings& s = m_view->DisplaySettings();
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        auto* box = dynamic_cast<CZyCKBox*>(
            Panel()->FindWindow(upper ? CImgViewDlg::kUpperBoxId : CImgViewDlg::kLowerBoxId));
        ASSERT_NE(box, nullptr);
        ZyEditBox* edit = upper ? Panel()->UpperEdit() : Panel()->LowerEdit();
        ASSERT_TRUE(box->IsChecked());
        ASSERT_FALSE(edit->IsEnabled());
        const RangeSliderModel::Thumb& thumb = upper ? slider->Model().Upper() : slider->Model().Lower();
        const wxPoint grab((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const wxPoint to = grab + wxPoint(0, upper ? 20 : -20);
        guitest::MouseTo(slider, grab);
        guitest::MouseDown(slider, grab);
        guitest::MouseTo(slider, (grab + to) / 2);
        guitest::MouseTo(slider, to);
        guitest::MouseUp(slider, to);
        guitest::WaitForPaint();
        EXPECT_FALSE(box->IsChecked());
        ASSERT_TRUE(guitest::WaitFor([&] { return edit->IsEnabled(); }, 3000))
            << "the limit box stays disabled";
        guitest::SaveScreenshot(Panel(), (upper ? "limit-upper-after-drag" : "limit-lower-after-drag") +
                                             guitest::DpiSuffix());

        const int typed =
            int(upper ? (s.lowerLimit + s.upperLimit) / 2 : s.lowerLimit + (s.upperLimit - s.lowerLimit) / 4);
        Center(edit->TextCtrl());
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == edit->TextCtrl(); }));
        edit->TextCtrl()->ChangeValue(wxString());
        for (char digit : std::to_string(typed))
            guitest::Key(edit->TextCtrl(), digit);
        EXPECT_EQ(std::to_string(typed), edit->GetValue().utf8_string());
        guitest::Key(edit->TextCtrl(), WXK_RETURN);
        guitest::WaitFor([&] { return int((upper ? s.upperLimit : s.lowerLimit) + 0.5f) == typed; });
        EXPECT_EQ(typed, int((upper ? s.upperLimit : s.lowerLimit) + 0.5f));
        EXPECT_EQ(0, upper ? s.upperLimitAutomatic : s.lowerLimitAutomatic);
    }
}

// A limit typed into its box is taken the moment the keyboard leaves the box, whatever takes it: a
// real click into the picture or on another view tab, Ctrl+S (the save holds it, and leaves the
// project unmodified), or the menu's Save; an emptied box clicked away is refused with its message
// and shows the stored limit again.
TEST_F(DataViewInputTest, ATypedLimitIsTakenBeforeAnythingElseActs) {
    HangWatch watch(30);
    auto* box = dynamic_cast<CZyCKBox*>(Panel()->FindWindow(CImgViewDlg::kUpperBoxId));
    ASSERT_NE(box, nullptr);
    if (box->IsChecked()) Center(box);
    ZyEditBox* edit = Panel()->UpperEdit();
    ASSERT_TRUE(guitest::WaitFor([&] { return edit->IsEnabled(); }));
    const ViewDisplaySettings& s = m_view->DisplaySettings();
    wxDocument* document = m_program.DocManager()->GetCurrentDocument();
    const auto type = [&](const std::string& text) {
        Center(edit->TextCtrl());
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == edit->TextCtrl(); }));
        edit->TextCtrl()->SelectAll();
        guitest::Key(edit->TextCtrl(), WXK_DELETE);
        for (char c : text)
            guitest::Key(edit->TextCtrl(), c);
        ASSERT_EQ(text, edit->GetValue().utf8_string());
    };
    struct Leave {
        const char* name;
        std::function<void()> act;
        bool saved;
    };
    const Leave leaves[] = {
        {"a click into the picture", [&] { Center(Panel()->Picture()); }, false},
        {"a click on the cross-section tab",
         [&] { Center(Toolbar()->Tab(ObservationToolState::TabCrossSection)); }, false},
        {"Ctrl+S", [&] { guitest::Key(edit->TextCtrl(), 'S', wxMOD_CONTROL); }, true},
        {"File > Save", [&] { m_frame->Dispatch(cmd::FileSave); }, true},
    };
    int typed = int(s.lowerLimit) + 40;
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.name);
        watch.Step(leave.name);
        Center(Toolbar()->Tab(ObservationToolState::TabPseudoColor));
        typed += 7;
        ASSERT_NO_FATAL_FAILURE(type(std::to_string(typed)));
        leave.act();
        EXPECT_EQ(typed, int(s.upperLimit + 0.5f));
        EXPECT_EQ(typed, int(std::stod(edit->GetValue().utf8_string()) + 0.5));
        EXPECT_EQ(0, s.upperLimitAutomatic);
        if (leave.saved) EXPECT_FALSE(document->IsModified()) << "the save came before the limit";
    }

    watch.Step("emptied");
    Center(Toolbar()->Tab(ObservationToolState::TabPseudoColor));
    const float stored = s.upperLimit;
    guitest::MessageBoxCatcher boxes;
    ASSERT_NO_FATAL_FAILURE(type(""));
    Center(Panel()->Picture());
    ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
    EXPECT_EQ(m_program.Language().String(358).value_or("?"), boxes.Texts()[0]);
    EXPECT_EQ(stored, s.upperLimit);
    EXPECT_EQ(int(stored + 0.5f), int(std::stod(edit->GetValue().utf8_string()) + 0.5));
    EXPECT_EQ(0, g_assertions);
}

// A limit refused when the keyboard leaves it: the keys typed after the box reach a limit box that
// takes them, never one its Auto box holds, though the pointer rests on the picture that took the
// keyboard by its hover; a strip button, tab or list whose click took the keyboard out of the box
// (press and release handled in one go, as on a busy machine) does not run its command behind the
// box, nor does the quantity box open its list over it; the wheel over the quantity box changes
// neither the quantity nor what the box shows; the main window's close box does not close it.
TEST_F(DataViewInputTest, ARefusedLimitKeepsTheKeysInAnEnabledBoxAndStopsTheStripsCommand) {
    HangWatch watch(30);
    auto* upperBox = dynamic_cast<CZyCKBox*>(Panel()->FindWindow(CImgViewDlg::kUpperBoxId));
    auto* lowerBox = dynamic_cast<CZyCKBox*>(Panel()->FindWindow(CImgViewDlg::kLowerBoxId));
    ASSERT_TRUE(upperBox != nullptr && lowerBox != nullptr);
    auto* quantity = dynamic_cast<CZyCMBox*>(Toolbar()->Control(ObservationToolState::ComboQuantity));
    ASSERT_NE(quantity, nullptr);
    auto* regions = dynamic_cast<CZyDList*>(Toolbar()->Control(ObservationToolState::ListRegion));
    auto* exports = dynamic_cast<CZyDList*>(Toolbar()->Control(ObservationToolState::ListExport));
    ASSERT_TRUE(regions != nullptr && exports != nullptr);
    const ViewDisplaySettings& s = m_view->DisplaySettings();
    desktoptest::DesktopWindows x;
    ASSERT_TRUE(x.Open());
    // a second data in the list, for a click on its row
    std::string folder;
    m_program.Project()->GetProjectFolder(folder);
    ASSERT_NO_FATAL_FAILURE(test::WriteRampData(fs::path(folder) / "second.dzy", 21000001, 0.0f));
    auto* dataList = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    ASSERT_NE(dataList, nullptr);
    DataManager* data = m_program.Project()->GetDataManager();
    const std::string shownData = data->GetCurrentDataPath();
    m_frame->RescanDataFolder();
    ASSERT_TRUE(guitest::WaitFor([&] { return dataList->List()->GetItemCount() == 2; }));
    ASSERT_EQ(shownData, data->GetCurrentDataPath());
    const int otherRow = dataList->List()->GetItemText(0, 0).utf8_string() == "second" ? 0 : 1;
    const auto shownQuantity = [&] {
        const int at = quantity->GetSelection();
        return at == wxNOT_FOUND ? -1 : int(reinterpret_cast<std::intptr_t>(quantity->GetClientData(at)));
    };
    // what leaves the box
    enum Leave {
        PointerOntoPicture,
        GraphSettings,
        QuantityBox,
        ViewTab,
        RegionList,
        ExportList,
        Wheel,
        CloseBox,
        DataList,
        DataListRight
    };
    struct Case {
        const char* name;
        bool upperAutomatic;
        bool typeUpper;
        const char* refused;
        Leave leave;
        const char* typedAfter;
    };
    const Case cases[] = {
        {"600 as the lower limit under an automatic upper, the pointer onto the picture", true, false, "600",
         PointerOntoPicture, "12"},
        {"the upper limit emptied, a click on Graph settings", false, true, "", GraphSettings, "500"},
        {"600 as the lower limit under an automatic upper, a click on Graph settings", true, false, "600",
         GraphSettings, "12"},
        {"5 as the upper limit, under the lower, a click on the quantity box's drop button", false, true, "5",
         QuantityBox, "500"},
        {"the upper limit emptied, a click on the chromaticity tab", false, true, "", ViewTab, "500"},
        {"the upper limit emptied, a click on the region list", false, true, "", RegionList, "500"},
        {"600 as the lower limit under an automatic upper, a click on the export list", true, false, "600",
         ExportList, "12"},
        {"the upper limit emptied, the wheel over the quantity box", false, true, "", Wheel, "500"},
        {"the upper limit emptied, the main window's close box", false, true, "", CloseBox, "500"},
        {"the upper limit emptied, a click on the other data's row", false, true, "", DataList, "500"},
        {"the upper limit emptied, a right click on the other data's row", false, true, "", DataListRight,
         "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.Step(c.name);
        Center(Toolbar()->Tab(ObservationToolState::TabPseudoColor));
        if (upperBox->IsChecked() != c.upperAutomatic) Center(upperBox);
        if (lowerBox->IsChecked()) Center(lowerBox);
        ZyEditBox* edit = c.typeUpper ? Panel()->UpperEdit() : Panel()->LowerEdit();
        ASSERT_TRUE(guitest::WaitFor([&] { return edit->IsEnabled(); }));
        ASSERT_EQ(c.upperAutomatic, !Panel()->UpperEdit()->IsEnabled());
        wxTextCtrl* text = edit->TextCtrl();
        Center(text);
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == text; }));
        text->SelectAll();
        guitest::Key(text, WXK_DELETE);
        for (const char* k = c.refused; *k != 0; ++k)
            guitest::Key(text, *k);
        ASSERT_EQ(c.refused, text->GetValue().utf8_string());
        guitest::MessageBoxCatcher boxes;
        ModalScript none; // no dialog opens behind the refusal
        wxWindow* picture = Panel()->Picture();
        const int quantityBefore = s.quantity;
        const int viewModeBefore = s.viewMode;
        const int regionModeBefore = s.regionMode;
        const wxWeakRef<wxWindow> frame(m_frame);
        int quantityWhileTold = -2;
        boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) { quantityWhileTold = shownQuantity(); });
        switch (c.leave) {
        case GraphSettings:
            Center(Toolbar()->Control(ObservationToolState::ButtonGraphSettings));
            break;
        case QuantityBox:
            Click(quantity, wxPoint(quantity->GetClientSize().x - quantity->GetClientSize().y / 2,
                                    quantity->GetClientSize().y / 2));
            break;
        case ViewTab:
            Center(Toolbar()->Tab(ObservationToolState::TabChromaticity));
            break;
        case RegionList:
            Center(regions);
            break;
        case ExportList:
            Center(exports);
            break;
        case Wheel:
            guitest::MouseTo(quantity,
                             wxPoint(quantity->GetClientSize().x / 3, quantity->GetClientSize().y / 2));
            x.TurnWheel(quantityBefore == 0);
            break;
        case CloseBox:
            x.SendCloseRequest(guitest::XWindowOf(m_frame));
            break;
        case DataList:
        case DataListRight: {
            const wxRect cell = dataList->List()->CellRectInList(otherRow, 0);
            Click(dataList->List(), wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2),
                  c.leave == DataList ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT);
            break;
        }
        case PointerOntoPicture:
            guitest::MouseTo(picture,
                             wxPoint(picture->GetClientSize().x / 2, picture->GetClientSize().y / 2));
            break;
        }
        const bool told = guitest::WaitFor([&] { return !boxes.Shown().empty() || !frame; });
        guitest::WaitForPaint();
        if (!frame) {
            m_frame = nullptr;
            FAIL() << "the program closed behind the refusal (" << boxes.Shown().size() << " boxes)";
        }
        ASSERT_TRUE(told);
        EXPECT_EQ(0, none.Unexpected()) << "the command ran behind the refusal";
        EXPECT_FALSE(quantity->IsPopupShown()) << "the quantity list opened behind the refusal";
        for (CZyDList* list : {regions, exports})
            if (list->Popup() != nullptr && list->Popup()->IsShown()) {
                ADD_FAILURE() << "a list opened behind the refusal";
                list->Popup()->Dismiss();
            }
        EXPECT_EQ(viewModeBefore, s.viewMode) << "the view changed behind the refusal";
        EXPECT_EQ(regionModeBefore, s.regionMode);
        EXPECT_EQ(s.regionMode, regions->GetSelection())
            << "the region list shows a choice that does not hold";
        EXPECT_EQ(quantityBefore, s.quantity);
        EXPECT_EQ(s.quantity, shownQuantity()) << "the quantity box shows a quantity that does not hold";
        EXPECT_EQ(s.quantity, quantityWhileTold)
            << "the quantity box showed one that does not hold with the box";
        EXPECT_EQ(shownData, data->GetCurrentDataPath()) << "another data opened behind the refusal";
        EXPECT_EQ(std::vector<int>{1 - otherRow}, dataList->List()->GetSelectedItems())
            << "the data list chose a row behind the refusal";
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == text; }))
            << "the keyboard is on " << (focus != nullptr ? focus->GetId() : 0)
            << (focus != nullptr && !focus->IsEnabled() ? ", a disabled control" : "");
        long from = 0, to = 0;
        text->GetSelection(&from, &to);
        EXPECT_TRUE(from == 0 && to == text->GetLastPosition()) << "the refused text is not selected";
        for (const char* k = c.typedAfter; *k != 0; ++k)
            guitest::Key(text, *k);
        EXPECT_EQ(c.typedAfter, text->GetValue().utf8_string());
        EXPECT_EQ(1u, boxes.Shown().size());
        // what was typed is taken before the next case
        Center(Toolbar()->Tab(ObservationToolState::TabPseudoColor));
    }
    EXPECT_EQ(0, g_assertions);
}

// With data shown and nothing happening, the main window stops painting: no control repaints itself
// at every update event (the strip's buttons once did, about sixty times a second).
TEST_F(DataViewInputTest, TheMainWindowFallsQuietWhenNothingHappens) {
    // the counters outlive the test: the windows paint again while the program closes
    const auto counts = std::make_shared<std::map<wxWindow*, int>>();
    std::map<wxWindow*, int>& paints = *counts;
    const std::function<void(wxWindow*)> watch = [&](wxWindow* window) {
        window->Bind(wxEVT_PAINT, [counts, window](wxPaintEvent& event) {
            ++(*counts)[window];
            event.Skip();
        });
        for (wxWindow* child : window->GetChildren())
            watch(child);
    };
    watch(m_frame);
    const auto total = [&paints] {
        int sum = 0;
        for (const auto& [window, count] : paints)
            sum += count;
        return sum;
    };
    // the opening's paints come late on a busy machine, but they come to an end
    const bool quiet = guitest::WaitFor([&] {
        const int before = total();
        guitest::WaitForPaint();
        return total() == before;
    });
    std::string busiest;
    int most = 0;
    for (const auto& [window, count] : paints)
        if (count > most) {
            most = count;
            busiest = wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " " +
                      window->GetName().utf8_string();
        }
    EXPECT_TRUE(quiet) << busiest << " painted " << most << " times";
}

} // namespace
