#include "MeasurementStepKeys.h"
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/ChildProcess.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyTabFlow.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/TextResolution.h"
#include "app/controls/WorkArea.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CommandIds.h"
#include "app/core/DpiScale.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/spot/window/EvaluationConditionSetting.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/config.h>
#include <wx/display.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr const char* kScreenVariable = "ZY_TEST_PAGES_SCREEN";
constexpr int kSerial = 21000001;

struct Screen {
    const char* name;
    int dpi;
    const char* language;
};

// 1920 x 1080, as the users' screens the pages were found cut on
const Screen kScreens[] = {{"en-96dpi", 96, "0409"}, {"ja-144dpi", 144, "0411"}};

using guitest::Press;

std::string Named(wxWindow* w) {
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) +
           " \"" + w->GetLabel().utf8_string() + "\"";
}

// Every window shown on a page, its own parts (a box's text field) included.
void ShownWindows(wxWindow* parent, std::vector<wxWindow*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown()) continue;
        out.push_back(child);
        ShownWindows(child, out);
    }
}

// The page's contents scrolled to a position along one bar, as a drag of its thumb sends it.
void ScrollTo(wxWindow* page, int orientation, int position) {
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, position, orientation);
    drag.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(drag);
}

// The farthest a bar scrolls; 0 without a range.
int FarthestPosition(wxWindow* page, int orientation) {
    const int range = page->GetScrollRange(orientation);
    return range > 0 ? std::max(0, range - page->GetScrollThumb(orientation)) : 0;
}

// Where a window lies in the page's client area.
wxRect OnPage(wxWindow* page, wxWindow* w) {
    const wxRect screen = w->GetScreenRect();
    return wxRect(page->ScreenToClient(screen.GetPosition()), screen.GetSize());
}

// A window seen on the page: whole where it fits the page, else from its top left on.
bool Seen(wxWindow* page, wxWindow* w) {
    const wxSize client = page->GetClientSize();
    const wxRect r = OnPage(page, w);
    const bool across =
        r.width <= client.x ? r.x >= 0 && r.GetRight() < client.x : r.x >= 0 && r.x < client.x;
    const bool down =
        r.height <= client.y ? r.y >= 0 && r.GetBottom() < client.y : r.y >= 0 && r.y < client.y;
    return across && down;
}

// Every window of the page brought into view by its scroll bars: scrolled so that its top left shows
// (or as far as the bars go), it is seen.
void ExpectEveryWindowReachedByScrolling(wxWindow* page, const std::string& where) {
    std::vector<wxWindow*> windows;
    ShownWindows(page, windows);
    ASSERT_FALSE(windows.empty()) << where;
    for (wxWindow* w : windows) {
        // its place in the contents, whatever the scroll position
        const wxRect r = OnPage(page, w);
        const int x = r.x + page->GetScrollPos(wxHORIZONTAL);
        const int y = r.y + page->GetScrollPos(wxVERTICAL);
        const wxSize client = page->GetClientSize();
        // its far edge in view where it fits, else its top left
        const int wantX = r.width <= client.x ? x + r.width - client.x : x;
        const int wantY = r.height <= client.y ? y + r.height - client.y : y;
        ScrollTo(page, wxHORIZONTAL, std::clamp(wantX, 0, FarthestPosition(page, wxHORIZONTAL)));
        ScrollTo(page, wxVERTICAL, std::clamp(wantY, 0, FarthestPosition(page, wxVERTICAL)));
        EXPECT_TRUE(Seen(page, w)) << where << ": " << Named(w) << " at " << x << "," << y << " " << r.width
                                   << "x" << r.height << " in " << client.x << "x" << client.y << ", bars "
                                   << FarthestPosition(page, wxHORIZONTAL) << ","
                                   << FarthestPosition(page, wxVERTICAL);
    }
    ScrollTo(page, wxHORIZONTAL, 0);
    ScrollTo(page, wxVERTICAL, 0);
}

bool Inside(wxWindow* w, wxWindow* ancestor) {
    for (wxWindow* p = w; p != nullptr; p = p->GetParent())
        if (p == ancestor) return true;
    return false;
}

// Tab from the dialog's first stop round the dialog: every stop on the page is seen when it has the
// focus. Returns how many stops of the page it met.
int ExpectTabShowsEveryStop(wxDialog* dialog, wxWindow* page, const std::string& where) {
    wxWindow* first = dialog->FindWindow(ZyDialog::kIdCancel);
    first->SetFocus();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == first; });
    std::set<wxWindow*> met;
    for (int press = 0; press < 120; ++press) {
        wxWindow* before = wxWindow::FindFocus();
        if (before == nullptr) break;
        guitest::Key(before, WXK_TAB);
        guitest::WaitFor([&] { return wxWindow::FindFocus() != before; }, 3000);
        wxWindow* focus = wxWindow::FindFocus();
        if (focus == nullptr || focus == first) break;
        if (!Inside(focus, page)) continue;
        if (!met.insert(focus).second) break;
        guitest::WaitForPaint();
        EXPECT_TRUE(Seen(page, focus))
            << where << ": Tab to " << Named(focus) << " at " << OnPage(page, focus).GetPosition().x << ","
            << OnPage(page, focus).GetPosition().y << " in " << page->GetClientSize().x << "x"
            << page->GetClientSize().y;
    }
    return int(met.size());
}

