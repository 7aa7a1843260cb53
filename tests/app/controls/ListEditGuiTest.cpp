/*
 * Edits cells of a CListCtrlEdit in a real frame with simulated pointer and keys. The frame plays
 * the parent: its begin handler opens the editor on the cell under the pointer, its end handler
 * records the text offered and may refuse or rewrite it before the list stores it. A test may set
 * those two choices, then opens an edit, types, ends it and waits for the list to catch up, since
 * the input is handled by the event loop.
 */
#include "gui/GuiTest.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zy {
namespace {

class SubItemList : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "sub-item list", wxPoint(40, 40), wxSize(480, 260));
        m_list = new CListCtrlEdit(new wxPanel(m_frame), 478, wxPoint(10, 10), wxSize(400, 180));
        const char* captions[] = {"No.", "x", "y", "Color"};
        for (int c = 0; c < 4; ++c)
            m_list->InsertColumn(c, captions[c], c == 0 ? 40 : 80);
        for (int r = 0; r < 4; ++r) {
            m_list->InsertItem(r, wxString::Format("%d", r + 1));
            // Texts follow the row, so an expected value can be worked out: row 2 holds 102 in
            // column 1, row 1 holds 51 in column 2.
            m_list->SetItemText(r, 1, wxString::Format("%d", 100 + r));
            m_list->SetItemText(r, 2, wxString::Format("%d", 50 + r));
        }
        // EditLabel names only the row; the column comes from where the pointer is, which is why
        // EditAt moves it first.
        m_frame->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [this](wxListEvent& e) {
            if (m_list->HitTestSubItem(e)) m_list->BeginSubItemEdit(e);
        });
        m_frame->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& e) {
            // Recorded before the veto, so a refused text is in ends as well.
            ends.push_back(std::to_string(e.GetIndex()) + "," + std::to_string(e.GetColumn()) + ":" +
                           e.GetLabel().utf8_string());
            if (!accept) e.Veto();
            if (!rewrite.empty()) e.m_item.m_text = rewrite;
        });
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        // Destroy on a top-level window only queues the deletion; the pumping below lets it happen
        // before the next test.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Points at the cell and asks for a label edit of its row, as the marks page does on a
    // double-click.
    bool EditAt(int row, int col) {
        const wxRect cell = m_list->CellRectInList(row, col);
        guitest::MouseTo(m_list, cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        const bool opened = m_list->EditLabel(row);
        // A refused edit has no editor to wait for; an opened one counts as ready only once its
        // text control has the focus.
        guitest::WaitFor([&] {
            return !opened ||
                   (m_list->Editor() != nullptr && wxWindow::FindFocus() == m_list->Editor()->TextCtrl());
        });
        return opened;
    }
    void Type(const std::string& keys) {
        for (char k : keys)
            guitest::Key(m_list->Editor()->TextCtrl(), k);
        guitest::WaitForPaint();
    }

    wxFrame* m_frame = nullptr;
    CListCtrlEdit* m_list = nullptr;
    std::vector<std::string> ends;
    bool accept = true;
    wxString rewrite;
};

TEST_F(SubItemList, EnterAsksTheParentAndStoresAtMostThreeCharacters) {
    ASSERT_TRUE(EditAt(2, 1));
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_EQ(m_list->Editor()->GetId(), CEditInplace::kId);
    EXPECT_EQ(m_list->Editor()->GetValue(), "102");
    Type("4567");
    // The typed text replaces the 102 and the fourth character is dropped, so 4567 leaves 456.
    EXPECT_EQ(m_list->Editor()->GetValue(), "456");
    guitest::SaveScreenshot(m_frame, "list-subitem-edit");
    guitest::Key(m_list->Editor()->TextCtrl(), WXK_RETURN);
    guitest::WaitFor([&] { return !m_list->IsEditing(); });
    EXPECT_EQ(ends, std::vector<std::string>{"2,1:456"});
    EXPECT_EQ(m_list->GetItemText(2, 1), "456");
    EXPECT_FALSE(m_list->IsEditing());
    EXPECT_TRUE(m_list->IsItemSelected(2));
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(SubItemList, EscapeAsksNothingAndTheParentDecidesTheText) {
    ASSERT_TRUE(EditAt(1, 2));
    Type("9");
    guitest::Key(m_list->Editor()->TextCtrl(), WXK_ESCAPE);
    guitest::WaitFor([&] { return !m_list->IsEditing(); });
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(m_list->GetItemText(1, 2), "51");
    EXPECT_TRUE(m_list->IsItemSelected(1));

    accept = false;
    ASSERT_TRUE(EditAt(1, 2));
    Type("7");
    guitest::Key(m_list->Editor()->TextCtrl(), WXK_RETURN);
    guitest::WaitForPaint();
    EXPECT_EQ(m_list->GetItemText(1, 2), "51") << "refused";

    accept = true;
    // The list stores what the handler leaves in the event, 008, while ends keeps the 8 that was
    // typed.
    rewrite = "008";
    ASSERT_TRUE(EditAt(1, 2));
    Type("8");
    guitest::Key(m_list->Editor()->TextCtrl(), WXK_RETURN);
    guitest::WaitFor([&] { return m_list->GetItemText(1, 2) == "008"; });
    EXPECT_EQ(m_list->GetItemText(1, 2), "008") << "the parent's rewritten text";
    EXPECT_EQ(ends, (std::vector<std::string>{"1,2:7", "1,2:8"}));
}

TEST_F(SubItemList, ColumnZeroIsLeftAloneAndAHeaderPressEndsTheEdit) {
    EXPECT_FALSE(EditAt(0, 0));
    EXPECT_EQ(m_list->Editor(), nullptr);

    ASSERT_TRUE(EditAt(3, 2));
    Type("1");
    const wxRect header = m_list->GetGridColLabelWindow()->GetClientRect();
    // The columns take 40 + 3 * 80 = 280 of the list's 400 pixels, so 5 from the right edge lies
    // past the last column; the press there still commits.
    guitest::MouseDown(m_list->GetGridColLabelWindow(), {header.width - 5, header.height / 2});
    guitest::MouseUp(m_list->GetGridColLabelWindow(), {header.width - 5, header.height / 2});
    guitest::WaitFor([&] { return !m_list->IsEditing(); });
    EXPECT_FALSE(m_list->IsEditing());
    EXPECT_EQ(ends, std::vector<std::string>{"3,2:1"});
    EXPECT_EQ(m_list->GetItemText(3, 2), "1");
}

} // namespace
} // namespace zy
