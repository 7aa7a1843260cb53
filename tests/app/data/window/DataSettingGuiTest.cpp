/*
 * Opens the DataSetting dialog in real windows and checks the layout of its four pages, the white
 * fields of locked edit boxes, the enabled state of its controls and the number texts its boxes
 * accept. A test builds a DataSettingModel, hands it to a dialog, calls InitDialog before it looks
 * at the controls and ends with Destroy. The two 144 dpi tests start another test of this file by
 * its full name in a child process, so renaming that test means changing the string as well. The
 * dialogs share one message object that turns a raised message into a test failure.
 */
#include "app/controls/CZyCKBox.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/data/window/DataSetting.h"
#include "app/res/LanguageLibrary.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/EditBoxes.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zy;

namespace {

// The layout tests raise no message; the refusals are read from the screen in the program's tests.
class NoMessages : public UserMessages {
public:
    std::optional<std::string> Text(int) override { return std::nullopt; }
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        // ADD_FAILURE records the failure and carries on, so the Ok below still answers the dialog
        // and no run waits for a click.
        ADD_FAILURE() << "message " << id << ": " << text;
        return MessageAnswer::Ok;
    }
};
// It holds no state, so one object can serve the dialogs of all tests, and with static lifetime it
// outlives them.
NoMessages g_noMessages;

TEST(DataSettingGui, PagesInThreeLanguages) {
    guitest::UseChildFontResolution();
    DataSettingsRecord next;
    // The correction and the exclusion are both on here, so the pages are pictured with the boxes
    // that depend on them in use; the locked boxes have their own test below.
    next.imageCorrection = 1;
    next.invalidPixelExclusion = 1;
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        auto* dialog =
            new DataSetting(nullptr, &texts, g_noMessages, DataSettingModel::ForNextMeasurement(next, 0));
        dialog->SetPosition(wxPoint(40, 40));
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        // The resolution is checked before the layout, because faults found at the wrong text size
        // would say nothing about this run. A failed ASSERT leaves the lambda, not the whole test.
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        const char* names[4] = {"size", "invalid_pixels", "image_correction", "luminance"};
        for (int page = 0; page < 4; ++page) {
            ASSERT_TRUE(dialog->SelectPage(page)) << page;
            guitest::WaitForPaint();
            // The faults come back as texts and are compared with an empty list, so a failure
            // prints what is wrong and not merely that something is.
            EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog)) << suffix << page;
            EXPECT_EQ(std::vector<std::string>{}, guitest::EditBoxFaults(dialog)) << suffix << page;
            guitest::SaveScreenshot(dialog, std::string("data_setting_") + names[page] + "_" + suffix +
                                                guitest::DpiSuffix());
        }
        dialog->Destroy();
    });
}

TEST(DataSettingGui, PagesAt144Dpi) {
    // The child process has the 144 dpi setting already; without this skip, a child that ran this
    // test would start a further child.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("DataSettingGui.PagesInThreeLanguages");
    // The child's own failures appear in its output, so that output is attached as the message
    // here.
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The pages' edit boxes that cannot be typed into, disabled or read-only, show a white field (the
// shared control colours). Pictured with the exclusion and the correction off: their boxes disabled.
TEST(DataSettingGui, EditBoxesThatCannotBeTypedIntoAreWhite) {
    guitest::UseChildFontResolution();
    LanguageLibrary english;
    // 0x0409 is the Windows language identifier of English (United States).
    ASSERT_TRUE(english.Load(LanguageLibrary::FileName(0x0409))) << english.Error();
    LanguageTexts texts(english);
    auto* dialog = new DataSetting(nullptr, &texts, g_noMessages,
                                   DataSettingModel::ForNextMeasurement(DataSettingsRecord{}, 0));
    dialog->SetPosition(wxPoint(40, 40));
    dialog->InitDialog();
    guitest::ShowAndPaint(dialog);
    const char* names[4] = {"size", "invalid_pixels", "image_correction", "luminance"};
    int all = 0;
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(dialog->SelectPage(page)) << page;
        guitest::WaitForPaint();
        guitest::SaveScreenshot(dialog,
                                std::string("data_setting_locked_") + names[page] + guitest::DpiSuffix());
        // LockedEditBoxFaults reports through this pointer how many locked boxes it looked at on
        // the page.
        int boxes = 0;
        EXPECT_EQ(std::vector<std::string>{}, guitest::LockedEditBoxFaults(dialog, &boxes)) << page;
        all += boxes;
    }
    // An empty fault list would also come from pages on which no locked box was found, so the
    // total over the four pages has to reach 7 for the checks above to mean anything.
    EXPECT_GE(all, 7);
    dialog->Destroy();
}

