/*
 * Tests the frame around the three measurement pages: page choice, sizes, the Start, Apply and
 * Cancel buttons, condition files and keys. Scripted pages take the place of the real ones; each
 * answers from a log owned by the fixture and writes into it what the dialog asked. The dialog
 * gets its surroundings through a Services record whose callbacks count or store calls, so a test
 * sets up logs, settings and the main window's size, opens the dialog, presses buttons and
 * compares. Edits go to the model's working records, and the tests check when they reach the
 * project's settings.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "app/measure/ConditionFile.h"
#include "app/measure/window/MeasurementDialog.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/display.h>
#include <wx/panel.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace zy {
namespace {

// Fixed English texts, so that the composed error message can be compared literally. An id outside
// the table gives no text.
class Texts : public TextSource {
public:
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> table = {{61366, "Measurement"},
                                                              {57654, "Finder"},
                                                              {140, "Measurement condition"},
                                                              {61217, "Perform"},
                                                              {61218, "Start Measurement"},
                                                              {253, "Cancel"},
                                                              {16, "Apply"},
                                                              {725, "The file could not be read"}};
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

// Keeps the text beside the id, because the file errors are checked for the path and the reason
// they name. Answering Ok at once keeps the dialog from waiting on a box.
class RecordedMessages : public UserMessages {
public:
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back({id, text});
        return MessageAnswer::Ok;
    }
    std::vector<std::pair<int, std::string>> shown;
};

// A page as a later page plugs in: a panel that answers as told and records what it was asked.
struct PageLog {
    // Returned by Validate: 0 lets Start go ahead, while the refusal test uses 41 to stop it.
    int answer = 0;
    int refreshes = 0;
    int focusNumber = 0;
    std::vector<int> keys;
    wxSize whole; // the size at which the page shows whole
};

// The panel belongs to its parent window, so this class does not delete it. The log is held by
// reference and has to outlive the page, which is why the fixture owns it.
class ScriptedPage : public MeasureDialogPage {
public:
    ScriptedPage(wxWindow* parent, const MeasurePageContext& context, PageLog& log)
        : m_panel(new wxPanel(parent)), m_context(context), m_log(log) {}
    wxWindow* Window() override { return m_panel; }
    int Validate(bool) override { return m_log.answer; }
    void Refresh() override { ++m_log.refreshes; }
    void HandleKey(wxKeyEvent& event) override {
        // Counts the press alone, so that one key stroke leaves one entry whatever other key
        // events arrive with it.
        if (event.GetEventType() == wxEVT_KEY_DOWN) m_log.keys.push_back(event.GetKeyCode());
    }
    void FocusNumberField() override { ++m_log.focusNumber; }
    wxSize WholeSize() override { return m_log.whole; }
    // Reports an edit the way a real page does, through the callback the dialog put into the
    // context.
    void Change() { m_context.enableApply(); }

private:
    wxPanel* m_panel;
    MeasurePageContext m_context;
    PageLog& m_log;
};

class MeasurementDialogTest : public testing::Test {
protected:
    // Windows go before the fixture's members, since the pages and the services refer to them.
    // Destroy only queues a dialog's deletion, and the pumping completes it.
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
        std::filesystem::remove_all(folder);
    }
    MeasurementDialog::Services Services(bool withPages) {
        MeasurementDialog::Services s;
        s.texts = &texts;
        // Plays the library's side: the 5 written here is what a test later looks for in kept.
        s.getCondition = [](InstrumentCondition* out) {
            out->exposureRow = 5;
            return 1;
        };
        s.keepCondition = [this](const InstrumentCondition& c) { kept = c; };
        s.stopFinder = [this] { return ++stops; };
        s.mainWindowRect = mainWindow;
        // The factories run after this loop has ended, so each captures its index by value. The
        // dialog receives ownership of the page, while made keeps a plain pointer that is good
        // only as long as the dialog holds that page.
        if (withPages)
            for (int i = 0; i < 3; ++i)
                s.pages[i] = [this, i](wxWindow* parent, const MeasurePageContext& context) {
                    auto page = std::make_unique<ScriptedPage>(parent, context, logs[i]);
                    made[i] = page.get();
                    return page;
                };
        return s;
    }
    // Shows the dialog without a modal loop, so the test keeps control and reads the return code
    // itself. The pointer is not owned by the test; TearDown destroys whatever is still open.
    MeasurementDialog* Open(int mode, bool withPages = true) {
        auto* dialog =
            new MeasurementDialog(nullptr, Services(withPages), messages, settings, folder.string(), mode);
        dialog->SetPosition(wxPoint(20, 20));
        guitest::ShowAndPaint(dialog);
        return dialog;
    }
    // Sends the click straight to the dialog under the button's id. The button itself is bypassed,
    // so whether it is enabled makes no difference here.
    void Press(wxWindow* dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog);
        dialog->ProcessWindowEvent(click);
        guitest::WaitForPaint();
    }

    Texts texts;
    RecordedMessages messages;
    ProjectSettings settings;
    InstrumentCondition kept{};
    // Copied into the services when the dialog is opened, so a test that wants another size has to
    // set it before Open.
    ScreenRect mainWindow{0, 0, 1000, 600};
    int stops = 0;
    PageLog logs[3];
    ScriptedPage* made[3] = {};
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-mdlg-" + std::to_string(::getpid()));
};

TEST_F(MeasurementDialogTest, OpensOnTheModesPageAndKeepsTheLibrarysCondition) {
    MeasurementDialog* dialog = Open(2);
    EXPECT_EQ(dialog->CurrentPage(), 2);
    EXPECT_TRUE(dialog->PageWindow(2)->IsShown());
    EXPECT_FALSE(dialog->PageWindow(0)->IsShown());
    EXPECT_EQ(logs[2].refreshes, 1);
    // The condition went from getCondition through the dialog to keepCondition.
    EXPECT_EQ(kept.exposureRow, 5);
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    dialog->Destroy();
    guitest::Pump(30);

    // The three pages have the indexes 0 to 2, so 5 cannot be shown and the dialog has to fall
    // back to a page it has.
    settings.display.measurementPage.page = 5;
    dialog = Open(0);
    EXPECT_EQ(dialog->CurrentPage(), 0) << "a stored page the row does not have";
    EXPECT_TRUE(dialog->PageWindow(0)->IsShown());
}

TEST_F(MeasurementDialogTest, SizeRules) {
    MeasurementDialog* dialog = Open(0);
    const wxSize minimum = dialog->GetMinSize();
    EXPECT_EQ(minimum.y, 738);
    // The width follows the step row, which depends on its captions: a row 500 pixels wide would
    // give 500 + 120 + 24 = 644.
    EXPECT_EQ(minimum.x, dialog->StepRow()->GetSize().x + 2 * 60 + 24);
    // the pages fill the width; the button row ends 8 pixels above the bottom
    const wxSize client = dialog->GetClientSize();
    // A margin of 8 pixels on either side accounts for the 16 taken off the width.
    EXPECT_EQ(dialog->PageWindow(0)->GetRect(),
              wxRect(8, 56, client.x - 16, dialog->PageWindow(0)->GetSize().y));
    wxWindow* start = dialog->FindWindow(ZyDialog::kIdOk);
    // GetBottom gives the last row inside the rectangle, so one is added to reach the edge before
    // the 8 pixels of margin are counted. GetRight is treated the same way below.
    EXPECT_EQ(start->GetRect().GetBottom() + 1 + 8, client.y);
    // The 64 is the pages' top at 56 plus a gap of 8 between the pages and the buttons.
    EXPECT_EQ(start->GetRect().GetTop(), dialog->PageWindow(0)->GetSize().y + 64);
    wxWindow* apply = dialog->FindWindow(MeasurementDialog::IdApply);
    EXPECT_EQ(apply->GetRect().GetRight() + 1, client.x - 8);
    // a larger dialog keeps the buttons at the right and bottom
    dialog->SetSize(dialog->GetSize() + wxSize(100, 80));
    guitest::WaitFor([&] { return apply->GetRect().GetRight() + 1 == dialog->GetClientSize().x - 8; });
    EXPECT_EQ(apply->GetRect().GetRight() + 1, dialog->GetClientSize().x - 8);
    EXPECT_EQ(start->GetRect().GetBottom() + 1 + 8, dialog->GetClientSize().y);
}

// A main window stored smaller than the pages (a restart after it was left at 1040 pixels): the
// dialog opens at the size that shows its largest page whole, as far as the work area holds it, and
// never below the main window's size.
TEST_F(MeasurementDialogTest, OpensLargeEnoughForItsPagesWhereTheScreenHasRoom) {
    const wxRect work = wxDisplay(0u).GetClientArea();
    mainWindow = ScreenRect{0, 0, 900, 700};
    logs[2].whole = wxSize(1150, 600); // the perform page: wider than the first size
    logs[0].whole = wxSize(800, 680);  // the finder page: the tallest
    MeasurementDialog* dialog = Open(2);
    // Everything in the dialog that is not page area. Taken off the work area it leaves the
    // largest possible page: with 40 pixels around, a work area 1280 wide allows the full 1150,
    // one 1024 wide only 984.
    const wxSize around = dialog->GetSize() - dialog->PageWindow(2)->GetSize();
    const wxSize pages = dialog->PageWindow(2)->GetSize();
    EXPECT_EQ(pages.x, std::min(1150, work.width - around.x));
    // Only a lower bound, because the dialog's minimum height can make the pages taller than the
    // 680 asked for.
    EXPECT_GE(pages.y, std::min(680, work.height - around.y));
    // All pages share one area, made from the widest and the tallest wish, so the finder page also
    // gets the perform page's width.
    EXPECT_EQ(dialog->PageWindow(0)->GetSize(), pages);
    // the buttons follow the larger size
    wxWindow* apply = dialog->FindWindow(MeasurementDialog::IdApply);
    EXPECT_EQ(apply->GetRect().GetRight() + 1, dialog->GetClientSize().x - 8);
    EXPECT_EQ(dialog->FindWindow(ZyDialog::kIdOk)->GetRect().GetBottom() + 1 + 8, dialog->GetClientSize().y);
}

TEST_F(MeasurementDialogTest, StartRefusedByThePerformPage) {
    // The refusal comes from the perform page although the dialog opens on page 0, so Start has to
    // ask a page that is not in front.
    logs[2].answer = 41;
    MeasurementDialog* dialog = Open(0);
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->CurrentPage(), 2) << "brought to the front";
    EXPECT_EQ(logs[2].focusNumber, 0);
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_EQ(logs[2].focusNumber, 1) << "already in front: the number is selected";
    // A refused start leaves the project unmarked and the finder running.
    EXPECT_EQ(settings.changed, 0);
    EXPECT_EQ(stops, 0);

    logs[2].answer = 0;
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk);
    EXPECT_EQ(stops, 1) << "the finder stops at the start";
    EXPECT_NE(settings.changed, 0);
    EXPECT_EQ(settings.display.measurementPage.page, 2);
}

TEST_F(MeasurementDialogTest, ApplyFollowsThePagesAndCancelKeepsTheLastApply) {
    MeasurementDialog* dialog = Open(0);
    made[1]->Change();
    EXPECT_TRUE(dialog->ApplyButton()->IsEnabled());
    // Written straight into the working record; the scripted page's Change only enabled the button
    // and altered no data.
    dialog->Model().WorkingCondition().exposureRow = 9;
    Press(dialog, MeasurementDialog::IdApply);
    EXPECT_FALSE(dialog->ApplyButton()->IsEnabled());
    EXPECT_EQ(settings.measureCondition.exposureRow, 9);
    // An edit after Apply: Cancel drops this 3, and the project keeps the 9 applied before.
    dialog->Model().WorkingCondition().exposureRow = 3;
    Press(dialog, ZyDialog::kIdCancel);
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
    EXPECT_EQ(settings.measureCondition.exposureRow, 9);
}

TEST_F(MeasurementDialogTest, ConditionFilesOpenIntoTheWorkingRecordsOnly) {
    // Saving does not create missing folders, as the last check of this test shows, so the folder
    // has to be there first.
    std::filesystem::create_directories(folder);
    MeasurementDialog* dialog = Open(0);
    dialog->Model().WorkingCondition().exposureRow = 12;
    const std::string path = (folder / "MeasCond.szy").string();
    dialog->SaveConditionFile(path);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Changed after saving, so that the 12 found below can only have come from the file.
    dialog->Model().WorkingCondition().exposureRow = 1;
    dialog->OpenConditionFile(path);
    EXPECT_EQ(dialog->Model().WorkingCondition().exposureRow, 12);
    EXPECT_TRUE(dialog->ApplyButton()->IsEnabled());
    // Opening a file stops at the working records; the project still has the default until Apply
    // or Start.
    EXPECT_EQ(settings.measureCondition.exposureRow, MeasureCondition{}.exposureRow);
    EXPECT_TRUE(messages.shown.empty());

    const std::string damaged = (folder / "bad.szy").string();
    std::ofstream(damaged) << "no condition";
    dialog->OpenConditionFile(damaged);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 725);
    EXPECT_EQ(messages.shown[0].second, "The file could not be read - " + damaged);
    // A file that fails to load leaves the working condition as it was.
    EXPECT_EQ(dialog->Model().WorkingCondition().exposureRow, 12);

    // The parent folder does not exist, so writing fails with ENOENT, whose system text the
    // message must contain.
    dialog->SaveConditionFile((folder / "none" / "x.szy").string());
    ASSERT_EQ(messages.shown.size(), 2u);
    // the file that could not be written and why
    EXPECT_EQ(messages.shown[1].first, res::IDS_FILE_NOT_WRITTEN);
    EXPECT_NE(messages.shown[1].second.find((folder / "none" / "x.szy").string()), std::string::npos);
    EXPECT_NE(messages.shown[1].second.find(SystemErrorText(ENOENT)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST_F(MeasurementDialogTest, ShiftGoesToThePageAndSpaceOnlyAwayFromButtons) {
    MeasurementDialog* dialog = Open(1);
    wxWindow* cancel = dialog->FindWindow(ZyDialog::kIdCancel);
    cancel->SetFocus();
    // Focus changes arrive as events, so the keys are sent only once the button really has the
    // focus.
    guitest::WaitFor([&] { return wxWindow::FindFocus() == cancel; });
    guitest::Key(cancel, WXK_SHIFT);
    guitest::Key(cancel, WXK_SPACE);
    guitest::WaitFor([&] { return dialog->GetReturnCode() == ZyDialog::kIdCancel; });
    // Shift was passed on to the page in front, while Space stayed with the button and pressed it,
    // which closes the dialog with Cancel's code.
    EXPECT_EQ(logs[1].keys, std::vector<int>{WXK_SHIFT});
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel) << "Space is the focused button's own key";
}

TEST_F(MeasurementDialogTest, WithoutPagesTheAreasStayEmpty) {
    MeasurementDialog* dialog = Open(0, false);
    // With no factory set the dialog still makes a window for each page, so switching steps works
    // without a page object behind it.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(dialog->PageWindow(i), nullptr);
    dialog->StepRow()->SetCurSel(2);
    guitest::WaitFor([&] { return dialog->PageWindow(2)->IsShown(); });
    EXPECT_TRUE(dialog->PageWindow(2)->IsShown());
    guitest::SaveScreenshot(dialog, "measurement-dialog");
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk)
        << "nothing objects: Start measures the project's condition";
}

} // namespace
} // namespace zy
