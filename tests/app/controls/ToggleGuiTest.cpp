/*
 * Checks when skinned check boxes and radio buttons change state, which notifications they send
 * and which pictures they show. ToggleDialog records the events in order, and the tests compare
 * that record with the control's state after single presses, releases and keys. Press and release
 * are sent separately, because the mouse acts at the press and Space at the release. Focus is
 * awaited before keys are sent.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/ZyDialog.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zy {
namespace {

using guitest::PixelAt;

// Records the check box and radio notifications with the state they carry.
class ToggleDialog : public ZyDialog {
public:
    ToggleDialog() : ZyDialog(nullptr, wxID_ANY, "toggles", wxSize(420, 240), nullptr) {
        // One lambda serves both event types, so the record keeps a single order across check
        // boxes and radio buttons.
        auto record = [this](wxCommandEvent& e) { events.push_back({e.GetId(), e.GetInt()}); };
        Bind(wxEVT_CHECKBOX, record);
        Bind(wxEVT_RADIOBUTTON, record);
        SetPosition(wxPoint(100, 100));
    }
    // Pairs of control id and the state that the event carried.
    std::vector<std::pair<int, int>> events;
};

class SkinnedToggles : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
};

TEST_F(SkinnedToggles, CheckBoxFlipsAtThePressAndSaysSoAtOnce) {
    auto* dialog = new ToggleDialog;
    auto* box = new CZyCKBox(dialog, 30, "Automatic", wxPoint(20, 20), wxSize(160, 20));
    box->LoadImages();
    guitest::ShowAndPaint(dialog);
    EXPECT_EQ(PixelAt(box, {8, 10}), 0xFFFFFFu) << "unchecked picture inside";

    guitest::MouseDown(box, {8, 10});
    EXPECT_EQ(box->GetCheck(), 1);
    ASSERT_EQ(dialog->events.size(), 1u) << "told at the press";
    EXPECT_EQ(dialog->events[0], std::make_pair(30, 1));
    // The pointer leaves the box before the button goes up, so the release lands on the dialog and
    // must not undo or repeat the flip.
    guitest::MouseTo(dialog, {300, 200});
    guitest::MouseUp(dialog, {300, 200});
    EXPECT_EQ(box->GetCheck(), 1) << "released outside: the flip stays";
    EXPECT_EQ(dialog->events.size(), 1u) << "no second notification on the release";

    box->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return box->HasFocusFlag(); }));
    guitest::KeyDown(box, WXK_SPACE);
    EXPECT_EQ(box->GetCheck(), 1) << "nothing on the key down";
    guitest::KeyUp(box, WXK_SPACE);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(dialog->events.back(), std::make_pair(30, 0));

    // Checked before it is disabled, so that the two pictures compete and slot 3 has to win.
    box->SetCheck(1);
    box->Disable();
    guitest::WaitFor([&] { return box->CurrentSlot() == 3; });
    EXPECT_EQ(box->CurrentSlot(), 3) << "disabled wins over checked";
    EXPECT_EQ(dialog->events.size(), 2u) << "the program's SetCheck does not notify";
}

TEST_F(SkinnedToggles, RadioRingChecksAtThePressAndReportsSpaceReleases) {
    auto* dialog = new ToggleDialog;
    CZyRDButton* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new CZyRDButton(dialog, 40 + i, wxString::Format("Choice %d", i + 1),
                                    wxPoint(20, 20 + 30 * i), wxSize(160, 24));
        radios[i]->LoadImages();
    }
    // LinkCycle takes an array of base class pointers, and an array of derived pointers does not
    // convert to one, hence this second array.
    RadioRingNode* ring[] = {radios[0], radios[1], radios[2]};
    RadioRingNode::LinkCycle(ring, 3);
    radios[0]->SetCheck(1);
    guitest::ShowAndPaint(dialog);
    // The colour of the dot is taken from a checked button instead of being written as a number.
    // The buttons have equal sizes and pictures, so the same point serves for the second one
    // later.
    const unsigned checkedCentre = PixelAt(radios[0], {11, 12});
    EXPECT_NE(checkedCentre, PixelAt(radios[1], {11, 12})) << "the dot shows";

    guitest::MouseDown(radios[1], {11, 12});
    guitest::MouseUp(radios[1], {11, 12});
    // The weights 1, 2 and 4 give each combination its own sum, so 2 means that only the middle
    // button is checked.
    EXPECT_EQ(radios[0]->GetCheck() + radios[1]->GetCheck() * 2 + radios[2]->GetCheck() * 4, 2);
    // One event for the whole change: button 0 loses its check without a notification of its own.
    ASSERT_EQ(dialog->events.size(), 1u);
    EXPECT_EQ(dialog->events[0].first, 41);
    guitest::WaitFor([&] { return PixelAt(radios[1], {11, 12}) == checkedCentre; });
    EXPECT_EQ(PixelAt(radios[1], {11, 12}), checkedCentre);

    radios[1]->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return radios[1]->HasFocusFlag(); }));
    guitest::Key(radios[1], WXK_SPACE);
    EXPECT_EQ(dialog->events.size(), 2u) << "Space on the checked button still reports its release";
    EXPECT_EQ(dialog->events.back().first, 41);
    guitest::SaveScreenshot(dialog, "controls-toggles");
}

} // namespace
} // namespace zy
