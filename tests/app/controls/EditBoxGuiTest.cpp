#include "gui/GuiTest.h"

#include "app/controls/FocusCommit.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"

#include <wx/clipbrd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zy {
namespace {

using guitest::PixelAt;

class EditDialog : public ZyDialog {
public:
    EditDialog() : ZyDialog(nullptr, wxID_ANY, "edit", wxSize(420, 200), nullptr) {
        Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { texts.push_back({e.GetId(), e.GetString()}); });
        SetPosition(wxPoint(100, 100));
    }
    std::vector<std::pair<int, wxString>> texts;
};

class EditBox : public testing::Test {
protected:
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
};

TEST_F(EditBox, TypedTextGoesThroughTheFilterAndTheOwnerHearsOnlyAcceptedChanges) {
    auto* dialog = new EditDialog;
    auto* box = new ZyEditBox(dialog, 50, wxPoint(20, 20), wxSize(160, 24));
    box->SetSeparator(L'.');
    box->SetMode(1);
    box->SetDecimalAllowed(true);
    box->SetSignAllowed(true);
    box->SetDecimals(2);
    box->BuildFilter();
    auto* other = new ZyEditBox(dialog, 51, wxPoint(20, 60), wxSize(160, 24));
    guitest::ShowAndPaint(dialog);
    guitest::MouseTo(dialog, {410, 190});
    guitest::WaitFor([&] { return PixelAt(other, {0, 12}) == 0x999999u; });
    EXPECT_EQ(PixelAt(other, {0, 12}), 0x999999u) << "normal frame";

    box->TextCtrl()->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return box->IsHighlighted(); }));
    guitest::WaitFor([&] { return PixelAt(box, {0, 12}) == 0x666666u; });
    EXPECT_EQ(PixelAt(box, {0, 12}), 0x666666u) << "focused frame";
    for (int key : {'-', '1', '2', 'x', '.', '5', '6', '7'})
        guitest::Key(box->TextCtrl(), key);
    EXPECT_EQ(box->GetValue(), "-12.56");
    ASSERT_FALSE(dialog->texts.empty());
    EXPECT_EQ(dialog->texts.back(), std::make_pair(50, wxString("-12.56")));
    EXPECT_EQ(dialog->texts.size(), 6u) << "x and the third decimal never reached the owner";

    // a refused paste leaves text and caret as they were
    box->TextCtrl()->SetInsertionPoint(1);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("9a"));
        wxTheClipboard->Close();
        guitest::Key(box->TextCtrl(), 'V', wxMOD_CONTROL);
        EXPECT_EQ(box->GetValue(), "-12.56");
        EXPECT_EQ(box->TextCtrl()->GetInsertionPoint(), 1);
    }

    EXPECT_FALSE(box->SetValue("----")) << "the program's text is filtered too";
    EXPECT_EQ(box->GetValue(), "-12.56");

    other->TextCtrl()->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return other->IsHighlighted(); }));
    box->Disable();
    guitest::WaitFor([&] { return PixelAt(box, {0, 12}) == 0xCCCCCCu; });
    EXPECT_EQ(box->FrameId(), ZyEditBox::kFrameDisabled);
    EXPECT_EQ(PixelAt(box, {0, 12}), 0xCCCCCCu) << "disabled frame";
    guitest::SaveScreenshot(dialog, "controls-edit-box");
}

// A value wider than the box (a six-digit limit in the observation panel's narrow limit boxes) shows
// whole in the box's tip; a value that fits leaves the box's own tip, typed or set by the program.
TEST_F(EditBox, ACutValueShowsWholeInTheTip) {
    auto* dialog = new EditDialog;
    auto* box = new ZyEditBox(dialog, 50, wxPoint(20, 20), wxSize(56, 24));
    box->SetSeparator(L'.');
    box->SetMode(1);
    box->SetDecimalAllowed(true);
    box->SetDecimals(-1);
    box->BuildFilter();
    box->SetRightAligned(true);
    box->SetToolTipText("Upper limit");
    guitest::ShowAndPaint(dialog);
    const auto tips = [box] {
        return std::make_pair(box->GetToolTipText(), box->TextCtrl()->GetToolTipText());
    };
    ASSERT_TRUE(box->SetValue("12.5"));
    EXPECT_FALSE(box->IsTextCut());
    EXPECT_EQ(tips(), std::make_pair(wxString("Upper limit"), wxString("Upper limit")));
    ASSERT_TRUE(box->SetValue("344933.4"));
    EXPECT_TRUE(box->IsTextCut());
    EXPECT_EQ(tips(), std::make_pair(wxString("344933.4"), wxString("344933.4")));
    box->TextCtrl()->SetFocus();
    box->TextCtrl()->SetInsertionPointEnd();
    guitest::Key(box->TextCtrl(), '5');
    EXPECT_EQ(tips().second, "344933.45") << "typed";
    box->SetSize(wxSize(200, 24));
    guitest::Pump();
    EXPECT_FALSE(box->IsTextCut()) << "room again";
    EXPECT_EQ(tips().second, "Upper limit");
}

