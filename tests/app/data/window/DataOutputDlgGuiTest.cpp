/*
 * Drives the data output dialog through real keys, clicks and direct calls, and checks what it
 * stores, refuses and shows. Tests that need a modal loop queue their steps in a script before
 * ShowModal, which then blocks until a step closes the dialog; the others build the dialog on the
 * heap and call InitDialog themselves. Refusals are observed through a message recorder that
 * answers in place of message boxes. The later tests concentrate on an edit still open in the grid
 * while the dialog commits, cancels or is destroyed. The last two check layout and captions per
 * language, the second by rerunning the first in a child process.
 */
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "app/data/window/DataOutputDlg.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>

using namespace zy;

namespace {

// Answers each message at once with Ok and keeps its id, so a refusal can be checked without a box
// stopping the test.
class RecordedMessages : public UserMessages {
public:
    // Ids in the order they were shown. Tests clear it between steps, so a comparison covers only
    // the step just taken.
    std::vector<int> shown;
    std::optional<std::string> Text(int) override { return std::string("refused"); }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }
};

// The values 7 and -1 lie just outside 0 and 6, which are accepted further down; "70000" and "two"
// cover a far too large number and a text that is no number.
TEST(DataOutputDlg, RefusedDecimalsComeBackAndGoodOnesAreKept) {
    RecordedMessages messages;
    DataOutputSettings settings;
    settings.decimals[0] = 3;
    auto* dialog = new DataOutputDlg(nullptr, nullptr, settings, messages);
    dialog->InitDialog();
    wxPGProperty* x = dialog->DecimalsRow(0);
    EXPECT_EQ("3", x->GetValueAsString());
    for (const char* typed : {"7", "-1", "70000", "two"}) {
        messages.shown.clear();
        // ChangePropertyValue runs the validation and the change events as an edit by the user
        // would; setting the value directly would skip the check under test.
        dialog->Grid()->ChangePropertyValue(x, wxString(typed));
        // Comparing the whole vector demands exactly one message for each refused value, so a
        // value reported twice fails too.
        EXPECT_EQ(std::vector<int>{DataOutputModel::kRefusedDecimalsText}, messages.shown) << typed;
        EXPECT_EQ("3", x->GetValueAsString()) << typed;
    }
    messages.shown.clear();
    dialog->Grid()->ChangePropertyValue(x, wxString("6"));
    dialog->Grid()->ChangePropertyValue(dialog->DecimalsRow(3), wxString("0"));
    EXPECT_TRUE(messages.shown.empty());
    // The accepted values are read from Settings only after this transfer, which is the step OK
    // performs.
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ(6, dialog->Settings().decimals[0]);
    EXPECT_EQ(0, dialog->Settings().decimals[3]);
    // A row nobody edited must come through the transfer with the value it was opened with.
    EXPECT_EQ(settings.decimals[1], dialog->Settings().decimals[1]);
    dialog->Destroy();
}

// OK with a refused number still in a cell's editor: its message, and the dialog stays with the cell
// open again and the value it had.
TEST(DataOutputDlg, OkWithARefusedNumberLeftInTheEditorHoldsTheDialog) {
    RecordedMessages messages;
    DataOutputSettings settings;
    settings.decimals[0] = 3;
    auto* dialog = new DataOutputDlg(nullptr, nullptr, settings, messages);
    dialog->InitDialog();
    guitest::ShowAndPaint(dialog);
    wxPGProperty* x = dialog->DecimalsRow(0);
    // The second argument also moves the focus into the cell, which opens the editor that the next
    // lines need.
    ASSERT_TRUE(dialog->Grid()->SelectProperty(x, true));
    // The editor is returned as a plain window; the cast reaches its text interface and gives null
    // if the editor has none.
    auto* text = dynamic_cast<wxTextEntry*>(dialog->Grid()->GetEditorControl());
    ASSERT_NE(text, nullptr);
    // This only fills the editor. The 9 is not yet the property's value, so the transfer below is
    // what has to commit it and meet the refusal.
    text->SetValue("9");
    EXPECT_FALSE(dialog->TransferDataFromWindow()) << "OK took the dialog away with the value refused";
    EXPECT_EQ(std::vector<int>{DataOutputModel::kRefusedDecimalsText}, messages.shown);
    EXPECT_EQ("3", x->GetValueAsString());
    // The wait allows the editor to reopen a little after the transfer has returned.
    guitest::WaitFor([&] { return dialog->Grid()->GetEditorControl() != nullptr; });
    EXPECT_NE(nullptr, dialog->Grid()->GetEditorControl());
    dialog->Destroy();
    guitest::Pump(30);
}

