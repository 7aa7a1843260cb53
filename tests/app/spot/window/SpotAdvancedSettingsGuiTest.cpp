#include "app/spot/window/SpotAdvancedSettings.h"

#include "app/controls/CInPlaceEdit.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyListCtrl.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/SpotInvalidPixelSetting.h"
#include "app/spot/window/SpotUserCalibration.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace zy;

namespace {

class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }
};

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

// The user picks a tab: true when the dialog let the page change.
bool ChooseTab(SpotAdvancedSettings& dialog, int tab) {
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, SpotAdvancedSettings::kIdTabs, tab,
                             dialog.Tabs()->GetSelection());
    changing.SetEventObject(dialog.Tabs());
    dialog.Tabs()->ProcessWindowEvent(changing);
    if (!changing.IsAllowed()) return false;
    dialog.Tabs()->SetSelection(tab);
    return true;
}

wxString Cell(SpotAdvancedSettings& dialog, int grid, int column) {
    return dialog.CalibrationPage()->Grid(grid)->GetItemText(0, column);
}

} // namespace

TEST(SpotAdvancedSettings, DefaultsAreShownAndInvalidValuesKeepThePage) {
    RecordedMessages messages;
    SpotAdvancedSettings dialog(nullptr, SpotAdvancedSettingsRecord{}, nullptr, &messages);
    dialog.InitDialog();
    EXPECT_EQ("30.00", dialog.InvalidPixelPage()->ThresholdBox()->GetValue());
    EXPECT_FALSE(dialog.InvalidPixelPage()->ThresholdBox()->IsEnabled());
    for (int grid = 0; grid < 2; ++grid) {
        EXPECT_EQ("160.0000", Cell(dialog, grid, 0));
        EXPECT_EQ("0.3130", Cell(dialog, grid, 1));
        EXPECT_EQ("0.3290", Cell(dialog, grid, 2));
    }
    // A threshold out of range: neither the tab change nor OK leaves the page.
    dialog.InvalidPixelPage()->ThresholdBox()->SetValue("100.01");
    EXPECT_FALSE(ChooseTab(dialog, 1));
    EXPECT_FALSE(dialog.Validate() && dialog.TransferDataFromWindow());
    EXPECT_EQ((std::vector<int>{61715, 61715}), messages.shown);
    EXPECT_EQ(0, dialog.Tabs()->GetSelection());
    dialog.InvalidPixelPage()->ThresholdBox()->SetValue("12.5");
    EXPECT_TRUE(ChooseTab(dialog, 1));

    // An invalid calibration value: message 126, the editor on the cell, the page stays.
    EXPECT_EQ(0x808080u, dialog.CalibrationPage()->Grid(0)->GetCellTextColour(0, 1).GetRGB());
    dialog.CalibrationPage()->Switch()->SetCheck(1);
    wxCommandEvent on(wxEVT_CHECKBOX, SpotUserCalibration::kIdSwitch);
    dialog.CalibrationPage()->ProcessWindowEvent(on);
    EXPECT_EQ(0u, dialog.CalibrationPage()->Grid(0)->GetCellTextColour(0, 1).GetRGB());
    EXPECT_TRUE(dialog.CalibrationPage()->Grid(1)->IsEnabled());
    dialog.CalibrationPage()->Grid(1)->SetItemText(0, 1, "1.0000");
    EXPECT_FALSE(ChooseTab(dialog, 0));
    EXPECT_EQ(126, messages.shown.back());
    ASSERT_NE(nullptr, dialog.CalibrationPage()->Grid(1)->Editor());
    EXPECT_EQ(1, dialog.CalibrationPage()->Grid(1)->Editor()->Column());
    dialog.CalibrationPage()->Grid(1)->Editor()->ChangeValue("0.31");
    dialog.CalibrationPage()->Grid(1)->EndEdit();
    EXPECT_EQ("0.3100", Cell(dialog, 1, 1));

    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    const SpotAdvancedSettingsRecord& r = dialog.Record();
    EXPECT_EQ(0, r.invalidPixelOn);
    EXPECT_EQ(30.0f, r.thresholdPercent); // exclusion off: the stored threshold stays
    EXPECT_EQ(1, r.userCalibrationOn);
    EXPECT_EQ(UserCalibData::Point, r.userCalib.type);
    EXPECT_DOUBLE_EQ(0.31, r.userCalib.white.reference.x);
}

