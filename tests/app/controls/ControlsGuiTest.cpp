#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyButton.h"
#include "app/controls/CZyDDMenu.h"
#include "app/controls/CZyDList.h"
#include "app/controls/CZyGroupBox.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/SkinPixels.h"
#include "app/controls/UiFont.h"
#include "app/controls/ZyDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <map>

namespace zy {
namespace {

using guitest::PixelAt;

constexpr unsigned kWhite = 0xFFFFFF, kLight = 0xCCCCCC, kMid = 0x999999;

class TableTexts : public TextSource {
public:
    explicit TableTexts(std::map<unsigned, std::string> table) : m_table(std::move(table)) {}
    std::optional<std::string> String(unsigned id) const override {
        auto it = m_table.find(id);
        if (it == m_table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }

private:
    std::map<unsigned, std::string> m_table;
};

// A dialog that counts what its buttons report.
class ProbeDialog : public ZyDialog {
public:
    explicit ProbeDialog(const TextSource* texts = nullptr, wxWindow* parent = nullptr)
        : ZyDialog(parent, wxID_ANY, "{{100}}", wxSize(480, 300), texts) {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            ++clicks[e.GetId()];
            e.Skip();
        });
        SetPosition(wxPoint(100, 100));
    }
    bool TransferDataFromWindow() override {
        ++transfersFromWindow;
        return ZyDialog::TransferDataFromWindow();
    }
    std::map<int, int> clicks;
    int transfersFromWindow = 0;
};

class SkinnedControls : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Pointer parked on the dialog's empty corner: hovering nothing, yet the dialog gets the keys.
    void Park(wxWindow* dialog) { guitest::MouseTo(dialog, wxPoint(2, dialog->GetClientSize().y - 2)); }
};

// A tip that came up while the pointer rests.
bool ATipComesUp() {
    return guitest::WaitFor([] { return guitest::ATipIsShown(); }, 10000);
}

// A tip shown when a dialog or a button's list opens goes away: it stays over neither, nor after the
// dialog closes, though the pointer never moved.
TEST_F(SkinnedControls, ATipGoesWhenADialogOrAListOpens) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(40, 40), wxSize(400, 300));
    auto* button = new wxButton(frame, wxID_ANY, "Export", wxPoint(20, 20), wxSize(120, 40));
    button->SetToolTip("Export values");
    frame->Show();
    guitest::ShowAndPaint(frame);
    const auto hover = [&] {
        guitest::MouseTo(frame, wxPoint(300, 250));
        guitest::MouseTo(button, wxPoint(60, 20));
        return ATipComesUp();
    };
    ASSERT_TRUE(hover()) << "no tip came up: the test shows nothing";
    bool tipInTheLoop = true;
    {
        ModalScript script;
        script.Then([&](wxDialog& dialog) {
            guitest::WaitFor([] { return !guitest::ATipIsShown(); }, 3000);
            tipInTheLoop = guitest::ATipIsShown();
            dialog.EndModal(wxID_CANCEL);
        });
        ProbeDialog dialog(nullptr, frame);
        dialog.ShowModal();
    }
    EXPECT_FALSE(tipInTheLoop) << "over the dialog";
    // Under the pointer that rested through the dialog the button has no tip to show (set back at
    // once, the toolkit showed it after its delay); the pointer moves, the tip is back.
    EXPECT_FALSE(guitest::ATipIsShown()) << "after the dialog";
    EXPECT_EQ("", button->GetToolTipText().utf8_string()) << "a tip set under the resting pointer";
    guitest::MouseTo(frame, wxPoint(300, 250));
    EXPECT_TRUE(guitest::WaitFor([&] { return button->GetToolTipText() == "Export values"; }, 20000))
        << "the tip did not come back: \"" << button->GetToolTipText() << "\"";

    ASSERT_TRUE(hover());
    auto* list = new CZyDDMenu(button);
    const std::vector<std::string> items{"Range statistics", "Spot results"};
    list->SetItems(&items, 160, 22, false);
    list->OpenAt(button->ClientToScreen(wxPoint(0, 40)));
    EXPECT_TRUE(guitest::WaitFor([] { return !guitest::ATipIsShown(); }, 3000)) << "over the list";
    list->End(0);
    frame->Destroy();
}