// Any nonzero imageCopy shows as a checked box, but OK writes back plain 1, which is why the 5
// given here ends as 1. The typed text is read by OK without the box having to lose the focus
// first.
TEST(DataOutputDlg, TextsAreTenCharactersAndOkTakesTheBoxAsTyped) {
    DataOutputSettings settings;
    settings.imageCopy = 5;
    RecordedMessages messages;
    auto* dialog = new DataOutputDlg(nullptr, nullptr, settings, messages);
    dialog->SetPosition(wxPoint(40, 40));
    dialog->InitDialog();
    guitest::ShowAndPaint(dialog);
    EXPECT_TRUE(dialog->ImageCopyBox()->IsChecked());
    ZyEditBox* over = dialog->TextBox(DataOutputModel::Over);
    EXPECT_EQ("Over", over->GetValue());
    over->TextCtrl()->SetFocus();
    // Typing must append to "Over"; with the text still selected the first key would replace it.
    over->TextCtrl()->SetInsertionPointEnd();
    guitest::WaitFor([&] { return wxWindow::FindFocus() == over->TextCtrl(); });
    // Sends the keys A to H. "Over" already takes four of the ten characters, so a to f fit and g
    // and h are dropped.
    for (int i = 0; i < 8; ++i)
        guitest::Key(over->TextCtrl(), 'A' + i);
    guitest::WaitFor([&] { return over->GetValue() == "Overabcdef"; });
    // an eleventh character cannot be typed
    EXPECT_EQ("Overabcdef", over->GetValue());
    // the box still has the focus: OK reads it all the same
    EXPECT_EQ("Over", dialog->Model().WorkingText(DataOutputModel::Over));
    // Until this call the model still holds "Over"; the transfer is what carries the box's text
    // into the settings.
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ("Overabcdef", dialog->Settings().overText);
    EXPECT_EQ("Under", dialog->Settings().underText);
    EXPECT_EQ(1, dialog->Settings().imageCopy);
    dialog->Destroy();
}

// Tab reads the grid first, but the dialog opens in the Over box, its whole text selected for
// typing over, where Return is the dialog's OK.
TEST(DataOutputDlg, OpensInTheOverBoxWhereReturnIsOk) {
    DataOutputSettings settings;
    RecordedMessages messages;
    // The dialog can live on the stack here because ShowModal returns before the scope ends.
    DataOutputDlg dialog(nullptr, nullptr, settings, messages);
    bool inOver = false;
    ModalScript script;
    script.Then([&](wxDialog&) {
        ZyEditBox* over = dialog.TextBox(DataOutputModel::Over);
        inOver = guitest::WaitFor([&] { return wxWindow::FindFocus() == over->TextCtrl(); });
        // The result must be exactly "a". Had the initial text not been selected, the letter would
        // have been added to "Over" instead.
        guitest::Key(over->TextCtrl(), 'A');
        EXPECT_TRUE(guitest::WaitFor([&] { return over->GetValue() == "a"; })) << over->GetValue();
        guitest::Key(over->TextCtrl(), WXK_RETURN);
        guitest::WaitFor([&] { return !dialog.IsModal(); });
        // If Return did not close the dialog, this keeps the test from hanging, and the Cancel id
        // makes the check on the result fail.
        if (dialog.IsModal()) dialog.EndModal(ZyDialog::kIdCancel);
    });
    EXPECT_EQ(ZyDialog::kIdOk, dialog.ShowModal());
    EXPECT_TRUE(inOver) << "the focus is not in the Over box";
    EXPECT_TRUE(script.Done());
}

