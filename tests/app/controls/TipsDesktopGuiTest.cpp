// Tips of the windows under a modal dialog, on a desktop: the window manager's own handling of the
// pointer and the keyboard is what brings a blocked window's tip up over the dialog.
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyButton.h"
#include "app/controls/ZyDialog.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <cstring>

namespace zy {
namespace {

// A tip that came up while the pointer rests. Where none must come, the wait is cut to the
// toolkit's delay with room to spare (a tip set again comes up after half a second, GTK's delay).
bool ATipComesUp(int ms = 2500) {
    return guitest::WaitFor([] { return guitest::ATipIsShown(); }, ms);
}

// A tip of a window under a dialog that the keys opened (a menu's letters) stays away while the
// dialog is up, also after a box inside it closed, though the pointer rests on it; the window has
// its tip again once the dialog ended.
TEST(TipsUnderDialogs, ATipUnderADialogOpenedByKeysStaysAwayWhileTheDialogIsUp) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(40, 40), wxSize(400, 300));
    auto* menu = new wxMenu;
    menu->Append(wxID_HIGHEST + 1, "&Use");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Items");
    frame->SetMenuBar(bar);
    auto* button = new CZyButton(new wxPanel(frame), 130, wxPoint(20, 20));
    button->LoadImages(3113, 3115, 3114, 3112, false);
    button->SetToolTip("Graph settings");
    bool tipOverDialog = true, tipAfterBox = true;
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        tipOverDialog = ATipComesUp();
        // the main window's picture from the screen, the dialog over part of it
        guitest::SaveScreenshot(frame, "dialog-opened-by-keys-no-tip");
        // a box inside it, closed
        ZyDialog box(&dialog, wxID_ANY, "box", wxSize(200, 120), nullptr);
        box.SetPosition(dialog.GetPosition() + wxPoint(20, 20));
        box.ShowModal();
        tipAfterBox = ATipComesUp();
        dialog.EndModal(wxID_CANCEL);
    });
    script.Then([](wxDialog& box) { box.EndModal(wxID_CANCEL); });
    frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) {
        ZyDialog dialog(frame, wxID_ANY, "dialog", wxSize(300, 200), nullptr);
        dialog.SetPosition(frame->GetPosition() + wxPoint(160, 120));
        dialog.ShowModal();
    });
    frame->Show();
    guitest::ShowAndPaint(frame);
    const wxPoint middle(button->GetSize().x / 2, button->GetSize().y / 2);
    guitest::MouseTo(frame, wxPoint(300, 250));
    guitest::MouseTo(button, middle);
    ASSERT_TRUE(ATipComesUp(10000)) << "no tip came up: the test shows nothing";
    guitest::Key(frame, 'I', wxMOD_ALT);
    guitest::Key(frame, 'U');
    ASSERT_TRUE(guitest::WaitFor([&] { return script.Done(); }, 20000)) << "the keys opened no dialog";
    guitest::Pump(10);
    EXPECT_FALSE(tipOverDialog) << "the tip over the dialog";
    EXPECT_FALSE(tipAfterBox) << "the tip after a box inside the dialog closed";
    // under the pointer that rested through the dialog, the tip comes back once the pointer moves
    guitest::MouseTo(frame, wxPoint(300, 250));
    EXPECT_TRUE(guitest::WaitFor([&] { return button->GetToolTipText() == "Graph settings"; }, 20000))
        << "the tip did not come back: \"" << button->GetToolTipText() << "\"";
    frame->Destroy();
}

} // namespace
} // namespace zy
