/*
 * Drives the ColorTableSetting dialog through synthetic events and checks its lists, its button
 * states and the item lists it gives back. Block 0 holds the colour values and block 1 the
 * statistics, each with a list on offer and a list of chosen entries. Edits stay in the list boxes
 * until TransferDataFromWindow copies them to ValueItems and StatisticItems. The dialog is also
 * painted in each language, and a child run repeats those pictures at 144 dpi.
 */
#include "app/spot/window/ColorTableSetting.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/res/LanguageLibrary.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>

using namespace zy;

namespace {

using Indexes = std::vector<std::int16_t>;

// Hands the click straight to the dialog's handlers, so the dialog need not be on screen. The
// button's enabled state is not looked at; tests check that separately.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

// Selecting from code sends no wxEVT_LISTBOX, so the event is sent by hand once all positions are
// set; without it the dialog would not hear of the change.
void Select(wxListBox* list, std::initializer_list<int> positions) {
    list->DeselectAll();
    for (int p : positions)
        list->SetSelection(p);
    wxCommandEvent changed(wxEVT_LISTBOX, list->GetId());
    changed.SetEventObject(list);
    list->ProcessWindowEvent(changed);
}

// The order buttons are numbers 3 to 6 of a block, the first of them moving the selected entry to
// the top.
bool OrderButtonsEnabled(ColorTableSetting& dialog, int block, std::array<bool, 4> expected) {
    for (int i = 0; i < 4; ++i)
        if (dialog.Button(block, 3 + i)->IsEnabled() != expected[std::size_t(i)]) return false;
    return true;
}

} // namespace

TEST(ColorTableSetting, ListsAndButtonsFollowTheRules) {
    ColorTableSetting dialog(nullptr, nullptr, Indexes{3, 4, 5}, Indexes{0, 1, 2, 3, 4});
    dialog.InitDialog();
    EXPECT_EQ(15u, dialog.Offer(0)->GetCount());
    EXPECT_EQ(5u, dialog.Offer(1)->GetCount());
    ASSERT_EQ(3u, dialog.Chosen(0)->GetCount());
    EXPECT_EQ("{{283}}", dialog.Chosen(0)->GetString(0));
    EXPECT_TRUE(OrderButtonsEnabled(dialog, 0, {false, false, false, false}));

    // adding a chosen entry changes nothing; several are appended in ascending order
    Select(dialog.Offer(0), {14, 3, 0});
    Press(dialog, ColorTableSetting::kFirstValueButton);
    ASSERT_EQ(5u, dialog.Chosen(0)->GetCount());
    // Item numbers and text numbers run differently: item 0 is {{294}} and item 14 is {{282}}.
    // Item 3 is already chosen, so 3, 4, 5 grows to 3, 4, 5, 0, 14.
    EXPECT_EQ("{{294}}", dialog.Chosen(0)->GetString(3));
    EXPECT_EQ("{{282}}", dialog.Chosen(0)->GetString(4));

    Select(dialog.Chosen(0), {0});
    EXPECT_TRUE(OrderButtonsEnabled(dialog, 0, {false, false, true, true}));
    // Two selected rows switch off all four order buttons, even those that row 0 alone allows.
    Select(dialog.Chosen(0), {0, 1});
    EXPECT_TRUE(OrderButtonsEnabled(dialog, 0, {false, false, false, false}));
    Select(dialog.Chosen(0), {4});
    Press(dialog, ColorTableSetting::kFirstValueButton + 3); // to top
    EXPECT_EQ("{{282}}", dialog.Chosen(0)->GetString(0));
    EXPECT_TRUE(dialog.Chosen(0)->IsSelected(0));
    EXPECT_TRUE(OrderButtonsEnabled(dialog, 0, {false, false, true, true}));

    // statistics: remove all
    Press(dialog, ColorTableSetting::kFirstStatisticButton + 2);
    EXPECT_EQ(0u, dialog.Chosen(1)->GetCount());
    // Moving the last entry up made 3, 4, 5, 0, 14 into 14, 3, 4, 5, 0, which can be read back
    // only after this transfer.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ((Indexes{14, 3, 4, 5, 0}), dialog.ValueItems());
    EXPECT_TRUE(dialog.StatisticItems().empty());
}

TEST(ColorTableSetting, CancelKeepsTheCallersLists) {
    ColorTableSetting dialog(nullptr, nullptr, Indexes{3}, Indexes{2});
    dialog.InitDialog();
    // Empties the chosen list on screen; with no transfer after it, ValueItems still returns what
    // the constructor was given.
    Press(dialog, ColorTableSetting::kFirstValueButton + 2);
    EXPECT_EQ((Indexes{3}), dialog.ValueItems());
    EXPECT_EQ((Indexes{2}), dialog.StatisticItems());
}

TEST(ColorTableSetting, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        auto* dialog = new ColorTableSetting(nullptr, &texts, Indexes{3, 4, 5}, Indexes{0, 1, 2, 3, 4});
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        Select(dialog->Chosen(0), {1});
        guitest::ShowAndPaint(dialog);
        // the white field inside the grey frame
        EXPECT_EQ(0xFFFFFFu, guitest::PixelAt(dialog, wxPoint(12, 12)));
        // Stops here if the text resolution is not the one this run is meant for, as the caption
        // check would then judge the wrong layout.
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix;
        guitest::SaveScreenshot(dialog, std::string("color_table_setting_") + suffix + guitest::DpiSuffix());
        dialog->Destroy();
    });
}

// The dialogs of this program's window tests laid out again at 144 dpi, in one child run.
TEST(SpotDialogsAt144Dpi, CaptionedButtonsFitInThreeLanguages) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ColorTableSetting.Screenshots:SpotAdvancedSettings.Screenshots:"
                             "EvaluationRangeExtProgress.Screenshots:SpotDialogs.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}
