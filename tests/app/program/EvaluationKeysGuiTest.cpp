// Return and Escape in the evaluation condition dialog as the program's launcher runs it, pressed on
// the keyboard (XTest) on the display where a window manager activates the windows. Inside a page
// they do nothing, before any of the page's dialogs was opened and after each was closed by OK or by
// Escape; on the dialog's own controls Return presses the focused button, else OK, and Escape is
// Cancel.
#include "DesktopWindows.h"
#include "ProgramUnderTest.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/ZyDialog.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/program/ProgramDialogs.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotSetting.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;
using Page = EvaluationConditionSetting::Page;
using desktoptest::DesktopWindows;

namespace {

// A dialog opened by a button of a page.
struct Child {
    const char* name;
    Page page;
    int button;
    bool spotRowFirst;    // it acts on the chosen spot row: one is chosen first
    bool progressAfterOk; // its OK runs the extraction, whose progress ends by itself
};

const Child kChildren[] = {
    {"range extraction settings", EvaluationConditionSetting::RangePage, EvaluationRangeSetting::kIdSettings,
     false, true},
    {"new layout", EvaluationConditionSetting::SpotPage, SpotSetting::kIdNewLayout, false, false},
    {"new shape size", EvaluationConditionSetting::SpotPage, SpotSetting::kIdNewShape, false, false},
    {"display items", EvaluationConditionSetting::ResultPage, SpotResultDisplay::kIdColorTable, false, false},
    {"advanced spot settings", EvaluationConditionSetting::ResultPage, SpotResultDisplay::kIdAdvanced, true,
     false},
};

const char* const kPageNames[] = {"ranges", "spots", "spot results"};

std::string KeyName(int key) {
    return key == WXK_RETURN ? "Return" : "Escape";
}

std::string FocusName() {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr) return "nothing";
    return wxString(focus->GetClassInfo()->GetClassName()).utf8_string() + " " +
           std::to_string(focus->GetId());
}

MyFreezableListCtrl* PageList(EvaluationConditionSetting& dialog, Page page) {
    switch (page) {
    case EvaluationConditionSetting::RangePage:
        return dialog.RangeSetting()->List();
    case EvaluationConditionSetting::SpotPage:
        return dialog.SpotsSetting()->List();
    default:
        return dialog.ResultDisplay()->List();
    }
}

// The keyboard is the top-level window's by the window manager's word and the toolkit's: what is
// typed or clicked now reaches it.
testing::AssertionResult HasKeyboard(wxWindow* window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    if (top == nullptr) return testing::AssertionFailure() << "no window";
    DesktopWindows desktop;
    const unsigned long own = guitest::XWindowOf(top);
    if (guitest::WaitFor([&] { return top->IsActive() && desktop.Active() == own; })) {
        return testing::AssertionSuccess();
    }
    char focus[96];
    std::snprintf(focus, sizeof focus, "\nX input focus 0x%lx, the window 0x%lx", desktop.Focus(), own);
    return testing::AssertionFailure()
           << top->GetLabel().utf8_string() << " does not have the keyboard ("
           << (top->IsActive() ? "active" : "inactive") << " for the toolkit)\n"
           << desktoptest::Describe(desktop.Stacking(), desktop.Active()) << focus;
}

// A real click in the window, once its dialog has the keyboard.
testing::AssertionResult ClickOn(wxWindow* window, const wxPoint& at) {
    if (testing::AssertionResult ready = HasKeyboard(window); !ready) return ready;
    guitest::Click(window, at);
    return testing::AssertionSuccess();
}

