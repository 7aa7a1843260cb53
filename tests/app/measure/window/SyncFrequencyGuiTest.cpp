/*
 * Drives the dialog that sets the synchronization frequency: typing, the limits applied at OK, the
 * choice between off and on, and Cancel. Button presses are sent to the dialog as events, and the
 * outcome is read from its return code, Flag, Frequency and the recorded messages. An OK with a
 * value out of range does not close the window: it puts the limit in the box and tells the user,
 * and a second OK accepts it.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyRDButton.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserMessages.h"
#include "app/measure/window/MesumentSyncFreq.h"

#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zy {
namespace {

class Texts : public TextSource {
public:
    // Text 903 is a format with three places, filled with the lowest and highest frequency and the
    // step before it is shown.
    std::optional<std::string> String(unsigned id) const override {
        static const std::map<unsigned, std::string> table = {
            {899, "Synchronous Measurement"},
            {17, "Off"},
            {901, "Synchronize with a signal of"},
            {902, "Hz"},
            {903, "From %.1f to %.1f Hz, steps of %.4f Hz."},
            {632, "OK"},
            {253, "Cancel"}};
        auto it = table.find(id);
        if (it == table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }
};

class RecordedMessages : public UserMessages {
public:
    std::optional<std::string> Text(int) override { return std::nullopt; }
    // Answers at once, so the range message does not hold up the test.
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back({id, text});
        return MessageAnswer::Ok;
    }
    std::vector<std::pair<int, std::string>> shown;
};

class SyncFrequencyDialog : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // The event is handled before ProcessWindowEvent returns, so a dialog that accepts it has
    // already ended when the caller checks.
    void Press(wxDialog* dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog);
        dialog->ProcessWindowEvent(click);
        guitest::WaitForPaint();
    }
    Texts texts;
    RecordedMessages messages;
    MeasureCondition condition;
};

TEST_F(SyncFrequencyDialog, OutOfRangeValueIsReplacedByTheLimitAndConfirmed) {
    condition.syncMode = 1;
    condition.syncFrequency = 60.0;
    auto* dialog = new MesumentSyncFreq(nullptr, condition, &texts, messages);
    dialog->SetPosition(wxPoint(80, 80));
    guitest::ShowAndPaint(dialog);
    EXPECT_EQ(dialog->FrequencyBox()->GetValue(), "60.0000");
    EXPECT_TRUE(dialog->FrequencyBox()->IsEnabled());
    guitest::SaveScreenshot(dialog, "sync-frequency");

    // typed: the box takes digits and one decimal sign only
    dialog->FrequencyBox()->TextCtrl()->SetValue("25a00");
    EXPECT_EQ(dialog->FrequencyBox()->GetValue(), "60.0000");
    // 2500 is well formed, so the box takes it, and Frequency reports it unchanged. The upper
    // limit of 2000 is applied only at OK.
    dialog->FrequencyBox()->TextCtrl()->SetValue("2500");
    EXPECT_EQ(dialog->Frequency(), 2500.0);
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->FrequencyBox()->GetValue(), "2000.0000");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 903);
    EXPECT_EQ(messages.shown[0].second, "From 4.0 to 2000.0 Hz, steps of 0.0001 Hz.");

    // The box now holds the limit itself, which is in range, so this press closes the window
    // without another message.
    Press(dialog, ZyDialog::kIdOk);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdOk);
    EXPECT_EQ(dialog->Flag(), 1);
    EXPECT_EQ(dialog->Frequency(), 2000.0);
}

TEST_F(SyncFrequencyDialog, OffDisablesTheBoxAndCancelRestoresTheCondition) {
    condition.syncMode = 0;
    condition.syncFrequency = 50.0;
    auto* dialog = new MesumentSyncFreq(nullptr, condition, &texts, messages);
    dialog->SetPosition(wxPoint(80, 80));
    guitest::ShowAndPaint(dialog);
    EXPECT_EQ(dialog->OffButton()->GetCheck(), 1);
    EXPECT_FALSE(dialog->FrequencyBox()->IsEnabled());

    // a click on the ring's other button
    guitest::MouseDown(dialog->OnButton(), wxPoint(10, 12));
    guitest::MouseUp(dialog->OnButton(), wxPoint(10, 12));
    guitest::WaitFor([&] { return dialog->OnButton()->GetCheck() == 1; });
    EXPECT_EQ(dialog->OnButton()->GetCheck(), 1);
    EXPECT_EQ(dialog->OffButton()->GetCheck(), 0);
    EXPECT_TRUE(dialog->FrequencyBox()->IsEnabled());
    // The frequency was kept while the box was disabled.
    EXPECT_EQ(dialog->FrequencyBox()->GetValue(), "50.0000");
    dialog->FrequencyBox()->TextCtrl()->SetValue("75");
    EXPECT_EQ(dialog->Frequency(), 75.0);
    guitest::SaveScreenshot(dialog, "sync-frequency-on");

    Press(dialog, ZyDialog::kIdCancel);
    EXPECT_EQ(dialog->GetReturnCode(), ZyDialog::kIdCancel);
    // Cancel goes back to the values the dialog was opened with, off and 50.0, dropping both the
    // click and the typed 75. It also checks no range.
    EXPECT_EQ(dialog->Flag(), 0);
    EXPECT_EQ(dialog->Frequency(), 50.0);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace zy