// A decimal typed into the grid and the dialog left with the editor open (a double click on the
// value, a digit, a click elsewhere): Escape ends only the edit and puts the value back, a second
// Escape or Cancel closes the dialog, and the open edit never reaches the dialog as it is destroyed.
TEST(DataOutputDlg, AnEditLeftOpenNeverReachesTheDialogAsItGoes) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        RecordedMessages messages;
        DataOutputSettings settings;
        settings.decimals[2] = 3;
        // Declared outside the dialog's scope, as are the other results, so changes reported
        // during its destruction are counted and can be checked afterwards.
        int changesWhileGoing = 0;
        bool editEndedAlone = false;
        int result = 0;
        {
            // The inner scope makes the dialog's destructor run before the final checks.
            DataOutputDlg dialog(nullptr, nullptr, settings, messages);
            CustomPropertyGridCtrl* grid = dialog.Grid();
            grid->Bind(wxEVT_PG_CHANGED, [&changesWhileGoing, grid](wxPropertyGridEvent& event) {
                // Skip lets the event go on to the handlers it would have reached without this
                // one, so counting does not alter the behaviour under test.
                event.Skip();
                // the dialog's own part is gone by now: only its window part may be asked
                if (grid->GetParent()->IsBeingDeleted()) ++changesWhileGoing;
            });
            ModalScript script;
            // the chosen row's editor holds the keys
            const auto editing = [grid] {
                wxWindow* editor = grid->GetEditorControl();
                wxWindow* focus = wxWindow::FindFocus();
                // The focus may sit on the editor itself or on a child window inside it, and both
                // count as editing.
                return editor != nullptr && focus != nullptr &&
                       (focus == editor || editor->IsDescendant(focus));
            };
            // A failed ASSERT returns from the function it stands in. As a lambda of its own,
            // these steps can stop early while the script still goes on to close the dialog.
            const auto steps = [&] {
                wxPGProperty* row = dialog.DecimalsRow(2);
                const wxRect rect = grid->GetPropertyRect(row, row);
                // Twelve pixels right of the splitter and halfway down the row is a point inside
                // the value cell.
                const wxPoint value(grid->GetSplitterPosition() + 12, rect.y + rect.height / 2);
                guitest::Click(grid, value);
                guitest::Click(grid, value);
                ASSERT_TRUE(guitest::WaitFor([&] { return editing(); }));
                auto* text = dynamic_cast<wxTextEntry*>(grid->GetEditorControl());
                ASSERT_NE(text, nullptr);
                // With everything selected the digit replaces the old 3; otherwise the editor
                // could hold "35" or "53".
                text->SelectAll();
                guitest::Key(grid, '5');
                ASSERT_TRUE(guitest::WaitFor([&] { return text->GetValue() == "5"; })) << text->GetValue();
                wxWindow* elsewhere = dialog.FindWindow(DataOutputDlg::kIdImageGroup);
                // The point is 8 pixels in from the group's right edge and 4 below its top.
                guitest::Click(elsewhere, wxPoint(elsewhere->GetClientSize().x - 8, 4));
                if (escape) {
                    guitest::Key(&dialog, WXK_ESCAPE);
                    guitest::WaitFor([&] { return !editing() || !dialog.IsModal(); });
                    // Both parts are needed: the dialog must still be modal and the row must show
                    // its old 3 again, not the 5 just typed.
                    editEndedAlone = dialog.IsModal() && row->GetValueAsString() == "3";
                    if (dialog.IsModal()) guitest::Key(&dialog, WXK_ESCAPE);
                } else {
                    // The button's event is handed straight to its handlers, without a mouse click
                    // that could move the focus and end the edit beforehand.
                    wxCommandEvent cancel(wxEVT_BUTTON, ZyDialog::kIdCancel);
                    cancel.SetEventObject(dialog.FindWindow(ZyDialog::kIdCancel));
                    dialog.FindWindow(ZyDialog::kIdCancel)->ProcessWindowEvent(cancel);
                }
            };
            script.Then([&](wxDialog&) {
                steps();
                guitest::WaitFor([&] { return !dialog.IsModal(); });
                // Kid-glove exit for a dialog that did not close: the Ok id differs from the
                // expected Cancel, so the test fails rather than hangs.
                if (dialog.IsModal()) dialog.EndModal(ZyDialog::kIdOk);
            });
            result = dialog.ShowModal();
            EXPECT_TRUE(script.Done());
        }
        EXPECT_EQ(ZyDialog::kIdCancel, result);
        if (escape) {
            EXPECT_TRUE(editEndedAlone) << "Escape in the editor did more than end the edit";
        }
        EXPECT_EQ(0, changesWhileGoing) << "the grid reported a change to the dialog being destroyed";
    }
}