testing::AssertionResult ClickOn(wxWindow* window) {
    return ClickOn(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}

// The first row of a page's list clicked: the keyboard goes to the list.
testing::AssertionResult ClickFirstRow(MyFreezableListCtrl* list) {
    if (testing::AssertionResult clicked =
            ClickOn(list->GetGridWindow(), wxPoint(20, list->GetDefaultRowSize() / 2));
        !clicked)
        return clicked;
    if (guitest::WaitFor([list] { return list->IsDescendant(wxWindow::FindFocus()); })) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the list did not take the keyboard: " << FocusName();
}

// A key pressed where the keyboard is, once the dialog has it.
testing::AssertionResult Press(wxDialog& dialog, int key) {
    if (testing::AssertionResult ready = HasKeyboard(&dialog); !ready) return ready;
    guitest::Key(&dialog, key);
    return testing::AssertionSuccess();
}

// A key that must leave the dialog open.
void ExpectStays(EvaluationConditionSetting& dialog, int key, const std::string& where) {
    ASSERT_TRUE(Press(dialog, key));
    EXPECT_TRUE(dialog.IsModal()) << KeyName(key) << " " << where << " ended the dialog";
}

// The program built as the application builds it (English), its main window up; each dialog opens on
// a fresh measurement with two ranges and a 3 x 3 grid of circles.
class EvaluationKeysTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
        options.printMessages = false;
        ASSERT_TRUE(m_program.Build(options));
        m_frame = m_program.MainFrame();
        test::ShowMainFrame(m_frame, wxSize(900, 700));
        m_planes = test::ColumnRampPlanes();
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // The dialog on fresh data, run by the program's launcher: step runs inside it and ends it, the
    // dialogs it opens run `then`, in order. The launcher's result.
    int Run(const std::function<void(EvaluationConditionSetting&)>& step,
            std::vector<ModalScript::Step> then) {
        m_data = std::make_unique<DataFile>();
        test::SetTwoRangesAndAGrid(*m_data);
        ModalScript script;
        script.Then([step](wxDialog& dialog) {
            step(dynamic_cast<EvaluationConditionSetting&>(dialog));
            if (dialog.IsModal()) dialog.EndModal(ZyDialog::kIdCancel);
        });
        for (ModalScript::Step& next : then)
            script.Then(std::move(next));
        ProjectSettings settings;
        const int result =
            m_program.Dialogs()->RunEvaluationConditionDialog(settings, m_data.get(), m_planes.data());
        EXPECT_TRUE(script.Done()) << "a dialog did not open";
        EXPECT_EQ(0, script.Unexpected());
        return result;
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_evalkeys_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<DataFile> m_data;
    std::vector<float> m_planes;
};

} // namespace

// Each page before its dialogs and after each of them was closed by OK and by Escape:
// Escape on the button that opened the dialog, where the keyboard is back, and Return and Escape in
// the page's list leave the dialog open; then on the tab row Return ends it with OK and Escape
// cancels it. The button does not keep its pressed look once the keyboard and the pointer moved on.
TEST_F(EvaluationKeysTest, ReturnAndEscapeAnswerAlikeOnEveryPageBeforeAndAfterItsDialogs) {
    struct Row {
        Page page;
        const Child* child; // null: before any
        bool closeByOk;     // a click on its OK, else Escape
    };
    std::vector<Row> rows;
    for (Page page : {EvaluationConditionSetting::RangePage, EvaluationConditionSetting::SpotPage,
                      EvaluationConditionSetting::ResultPage}) {
        rows.push_back({page, nullptr, false});
        for (const Child& child : kChildren)
            if (child.page == page)
                for (bool ok : {true, false})
                    rows.push_back({page, &child, ok});
    }
    for (const Row& row : rows)
        for (int endKey : {WXK_RETURN, WXK_ESCAPE}) {
            const std::string name =
                std::string(kPageNames[row.page]) +
                (row.child != nullptr ? ", after " + std::string(row.child->name) + " closed by " +
                                            (row.closeByOk ? "OK" : "Escape")
                                      : ", before any dialog") +
                ", " + KeyName(endKey) + " on the tab row";
            SCOPED_TRACE(name);
            int childResult = -1;
            bool pressedLook = false;
            std::vector<ModalScript::Step> children;
            if (row.child != nullptr) {
                children.push_back([&](wxDialog& child) {
                    if (row.closeByOk) {
                        wxWindow* ok = child.FindWindow(ZyDialog::kIdOk);
                        ASSERT_NE(ok, nullptr);
                        EXPECT_TRUE(ClickOn(ok));
                    } else {
                        EXPECT_TRUE(Press(child, WXK_ESCAPE));
                    }
                    if (!guitest::WaitFor([&] { return !child.IsModal(); })) {
                        ADD_FAILURE() << row.child->name << " stayed open";
                        child.EndModal(ZyDialog::kIdCancel);
                    }
                    childResult = child.GetReturnCode();
                });
                if (row.child->progressAfterOk && row.closeByOk)
                    children.push_back([](wxDialog&) {}); // the extraction's progress ends by itself
            }
            const int result = Run(
                [&](EvaluationConditionSetting& dialog) {
                    dialog.SelectPage(row.page);
                    ASSERT_TRUE(
                        guitest::WaitFor([&] { return dialog.PageWindow(row.page)->IsShownOnScreen(); }));
                    MyFreezableListCtrl* list = PageList(dialog, row.page);
                    auto* button = row.child != nullptr
                                       ? dynamic_cast<SkinnedButton*>(
                                             dialog.PageWindow(row.page)->FindWindow(row.child->button))
                                       : nullptr;
                    if (row.child != nullptr) {
                        ASSERT_NE(button, nullptr);
                        if (row.child->spotRowFirst) {
                            ASSERT_TRUE(ClickFirstRow(list));
                        }
                        ASSERT_TRUE(button->IsEnabled());
                        ASSERT_TRUE(ClickOn(button));
                        ASSERT_TRUE(guitest::WaitFor([&] { return childResult != -1; })) << "no dialog";
                        // the keyboard back in the dialog, on the button that opened the other
                        ASSERT_TRUE(HasKeyboard(&dialog));
                        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == button; }))
                            << "the keyboard is on " << FocusName();
                        ExpectStays(dialog, WXK_ESCAPE, "on the button");
                        if (!dialog.IsModal()) return;
                    }
                    ASSERT_TRUE(ClickFirstRow(list));
                    ExpectStays(dialog, WXK_RETURN, "in the list");
                    if (!dialog.IsModal()) return;
                    ExpectStays(dialog, WXK_ESCAPE, "in the list");
                    if (!dialog.IsModal()) return;
                    if (button != nullptr)
                        pressedLook = button->IsSelected() || button->IsHover() || button->HasFocusFlag();
                    // the tab row takes the keyboard with a click on the page in front
                    const int itemWidth = dialog.Tabs()->Model().ItemWidth();
                    const wxPoint tab(row.page * itemWidth + itemWidth / 2,
                                      dialog.Tabs()->GetClientSize().y / 2);
                    ASSERT_EQ(int(row.page), dialog.Tabs()->Model().HitTest(tab.x, tab.y));
                    ASSERT_TRUE(ClickOn(dialog.Tabs(), tab));
                    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog.Tabs(); }))
                        << "the keyboard is on " << FocusName();
                    ASSERT_TRUE(Press(dialog, endKey));
                    EXPECT_TRUE(guitest::WaitFor([&] { return !dialog.IsModal(); }))
                        << KeyName(endKey) << " on the tab row did not end the dialog";
                },
                children);
            if (row.child != nullptr) {
                EXPECT_EQ(row.closeByOk ? ZyDialog::kIdOk : ZyDialog::kIdCancel, childResult)
                    << row.child->name;
            }
            EXPECT_FALSE(pressedLook) << "the button kept its pressed look";
            if (endKey == WXK_ESCAPE) {
                EXPECT_EQ(0, result) << "not cancelled";
            } else if (row.child == nullptr) {
                EXPECT_EQ(2 | 8, result) << "not ended by OK with nothing changed";
            } else {
                EXPECT_NE(0, result) << "not ended by OK";
            }
        }
}

