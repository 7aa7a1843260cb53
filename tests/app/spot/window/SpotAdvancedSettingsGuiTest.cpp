/*
 * Drives the spot settings dialog through its two tabs, invalid pixels and user calibration, and
 * checks what ends up in its record. Some tests call the dialog's methods and send control events
 * by hand, which needs no visible window; others show it and use real mouse and key input, or run
 * it modally. A page has to accept its values before the tab may change or OK may store them. One
 * cell editor serves both calibration grids, so an edit has to be ended before its text counts as
 * the cell's value. Messages go to a recorder, so none of them blocks a test.
 */
#include "app/spot/window/SpotAdvancedSettings.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/SpotInvalidPixelSetting.h"
#include "app/spot/window/SpotUserCalibration.h"
#include "gui/CaptionedButtons.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace zy;

namespace {

// Stands in for the message boxes: it keeps the ids in the order shown and answers Ok at once, so
// a refused value doesn't stop the test in a modal box.
class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }
};

// The event is processed synchronously, so the effects of the button are complete when this
// returns. It goes straight to the dialog and needs no mouse position or visible button.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

// The user picks a tab: true when the dialog let the page change.
bool ChooseTab(SpotAdvancedSettings& dialog, int tab) {
    // The event carries both the wanted page and the current one. A handler that refuses the
    // change vetoes it, which IsAllowed() reports, and the selection is then left as it was.
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, SpotAdvancedSettings::kIdTabs, tab,
                             dialog.Tabs()->GetSelection());
    changing.SetEventObject(dialog.Tabs());
    dialog.Tabs()->ProcessWindowEvent(changing);
    if (!changing.IsAllowed()) return false;
    dialog.Tabs()->SetSelection(tab);
    return true;
}

// Reads row 0, the only row a calibration grid has. The text is what the cell stores, not what an
// open editor is showing.
wxString Cell(SpotAdvancedSettings& dialog, int grid, int column) {
    return dialog.CalibrationPage()->Grid(grid)->GetItemText(0, column);
}

} // namespace

TEST(SpotAdvancedSettings, DefaultsAreShownAndInvalidValuesKeepThePage) {
    RecordedMessages messages;
    SpotAdvancedSettings dialog(nullptr, SpotAdvancedSettingsRecord{}, nullptr, messages);
    // InitDialog() fills the controls from the record without showing the dialog; before it the
    // boxes don't hold the record's values.
    dialog.InitDialog();
    EXPECT_EQ("30.00", dialog.InvalidPixelPage()->ThresholdBox()->GetValue());
    // Exclusion of invalid pixels is off in a default record, so its threshold is shown but can't
    // be edited.
    EXPECT_FALSE(dialog.InvalidPixelPage()->ThresholdBox()->IsEnabled());
    for (int grid = 0; grid < 2; ++grid) {
        EXPECT_EQ("160.0000", Cell(dialog, grid, 0));
        EXPECT_EQ("0.3130", Cell(dialog, grid, 1));
        EXPECT_EQ("0.3290", Cell(dialog, grid, 2));
    }
    // A threshold out of range: neither the tab change nor OK leaves the page.
    dialog.InvalidPixelPage()->ThresholdBox()->SetValue("100.01");
    EXPECT_FALSE(ChooseTab(dialog, 1));
    // These are the two steps wxWidgets runs, in this order, before OK closes a dialog. Calling
    // them directly tests the refusal without a modal loop.
    EXPECT_FALSE(dialog.Validate() && dialog.TransferDataFromWindow());
    // One message comes from the tab change and one from OK. The threshold is checked although its
    // box is disabled.
    EXPECT_EQ((std::vector<int>{61715, 61715}), messages.shown);
    EXPECT_EQ(0, dialog.Tabs()->GetSelection());
    dialog.InvalidPixelPage()->ThresholdBox()->SetValue("12.5");
    EXPECT_TRUE(ChooseTab(dialog, 1));

    // An invalid calibration value: message 126, the editor on the cell, the page stays.
    SpotUserCalibration* page = dialog.CalibrationPage();
    // While the switch is off the cells are drawn in grey (0x808080); once it is on they are black
    // (0).
    EXPECT_EQ(0x808080u, page->Grid(0)->GetModel().ColorsOf(0, 1).text);
    EXPECT_FALSE(page->Grid(0)->IsEnabled());
    page->Switch()->SetCheck(1);
    // The box is set first and the event follows by hand, because the page enables its grids and
    // recolours the cells in the handler.
    wxCommandEvent on(wxEVT_CHECKBOX, SpotUserCalibration::kIdSwitch);
    page->ProcessWindowEvent(on);
    EXPECT_EQ(0u, page->Grid(0)->GetModel().ColorsOf(0, 1).text);
    EXPECT_TRUE(page->Grid(1)->IsEnabled());
    // Grid 1, column 1 is the reference x, which the record returns as white.reference.x at the
    // end of this test.
    page->Grid(1)->SetItemText(0, 1, "1.0000");
    EXPECT_FALSE(ChooseTab(dialog, 0));
    EXPECT_EQ(126, messages.shown.back());
    ASSERT_TRUE(page->Grid(1)->GetModel().EditOpen());
    EXPECT_EQ(1, page->Grid(1)->GetModel().EditColumn());
    // The one editor is moved into the grid it edits, so its parent tells which grid is being
    // edited. It still holds the refused text, ready to be corrected.
    EXPECT_EQ(page->CellEditor()->GetParent(), page->Grid(1));
    EXPECT_EQ("1.0000", page->CellEditor()->GetValue());
    page->CellEditor()->SetValue("0.31");
    // The argument 1 stores the editor's text in the cell and 0 drops it. Storing also formats, so
    // "0.31" becomes "0.3100".
    page->Grid(1)->EndCellEdit(1);
    EXPECT_EQ("0.3100", Cell(dialog, 1, 1));

    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    const SpotAdvancedSettingsRecord& r = dialog.Record();
    EXPECT_EQ(0, r.invalidPixelOn);
    EXPECT_EQ(30.0f, r.thresholdPercent); // exclusion off: the stored threshold stays
    EXPECT_EQ(1, r.userCalibrationOn);
    // With the switch on the calibration type is Point; the modal test below, which leaves it off,
    // gets None.
    EXPECT_EQ(UserCalibData::Point, r.userCalib.type);
    EXPECT_DOUBLE_EQ(0.31, r.userCalib.white.reference.x);
}

