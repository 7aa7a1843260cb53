/*
 * Checks the small spot dialogs for the range grid and for new shape sizes: which keys their boxes
 * accept, which values OK refuses, and what reaches the record. Input is checked twice, by a
 * filter while typing and by a range check on OK, and a refused OK leaves the dialog open for the
 * script to go on. Cancel has to leave the caller's values alone. The remaining tests check layout
 * and colours on shown dialogs, partly in a child process at 144 dpi.
 */
#include "app/spot/window/ColorTableSetting.h"
#include "app/spot/window/EvaluationRangeCondition.h"
#include "app/spot/window/EvaluationRangeExtProgress.h"
#include "app/spot/window/NewOption.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/spot/window/SpotInvalidPixelSetting.h"
#include "app/spot/window/SpotUserCalibration.h"

#include "app/controls/DialogControlColors.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/UserMessages.h"
#include "app/res/LanguageLibrary.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/EditBoxes.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <functional>
#include <type_traits>

using namespace zy;

namespace {

// Keeps the message texts, so a test can check the limits named in them as well as how many were
// shown. The immediate answer lets the modal script continue after a refusal.
class RecordedMessages : public UserMessages {
public:
    std::vector<std::string> shown;
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back(text);
        return MessageAnswer::Ok;
    }
};

// Handled before it returns, so the next statement of a script already sees a recorded message or
// the closing of the dialog.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(click);
}

// Types into a box through its filter, as a key press would: false when the filter refuses it.
bool Type(ZyEditBox* box, const wxString& text) {
    // The box is emptied first, so the filter judges the new text alone. After a refusal the
    // former value is therefore gone, and a test has to type an accepted text before the box
    // counts again.
    box->TextCtrl()->ChangeValue(wxString());
    box->TextCtrl()->WriteText(text);
    return box->GetValue() == text;
}

} // namespace

TEST(EvaluationRangeCondition, CountsOutsideTheirRangeKeepTheDialogOpen) {
    RecordedMessages messages;
    ModalScript script;
    // The whole dialogue is one script step: a refused OK doesn't close the dialog, so the boxes
    // remain valid through all four presses.
    script.Then([&](wxDialog& d) {
        auto& dialog = static_cast<EvaluationRangeCondition&>(d);
        ZyEditBox* x = dialog.Box(EvaluationRangeCondition::kIdCountX);
        ZyEditBox* y = dialog.Box(EvaluationRangeCondition::kIdCountY);
        ZyEditBox* percent = dialog.Box(EvaluationRangeCondition::kIdPercent);
        EXPECT_EQ("4", x->GetValue());
        EXPECT_EQ("3", y->GetValue());
        EXPECT_EQ("45.5", percent->GetValue());
        // The filter refuses a sign in a count and a second decimal in the percentage, before any
        // range check.
        EXPECT_FALSE(Type(x, "-1"));
        EXPECT_FALSE(Type(percent, "12.34"));
        // Zero passes the filter because it is a plain number; only OK finds it below the minimum
        // of 1.
        EXPECT_TRUE(Type(x, "0"));
        Press(dialog, ZyDialog::kIdOk);
        EXPECT_TRUE(Type(x, "5"));
        // The first value above the limit of 12 is refused, and 12 itself is accepted below. The
        // percentage is tried the same way with 100.1 and 100.0.
        EXPECT_TRUE(Type(y, "13"));
        Press(dialog, ZyDialog::kIdOk);
        EXPECT_TRUE(Type(y, "12"));
        EXPECT_TRUE(Type(percent, "100.1"));
        Press(dialog, ZyDialog::kIdOk);
        EXPECT_EQ(3u, messages.shown.size());
        EXPECT_TRUE(Type(percent, "100.0"));
        Press(dialog, ZyDialog::kIdOk);
    });
    // The vertical count comes first in the record: {3, 4, 45.5f} shows 4 in the X box and 3 in
    // the Y box.
    EvaluationRangeCondition dialog(nullptr, nullptr, messages, {3, 4, 45.5f});
    ASSERT_EQ(ZyDialog::kIdOk, dialog.ShowModal());
    EXPECT_EQ(5, dialog.Record().countX);
    EXPECT_EQ(12, dialog.Record().countY);
    EXPECT_EQ(100.0f, dialog.Record().percent);
    ASSERT_EQ(3u, messages.shown.size());
    // No language texts are given and the recorder supplies none either, so the message comes out
    // in its built-in English form.
    EXPECT_EQ("Please enter a number between 1 and 12.", messages.shown[0]);
    EXPECT_EQ(0, script.Unexpected());
}

