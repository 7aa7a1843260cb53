/*
 * Clicks and types on three kinds of tab controls in a shown dialog and checks which events reach
 * the owner. The handlers bound on the dialog collect ids or indexes in local vectors, and the
 * order and length of these show what was sent and what stayed silent. User input notifies, while
 * selections set by the program do not. The handlers capture locals by reference, so they are
 * valid only while the test body runs; the fixture destroys the dialogs afterwards.
 */
#include "gui/GuiTest.h"

#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyTab.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"

#include <wx/bookctrl.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <vector>

namespace zy {
namespace {

class TabsDialog : public ZyDialog {
public:
    TabsDialog() : ZyDialog(nullptr, wxID_ANY, "tabs", wxSize(600, 400), nullptr) {
        SetPosition(wxPoint(100, 100));
    }
};

class Tabs : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
};

TEST_F(Tabs, StripTellsItsOwnerOnlyOfAnotherTabAndLetsThePageTakeClicks) {
    auto* dialog = new TabsDialog;
    auto* strip = new CZyDynamicTab;
    strip->Create(wxRect(20, 20, 300, 200), 30, dialog, 664, true);
    // Ten tabs of 46 pixels need 460, more than the strip's 300, so some are cut off or hidden and
    // the strip has to scroll.
    for (int i = 1; i <= 10; ++i) {
        strip->AddTab(wxString::Format("%d", i));
        strip->RecalcLayout();
    }
    // the page control is a sibling made after the strip, inside its page area
    const wxRect content = strip->GetContentRect();
    // The content rectangle is relative to the strip, so the strip's position is added to place
    // the page in the dialog's coordinates.
    auto* page =
        new wxPanel(dialog, wxID_ANY, strip->GetPosition() + content.GetPosition(), content.GetSize());
    int pageClicks = 0;
    page->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++pageClicks; });
    std::vector<std::pair<wxObject*, int>> told;
    dialog->Bind(EVT_ZY_TAB_SELECTED, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 664);
        told.push_back({e.GetEventObject(), e.GetInt()});
    });
    guitest::ShowAndPaint(dialog);

    guitest::MouseDown(strip, {20, 12});
    guitest::MouseUp(strip, {20, 12});
    EXPECT_TRUE(told.empty()) << "the selected tab";
    // Tab 5 starts at 5 * 46 = 230, so x 240 is inside it. Selecting it also moves the first
    // visible tab from 0 to 1.
    guitest::MouseDown(strip, {5 * 46 + 10, 12}); // the partly shown tab
    guitest::MouseUp(strip, {5 * 46 + 10, 12});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::make_pair(static_cast<wxObject*>(strip), 5));
    EXPECT_EQ(strip->Model().FirstVisible(), 1);
    strip->SetCurSel(9);
    EXPECT_EQ(told.size(), 1u) << "the program's change is not told";

    // The page lies within the strip's own rectangle, so the count rises only if the strip leaves
    // the click to it.
    guitest::MouseDown(page, {20, 20});
    guitest::MouseUp(page, {20, 20});
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(Tabs, TabButtonSendsSpaceToItsNotifyWindowOrClicksWithoutOne) {
    auto* dialog = new TabsDialog;
    auto* notified = new CZyTab(dialog, 70, "Tone", wxPoint(20, 20));
    notified->LoadIconImages(10, 3209, 3210, 3208);
    notified->LoadImages(3322, 3324, 3323, 3321);
    // The command then carries 128 instead of the button's own id 70; the plain button, with no
    // notify window, reports its own id 71.
    notified->SetNotify(dialog, 128);
    auto* plain = new CZyTab(dialog, 71, "Plain", wxPoint(20, 60));
    plain->LoadImages(3322, 3324, 3323, 3321);
    std::vector<int> commands;
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    guitest::ShowAndPaint(dialog);
    EXPECT_EQ(notified->GetSize(), wxSize(200, 26));

    notified->SetFocus();
    // Focus can arrive late, and a key sent before it would not test the button, so the test stops
    // here if it never comes.
    ASSERT_TRUE(guitest::WaitFor([&] { return notified->HasFocusFlag(); }));
    guitest::Key(notified, WXK_SPACE);
    EXPECT_EQ(commands, std::vector<int>{128});
    plain->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return plain->HasFocusFlag(); }));
    guitest::Key(plain, WXK_SPACE);
    EXPECT_EQ(commands, (std::vector<int>{128, 71})) << "a plain button's click";

    // the hovered current tab keeps its bottom row white
    notified->SetSelected(true);
    guitest::MouseTo(notified, {150, 13});
    // The button is 26 high, so y 25 is its bottom row; x 100 is sampled away from the pointer at
    // x 150.
    guitest::WaitFor([&] { return guitest::PixelAt(notified, {100, 25}) == 0xFFFFFFu; });
    EXPECT_EQ(guitest::PixelAt(notified, {100, 25}), 0xFFFFFFu);
}