// The drop-down list button's tip stays away while its list is open, though the pointer rests on
// the button; after a pick in the list the button has its tip again and no hover look.
TEST_F(SkinnedControls, ADropDownButtonsTipStaysOffItsListAndItsHoverEndsWithTheList) {
    guitest::UseChildFontResolution();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(40, 40), wxSize(400, 300));
    auto* list = new CZyDList(new wxPanel(frame), 122, wxPoint(20, 20));
    list->LoadImages(false, 3113, 3115, 3114, 3112);
    list->SetToolTip("Export values");
    list->AddItem("Range statistics");
    list->AddItem("Spot results");
    int chosen = 0;
    frame->Bind(EVT_ZY_DLIST_SELECT, [&](wxCommandEvent&) { ++chosen; });
    list->SetNotify(frame, 122);
    frame->Show();
    guitest::ShowAndPaint(frame);
    const wxPoint middle(list->GetSize().x / 2, list->GetSize().y / 2);
    guitest::MouseTo(frame, wxPoint(300, 250));
    guitest::MouseTo(list, middle);
    ASSERT_TRUE(ATipComesUp()) << "no tip came up: the test shows nothing";
    guitest::Click(list, middle);
    ASSERT_TRUE(guitest::WaitFor([&] { return list->Popup()->IsShown(); }));
    // while its list is open the button has no tip to show
    EXPECT_TRUE(guitest::WaitFor([] { return !guitest::ATipIsShown(); }, 3000))
        << "the tip over the open list";
    EXPECT_EQ("", list->GetToolTipText().utf8_string()) << "a tip set while the list is open";
    EXPECT_TRUE(list->Popup()->IsShown());
    // the frame's picture from the screen: the open list over it, and no tip
    guitest::SaveScreenshot(frame, "drop-down-list-open-no-tip" + guitest::DpiSuffix());
    // the second item picked with the mouse
    CZyDDMenu* popup = list->Popup();
    const wxPoint second(popup->MenuWidth() / 2, popup->ItemSize().y * 3 / 2);
    guitest::Click(popup, second);
    ASSERT_TRUE(guitest::WaitFor([&] { return chosen == 1 && !popup->IsShown(); }));
    EXPECT_EQ(1, list->GetSelection());
    EXPECT_EQ("Export values", list->GetToolTipText());
    EXPECT_FALSE(list->IsHover()) << "the hover look after the list ended away from the button";
    frame->Destroy();
}

TEST(SkinnedControlsAt144Dpi, ADropDownButtonsTipStaysOffItsListAndItsHoverEndsWithTheList) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("SkinnedControls.ADropDownButtonsTipStaysOffItsListAndItsHoverEndsWithTheList");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST_F(SkinnedControls, ButtonShowsEachStatePicture) {
    auto* dialog = new ProbeDialog;
    auto* button = new CZyBTButton(dialog, 10, "Apply", wxPoint(20, 120), wxSize(100, 24), false);
    button->LoadImages(0, 3271, 3272, 3273, 3274);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    EXPECT_EQ(button->GetSize(), wxSize(100, 24));
    EXPECT_EQ(PixelAt(button, {4, 4}), kWhite) << "normal";

    guitest::MouseTo(button, {50, 12});
    EXPECT_EQ(PixelAt(button, {4, 4}), kLight) << "hover";
    guitest::MouseDown(button, {50, 12});
    EXPECT_EQ(PixelAt(button, {4, 4}), kMid) << "pressed";
    guitest::MouseUp(button, {50, 12});
    EXPECT_EQ(dialog->clicks[10], 1);
    const wxSize text(40, 14);
    EXPECT_EQ(button->CaptionOrigin(text, true) - button->CaptionOrigin(text, false), wxPoint(1, 1))
        << "the caption moves while pressed";

    button->Disable();
    guitest::WaitFor([&] { return PixelAt(button, {4, 4}) == kWhite; });
    EXPECT_EQ(PixelAt(button, {4, 4}), kWhite) << "disabled";
    EXPECT_EQ(PixelAt(button, {0, 4}), kLight) << "disabled frame";
    guitest::SaveScreenshot(dialog, "controls-button-states");
}

