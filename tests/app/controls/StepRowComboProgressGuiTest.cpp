/*
 * Drives the skinned step row, combo boxes, progress bar, spin control and layout manager in a
 * live dialog and checks values, notifications and single pixels. Apart from the layout test,
 * which only resizes, a test creates its controls on a Host, shows and paints it, and then sends
 * simulated input. Effects can arrive later through the event loop, so many checks first wait for
 * their condition; the wait's result is dropped, and the assertion that follows is what fails. The
 * fixture destroys the windows after each test, so the tests allocate with new and never delete.
 */
#include "gui/GuiTest.h"

#include "app/controls/CCustomLineTypeComboBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyProgress.h"
#include "app/controls/CZySPControl.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/DialogLayoutManager.h"
#include "app/controls/ZyDialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace zy {
namespace {

using guitest::PixelAt;

// The binding is made in the constructor, so selections sent before the dialog is shown are
// recorded too.
class Host : public ZyDialog {
public:
    Host() : ZyDialog(nullptr, wxID_ANY, "controls", wxSize(900, 300), nullptr) {
        SetPosition(wxPoint(60, 60));
        Bind(EVT_TAB_FLOW_SELECT, [this](wxCommandEvent& e) { selections.push_back(e.GetInt()); });
    }
    std::vector<int> selections;
};

class PeripheralControls : public testing::Test {
protected:
    void TearDown() override {
        // Destroying a top-level window only queues it for deletion, so the list can be walked
        // here; the pump afterwards lets the queued deletions run before the next test.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Moves the pointer to the bottom left corner, 2 pixels inside the client area and clear of
    // the controls, so that no hover look spoils a pixel check.
    void Park(wxWindow* dialog) { guitest::MouseTo(dialog, wxPoint(2, dialog->GetClientSize().y - 2)); }
};

TEST_F(PeripheralControls, StepRowSelectsOnlyOnPressAndReleaseOfOneItem) {
    auto* host = new Host;
    auto* row = new CZyTabFlow;
    row->Create(10, 10, host, 0, 500);
    row->AddItem("Finder", 3218);
    row->AddItem("Condition", 3233);
    row->AddItem("Perform", 3234);
    // Items are 246 wide, so item 0 covers x 0 to 245 and item 1 covers 246 to 491; the clicks
    // below at x 100 and 300 rely on this.
    EXPECT_EQ(row->GetSize(), wxSize(3 * 246, 48));
    row->SetCurSel(0);
    EXPECT_EQ(host->selections, std::vector<int>{0}) << "SetCurSel with the current item notifies";
    guitest::ShowAndPaint(host);

    // Pressed on item 0 and released on item 1: the items differ, so neither the selection nor the
    // list of notifications may change.
    guitest::MouseDown(row, {100, 24});
    guitest::MouseUp(row, {300, 24});
    guitest::WaitFor([&] { return host->selections.size() == 1u; });
    EXPECT_EQ(row->GetCurSel(), 0);
    EXPECT_EQ(host->selections.size(), 1u);

    guitest::MouseDown(row, {300, 24});
    guitest::MouseUp(row, {300, 24});
    guitest::WaitFor([&] { return row->GetCurSel() == 1; });
    EXPECT_EQ(row->GetCurSel(), 1);
    EXPECT_EQ(host->selections, (std::vector<int>{0, 1}));

    // The first Right goes from item 1 to item 2, the last one; the second has nowhere to go and
    // must not add another 2 to the list.
    guitest::Key(row, WXK_RIGHT);
    guitest::Key(row, WXK_RIGHT);
    guitest::WaitFor([&] { return row->GetCurSel() == 2; });
    EXPECT_EQ(row->GetCurSel(), 2);
    EXPECT_EQ(host->selections, (std::vector<int>{0, 1, 2})) << "Right on the last item does nothing";
}

TEST_F(PeripheralControls, ComboButtonPictureFollowsTheState) {
    auto* host = new Host;
    wxArrayString items;
    items.Add("One");
    items.Add("Two");
    auto* box = new CZyCMBox;
    box->Create(host, wxID_ANY, wxPoint(20, 100), wxSize(160, 24), items, wxCB_READONLY);
    box->LoadImages(0);
    box->SetSelection(0);
    auto* lines = new CCustomLineTypeComboBox;
    lines->Create(host, wxID_ANY, wxPoint(220, 100), wxSize(120, 24));
    lines->SetSelection(3);
    guitest::ShowAndPaint(host);
    Park(host);
    // 12 pixels from the right edge of the 160 wide box and halfway down its height of 24, so the
    // sample at (148, 12) falls on the button picture.
    const wxPoint arrow(160 - 12, 12);
    // the dialog focuses the first box: a focused drop-down list shows 3294
    EXPECT_EQ(box->CurrentLook().slot, wxWindow::FindFocus() == box ? ComboLook::Focused : ComboLook::Normal);
    EXPECT_EQ(PixelAt(box, arrow), 0x666666u);
    EXPECT_EQ(PixelAt(lines, {40, 12}), 0xFFFFFFu) << "no drawing library bound: samples stay white";

    box->Disable();
    guitest::MouseTo(box, {40, 12});
    guitest::WaitFor([&] { return PixelAt(box, arrow) == 0xCCCCCCu; });
    EXPECT_EQ(box->CurrentLook().slot, ComboLook::Disabled);
    EXPECT_EQ(PixelAt(box, arrow), 0xCCCCCCu) << "3291 under the mouse too";

    box->Enable();
    box->Popup();
    guitest::WaitFor([&] { return box->IsPopupShown(); });
    // Column 0 is the box's outermost column, so the sample hits the border and not the item area.
    guitest::WaitFor([&] { return PixelAt(box, {0, 12}) == 0x0080C0u; });
    EXPECT_EQ(box->CurrentLook(), (ComboLook::Look{ComboLook::Focused, true}));
    EXPECT_EQ(PixelAt(box, {0, 12}), 0x0080C0u) << "blue border around the item area";
    box->Dismiss();
    guitest::Pump(30);
}

// The list measures and draws its items while it opens, moves, scrolls and goes away with its
// window; none of that may reach the toolkit's plain list (it asserts).
TEST_F(PeripheralControls, ComboListSurvivesKeysWheelAndClosingWithTheListOpen) {
    auto* host = new Host;
    wxArrayString items;
    for (int i = 0; i < 30; ++i)
        items.Add(wxString::Format("Item %d", i));
    auto* box = new CZyCMBox;
    box->Create(host, wxID_ANY, wxPoint(20, 100), wxSize(160, 24), items, wxCB_READONLY);
    box->LoadImages(0);
    box->SetSelection(0);
    auto* lines = new CCustomLineTypeComboBox;
    lines->Create(host, wxID_ANY, wxPoint(220, 100), wxSize(120, 24));
    lines->SetSelection(3);
    guitest::ShowAndPaint(host);
    // The cast gives both list elements one type, which the braced list needs; the loop then runs
    // the same steps on the plain box and on the derived one.
    for (CZyCMBox* combo : {box, static_cast<CZyCMBox*>(lines)}) {
        combo->SetFocus();
        guitest::Key(combo, WXK_DOWN, wxMOD_ALT);
        guitest::WaitForPaint();
        // Alt+Down may or may not have opened the list by now; opening it here makes sure that the
        // steps below have a list to work on.
        if (!combo->IsPopupShown()) combo->Popup();
        guitest::WaitFor([&] { return combo->IsPopupShown(); });
        // The keys and the wheel go to the control inside the popup, not to the combo box itself.
        wxWindow* list = combo->GetPopupControl()->GetControl();
        // Up comes straight after Home, so it is pressed at the top of the list; the letter is the
        // one that the captions "Item 0" to "Item 29" start with.
        for (int key : {int(WXK_DOWN), int(WXK_DOWN), int(WXK_PAGEDOWN), int(WXK_END), int(WXK_HOME),
                        int(WXK_UP), int('I')})
            guitest::Key(list, key);
        // One notch down: -120 / 120 = -1, at three lines a notch. The event is handed straight to
        // the list's handler, so it does not matter where the pointer is.
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        list->GetEventHandler()->ProcessEvent(wheel);
        guitest::WaitForPaint();
        guitest::Key(list, WXK_ESCAPE);
        guitest::WaitFor([&] { return !combo->IsPopupShown(); });
        // A click 8 pixels from the right edge, on the button. It can leave the list open again,
        // which is why the code after the loop asks before it calls Popup.
        guitest::MouseDown(combo, {combo->GetSize().x - 8, 12});
        guitest::MouseUp(combo, {combo->GetSize().x - 8, 12});
        guitest::WaitForPaint();
    }
    // leave the last list open and close the dialog under it
    if (!lines->IsPopupShown()) lines->Popup();
    guitest::WaitFor([&] { return lines->IsPopupShown(); });
    box->Popup();
    guitest::WaitForPaint();
    // Nothing is asserted in this test: it passes by getting through the destruction and the pump
    // without a crash or a toolkit assert.
    host->Destroy();
    guitest::Pump(100);
}

TEST_F(PeripheralControls, ProgressAndSpinPictures) {
    auto* host = new Host;
    auto* progress = new CZyProgress(host, wxID_ANY, wxPoint(20, 60), wxSize(300, 40));
    progress->LoadImages();
    EXPECT_EQ(progress->GetSize(), wxSize(300, 27)) << "as high as the frame picture";
    progress->SetRange(0, 100);
    auto* spin = new CZySPControl(host, wxID_ANY, wxPoint(400, 60), wxSize(22, 22));
    spin->LoadImages();
    spin->SetRange(0, 10);
    guitest::ShowAndPaint(host);
    Park(host);
    EXPECT_EQ(PixelAt(progress, {150, 13}), 0xFFFFFFu) << "position 0: no bar";
    // The end of the range fills the bar completely: of columns 0 to 299 it covers up to 298, and
    // 299 still belongs to the frame.
    progress->SetPos(100);
    guitest::WaitFor([&] { return PixelAt(progress, {298, 13}) == 0x666666u; });
    EXPECT_EQ(PixelAt(progress, {298, 13}), 0x666666u) << "the bar reaches W - 2";
    EXPECT_EQ(PixelAt(progress, {299, 13}), 0x999999u) << "the frame's last column stays";

    // The control is 22 high: y 4 lies in the upper half, which steps up, and y 18 in the lower
    // half, which steps down.
    guitest::MouseDown(spin, {11, 4});
    EXPECT_EQ(spin->CurrentSlot(), 1); // 3307
    EXPECT_EQ(PixelAt(spin, {4, 3}), 0x999999u);
    guitest::MouseUp(spin, {11, 4});
    // held, it steps and repeats after a while (a busy machine holds it longer)
    const int held = spin->GetValue();
    EXPECT_GE(held, 1);
    // The hold left the value at 1 or more, so one step down stays inside the range that starts at
    // 0.
    guitest::Click(spin, {11, 18});
    EXPECT_EQ(spin->GetValue(), held - 1) << "a click steps once";
    guitest::MouseDown(spin, {11, 18});
    EXPECT_EQ(spin->CurrentSlot(), 4); // 3303
    guitest::MouseUp(spin, {11, 18});
    spin->Disable();
    // The pointer rests on the upper half, yet the disabled picture must win over a hover look.
    guitest::MouseTo(spin, {11, 4});
    guitest::WaitFor([&] { return spin->CurrentSlot() == 3; });
    EXPECT_EQ(spin->CurrentSlot(), 3); // 3301
    guitest::SaveScreenshot(host, "controls-progress-spin");
}

TEST_F(PeripheralControls, LayoutManagerMovesRealWindowsAndForgetsADestroyedReference) {
    auto* host = new Host;
    host->SetClientSize(400, 300);
    auto* anchor = new wxWindow(host, wxID_ANY, wxPoint(300, 250), wxSize(80, 30));
    auto* follower = new wxWindow(host, wxID_ANY, wxPoint(320, 200), wxSize(40, 20));
    DialogLayoutManager layout(host);
    // The gaps at this moment are what the layout keeps: the anchor ends 400 - 380 = 20 from the
    // right and 300 - 280 = 20 from the bottom, and the follower ends 380 - 360 = 20 before the
    // anchor's right edge. At 500 x 360 the anchor moves to 500 - 20 - 80 = 400 and 360 - 20 - 30
    // = 310, the follower to 480 - 20 - 40 = 420; its y stays, as it has no bottom flag.
    layout.AddControl(anchor, nullptr,
                      DialogLayoutManager::DLM_KEEP_RIGHT | DialogLayoutManager::DLM_KEEP_BOTTOM);
    layout.AddControl(follower, anchor, DialogLayoutManager::DLM_KEEP_RIGHT);
    host->SetClientSize(500, 360);
    layout.LayoutControls();
    EXPECT_EQ(anchor->GetPosition(), wxPoint(400, 310));
    EXPECT_EQ(follower->GetPosition(), wxPoint(420, 200));
    // A child window is deleted at once, so the next layout runs with the reference gone. The
    // follower's gap of 20 then counts from the dialog's right edge: 600 - 20 - 40 = 540.
    anchor->Destroy();
    host->SetClientSize(600, 360);
    layout.LayoutControls();
    EXPECT_EQ(follower->GetPosition().x, 600 - 20 - 40);
}

} // namespace
} // namespace zy