const char* const kPageNames[] = {"finder", "condition", "perform"};

// Right or Left on the finder page's synchronisation button moves the keys to another control of the
// dialog, where Space works: the focus never goes where no control has it.
void ExpectArrowsOnTheSettingsButtonKeepAFocus(MeasurementDialog* measurement, const std::string& where) {
    CZyTabFlow* steps = measurement->StepRow();
    guitest::Click(steps, test::StepCentre(steps, MeasurementDialogModel::Finder));
    ASSERT_TRUE(
        guitest::WaitFor([&] { return measurement->CurrentPage() == MeasurementDialogModel::Finder; }));
    guitest::WaitForPaint();
    wxWindow* button = measurement->FindWindow(MeasureFinderPage::IdSyncButton);
    ASSERT_NE(button, nullptr);
    for (int key : {WXK_RIGHT, WXK_LEFT}) {
        const std::string what = where + (key == WXK_RIGHT ? ", Right" : ", Left") + " on Settings...";
        button->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == button; }, 3000)) << what;
        guitest::Key(button, key);
        guitest::WaitForPaint();
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(focus, nullptr) << what << ": no control has the keys";
        EXPECT_NE(focus, button) << what;
        EXPECT_EQ(wxGetTopLevelParent(focus), measurement) << what;
        EXPECT_NE(focus, steps) << what << ": the keys left the page";
        for (int page = 0; page < MeasurementDialogModel::PageCount; ++page)
            EXPECT_NE(focus, measurement->PageWindow(page))
                << what << ": the page itself, no control, has the keys";
    }
}

} // namespace

// Each resolution runs in a child of this program on an X screen of its own.
TEST(MeasurementPages, WholeAndReachableAtTheLeastAndLargestSizes) {
    if (std::getenv(kScreenVariable) != nullptr) GTEST_SKIP() << "a child";
    for (std::size_t i = 0; i < std::size(kScreens); ++i) {
        const Screen& screen = kScreens[i];
        const guitest::ChildResult child = test::RunOnScreen(
            1920, 1080, screen.dpi, kScreenVariable, std::to_string(i), "MeasurementPagesOnScreen.*", 300000);
        EXPECT_TRUE(test::ChildPassedOneTest(child)) << screen.name;
    }
}