// Disabled under the pointer, a button hears no leave: enabled again once the pointer has gone, it
// shows its plain face (and under the pointer again, its hover face), both push buttons alike.
TEST_F(SkinnedControls, AButtonDisabledUnderThePointerDropsItsHoverWhenEnabledElsewhere) {
    auto* dialog = new ProbeDialog;
    auto* captioned = new CZyBTButton(dialog, 10, "To top", wxPoint(20, 120), wxSize(100, 24), false);
    captioned->LoadImages(0, 3271, 3272, 3273, 3274);
    auto* picture = new CZyButton(dialog, 11, wxPoint(160, 120), wxSize(24, 24));
    picture->LoadImages(3271, 3272, 3273, 3274, false);
    guitest::ShowAndPaint(dialog);
    for (SkinnedButton* button :
         {static_cast<SkinnedButton*>(captioned), static_cast<SkinnedButton*>(picture)}) {
        SCOPED_TRACE(button == captioned ? "captioned" : "picture");
        Park(dialog);
        guitest::MouseTo(button, {8, 12});
        ASSERT_TRUE(guitest::WaitFor([&] { return button->IsHover(); }));
        button->Disable();
        Park(dialog);
        guitest::WaitForPaint();
        button->Enable();
        guitest::WaitForPaint();
        EXPECT_FALSE(button->IsHover());
        EXPECT_EQ(PixelAt(button, {4, 4}), kWhite) << "the hover face after the pointer went";
        // disabled and enabled again while the pointer rests on it: the hover face
        guitest::MouseTo(button, {8, 12});
        ASSERT_TRUE(guitest::WaitFor([&] { return button->IsHover(); }));
        button->Disable();
        guitest::WaitForPaint();
        button->Enable();
        guitest::WaitForPaint();
        EXPECT_TRUE(button->IsHover());
        EXPECT_EQ(PixelAt(button, {4, 4}), kLight);
    }
}

// A key opens a modal dialog while the pointer rests on a button: the pointer's leave goes to the
// dialog, which holds the grab. Once the dialog has ended and the pointer moves on elsewhere, the
// button shows its plain face.
TEST_F(SkinnedControls, AButtonLeftWhileAModalDialogWasUpDropsItsHover) {
    auto* dialog = new ProbeDialog;
    auto* button = new CZyBTButton(dialog, 10, "Refresh", wxPoint(20, 120), wxSize(100, 24), false);
    button->LoadImages(0, 3271, 3272, 3273, 3274);
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_F2) return event.Skip();
        ProbeDialog above(nullptr, dialog);
        above.SetPosition(wxPoint(dialog->GetRect().GetRight() + 20, 100));
        above.ShowModal();
    });
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    guitest::MouseTo(button, {8, 12});
    ASSERT_TRUE(guitest::WaitFor([&] { return button->IsHover(); }));
    ModalScript script;
    script.Then([](wxDialog& above) {
        guitest::MouseTo(&above, wxPoint(40, 40));
        above.EndModal(wxID_CANCEL);
    });
    guitest::Key(dialog, WXK_F2);
    ASSERT_TRUE(guitest::WaitFor([&] { return script.Done(); }));
    Park(dialog);
    EXPECT_TRUE(guitest::WaitFor([&] { return !button->IsHover(); }));
    guitest::WaitForPaint();
    EXPECT_EQ(PixelAt(button, {4, 4}), kWhite) << "the hover face after the pointer went";
}

TEST_F(SkinnedControls, FocusShowsHoverOnlyWhenAsked) {
    auto* dialog = new ProbeDialog;
    auto* plain = new CZyBTButton(dialog, 11, "A", wxPoint(20, 120), wxSize(100, 24), false);
    plain->LoadImages(0, 3271, 3272, 3273, 3274);
    auto* hovering = new CZyBTButton(dialog, 12, "B", wxPoint(140, 120), wxSize(100, 24), true);
    hovering->LoadImages(0, 3271, 3272, 3273, 3274);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    plain->SetFocus();
    guitest::WaitFor([&] { return plain->HasFocusFlag(); });
    guitest::WaitFor([&] { return PixelAt(plain, {4, 4}) == kWhite; });
    EXPECT_EQ(PixelAt(plain, {4, 4}), kWhite);
    hovering->SetFocus();
    guitest::WaitFor([&] { return hovering->HasFocusFlag(); });
    guitest::WaitFor([&] { return PixelAt(hovering, {4, 4}) == kLight; });
    EXPECT_EQ(PixelAt(hovering, {4, 4}), kLight);
}