TEST(SpotAdvancedSettings, TheCellEditorTakesSignedNumbersOfFourDecimals) {
    // The second argument is the decimal separator, used for both reading and writing: "2,25" with
    // a comma gives "2,2500". Text that is no number becomes zero rather than an error.
    EXPECT_EQ("0.0000", SpotUserCalibration::CellText("abc", L'.'));
    EXPECT_EQ("-1.5000", SpotUserCalibration::CellText("-1.5", L'.'));
    EXPECT_EQ("2,2500", SpotUserCalibration::CellText("2,25", L','));

    SpotAdvancedSettingsRecord record;
    record.userCalibrationOn = 1;
    RecordedMessages messages;
    SpotAdvancedSettings dialog(nullptr, record, nullptr, messages);
    dialog.InitDialog();
    SpotUserCalibration* page = dialog.CalibrationPage();
    // The index runs on through both grids: 0 and 1 are cells of grid 0, while 4, used for the
    // screenshots, lies in grid 1.
    ZyEditBox* editor = page->EditCell(0);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(SpotUserCalibration::kIdCellEditor, editor->GetId());
    EXPECT_EQ("160.0000", editor->GetValue());
    // A refused SetValue() returns false and leaves the old text, so the box still reads
    // "160.0000" after both attempts.
    EXPECT_FALSE(editor->SetValue("12.34567")); // a fifth decimal is refused
    EXPECT_FALSE(editor->SetValue("1a"));
    EXPECT_EQ("160.0000", editor->GetValue());
    editor->SetValue("-12.5");
    EXPECT_EQ("-12.5", editor->GetValue());
    page->Grid(0)->EndCellEdit(1);
    EXPECT_EQ("-12.5000", Cell(dialog, 0, 0));
    // Escape keeps the cell as it was
    page->EditCell(1);
    // This is still the pointer from the first EditCell(), since the same box is used for each
    // cell.
    editor->SetValue("0.5");
    page->Grid(0)->EndCellEdit(0);
    EXPECT_EQ("0.3130", Cell(dialog, 0, 1));

    // A double-click edits a cell of the other grid in the same box; typed keys go through its
    // filter and Enter stores the value in the cell, which keeps it.
    dialog.SetPosition(wxPoint(40, 40));
    // From here on real input is used, so the calibration page has to be on screen and painted
    // before the mouse moves.
    dialog.Tabs()->SetSelection(1);
    guitest::ShowAndPaint(&dialog);
    CListCtrlEx* reference = page->Grid(1);
    // The cell's rectangle is relative to the list, but the mouse position is wanted relative to
    // the inner grid window. Hence the centre of the cell minus that window's own position in the
    // list.
    const wxRect cell = reference->CellRectInList(0, 2);
    guitest::MouseTo(reference->GetGridWindow(), cell.GetPosition() +
                                                     wxPoint(cell.width / 2, cell.height / 2) -
                                                     reference->GetGridWindow()->GetPosition());
    wxUIActionSimulator().MouseDblClick();
    // Simulated input arrives through the event queue, so the result has to be waited for instead
    // of read at once.
    ASSERT_TRUE(guitest::WaitFor([&] { return reference->GetModel().EditOpen(); }));
    EXPECT_EQ(2, reference->GetModel().EditColumn());
    EXPECT_EQ(editor->GetParent(), reference);
    EXPECT_EQ("0.3290", editor->GetValue());
    editor->TextCtrl()->SetFocus();
    // With everything selected, the first typed character replaces "0.3290" instead of being added
    // to it.
    editor->TextCtrl()->SelectAll();
    for (char k : std::string("0.3x45"))
        guitest::Key(editor->TextCtrl(), k);
    // The filter drops the "x" alone, so "0.3x45" leaves "0.345"; Return then stores it as
    // "0.3450".
    guitest::WaitFor([&] { return editor->GetValue() == "0.345"; });
    EXPECT_EQ("0.345", editor->GetValue()) << "the letter is refused";
    guitest::Key(editor->TextCtrl(), WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return !reference->GetModel().EditOpen(); }));
    EXPECT_EQ("0.3450", Cell(dialog, 1, 2));
    // Checked again after a repaint, to show that closing the editor and redrawing the grid don't
    // bring the old value back.
    guitest::WaitForPaint();
    EXPECT_EQ("0.3450", Cell(dialog, 1, 2));
    EXPECT_EQ("-12.5000", Cell(dialog, 0, 0));
}