// The child run of the test above: F2 in a new project with the simulated instrument connected; the
// measurement dialog at its least size and over the whole work area; then the evaluation condition
// dialog of a data file, given the whole screen.
TEST(MeasurementPagesOnScreen, AtTheLeastAndLargestSizes) {
    const char* which = std::getenv(kScreenVariable);
    if (which == nullptr) GTEST_SKIP() << "run by MeasurementPages";
    const Screen& screen = kScreens[std::stoul(which)];
    const std::string suffix = screen.dpi == 144 ? "_144dpi" : "";
    guitest::UseChildFontResolution();
    const fs::path root = fs::temp_directory_path() / ("zy_pages_" + std::to_string(::getpid()));
    ProgramRoot program;
    ASSERT_TRUE(test::BuildOnTheSimulatedInstrument(program, root, screen.language, kSerial));
    CMainFrame* frame = program.MainFrame();
    test::ShowMainFrame(frame, wxSize(1200, 800));
    ASSERT_EQ(screen.dpi, TextDpi(frame));
    test::NewProjectConnected(*frame, kSerial);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(test::InTheMeasurementDialog(*frame, [&](MeasurementDialog& dialog) {
        MeasurementDialog* measurement = &dialog;
        test::ExpectTheNumberFieldTakesTheKeys(measurement, screen.name);
        ExpectArrowsOnTheSettingsButtonKeepAFocus(measurement, screen.name);
        auto* finder = dynamic_cast<MeasureFinderPage*>(measurement->PageWindow(0));
        ASSERT_NE(finder, nullptr);
        const wxRect area = WorkAreaOf(measurement);
        measurement->SetSize(wxRect(area.GetPosition(), measurement->GetMinSize()));
        guitest::WaitFor([&] { return measurement->GetSize() == measurement->GetMinSize(); });
        measurement->StepRow()->SetCurSel(MeasurementDialogModel::Finder);
        guitest::WaitForPaint();
        const int leastColumn = measurement->FindWindow(346)->GetSize().x;
        for (int page = 0; page < 3; ++page) {
            const std::string where =
                std::string(kPageNames[page]) + " page at the least size, " + screen.name;
            measurement->StepRow()->SetCurSel(page);
            guitest::WaitForPaint();
            wxWindow* window = measurement->PageWindow(page);
            ASSERT_TRUE(window->IsShown()) << where;
            guitest::SaveScreenshot(measurement,
                                    std::string("measurement-") + kPageNames[page] + "-least" + suffix);
            ExpectEveryWindowReachedByScrolling(window, where);
            if (page == 0) {
                // the brightness thumb on its track
                CZyYSlider* slider = dynamic_cast<MeasureFinderPage*>(window)->Slider();
                EXPECT_GE(slider->Model().m_thumbLeft, 0) << where;
                EXPECT_LE(slider->Model().m_thumbRight, slider->GetClientSize().x) << where;
            }
            EXPECT_GT(ExpectTabShowsEveryStop(measurement, window, where), 3) << where;
        }

        // over the whole work area the perform page's image takes the room and its column keeps to
        // the right edge
        measurement->SetSize(area);
        guitest::WaitFor([&] { return measurement->GetSize() == area.GetSize(); });
        for (int page = 0; page < 3; ++page) {
            measurement->StepRow()->SetCurSel(page);
            guitest::WaitForPaint();
            wxWindow* window = measurement->PageWindow(page);
            EXPECT_EQ(0, FarthestPosition(window, wxHORIZONTAL)) << kPageNames[page];
            EXPECT_EQ(0, FarthestPosition(window, wxVERTICAL)) << kPageNames[page];
            // the whole image fills its view's square, though the other page's view is another size
            ExposureRangeImageView* live = page == 0   ? finder->View()
                                           : page == 1 ? dynamic_cast<MeasureConditionPage*>(window)->View()
                                                       : nullptr;
            if (live != nullptr) {
                const ImageViewState& state = live->State();
                EXPECT_EQ(1.0f, state.m_zoom) << kPageNames[page];
                EXPECT_EQ(state.m_viewWidth, state.m_imageRect.right - state.m_imageRect.left)
                    << kPageNames[page];
            }
            guitest::SaveScreenshot(measurement,
                                    std::string("measurement-") + kPageNames[page] + "-largest" + suffix);
        }
        // the finder page likewise: its image takes the room, its column keeps its width
        wxWindow* finderWindow = measurement->PageWindow(0);
        const wxRect finderView = OnPage(finderWindow, finder->View());
        const wxRect rotation = OnPage(finderWindow, measurement->FindWindow(346));
        EXPECT_GT(finderView.width, ScaleByDpi(550, screen.dpi)) << "the finder's image grows";
        EXPECT_EQ(leastColumn, rotation.width) << "the finder's column at its least width";

        EXPECT_EQ(rotation.x - 8, finderView.GetRight() + 1);
        EXPECT_EQ(finderWindow->GetClientSize().x - 8, rotation.GetRight() + 1);
        // the condition page's likewise
        wxWindow* conditionWindow = measurement->PageWindow(1);
        auto* conditionPage = dynamic_cast<MeasureConditionPage*>(conditionWindow);
        ASSERT_NE(conditionPage, nullptr);
        const wxRect conditionView = OnPage(conditionWindow, conditionPage->View());
        const wxRect focus =
            OnPage(conditionWindow, measurement->FindWindow(MeasureConditionPage::IdFocusGroup));
        EXPECT_GT(conditionView.width, ScaleByDpi(550, screen.dpi)) << "the condition page's image grows";
        EXPECT_EQ(focus.x - 8, conditionView.GetRight() + 1);
        EXPECT_EQ(conditionWindow->GetClientSize().x - 8, focus.GetRight() + 1);
        wxWindow* perform = measurement->PageWindow(2);
        wxWindow* column = measurement->FindWindow(MeasurePerformPage::IdPanel);
        auto* performPage = dynamic_cast<MeasurePerformPage*>(measurement->Page(2));
        ASSERT_NE(column, nullptr);
        ASSERT_NE(performPage, nullptr);
        ASSERT_NE(performPage->View(), nullptr);
        EXPECT_EQ(perform->GetClientSize().x - 8, OnPage(perform, column).GetRight() + 1);
        const wxRect view = OnPage(perform, performPage->View());
        EXPECT_EQ(OnPage(perform, column).x - 8, view.GetRight() + 1) << "the image up to the column";
        EXPECT_EQ(perform->GetClientSize().y - 8, view.GetBottom() + 1);
        Press(dialog, ZyDialog::kIdCancel);
    }));

    // The evaluation condition dialog of a data file, given the whole work area at once as a
    // window manager's maximise does: it keeps its shape inside it.
    DataListWnd* list = test::ShowRampData(program, *frame, kSerial);
    ASSERT_NE(list, nullptr);
    ModalScript evaluation;
    evaluation.Then([&](wxDialog& dialog) {
        const wxRect area = WorkAreaOf(&dialog);
        dialog.SetSize(wxRect(area.GetPosition(), dialog.GetMinSize()));
        guitest::WaitForPaint();
        guitest::SaveScreenshot(&dialog, "evaluation-condition-least" + suffix);
        const wxSize given(area.width - 10, area.height - 40);
        dialog.SetSize(wxRect(area.GetPosition(), given));
        guitest::WaitForPaint();
        const wxRect shown = dialog.GetRect();
        EXPECT_LE(shown.width, given.x);
        EXPECT_LE(shown.height, given.y);
        EXPECT_TRUE(area.Contains(shown))
            << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
        wxWindow* cancel = dialog.FindWindow(ZyDialog::kIdCancel);
        const wxRect button(dialog.ClientToScreen(cancel->GetPosition()), cancel->GetSize());
        EXPECT_TRUE(area.Contains(button)) << "Cancel on the screen";
        guitest::SaveScreenshot(&dialog, "evaluation-condition-largest" + suffix);
        Press(dialog, ZyDialog::kIdCancel);
    });
    list->RunMenuCommand(DataListWnd::MenuEvaluation);
    ASSERT_TRUE(guitest::WaitFor([&] { return evaluation.Done(); }, 30000));
    EXPECT_EQ(0, evaluation.Unexpected());
    test::EndProgramRun(&program, frame, root);
}