TEST_F(SkinnedControls, LatchedPictureButtonStaysPressedUnderTheMouse) {
    auto* dialog = new ProbeDialog;
    auto* save = new CZyButton(dialog, 20, wxPoint(20, 120));
    save->LoadImages(3165, 3167, 3166, 3164, false);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    EXPECT_EQ(save->GetSize(), wxSize(60, 40));
    EXPECT_EQ(PixelAt(save, {3, 3}), kWhite);
    save->SetPressed(true);
    guitest::MouseTo(save, {30, 20});
    EXPECT_EQ(PixelAt(save, {3, 3}), kMid) << "latched wins over hover";
    save->Disable();
    guitest::WaitFor([&] { return PixelAt(save, {0, 3}) == kLight; });
    EXPECT_EQ(PixelAt(save, {0, 3}), kLight) << "disabled wins over latched";
}

TEST_F(SkinnedControls, StretchedButtonKeepsItsWidthAndEndCaps) {
    auto* dialog = new ProbeDialog;
    // focus does not show hover here: the dialog focuses its first button
    auto* wide = new CZyBTButton(dialog, 13, "Stretched", wxPoint(20, 120), wxSize(160, 30), false);
    wide->LoadImages(1, 3271, 3272, 3273, 3274);
    auto* fixed = new CZyBTButton(dialog, 14, "Fixed", wxPoint(20, 160), wxSize(160, 30), false);
    fixed->LoadImages(0, 3271, 3272, 3273, 3274);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    EXPECT_EQ(wide->GetSize(), wxSize(160, 24));
    EXPECT_EQ(fixed->GetSize(), wxSize(100, 24));
    EXPECT_EQ(PixelAt(wide, {159, 12}), kMid) << "right cap from the picture's last column";
    EXPECT_EQ(PixelAt(wide, {100, 3}), kWhite) << "repeated centre column";
}

TEST_F(SkinnedControls, TallCaptionStretchesThePictureAboutItsCentre) {
    auto* dialog = new ProbeDialog;
    auto* plain = new CZyBTButton(dialog, 16, "Plain", wxPoint(20, 40), wxSize(100, 24), false);
    plain->LoadImages(0, 3271, 3272, 3273, 3274);
    EXPECT_EQ(plain->GetRect(), wxRect(20, 40, 100, 24)) << "the dialog's own font: nothing moves";
    auto* tall = new CZyBTButton(dialog, 17, "Tall", wxPoint(140, 40), wxSize(100, 24), false);
    tall->SetFont(UiFont::Make(UiLanguage::English, -30, 96));
    tall->LoadImages(0, 3271, 3272, 3273, 3274);
    auto* wide = new CZyBTButton(dialog, 18, "Wide", wxPoint(260, 40), wxSize(160, 24), false);
    wide->SetFont(tall->GetFont());
    wide->LoadImages(1, 3271, 3272, 3273, 3274);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    const int height = tall->GetSize().y;
    EXPECT_EQ(height, SkinPixels::CaptionFitHeight(24, tall->GetTextExtent("Tall").y));
    ASSERT_GT(height, 30);
    EXPECT_EQ(tall->GetRect(), wxRect(140, 40 - (height - 24) / 2, 100, height)) << "grown about its centre";
    EXPECT_EQ(wide->GetRect(), wxRect(260, 40 - (height - 24) / 2, 160, height));
    // the picture's edge rows kept, its centre row repeated (column 3 holds no caption)
    EXPECT_EQ(PixelAt(tall, {3, 0}), PixelAt(plain, {3, 0}));
    EXPECT_EQ(PixelAt(tall, {3, height - 1}), PixelAt(plain, {3, 23}));
    EXPECT_EQ(PixelAt(tall, {3, height / 2}), PixelAt(plain, {3, 12}));
    EXPECT_EQ(PixelAt(wide, {159, height - 1}), PixelAt(plain, {99, 23}));
    EXPECT_EQ(PixelAt(tall, {99, height / 2}), PixelAt(plain, {99, 12})) << "the right edge";

    // back at the dialog's font the button stands where it was placed, at the picture's height
    tall->SetFont(plain->GetFont());
    tall->SetLabel("Short");
    EXPECT_EQ(tall->GetRect(), wxRect(140, 40, 100, 24));
}