// A decimal typed into a cell with real keys. Return commits it and closes the cell (no editor, the
// grid holds the keys); F2 opens it again and Escape closes only the cell; the next Return is the
// dialog's OK with the value stored. Escape in a cell just typed into closes only the cell, its
// value back, and the dialog stays.
TEST(DataOutputDlg, ReturnClosesTheCellThenIsOkAndEscapeClosesOnlyTheCell) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Return");
        RecordedMessages messages;
        DataOutputSettings settings;
        settings.decimals[3] = 2;
        int result = 0;
        bool cellClosed = false, dialogStayed = false, reopened = false, closedAgain = false;
        bool clickOpens = false, refusedReopens = false;
        // Takes a copy of the settings while the dialog still exists, for the check after it is
        // gone.
        DataOutputSettings stored;
        {
            DataOutputDlg dialog(nullptr, nullptr, settings, messages);
            CustomPropertyGridCtrl* grid = dialog.Grid();
            ModalScript script;
            // A closed cell means two things at once: no editor is left, and the grid itself has
            // the focus, so the next key goes to the grid.
            const auto closed = [&] {
                return wxWindow::FindFocus() == grid && grid->GetEditorControl() == nullptr;
            };
            script.Then([&](wxDialog&) {
                wxPGProperty* row = dialog.DecimalsRow(3);
                const wxRect rect = grid->GetPropertyRect(row, row);
                const wxPoint value(grid->GetSplitterPosition() + 12, rect.y + rect.height / 2);
                guitest::Click(grid, value);
                guitest::Click(grid, value);
                ASSERT_TRUE(guitest::WaitFor([&] { return grid->EditorHasFocus(); }));
                auto* text = dynamic_cast<wxTextEntry*>(grid->GetEditorControl());
                ASSERT_NE(text, nullptr);
                text->SelectAll();
                guitest::Key(grid, '5');
                ASSERT_TRUE(guitest::WaitFor([&] { return text->GetValue() == "5"; })) << text->GetValue();
                guitest::Key(grid, escape ? WXK_ESCAPE : WXK_RETURN);
                // Waits for either outcome, so a key that wrongly closes the whole dialog is
                // noticed at once and not only after a timeout.
                guitest::WaitFor([&] { return closed() || !dialog.IsModal(); });
                guitest::WaitForPaint();
                dialogStayed = dialog.IsModal();
                // Return must have stored the typed 5, while Escape must have brought back the 2
                // from the settings.
                cellClosed = dialogStayed && closed() && row->GetValueAsString() == (escape ? "2" : "5");
                if (!dialogStayed) return;
                if (!escape) {
                    guitest::SaveScreenshot(&dialog, "data_output_cell_closed_by_return");
                    guitest::Key(grid, WXK_F2);
                    reopened = guitest::WaitFor([&] { return grid->EditorHasFocus(); });
                    // Nothing was typed since F2, so this Escape has to leave the 5 that Return
                    // committed earlier.
                    guitest::Key(grid, WXK_ESCAPE);
                    closedAgain = guitest::WaitFor([&] { return closed(); }) && dialog.IsModal() &&
                                  row->GetValueAsString() == "5";
                    // a click on the closed cell opens it; a refused decimal committed by Return
                    // comes back into its open cell
                    guitest::Click(grid, value);
                    clickOpens = guitest::WaitFor([&] { return grid->EditorHasFocus(); });
                    // Selecting the 5 first makes the next key give "7", a refused value, and not
                    // a two-digit number.
                    if (auto* open = dynamic_cast<wxTextEntry*>(grid->GetEditorControl())) open->SelectAll();
                    guitest::Key(grid, '7');
                    guitest::Key(grid, WXK_RETURN);
                    // The checks run in order: the message first, then the editor holding the
                    // focus again, then the row still at 5, which shows the 7 was not stored.
                    refusedReopens = guitest::WaitFor([&] { return !messages.shown.empty(); }) &&
                                     guitest::WaitFor([&] { return grid->EditorHasFocus(); }) &&
                                     row->GetValueAsString() == "5";
                    // The expected refusal is removed here because the test ends by requiring that
                    // no other message was shown.
                    messages.shown.clear();
                    guitest::Key(grid, WXK_ESCAPE);
                    guitest::WaitFor([&] { return closed(); });
                }
                // With the cell closed, the same key now addresses the dialog: Escape cancels it
                // and Return is its OK.
                guitest::Key(grid, escape ? WXK_ESCAPE : WXK_RETURN);
                guitest::WaitFor([&] { return !dialog.IsModal(); });
                // The id is the opposite of the expected one, so a dialog that ignored the key is
                // closed and still reported as a failure.
                if (dialog.IsModal()) dialog.EndModal(escape ? ZyDialog::kIdOk : ZyDialog::kIdCancel);
            });
            result = dialog.ShowModal();
            stored = dialog.Settings();
            EXPECT_TRUE(script.Done());
        }
        EXPECT_TRUE(dialogStayed) << "the key closed the dialog, not the cell";
        EXPECT_TRUE(cellClosed) << "the cell still looks open or its value is wrong";
        if (!escape) {
            EXPECT_TRUE(reopened) << "F2 does not open the closed cell";
            EXPECT_TRUE(closedAgain) << "Escape in the reopened cell did more than close it";
            EXPECT_TRUE(clickOpens) << "a click does not open the closed cell";
            EXPECT_TRUE(refusedReopens) << "a refused value does not come back into its cell";
        }
        EXPECT_EQ(escape ? ZyDialog::kIdCancel : ZyDialog::kIdOk, result);
        if (!escape) EXPECT_EQ(5, stored.decimals[3]);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// The dialog destroyed at once while its grid's editor holds a typed value and the keys: the grid