TEST(SpotAdvancedSettings, TheCellEditorTakesSignedNumbersOfFourDecimals) {
    EXPECT_EQ("0.0000", SpotUserCalibration::CellText("abc", L'.'));
    EXPECT_EQ("-1.5000", SpotUserCalibration::CellText("-1.5", L'.'));
    EXPECT_EQ("2,2500", SpotUserCalibration::CellText("2,25", L','));

    SpotAdvancedSettingsRecord record;
    record.userCalibrationOn = 1;
    SpotAdvancedSettings dialog(nullptr, record, nullptr, nullptr);
    dialog.InitDialog();
    CInPlaceEdit* editor = dialog.CalibrationPage()->EditCell(0);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ("160.0000", editor->GetValue());
    editor->SetValue("12.34567"); // a fifth decimal is refused
    EXPECT_EQ("160.0000", editor->GetValue());
    editor->SetValue("-12.5");
    EXPECT_EQ("-12.5", editor->GetValue());
    dialog.CalibrationPage()->Grid(0)->EndEdit();
    EXPECT_EQ("-12.5000", Cell(dialog, 0, 0));

    // A click on a cell opens its editor at once; the row is never shown selected.
    dialog.SetPosition(wxPoint(40, 40));
    dialog.Tabs()->SetSelection(1);
    guitest::ShowAndPaint(&dialog);
    MyListCtrl* reference = dialog.CalibrationPage()->Grid(1);
    const wxRect cell = reference->CellRectInList(0, 2);
    guitest::MouseDown(reference, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    guitest::MouseUp(reference, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    ASSERT_TRUE(guitest::WaitFor([&] { return reference->Editor() != nullptr; }));
    EXPECT_EQ(2, reference->Editor()->Column());
    EXPECT_EQ(0, reference->GetSelectedCount());
    reference->EndEdit();
}

TEST(SpotAdvancedSettings, EnabledStatesFollowTheSwitchesAndOkClosesWithTheRecord) {
    SpotAdvancedSettingsRecord record;
    record.invalidPixelOn = 1;
    record.invalidPixelPlane = 1;
    record.thresholdPercent = 45.0f;
    ModalScript script;
    script.Then([](wxDialog& d) {
        auto& dialog = static_cast<SpotAdvancedSettings&>(d);
        SpotInvalidPixelSetting* page = dialog.InvalidPixelPage();
        EXPECT_TRUE(page->ThresholdBox()->IsEnabled());
        EXPECT_EQ(1, page->PlaneButton(1)->GetCheck());
        page->PlaneButton(2)->SetCheck(1);
        page->ThresholdBox()->SetValue("55.25");
        dialog.AllRangesBox()->SetCheck(1);
        wxCommandEvent toggled(wxEVT_CHECKBOX, SpotAdvancedSettings::kIdAllRanges);
        dialog.ProcessWindowEvent(toggled);
        Press(dialog, ZyDialog::kIdOk);
    });
    SpotAdvancedSettings dialog(nullptr, record, nullptr, nullptr);
    ASSERT_EQ(ZyDialog::kIdOk, dialog.ShowModal());
    EXPECT_EQ(2, dialog.Record().invalidPixelPlane);
    EXPECT_EQ(55.25f, dialog.Record().thresholdPercent);
    EXPECT_EQ(1, dialog.Record().applyToAllRanges);
    EXPECT_EQ(UserCalibData::None, dialog.Record().userCalib.type);
    EXPECT_EQ(0, script.Unexpected());
}

TEST(SpotAdvancedSettings, SharedControlColours) {
    ZyDialog dialog(nullptr, wxID_ANY, "colours", wxSize(300, 120), nullptr);
    auto* label = new wxStaticText(&dialog, wxID_ANY, "Label", wxPoint(10, 10));
    auto* enabled = new wxTextCtrl(&dialog, wxID_ANY, "on", wxPoint(10, 40));
    auto* disabled = new wxTextCtrl(&dialog, wxID_ANY, "off", wxPoint(10, 80));
    auto* readOnly =
        new wxTextCtrl(&dialog, wxID_ANY, "fixed", wxPoint(150, 80), wxDefaultSize, wxTE_READONLY);
    disabled->Disable();
    dialog.InitDialog();
    EXPECT_EQ(*wxWHITE, disabled->GetBackgroundColour());
    EXPECT_EQ(*wxWHITE, readOnly->GetBackgroundColour());
    EXPECT_FALSE(enabled->UseBgCol());
    dialog.SetPosition(wxPoint(40, 40));
    guitest::ShowAndPaint(&dialog);
    // The label has no background of its own: beside its text the dialog's picture shows.
    const wxRect r = label->GetRect();
    EXPECT_EQ(guitest::PixelAt(&dialog, wxPoint(r.x - 2, r.y + 1)),
              guitest::PixelAt(&dialog, wxPoint(r.x, r.y)));
}

TEST(SpotAdvancedSettings, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        SpotAdvancedSettingsRecord record;
        record.invalidPixelOn = 1;
        record.userCalibrationOn = 1;
        auto* dialog = new SpotAdvancedSettings(nullptr, record, &texts, nullptr);
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix;
        guitest::SaveScreenshot(dialog,
                                std::string("spot_settings_invalid_pixels_") + suffix + guitest::DpiSuffix());
        dialog->Tabs()->SetSelection(1);
        guitest::Pump(100);
        guitest::SaveScreenshot(dialog, std::string("spot_settings_user_calibration_") + suffix +
                                            guitest::DpiSuffix());
        dialog->Destroy();
    });
}