TEST_F(SkinnedControls, OkAndCancelUnderATallFontKeepTheirMargin) {
    ProbeDialog dialog;
    dialog.SetFont(UiFont::Make(UiLanguage::English, -30, 96));
    const wxSize client = dialog.GetClientSize();
    dialog.AddOkCancel("OK", "Cancel");
    wxWindow* ok = dialog.FindWindow(ZyDialog::kIdOk);
    wxWindow* cancel = dialog.FindWindow(ZyDialog::kIdCancel);
    const int taller = cancel->GetSize().y - 24;
    ASSERT_GT(taller, 0);
    EXPECT_EQ(dialog.GetClientSize(), wxSize(client.x, client.y + taller));
    EXPECT_EQ(cancel->GetRect().GetBottom() + 1, client.y + taller - 10);
    EXPECT_EQ(ok->GetPosition().y, cancel->GetPosition().y);
}

TEST_F(SkinnedControls, AlphaPicturesShowTheDialogBackgroundThrough) {
    auto* dialog = new ProbeDialog;
    // a tab picture: its top corners are transparent
    auto* tab = new CZyBTButton(dialog, 15, "Tab", wxPoint(20, 30), wxSize(136, 26), false);
    tab->LoadImages(0, 3215, 3217, 3216, 3214);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    ASSERT_EQ(tab->CurrentSlot(), 0) << "hover " << tab->IsHover() << " focus " << tab->HasFocusFlag();
    const unsigned behind = PixelAt(dialog, {20 + 135, 30});
    EXPECT_NE(behind, kWhite) << "the header band is shaded at this height";
    EXPECT_EQ(PixelAt(tab, {135, 0}), behind);
    EXPECT_EQ(PixelAt(tab, {60, 13}), kMid) << "the opaque inside";
}

TEST_F(SkinnedControls, EnterClicksOnlyAfterItsOwnKeyDown) {
    auto* dialog = new ProbeDialog;
    CZyBTButton* button = dialog->AddButton(16, "Enter", wxPoint(20, 120));
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    button->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return button->HasFocusFlag(); }));
    guitest::KeyDown(button, WXK_RETURN);
    EXPECT_EQ(dialog->clicks[16], 0) << "nothing on key down";
    guitest::KeyUp(button, WXK_RETURN);
    EXPECT_EQ(dialog->clicks[16], 1);
    guitest::Key(button, 'A');
    guitest::Key(button, WXK_RETURN);
    EXPECT_EQ(dialog->clicks[16], 2) << "Enter again after another key";
    guitest::KeyDown(button, 'A');
    guitest::KeyDown(button, WXK_RETURN);
    guitest::KeyUp(button, 'A');
    guitest::KeyUp(button, WXK_RETURN);
    EXPECT_EQ(dialog->clicks[16], 2) << "another key's release ends the Enter press";
    guitest::KeyDown(button, WXK_RETURN);
    guitest::KeyDown(button, 'A');
    guitest::KeyUp(button, WXK_RETURN);
    guitest::KeyUp(button, 'A');
    EXPECT_EQ(dialog->clicks[16], 2) << "Enter released after another key went down";
    guitest::Key(button, WXK_SPACE);
    EXPECT_EQ(dialog->clicks[16], 3) << "Space clicks on release";
}

TEST_F(SkinnedControls, TabAndArrowsMoveTheFocusInADialog) {
    auto* dialog = new ProbeDialog;
    CZyBTButton* first = dialog->AddButton(17, "First", wxPoint(20, 120));
    CZyBTButton* second = dialog->AddButton(18, "Second", wxPoint(140, 120));
    CZyBTButton* third = dialog->AddButton(19, "Third", wxPoint(260, 120));
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    first->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == first; }));
    guitest::Key(first, WXK_TAB);
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == second; }));
    guitest::Key(second, WXK_RIGHT);
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == third; }));
    guitest::Key(third, WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == second; }));
    guitest::Key(second, WXK_UP);
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == first; }));
    EXPECT_TRUE(dialog->clicks.empty());
}

TEST_F(SkinnedControls, EscapeOnAButtonCancelsTheDialogAndKeepsTheRecord) {
    TableTexts texts({{100, "Settings"}, {30, "OK"}, {31, "Cancel"}});
    ProbeDialog dialog(&texts);
    dialog.AddOkCancel("{{30}}", "{{31}}");
    ModalScript script;
    script.Then([](wxDialog& d) {
        guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
        d.FindWindow(ZyDialog::kIdOk)->SetFocus();
        guitest::WaitFor([&d] { return wxWindow::FindFocus() == d.FindWindow(ZyDialog::kIdOk); });
        guitest::Key(&d, WXK_ESCAPE);
    });
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdCancel);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialog.transfersFromWindow, 0);
    EXPECT_EQ(dialog.GetTitle(), "Settings");
    EXPECT_EQ(dialog.FindWindow(ZyDialog::kIdCancel)->GetLabel(), "Cancel");
}