// lets the edit go with it and reports no change to the dialog that is going.
TEST(DataOutputDlg, DestroyedWithAnEditOpenItReportsNothing) {
    RecordedMessages messages;
    DataOutputSettings settings;
    auto* dialog = new DataOutputDlg(nullptr, nullptr, settings, messages);
    dialog->SetPosition(wxPoint(40, 40));
    dialog->InitDialog();
    guitest::ShowAndPaint(dialog);
    CustomPropertyGridCtrl* grid = dialog->Grid();
    int changesWhileGoing = 0;
    // Counts only changes that arrive once the parent is being deleted; an ordinary commit before
    // that would not be a failure.
    grid->Bind(wxEVT_PG_CHANGED, [&changesWhileGoing, grid](wxPropertyGridEvent& event) {
        event.Skip();
        if (grid->GetParent()->IsBeingDeleted()) ++changesWhileGoing;
    });
    wxPGProperty* row = dialog->DecimalsRow(1);
    const wxRect rect = grid->GetPropertyRect(row, row);
    guitest::Click(grid, wxPoint(grid->GetSplitterPosition() + 12, rect.y + rect.height / 2));
    auto* text = dynamic_cast<wxTextEntry*>(grid->GetEditorControl());
    ASSERT_NE(text, nullptr);
    // The typed digit should only be sent once the editor, or a window inside it, has the focus.
    ASSERT_TRUE(guitest::WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr &&
               (focus == grid->GetEditorControl() || grid->GetEditorControl()->IsDescendant(focus));
    }));
    text->SelectAll();
    guitest::Key(grid, '5');
    ASSERT_TRUE(guitest::WaitFor([&] { return text->GetValue() == "5"; })) << text->GetValue();
    // Plain delete runs the destructor here and now, whereas Destroy could put it off until idle
    // time, after the count has been checked.
    delete dialog;
    EXPECT_EQ(0, changesWhileGoing) << "the grid reported a change to the dialog being destroyed";
}