TEST(SpotAdvancedSettings, EnabledStatesFollowTheSwitchesAndOkClosesWithTheRecord) {
    SpotAdvancedSettingsRecord record;
    record.invalidPixelOn = 1;
    record.invalidPixelPlane = 1;
    record.thresholdPercent = 45.0f;
    ModalScript script;
    // Queued before ShowModal(), which doesn't return until the dialog closes; the step runs
    // inside that call.
    script.Then([](wxDialog& d) {
        auto& dialog = static_cast<SpotAdvancedSettings&>(d);
        SpotInvalidPixelSetting* page = dialog.InvalidPixelPage();
        EXPECT_TRUE(page->ThresholdBox()->IsEnabled());
        EXPECT_EQ(1, page->PlaneButton(1)->GetCheck());
        // The record opens with plane 1 checked. Checking button 2 has to replace that choice, so
        // the record ends with 2.
        page->PlaneButton(2)->SetCheck(1);
        page->ThresholdBox()->SetValue("55.25");
        dialog.AllRangesBox()->SetCheck(1);
        wxCommandEvent toggled(wxEVT_CHECKBOX, SpotAdvancedSettings::kIdAllRanges);
        dialog.ProcessWindowEvent(toggled);
        Press(dialog, ZyDialog::kIdOk);
    });
    RecordedMessages messages;
    SpotAdvancedSettings dialog(nullptr, record, nullptr, messages);
    ASSERT_EQ(ZyDialog::kIdOk, dialog.ShowModal());
    EXPECT_EQ(2, dialog.Record().invalidPixelPlane);
    EXPECT_EQ(55.25f, dialog.Record().thresholdPercent);
    EXPECT_EQ(1, dialog.Record().applyToAllRanges);
    EXPECT_EQ(UserCalibData::None, dialog.Record().userCalib.type);
    EXPECT_EQ(0, script.Unexpected());
}