// A dialog that comes up over another may get a key before the toolkit's focus has left the
// dialog below: Escape ends the new dialog, never the one below through its focused button.
TEST_F(SkinnedControls, EscapeInADialogAboveEndsThatDialogOnly) {
    ProbeDialog below;
    below.AddOkCancel("OK", "Cancel");
    int aboveResult = 0;
    bool belowStillModal = false;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
        ProbeDialog above(nullptr, &d);
        above.SetPosition(wxPoint(d.GetRect().GetRight() + 20, 100));
        above.AddOkCancel("OK", "Cancel");
        aboveResult = above.ShowModal();
        belowStillModal = d.IsModal();
        if (d.IsModal())
            d.EndModal(ZyDialog::kIdOk);
        else // ended under the loop above: its own loop would run on with nothing shown
            d.CallAfter([] { wxEventLoopBase::GetActive()->Exit(); });
    });
    script.Then([&](wxDialog& d) {
        // the toolkit's focus still names the button below, as when the new dialog's focus has not come
        below.FindWindow(ZyDialog::kIdOk)->SetFocus();
        const bool focusBelow =
            wxWindow::FindFocus() != nullptr && wxGetTopLevelParent(wxWindow::FindFocus()) != &d;
        EXPECT_TRUE(focusBelow) << "the focus already moved: the case is not made";
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&d);
        d.ProcessWindowEvent(escape);
        guitest::WaitFor([&d] { return !d.IsModal(); });
        if (d.IsModal()) d.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(below.ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(aboveResult, ZyDialog::kIdCancel);
    EXPECT_TRUE(belowStillModal);
    EXPECT_TRUE(script.Done());
}

// The window the toolkit keeps a top-level window above (its WM_TRANSIENT_FOR); null when none.
void* TransientFor(wxWindow& topLevel) {
    using Get = void* (*)(void*);
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_transient_for"));
    return get != nullptr && topLevel.GetHandle() != nullptr ? get(topLevel.GetHandle()) : nullptr;
}

// A dialog that a dialog's code opens with the main window as parent (the launchers keep the main
// window) belongs to the dialog whose loop runs: a window manager keeps it above that one. Owned by
// the main window, it could come up behind the dialog that asked for it.
TEST_F(SkinnedControls, ADialogOpenedFromADialogIsKeptAboveThatDialog) {
    auto* main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(50, 50), wxSize(800, 600));
    guitest::ShowAndPaint(main);
    ProbeDialog below(nullptr, main);
    below.AddOkCancel("OK", "Cancel");
    void* owner = nullptr;
    void* belowHandle = nullptr;
    void* belowOwner = nullptr;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        belowHandle = d.GetHandle();
        belowOwner = TransientFor(d);
        ProbeDialog above(nullptr, main);
        above.AddOkCancel("OK", "Cancel");
        above.ShowModal();
        d.EndModal(ZyDialog::kIdOk);
    });
    script.Then([&](wxDialog& d) {
        owner = TransientFor(d);
        d.EndModal(ZyDialog::kIdCancel);
    });
    EXPECT_EQ(below.ShowModal(), ZyDialog::kIdOk);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(main->GetHandle(), belowOwner) << "the first dialog belongs to the main window";
    EXPECT_EQ(belowHandle, owner) << "the dialog above belongs to the dialog that asked for it";
}