TEST(DataSettingGui, EditBoxesThatCannotBeTypedIntoAreWhiteAt144Dpi) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("DataSettingGui.EditBoxesThatCannotBeTypedIntoAreWhite");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST(DataSettingGui, LockedCorrectionAndStoredSize) {
    DataSettingsRecord block;
    block.dataSize = 490;
    // The record asks for the correction, yet the dialog is expected to show its check box
    // unticked and disabled: the stored 1 must not reach the control for this measurement.
    block.imageCorrection = 1;
    DataSettingModel model = DataSettingModel::ForMeasurement(block, 490, 0, 8, 0);
    auto* dialog = new DataSetting(nullptr, nullptr, g_noMessages, model);
    dialog->InitDialog();
    auto* correction = dynamic_cast<CZyCKBox*>(dialog->FindWindow(1025));
    // The cast gives null both when there is no window with this id and when it is of another
    // class, so this one check covers both.
    ASSERT_NE(nullptr, correction);
    EXPECT_FALSE(correction->IsEnabled());
    EXPECT_FALSE(correction->IsChecked());
    EXPECT_FALSE(dialog->FindWindow(837)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(838)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(839)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(1029)->IsEnabled()); // rows box off while correction is off
    // Leaving a page with good values moves on.
    EXPECT_TRUE(dialog->SelectPage(3));
    EXPECT_TRUE(dialog->Validate());
    dialog->Destroy();
}

// Each number box takes the decimals its value has and no minus sign (no range reaches below 0).
TEST(DataSettingGui, NumberBoxesTakeTheirDecimals) {
    struct Case {
        int box;
        // The accepted texts are entered in order, and the refused ones are tried afterwards over
        // the last accepted text.
        std::vector<std::string> taken;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {849, {"100", "99.99", "0.5"}, {"0.001", "-1", "5.125"}}, // invalid-pixel threshold
        {853, {"0.01", "100"}, {"0.001", "-5"}},                  // reflectance
        {1029, {"12", "1"}, {"1.5", "-1"}},                       // rows
        {1030, {"12"}, {"2.5", "-2"}},                            // columns
        {1028, {"12.125", "10000", "0.01"}, {"12.1255", "-1"}},   // height
        {1026, {"1100.5", "0.001"}, {"0.0001", "-0.5"}},          // width
        {365, {"30.5", "100"}, {"30.55", "-1"}},                  // correction threshold
    };
    DataSettingsRecord next;
    next.imageCorrection = 1;
    next.invalidPixelExclusion = 1;
    auto* dialog =
        new DataSetting(nullptr, nullptr, g_noMessages, DataSettingModel::ForNextMeasurement(next, 0));
    dialog->InitDialog();
    for (const Case& c : cases) {
        auto* box = dynamic_cast<ZyEditBox*>(dialog->FindWindow(c.box));
        ASSERT_NE(nullptr, box) << c.box;
        const auto typed = [box](std::string text) {
            // The cases are written with a point, and the box may use another separator: with a
            // comma, "99.99" is entered as "99,99".
            std::replace(text.begin(), text.end(), '.', char(box->Separator()));
            return wxString::FromUTF8(text);
        };
        for (const std::string& text : c.taken) {
            EXPECT_TRUE(box->SetValue(typed(text))) << c.box << " " << text;
            // The text must also read back unchanged, so "100" may not turn into "100.00".
            EXPECT_EQ(typed(text).utf8_string(), box->GetValue().utf8_string()) << c.box;
        }
        for (const std::string& text : c.refused) {
            // A refusal must leave the box as it was. Box 849 holds "0.5" after its accepted
            // texts, and must still hold "0.5" after "0.001" is refused.
            const wxString kept = box->GetValue();
            EXPECT_FALSE(box->SetValue(typed(text))) << c.box << " " << text;
            EXPECT_EQ(kept.utf8_string(), box->GetValue().utf8_string()) << c.box;
        }
    }
    dialog->Destroy();
}

} // namespace