// Checks the colours shared by the dialogs on plain wx controls, so a failure here doesn't depend
// on any page of the settings dialog.
TEST(SpotAdvancedSettings, SharedControlColours) {
    ZyDialog dialog(nullptr, wxID_ANY, "colours", wxSize(300, 120), nullptr);
    auto* label = new wxStaticText(&dialog, wxID_ANY, "Label", wxPoint(10, 10));
    auto* enabled = new wxTextCtrl(&dialog, wxID_ANY, "on", wxPoint(10, 40));
    auto* disabled = new wxTextCtrl(&dialog, wxID_ANY, "off", wxPoint(10, 80));
    auto* readOnly =
        new wxTextCtrl(&dialog, wxID_ANY, "fixed", wxPoint(150, 80), wxDefaultSize, wxTE_READONLY);
    // Disabled before InitDialog(), because the colours are checked straight after that call and
    // before the dialog is shown.
    disabled->Disable();
    dialog.InitDialog();
    EXPECT_EQ(*wxWHITE, disabled->GetBackgroundColour());
    EXPECT_EQ(*wxWHITE, readOnly->GetBackgroundColour());
    // UseBgCol() is true only for a colour set explicitly, so an ordinary editable box has to be
    // left with the default.
    EXPECT_FALSE(enabled->UseBgCol());
    dialog.SetPosition(wxPoint(40, 40));
    guitest::ShowAndPaint(&dialog);
    // The label has no background of its own: beside its text the dialog's picture shows.
    const wxRect r = label->GetRect();
    // One point lies two pixels left of the label and the other is the label's own top left
    // corner. They differ if the label paints a background.
    EXPECT_EQ(guitest::PixelAt(&dialog, wxPoint(r.x - 2, r.y + 1)),
              guitest::PixelAt(&dialog, wxPoint(r.x, r.y)));
}

TEST(SpotAdvancedSettings, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        SpotAdvancedSettingsRecord record;
        record.invalidPixelOn = 1;
        record.userCalibrationOn = 1;
        RecordedMessages messages;
        auto* dialog = new SpotAdvancedSettings(nullptr, record, &texts, messages);
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        // Both the checks and the file names below rely on this resolution, so a mismatch ends the
        // run for this language.
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        // The helpers return a list of faults instead of a flag; comparing it with an empty list
        // prints each fault on failure.
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix;
        guitest::SaveScreenshot(dialog,
                                std::string("spot_settings_invalid_pixels_") + suffix + guitest::DpiSuffix());
        dialog->Tabs()->SetSelection(1);
        guitest::WaitForPaint();
        // the user calibration's list whole
        EXPECT_EQ(std::vector<std::string>{}, guitest::CutListFaults(dialog)) << suffix;
        guitest::SaveScreenshot(dialog, std::string("spot_settings_user_calibration_") + suffix +
                                            guitest::DpiSuffix());
        // each grid shows its heading and its only row whole (a larger font makes the page taller)
        for (int g = 0; g < 2; ++g) {
            CListCtrlEx* grid = dialog->CalibrationPage()->Grid(g);
            EXPECT_GE(grid->GetGridWindow()->GetClientSize().y, grid->GetRowSize(0))
                << suffix << " grid " << g;
            EXPECT_TRUE(wxRect(dialog->CalibrationPage()->GetClientSize()).Contains(grid->GetRect()))
                << suffix << " grid " << g;
        }
        // the shared cell box open over a reference cell, its frame whole inside the grid
        ZyEditBox* editor = dialog->CalibrationPage()->EditCell(4);
        ASSERT_NE(nullptr, editor);
        guitest::WaitForPaint();
        // An editor lower than its best size would cut its text or frame, which matters most with
        // the larger fonts.
        EXPECT_GE(editor->GetSize().y, editor->GetBestSize().y) << suffix;
        EXPECT_TRUE(wxRect(editor->GetParent()->GetClientSize()).Contains(editor->GetRect())) << suffix;
        guitest::SaveScreenshot(dialog, std::string("spot_settings_user_calibration_editing_") + suffix +
                                            guitest::DpiSuffix());
        // Ends the edit without storing, so that the dialog isn't destroyed with an editor open.
        dialog->CalibrationPage()->Grid(1)->EndCellEdit(0);
        dialog->Destroy();
    });
}