// A dialog ended from under another (an instrument error while a page's dialog is up): the dialog
// above is cancelled, then the one below ends, and neither loop runs on with nothing shown.
TEST_F(SkinnedControls, EndingADialogUnderAnotherCancelsTheOneAboveFirst) {
    ProbeDialog below;
    below.AddOkCancel("OK", "Cancel");
    int aboveResult = 0;
    bool belowModalAfterAbove = false;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        ProbeDialog above(nullptr, &d);
        above.AddOkCancel("OK", "Cancel");
        aboveResult = above.ShowModal();
        belowModalAfterAbove = d.IsModal();
        if (!d.IsModal()) // its loop would run on with nothing shown
            d.CallAfter([] { wxEventLoopBase::GetActive()->Exit(); });
    });
    script.Then([&](wxDialog& d) {
        below.EndModal(ZyDialog::kIdOk);
        guitest::WaitFor([&d] { return !d.IsModal(); });
        if (d.IsModal()) d.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(below.ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(aboveResult, ZyDialog::kIdCancel) << "cancelled by its own Cancel";
    EXPECT_TRUE(belowModalAfterAbove) << "the one below ends in its own loop";
    EXPECT_TRUE(script.Done());
}

// What a dialog asks for while it opens (the next dialog, through a posted command) runs once its
// loop has ended and its ShowModal has returned, never inside its loop where its end would cancel it.
TEST_F(SkinnedControls, WhatADialogAsksForRunsAfterItsLoop) {
    ProbeDialog dialog;
    dialog.AddOkCancel("OK", "Cancel");
    bool ran = false, askerUp = true, ranInsideLoop = false;
    dialog.Bind(wxEVT_INIT_DIALOG, [&](wxInitDialogEvent& event) {
        event.Skip();
        ModalLoopStack::Instance().AfterLoop([&] {
            ran = true;
            askerUp = dialog.IsModal() || dialog.IsShown();
        });
    });
    ModalScript script;
    script.Then([&](wxDialog& d) {
        guitest::WaitForPaint();
        ranInsideLoop = ran;
        d.EndModal(ZyDialog::kIdOk);
    });
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    EXPECT_FALSE(ranInsideLoop);
    EXPECT_FALSE(ran) << "queued behind the code after ShowModal";
    ASSERT_TRUE(guitest::WaitFor([&] { return ran; }));
    EXPECT_FALSE(askerUp);
    // with no dialog running it is queued at once
    bool queued = false;
    ModalLoopStack::Instance().AfterLoop([&] { queued = true; });
    EXPECT_FALSE(queued);
    EXPECT_TRUE(guitest::WaitFor([&] { return queued; }));
}

// A window asked for before a message box came up (a command posted at a start, run while the box
// of a refused file is up) opens after that box, never over it inside its loop; with no loop at all
// it runs at once.
TEST_F(SkinnedControls, WhatWaitsForNoLoopRunsAfterTheBoxThatCameUp) {
    bool ran = false, ranWhileBoxUp = false;
    guitest::MessageBoxCatcher boxes;
    boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) {
        // the box's loop runs what was queued before it
        guitest::Pump(20);
        ranWhileBoxUp = ran;
    });
    wxTheApp->CallAfter([&] {
        wxMessageDialog box(nullptr, "A file could not be read.", "Box", wxOK);
        box.ShowModal();
    });
    wxTheApp->CallAfter([&] { ModalLoopStack::Instance().WhenNoLoop([&] { ran = true; }); });
    ASSERT_TRUE(guitest::WaitFor([&] { return ran; }));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_FALSE(ranWhileBoxUp) << "run inside the box's loop";

    bool now = false;
    ModalLoopStack::Instance().WhenNoLoop([&] { now = true; });
    EXPECT_TRUE(now);
}

TEST_F(SkinnedControls, CloseBoxIsCancel) {
    ProbeDialog dialog;
    dialog.AddOkCancel("OK", "Cancel");
    ModalScript script;
    script.Then([](wxDialog& d) { d.Close(); });
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdCancel);
    EXPECT_EQ(dialog.transfersFromWindow, 0);
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(SkinnedControls, EnterOnOkTakesTheDataAndClosesTheDialog) {
    TableTexts texts({{30, "OK"}});
    ProbeDialog dialog(&texts);
    dialog.AddOkCancel("{{30}}", "{{31}}");
    ModalScript script;
    script.Then([](wxDialog& d) {
        guitest::MouseTo(&d, wxPoint(2, d.GetClientSize().y - 2));
        d.FindWindow(ZyDialog::kIdOk)->SetFocus();
        guitest::WaitFor([&d] { return wxWindow::FindFocus() == d.FindWindow(ZyDialog::kIdOk); });
        guitest::Key(&d, WXK_RETURN);
    });
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(dialog.transfersFromWindow, 1);
    EXPECT_EQ(dialog.FindWindow(ZyDialog::kIdOk)->GetLabel(), "OK");
    EXPECT_EQ(dialog.FindWindow(ZyDialog::kIdCancel)->GetLabel(), "{{31}}")
        << "a missing string keeps the placeholder";
}