// The dialog's own controls: Return presses the focused button (OK, Cancel), elsewhere OK; Escape is
// Cancel on each of them, the file buttons included.
TEST_F(EvaluationKeysTest, OnTheDialogsOwnControlsReturnPressesTheButtonAndEscapeCancels) {
    struct Row {
        const char* control;
        int key;
        int result;
    };
    const Row rows[] = {
        {"OK", WXK_RETURN, 2 | 8}, {"OK", WXK_ESCAPE, 0},          {"Cancel", WXK_RETURN, 0},
        {"Cancel", WXK_ESCAPE, 0}, {"tab row", WXK_RETURN, 2 | 8}, {"tab row", WXK_ESCAPE, 0},
        {"load", WXK_ESCAPE, 0},   {"save", WXK_ESCAPE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.control) + ", " + KeyName(row.key));
        const int result = Run(
            [&](EvaluationConditionSetting& dialog) {
                const std::string control = row.control;
                wxWindow* target = control == "OK"       ? dialog.FindWindow(ZyDialog::kIdOk)
                                   : control == "Cancel" ? dialog.FindWindow(ZyDialog::kIdCancel)
                                   : control == "load"   ? static_cast<wxWindow*>(dialog.LoadButton())
                                   : control == "save"   ? static_cast<wxWindow*>(dialog.SaveButton())
                                                         : static_cast<wxWindow*>(dialog.Tabs());
                ASSERT_NE(target, nullptr);
                target->SetFocus();
                ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == target; }))
                    << "the keyboard is on " << FocusName();
                ASSERT_TRUE(Press(dialog, row.key));
                EXPECT_TRUE(guitest::WaitFor([&] { return !dialog.IsModal(); })) << "the dialog stayed";
            },
            {});
        EXPECT_EQ(row.result, result);
    }
}