// A dialog whose OK reads the page, with two boxes that take their text when the keyboard leaves
// them; every step is written down in order.
class CommitDialog : public ZyDialog {
public:
    CommitDialog() : ZyDialog(nullptr, wxID_ANY, "commit", wxSize(420, 200), nullptr) {
        SetPosition(wxPoint(100, 100));
        AddOkCancel("OK", "Cancel");
        for (int i = 0; i < 2; ++i) {
            boxes[i] = new ZyEditBox(this, 60 + i, wxPoint(20, 20 + 40 * i), wxSize(160, 24));
            const std::string name(1, char('a' + i));
            FocusCommit::Attach(boxes[i]->TextCtrl(), [this, i, name](FocusCommit::Cause cause) {
                steps.push_back("commit " + name + " " + boxes[i]->GetValue().utf8_string() +
                                (cause == FocusCommit::Cause::FocusLeft ? " (left)" : " (command)"));
                // a commit that rewrites its box or asks again is not committed twice
                FocusCommit::CommitFocused();
            });
            boxes[i]->TextCtrl()->Bind(wxEVT_SET_FOCUS, [this, name](wxFocusEvent& e) {
                steps.push_back("focus " + name);
                e.Skip();
            });
        }
    }
    bool TransferDataFromWindow() override {
        steps.push_back("ok reads the page");
        return false; // the dialog stays
    }
    ZyEditBox* boxes[2] = {nullptr, nullptr};
    std::vector<std::string> steps;
};

// The commit runs when the focus leaves, before the box that takes it hears of it, and before a
// button of the dialog acts while the box still holds the keyboard (Return on OK); Cancel takes
// nothing; a destroyed box leaves the registry.
TEST_F(EditBox, AnEditCommitsBeforeAnythingActsOnThePage) {
    auto* dialog = new CommitDialog;
    guitest::ShowAndPaint(dialog);
    wxTextCtrl* a = dialog->boxes[0]->TextCtrl();
    wxTextCtrl* b = dialog->boxes[1]->TextCtrl();
    a->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == a; }));
    guitest::Key(a, '1');
    guitest::Key(a, '2');
    dialog->steps.clear();
    b->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == b; }));
    guitest::Pump();
    EXPECT_EQ((std::vector<std::string>{"commit a 12 (left)", "focus b"}), dialog->steps);

    guitest::Key(b, '3');
    dialog->steps.clear();
    guitest::Key(b, WXK_RETURN);
    EXPECT_EQ((std::vector<std::string>{"commit b 3 (command)", "ok reads the page"}), dialog->steps);
    EXPECT_TRUE(dialog->IsShown());

    dialog->steps.clear();
    EXPECT_TRUE(FocusCommit::CommitFocused());
    EXPECT_EQ((std::vector<std::string>{"commit b 3 (command)"}), dialog->steps);

    dialog->steps.clear();
    wxCommandEvent cancel(wxEVT_BUTTON, ZyDialog::kIdCancel);
    cancel.SetEventObject(dialog->FindWindow(ZyDialog::kIdCancel));
    dialog->ProcessWindowEvent(cancel);
    for (const std::string& step : dialog->steps)
        EXPECT_EQ(std::string::npos, step.find("(command)")) << step;

    EXPECT_TRUE(FocusCommit::IsAttached(a));
    dialog->boxes[0]->Destroy();
    EXPECT_FALSE(FocusCommit::IsAttached(a));
}

} // namespace
} // namespace zy