TEST_F(SkinnedControls, EscapeOutsideADialogDoesNothing) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame", wxPoint(100, 100), wxSize(300, 200));
    auto* button = new CZyBTButton(frame, 21, "Esc", wxPoint(20, 20), wxSize(100, 24));
    button->LoadImages(0, 3271, 3272, 3273, 3274);
    int clicks = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    guitest::ShowAndPaint(frame);
    guitest::MouseTo(frame, {250, 150});
    button->SetFocus();
    guitest::WaitFor([&] { return button->HasFocusFlag(); });
    guitest::Key(button, WXK_ESCAPE);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(SkinnedControls, GroupBoxCaptionBandAndFill) {
    auto* dialog = new ProbeDialog;
    auto* box = new CZyGroupBox(dialog, wxID_ANY, "Group", wxPoint(20, 10), wxSize(200, 70));
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    wxClientDC dc(box);
    dc.SetFont(box->GetFont());
    const int lineHeight = dc.GetMultiLineTextExtent("WWWg").y;
    EXPECT_EQ(box->GetCaptionRect().GetBottom() + 1, 3 + lineHeight + 4);
    EXPECT_EQ(PixelAt(box, {100, 3 + lineHeight + 3}), kMid) << "separator";
    EXPECT_EQ(PixelAt(box, {0, 40}), kMid) << "frame";
    const wxPoint inside(100, 60);
    EXPECT_NE(PixelAt(box, inside), kWhite) << "unfilled: the header shading shows through";
    box->SetFilled(true);
    guitest::WaitFor([&] { return PixelAt(box, inside) == kWhite; });
    EXPECT_EQ(PixelAt(box, inside), kWhite);
}

// A box without a caption is the frame alone: no empty band, no separator, the inside starts under
// the top line; a caption given later brings the band back.
TEST_F(SkinnedControls, GroupBoxWithoutACaptionHasNoBand) {
    auto* dialog = new ProbeDialog;
    auto* box = new CZyGroupBox(dialog, wxID_ANY, wxString(), wxPoint(20, 10), wxSize(200, 70));
    box->SetFilled(true);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    wxClientDC dc(box);
    dc.SetFont(box->GetFont());
    const int lineHeight = dc.GetMultiLineTextExtent("WWWg").y;
    EXPECT_EQ(box->GetCaptionRect().height, 1);
    EXPECT_EQ(box->InnerRect().y, 1);
    EXPECT_EQ(PixelAt(box, {100, 0}), kMid) << "top line";
    for (const int y : {3 + lineHeight + 2, 3 + lineHeight + 3})
        EXPECT_EQ(PixelAt(box, {100, y}), kWhite) << "no separator or band shadow at " << y;
    box->SetLabel("Group");
    guitest::WaitFor([&] { return PixelAt(box, {100, 3 + lineHeight + 3}) == kMid; });
    EXPECT_EQ(box->GetCaptionRect().height, 3 + lineHeight + 4);
    EXPECT_EQ(box->InnerRect().y, 3 + lineHeight + 4);
    EXPECT_EQ(PixelAt(box, {100, 3 + lineHeight + 3}), kMid) << "separator";
}

TEST_F(SkinnedControls, SplashPictureOneToOneAndStretched) {
    auto* dialog = new ProbeDialog;
    dialog->SetClientSize(wxSize(900, 400));
    auto* exact = new CSplashImage(dialog, wxID_ANY, wxPoint(0, 0), wxSize(570, 330));
    exact->LoadPicture(61253);
    auto* small = new CSplashImage(dialog, wxID_ANY, wxPoint(580, 0), wxSize(285, 165));
    small->LoadPicture(61253);
    guitest::ShowAndPaint(dialog);
    Park(dialog);
    EXPECT_EQ(exact->PictureWidth(), 570);
    EXPECT_EQ(PixelAt(exact, {300, 10}), kWhite);
    EXPECT_EQ(PixelAt(exact, {300, 320}), 0xF2F2F2u) << "the light band at the bottom";
    EXPECT_EQ(PixelAt(small, {150, 160}), 0xF2F2F2u) << "shrunk: the band at half height";
}

} // namespace
} // namespace zy