TEST_F(Tabs, TabControlChangesPagesAndAHandlerMayVeto) {
    auto* dialog = new TabsDialog;
    auto* tabs = new MyTabCtrl(dialog, 212, wxPoint(20, 20), wxSize(400, 200));
    // The pages are children of the inner book, not of the tab control itself.
    for (const char* caption : {"Paths", "Display", "Output"})
        tabs->AddPage(new wxPanel(tabs->Book()), caption);
    // One handler serves the whole test: it reads this flag at the time of each change, so the
    // same click can be refused first and let through later.
    bool veto = false;
    std::vector<int> changed;
    dialog->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [&](wxBookCtrlEvent& e) {
        if (veto) e.Veto();
    });
    dialog->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                 [&](wxBookCtrlEvent& e) { changed.push_back(e.GetSelection()); });
    bool rowFocused = false;
    // Skip passes the event on, so the row's own focus handling still runs after this handler.
    tabs->Row()->Bind(wxEVT_SET_FOCUS, [&](wxFocusEvent& e) {
        rowFocused = true;
        e.Skip();
    });
    guitest::ShowAndPaint(dialog);
    const TabRowLayout row = tabs->Layout();
    // The second argument is the current tab. It matters because the current tab is raised and
    // wider, so the rectangles have to be asked for again after each change: with 0 current here,
    // with 2 current for the next click.
    const wxRect third = row.TabRect(2, 0);
    guitest::MouseDown(tabs->Row(), third.GetPosition() + wxPoint(10, 10));
    guitest::MouseUp(tabs->Row(), third.GetPosition() + wxPoint(10, 10));
    EXPECT_EQ(tabs->GetSelection(), 2);
    EXPECT_EQ(changed, std::vector<int>{2});
    EXPECT_TRUE(tabs->GetPage(2)->IsShown());
    EXPECT_FALSE(tabs->GetPage(0)->IsShown());
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == tabs->Row(); }))
        << "a click focuses the row";
    const wxPoint second = row.TabRect(1, 2).GetPosition() + wxPoint(10, 10);
    veto = true;
    // The refused click leaves tab 2 selected and adds nothing to the changed list; the same click
    // without the veto adds the 1.
    guitest::MouseDown(tabs->Row(), second);
    guitest::MouseUp(tabs->Row(), second);
    EXPECT_EQ(tabs->GetSelection(), 2) << "vetoed";
    veto = false;
    guitest::MouseDown(tabs->Row(), second);
    guitest::MouseUp(tabs->Row(), second);
    EXPECT_EQ(tabs->GetSelection(), 1);
    // keys on the focused row
    tabs->Row()->SetFocus();
    EXPECT_TRUE(guitest::WaitFor([&] { return rowFocused; }, 10000));
    guitest::Key(tabs->Row(), WXK_RIGHT);
    EXPECT_EQ(tabs->GetSelection(), 2) << "Right";
    tabs->SetSelection(0);
    EXPECT_EQ(changed, (std::vector<int>{2, 1, 2})) << "the program's change sends nothing";
    guitest::SaveScreenshot(dialog, "controls-tab-control");
}

} // namespace
} // namespace zy