// The typed 7 is a valid count, so it is the cancel that keeps it out of the record, not a check.
TEST(EvaluationRangeCondition, CancelKeepsTheCallersValues) {
    ModalScript script;
    script.Then([](wxDialog& d) {
        auto& dialog = static_cast<EvaluationRangeCondition&>(d);
        Type(dialog.Box(EvaluationRangeCondition::kIdCountX), "7");
        Press(dialog, ZyDialog::kIdCancel);
    });
    RecordedMessages messages;
    EvaluationRangeCondition dialog(nullptr, nullptr, messages, {3, 4, 45.5f});
    ASSERT_EQ(ZyDialog::kIdCancel, dialog.ShowModal());
    EXPECT_EQ(4, dialog.Record().countX);
}

TEST(NewOption, SizesOutside10To200AreRefusedAndFractionsShowTruncated) {
    RecordedMessages messages;
    NewShapeSizeRecord record;
    // Shown as "12": the fraction is cut off, where rounding would give 13.
    record.diameter = 12.9f;
    // The dialog has no use for this value in the test; it has to come back unchanged in the
    // record.
    record.callerValue = 1;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& dialog = static_cast<NewOption&>(d);
        ZyEditBox* diameter = dialog.Box(NewOption::kIdDiameter);
        ZyEditBox* width = dialog.Box(NewOption::kIdWidth);
        EXPECT_EQ("12", diameter->GetValue());
        // Sizes are whole positive numbers, so the filter refuses both the sign and the decimal
        // point.
        EXPECT_FALSE(Type(width, "-5"));
        EXPECT_FALSE(Type(width, "5.5"));
        // The width box is labelled "width", the height box "height".
        EXPECT_EQ("{{94}}", dialog.FindWindow(NewOption::kIdWidthLabel)->GetLabel());
        EXPECT_EQ("{{95}}", dialog.FindWindow(NewOption::kIdHeightLabel)->GetLabel());
        // The limits are tried from both sides: 9 and 201 each bring a message, while 10 and 200
        // are accepted.
        EXPECT_TRUE(Type(diameter, "9"));
        Press(dialog, ZyDialog::kIdOk);
        EXPECT_TRUE(Type(diameter, "10"));
        EXPECT_TRUE(Type(width, "201"));
        Press(dialog, ZyDialog::kIdOk);
        EXPECT_EQ(2u, messages.shown.size());
        EXPECT_TRUE(Type(width, "200"));
        Press(dialog, ZyDialog::kIdOk);
    });
    NewOption dialog(nullptr, nullptr, messages, record);
    ASSERT_EQ(ZyDialog::kIdOk, dialog.ShowModal());
    EXPECT_EQ(10.0f, dialog.Record().diameter);
    EXPECT_EQ(200.0f, dialog.Record().width);
    // The height was never typed, so it keeps its default of 50.
    EXPECT_EQ(50.0f, dialog.Record().height);
    EXPECT_EQ(1, dialog.Record().callerValue);
}

TEST(NewOption, CancelKeepsTheCallersSizes) {
    ModalScript script;
    script.Then([](wxDialog& d) {
        auto& dialog = static_cast<NewOption&>(d);
        // 80 lies within the limits of 10 to 200, so nothing but Cancel can discard it.
        Type(dialog.Box(NewOption::kIdHeight), "80");
        Press(dialog, ZyDialog::kIdCancel);
    });
    RecordedMessages messages;
    NewOption dialog(nullptr, nullptr, messages, NewShapeSizeRecord{});
    ASSERT_EQ(ZyDialog::kIdCancel, dialog.ShowModal());
    EXPECT_EQ(50.0f, dialog.Record().height);
}