namespace {

constexpr const char* kRestartVariable = "ZY_TEST_PAGES_RESTART";

} // namespace

// After a restart on a 1366 x 768 screen the main window's stored size (1040 pixels wide) is smaller
// than the pages: the dialog still opens at the size that shows them whole, the perform page with no
// sideways scroll, inside the work area. At 96 dpi and at 144 dpi, each on an X screen of its own.
TEST(MeasurementPages, AfterARestartOnA1366ScreenThePagesShowWhole) {
    if (std::getenv(kRestartVariable) != nullptr) GTEST_SKIP() << "a child";
    for (const int dpi : {96, 144}) {
        const guitest::ChildResult child = test::RunOnScreen(
            1366, 768, dpi, kRestartVariable, std::to_string(dpi), "MeasurementPagesAfterRestart.*", 300000);
        EXPECT_TRUE(test::ChildPassedOneTest(child)) << dpi << " dpi";
    }
}

TEST(MeasurementPagesAfterRestart, ThePagesShowWhole) {
    const char* which = std::getenv(kRestartVariable);
    if (which == nullptr) GTEST_SKIP() << "run by MeasurementPages";
    const int dpi = std::stoi(which);
    const std::string suffix = dpi == 144 ? "_144dpi" : "";
    guitest::UseChildFontResolution();
    const fs::path root = fs::temp_directory_path() / ("zy_pages_restart_" + std::to_string(::getpid()));
    ProgramRoot program;
    ASSERT_TRUE(test::BuildOnTheSimulatedInstrument(program, root, "0409", kSerial));
    CMainFrame* frame = program.MainFrame();
    // what the last run stored as it closed: its window's normal place, 1040 pixels wide
    ASSERT_NE(wxConfigBase::Get(false), nullptr);
    CMainFrame::StoreWindowPlacement(*wxConfigBase::Get(false), PlacementRect{0, 27, 1040, 727}, dpi);
    test::ShowMainFrame(frame, wxSize(1040, 700));
    ASSERT_EQ(dpi, TextDpi(frame));
    test::NewProjectConnected(*frame, kSerial);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::InTheMeasurementDialog(*frame, [&](MeasurementDialog& dialog) {
        MeasurementDialog* measurement = &dialog;
        const wxRect area = WorkAreaOf(measurement);
        EXPECT_LE(measurement->GetSize().x, area.width);
        EXPECT_LE(measurement->GetSize().y, area.height);
        measurement->StepRow()->SetCurSel(MeasurementDialogModel::Perform);
        guitest::WaitForPaint();
        wxWindow* perform = measurement->PageWindow(MeasurementDialogModel::Perform);
        EXPECT_EQ(0, FarthestPosition(perform, wxHORIZONTAL))
            << "the perform page scrolls sideways at " << measurement->GetSize().x << " pixels";
        wxWindow* column = measurement->FindWindow(MeasurePerformPage::IdPanel);
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(Seen(perform, column));
        guitest::SaveScreenshot(measurement, "measurement-perform-after-restart-1366" + suffix);
        Press(dialog, ZyDialog::kIdCancel);
    }));
    test::EndProgramRun(&program, frame, root);
}