// Builds the dialog anew for each language and checks that its texts fit. It also serves as the
// test that the 144 DPI run starts by name, so renaming it means changing that string too.
TEST(DataOutputDlg, Screenshots) {
    guitest::UseChildFontResolution();
    DataOutputSettings settings;
    RecordedMessages messages;
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        auto* dialog = new DataOutputDlg(nullptr, &texts, settings, messages);
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        guitest::WaitForPaint();
        // Guards the checks that follow: they would say little about scaling if the dialog were
        // not at the resolution this process is meant to run at. Inside the lambda a failure ends
        // only the current language.
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        // every row of the grid is in view
        const wxRect last = dialog->Grid()->GetPropertyRect(dialog->DecimalsRow(QuantityTypeCount - 1),
                                                            dialog->DecimalsRow(QuantityTypeCount - 1));
        EXPECT_LE(last.GetBottom(), dialog->Grid()->GetClientSize().y) << suffix;
        // the toolkit's layout with the names in the left half
        EXPECT_FALSE(dialog->Grid()->OwnLayout());
        // One pixel of tolerance covers the rounding when the grid's width is odd.
        EXPECT_NEAR(dialog->Grid()->GetSplitterPosition(), dialog->Grid()->GetClientSize().x / 2, 1)
            << suffix;
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix;
        // every group shows its whole caption
        for (wxWindow* child : dialog->GetChildren())
            if (auto* group = dynamic_cast<CZyGroupBox*>(child))
                EXPECT_GE(group->GetSize().x, group->CaptionFitWidth()) << suffix << " " << group->GetLabel();
        // the grid's headings in the dialog's language
        EXPECT_EQ(texts.String(res::IDS_GRID_HEADING_PROPERTY).value_or("?"),
                  dialog->Heading(0).utf8_string())
            << suffix;
        // A text missing from the language gives "?", which does not match a real heading and so
        // shows up as a failure.
        EXPECT_EQ(texts.String(res::IDS_GRID_HEADING_VALUE).value_or("?"), dialog->Heading(1).utf8_string())
            << suffix;
        // the texts' boxes keep a frame of a few pixels around their line at a larger font too
        for (int t = 0; t < 3; ++t) {
            const ZyEditBox* box = dialog->TextBox(static_cast<DataOutputModel::Text>(t));
            // The difference is the space above and below the line together, so 6 means about 3
            // pixels on each side.
            EXPECT_GE(box->GetClientSize().y - box->TextCtrl()->GetSize().y, 6) << suffix << " box " << t;
        }
        // The language and the resolution are both part of the name, so the pictures do not
        // overwrite each other.
        guitest::SaveScreenshot(dialog, std::string("data_output_") + suffix + guitest::DpiSuffix());
        dialog->Destroy();
    });
}

// Repeats the layout checks at one and a half times the usual 96 DPI, in a separate process whose
// exit code tells whether they passed.
TEST(DataOutputDlg, ScreenshotsAt144Dpi) {
    // Without this the child could start a child of its own when it runs this test.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("DataOutputDlg.Screenshots");
    // The child's output is attached to the failure, since its own failed checks are not otherwise
    // visible in this process.
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