TEST(SpotDialogs, Screenshots) {
    guitest::UseChildFontResolution();
    // Shared by the dialogs of each language, which hold on to it, so it lives outside the loop.
    RecordedMessages messages;
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        auto* condition = new EvaluationRangeCondition(nullptr, &texts, messages, {3, 4, 30.0f});
        condition->SetPosition(wxPoint(40, 40));
        condition->InitDialog();
        guitest::ShowAndPaint(condition);
        EXPECT_EQ("%", condition->FindWindow(EvaluationRangeCondition::kIdPercentSign)->GetLabel());
        ASSERT_EQ(TextDpi(condition), guitest::At144DpiChild() ? 144 : 96);
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(condition)) << suffix;
        EXPECT_EQ(std::vector<std::string>{}, guitest::EditBoxFaults(condition)) << suffix;
        // a desktop's title bar holds the title whole: in a bold face, beside an icon and three buttons
        wxFont bold = condition->GetFont();
        bold.MakeBold();
        int titleWidth = 0, titleHeight = 0;
        condition->GetTextExtent(condition->GetTitle(), &titleWidth, &titleHeight, nullptr, nullptr, &bold);
        // Four times the text height stands for the icon and the three buttons. A title 200 wide
        // and 16 high needs a dialog at least 264 wide.
        EXPECT_GE(condition->GetSize().x, titleWidth + 4 * titleHeight) << suffix;
        guitest::SaveScreenshot(condition, std::string("range_condition_") + suffix + guitest::DpiSuffix());
        condition->Destroy();
        auto* option = new NewOption(nullptr, &texts, messages, NewShapeSizeRecord{});
        option->SetPosition(wxPoint(40, 40));
        option->InitDialog();
        guitest::ShowAndPaint(option);
        EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(option)) << suffix;
        guitest::SaveScreenshot(option, std::string("new_shape_size_") + suffix + guitest::DpiSuffix());
        option->Destroy();
    });
}

// The spot dialogs' edit boxes that cannot be typed into, disabled or read-only, show a white field
// (the shared control colours), at 96 and 144 dpi.
TEST(SpotDialogs, EditBoxesThatCannotBeTypedIntoAreWhite) {
    // (the colour table and the extraction progress have no edit box)
    static_assert(std::is_base_of_v<SharedControlColors, ColorTableSetting> &&
                  std::is_base_of_v<SharedControlColors, EvaluationRangeExtProgress> &&
                  std::is_base_of_v<SharedControlColors, EvaluationRangeCondition> &&
                  std::is_base_of_v<SharedControlColors, NewOption> &&
                  std::is_base_of_v<SharedControlColors, SpotAdvancedSettings> &&
                  std::is_base_of_v<SharedControlColors, SpotInvalidPixelSetting> &&
                  std::is_base_of_v<SharedControlColors, SpotUserCalibration>);
    guitest::UseChildFontResolution();
    LanguageLibrary english;
    ASSERT_TRUE(english.Load(LanguageLibrary::FileName(0x0409))) << english.Error();
    LanguageTexts texts(english);
    RecordedMessages messages;
    // Holds functions instead of dialogs, so that each dialog is made only when its turn comes.
    // They refer to the texts and messages above, which have to outlive the loop.
    const std::vector<std::pair<const char*, std::function<ZyDialog*()>>> dialogs = {
        {"range_condition",
         [&] {
             return new EvaluationRangeCondition(nullptr, &texts, messages, {3, 4, 30.0f});
         }},
        {"new_shape_size", [&] { return new NewOption(nullptr, &texts, messages, NewShapeSizeRecord{}); }},
        {"spot_advanced",
         [&] { return new SpotAdvancedSettings(nullptr, SpotAdvancedSettingsRecord{}, &texts, messages); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        ZyDialog* dialog = make();
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        int boxes = 0;
        EXPECT_EQ(std::vector<std::string>{}, guitest::LockedEditBoxFaults(dialog, &boxes));
        // The number of boxes looked at must not be zero, or a dialog in which the search found
        // nothing would pass as having no faults.
        EXPECT_GT(boxes, 0);
        guitest::SaveScreenshot(dialog, std::string("locked_boxes_") + name + guitest::DpiSuffix());
        dialog->Destroy();
        // Destroy() only schedules the deletion of a top-level window; handling events lets it
        // happen before the next dialog opens.
        guitest::Pump(10);
    }
}

TEST(SpotDialogs, EditBoxesThatCannotBeTypedIntoAreWhiteAt144Dpi) {
    // Inside the child this test has to skip, or it would start a further child of its own.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("SpotDialogs.EditBoxesThatCannotBeTypedIntoAreWhite");
    // The child's output is added to the failure, because its own messages name the dialog and box
    // at fault.
    EXPECT_EQ(0, child.exitCode) << child.output;
}
