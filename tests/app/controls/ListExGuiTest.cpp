/*
 * Drives an editable list and a property grid with simulated mouse and keyboard input in frames
 * that are really shown, and checks what the controls then hold and display. Each fixture builds
 * its frame in SetUp and shows it before the test body runs. The list fixture lends one edit box
 * to four columns; its callbacks record how each edit ended, and a handler on the frame counts the
 * notices. Input takes effect later, so tests act, wait for the expected state and then assert.
 * TearDown destroys the top-level windows and pumps events, so the next test starts without them.
 */
#include "gui/GuiTest.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/ZyEditBox.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zy {
namespace {

using Args = ListExEditModel::CellEditArgs;

// Holds a list of 3 rows and 4 columns between two buttons, which give the focus somewhere to go
// when Tab leaves the list.
class GridList : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "grid list", wxPoint(40, 40), wxSize(560, 300));
        auto* panel = new wxPanel(m_frame);
        // Siblings are tabbed through in the order they are created, so the list has to be made
        // between the two buttons: Shift+Tab then leaves to m_before and Tab to m_after.
        m_before = new wxButton(panel, wxID_ANY, "before", wxPoint(10, 10));
        m_list = new CListCtrlEx(panel, 997, wxPoint(10, 50), wxSize(420, 150));
        m_after = new wxButton(panel, wxID_ANY, "after", wxPoint(10, 220));
        // The box starts as a hidden child of the panel. The list takes it over as its own child
        // when an edit begins, which the first test checks.
        m_editor = new ZyEditBox(panel, 998, wxDefaultPosition, wxSize(80, 24));
        m_editor->Hide();
        for (int c = 0; c < 4; ++c)
            m_list->InsertColumn(c, wxString::Format("c%d", c), 100, wxALIGN_RIGHT);
        for (int r = 0; r < 3; ++r) {
            // InsertItem fills column 0, so the inner loop starts at 1. Each text names its own
            // cell: row 1, column 1 reads "1.1".
            m_list->InsertItem(r, wxString::Format("%d.0", r));
            for (int c = 1; c < 4; ++c)
                m_list->SetItemText(r, c, wxString::Format("%d.%d", r, c));
        }
        // One box serves each of the columns. The begin callback loads the cell's text and returns
        // 1 through the comma operator. The end callback writes the box's text back even on a
        // cancel, but returns the flag, and with 0 the list keeps its old text.
        for (int c = 0; c < 4; ++c)
            m_list->SetColumnEditor(
                c, [this](Args& a) { return m_editor->SetValue(*a.text), 1; },
                [this](Args& a) {
                    ends.push_back(a.flag);
                    *a.text = m_editor->GetValue();
                    return a.flag;
                },
                m_editor);
        // Column 2 has an editor like the others, so the flag set here is what makes Tab pass over
        // it.
        m_list->Model().SetColumnReadOnly(2, true);
        // The notice is sent by the list and climbs to the frame, so its id must be the list's
        // 997.
        m_frame->Bind(EVT_LISTEX_CELL_EDITED, [this](wxCommandEvent& e) {
            EXPECT_EQ(e.GetId(), 997);
            EXPECT_EQ(e.GetExtraLong(), LISTEX_CELL_EDITED);
            ++notices;
        });
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion, so the list can be walked
        // meanwhile. The pump afterwards gives the event loop time to delete them.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Returns the middle of a cell in the grid window's coordinates. CellRectInList counts from
    // the list's corner, so the grid window's own position is taken off.
    wxPoint InCell(int row, int col) const {
        const wxRect cell = m_list->CellRectInList(row, col);
        return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2) -
               m_list->GetGridWindow()->GetPosition();
    }
    // The simulator double-clicks wherever the pointer stands, so the pointer is moved first. The
    // result of the wait is dropped; callers assert EditOpen themselves.
    void DoubleClick(int row, int col) {
        guitest::MouseTo(m_list->GetGridWindow(), InCell(row, col));
        wxUIActionSimulator().MouseDblClick();
        guitest::WaitFor([this] { return m_list->GetModel().EditOpen(); }, 10000);
    }
    void Type(const std::string& keys) {
        // Keys go to the text control inside the box, not to the box itself, because that is the
        // window holding the focus during an edit.
        for (char k : keys)
            guitest::Key(m_editor->TextCtrl(), k);
        guitest::WaitForPaint();
    }

    wxFrame* m_frame = nullptr;
    wxButton* m_before = nullptr;
    wxButton* m_after = nullptr;
    CListCtrlEx* m_list = nullptr;
    ZyEditBox* m_editor = nullptr;
    // The flag of each finished edit in order: 1 for a stored text, 0 for a cancelled one.
    std::vector<int> ends;
    // Counts the cell notices heard by the frame. A test sets it back to 0 to count one phase
    // alone.
    int notices = 0;
};

TEST_F(GridList, DoubleClickOpensTheEditorOverTheCellAndEnterStores) {
    DoubleClick(1, 1);
    ASSERT_TRUE(m_list->GetModel().EditOpen());
    // The new parent also makes the next check valid: the box's rectangle and CellRectInList now
    // share the list's coordinates.
    EXPECT_EQ(m_editor->GetParent(), m_list);
    EXPECT_TRUE(m_editor->IsShown());
    EXPECT_TRUE(m_list->CellRectInList(1, 1).Contains(m_editor->GetRect().GetTopLeft()));
    EXPECT_EQ(m_editor->GetValue(), "1.1");
    EXPECT_GE(notices, 1) << "every begin notifies first";
    // With the whole text selected, typing replaces "1.1"; otherwise "42" would be added to it.
    m_editor->TextCtrl()->SelectAll();
    Type("42");
    guitest::SaveScreenshot(m_frame, "listex-cell-editor");
    // Drops the notices of the beginning, so that the count of 1 below belongs to the end of the
    // edit.
    notices = 0;
    guitest::Key(m_editor->TextCtrl(), WXK_RETURN);
    guitest::WaitFor([this] { return !m_list->GetModel().EditOpen(); });
    EXPECT_FALSE(m_list->GetModel().EditOpen());
    EXPECT_FALSE(m_editor->IsShown());
    EXPECT_EQ(m_list->GetItemText(1, 1), "42");
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(m_frame->IsShown()) << "Enter went to the editor, not the window";
}

TEST_F(GridList, EscapeCancelsAndAClickOnAnotherCellCommits) {
    ASSERT_EQ(m_list->BeginCellEdit(0, 3), 1);
    // The edit is opened by code here, and the keys need the inner text control to have the focus
    // first.
    guitest::WaitFor([this] { return wxWindow::FindFocus() == m_editor->TextCtrl(); });
    m_editor->TextCtrl()->SelectAll();
    Type("9");
    guitest::Key(m_editor->TextCtrl(), WXK_ESCAPE);
    guitest::WaitFor([this] { return !ends.empty(); });
    EXPECT_EQ(m_list->GetItemText(0, 3), "0.3");
    // Asserted rather than expected, because the second half builds on this record and ends with
    // {0, 1}.
    ASSERT_EQ(ends, std::vector<int>{0});

    ASSERT_EQ(m_list->BeginCellEdit(0, 3), 1);
    guitest::WaitFor([this] { return wxWindow::FindFocus() == m_editor->TextCtrl(); });
    m_editor->TextCtrl()->SelectAll();
    Type("7");
    // The click lands in another row and another column, so nothing but leaving the cell can have
    // stored the "7".
    guitest::MouseDown(m_list->GetGridWindow(), InCell(2, 0));
    guitest::MouseUp(m_list->GetGridWindow(), InCell(2, 0));
    guitest::WaitFor([this] { return !m_list->GetModel().EditOpen(); });
    EXPECT_FALSE(m_list->GetModel().EditOpen());
    EXPECT_EQ(m_list->GetItemText(0, 3), "7");
    EXPECT_EQ(ends, (std::vector<int>{0, 1}));
}

TEST_F(GridList, AnOpenEditorShowsNoTipOfItsCutValue) {
    // Far too long for a column 100 pixels wide, so the box can show only part of it.
    const wxString wide = "160.00000000000000000000";
    m_list->SetItemText(1, 1, wide);
    DoubleClick(1, 1);
    ASSERT_TRUE(m_list->GetModel().EditOpen());
    // Without a cut text the empty tips below would prove nothing.
    ASSERT_TRUE(m_editor->IsTextCut());
    EXPECT_EQ(m_editor->GetToolTipText(), "");
    EXPECT_EQ(m_editor->TextCtrl()->GetToolTipText(), "");
    guitest::Key(m_editor->TextCtrl(), WXK_ESCAPE);
    guitest::WaitFor([this] { return !m_list->GetModel().EditOpen(); });
    // the box, standing alone again, shows its cut text as a tip
    m_editor->SetValue(wide);
    EXPECT_EQ(m_editor->TextCtrl()->GetToolTipText(), wide);
}

TEST_F(GridList, TabSkipsReadOnlyCellsAndLeavesAtTheEnds) {
    // Starts in the last row: from column 1 Tab goes to 3, past the read-only 2, and from (2,3)
    // there is no next cell, so the focus goes on to m_after.
    ASSERT_EQ(m_list->BeginCellEdit(2, 1), 1);
    guitest::WaitFor([this] { return wxWindow::FindFocus() == m_editor->TextCtrl(); });
    guitest::Key(m_editor->TextCtrl(), WXK_TAB);
    guitest::WaitFor([this] { return m_list->GetModel().EditColumn() == 3; });
    EXPECT_EQ(m_list->GetModel().EditColumn(), 3) << "column 2 is read-only";
    guitest::Key(m_editor->TextCtrl(), WXK_TAB);
    guitest::WaitFor([this] { return !m_list->GetModel().EditOpen(); });
    EXPECT_FALSE(m_list->GetModel().EditOpen()) << "Tab on the last cell leaves the list";
    EXPECT_TRUE(guitest::WaitFor([this] { return wxWindow::FindFocus() == m_after; }, 10000));

    // The same at the other end: before (0,0) there is no cell, so Shift+Tab closes the editor and
    // goes back to m_before.
    ASSERT_EQ(m_list->BeginCellEdit(0, 0), 1);
    guitest::WaitFor([this] { return wxWindow::FindFocus() == m_editor->TextCtrl(); });
    guitest::Key(m_editor->TextCtrl(), WXK_TAB, wxMOD_SHIFT);
    guitest::WaitFor([this] { return !m_list->GetModel().EditOpen(); });
    EXPECT_FALSE(m_list->GetModel().EditOpen());
    EXPECT_TRUE(guitest::WaitFor([this] { return wxWindow::FindFocus() == m_before; }, 10000));
}

TEST_F(GridList, HeaderClicksSortSortableColumnsOnly) {
    // Only column 1 is given a sort. Column 3 has none, so sorting by it returns 0 and leaves the
    // arrow on column 1.
    m_list->Model().SetColumnSort(1, ListExEditModel::SortToggles, 2);
    EXPECT_EQ(m_list->SortByColumn(1, true), 1);
    EXPECT_EQ(m_list->SortArrow(1), 1);
    EXPECT_EQ(m_list->SortByColumn(1, true), 1);
    EXPECT_EQ(m_list->SortArrow(1), -1);
    // The second call turned the order round, from 0.1, 1.1, 2.1 to 2.1, 1.1, 0.1, so the last row
    // is now on top.
    EXPECT_EQ(m_list->GetItemText(0, 1), "2.1");
    EXPECT_EQ(m_list->SortByColumn(3, true), 0);
    EXPECT_EQ(m_list->SortArrow(1), -1);
}

// Holds a category with twelve read-only values. Its thirteen rows are more than a grid 120 pixels
// high can show.
class PropertyGrid : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "property grid", wxPoint(40, 40), wxSize(520, 260));
        auto* panel = new wxPanel(m_frame);
        m_grid = new CustomPropertyGridCtrl(panel, wxID_ANY, wxPoint(10, 10), wxSize(400, 120));
        m_group = m_grid->Append(new wxPropertyCategory("Results"));
        for (int i = 0; i < 12; ++i) {
            auto* p = new CustomPropertyGridProperty(wxString::Format("value %d", i), wxPG_LABEL, "1.000");
            p->SetValueAlignment(CustomPropertyGridProperty::Right);
            m_grid->Append(p);
            m_grid->SetPropertyReadOnly(p);
            // The grid owns a property once it is appended. These plain pointers are good only
            // while the grid lives.
            m_props.push_back(p);
        }
        // Row 0 is the value that gets cut and row 1 keeps the short "1.000", so tests can compare
        // the two.
        m_props[0]->SetValue("a long value that never fits into its column of the grid");
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    wxFrame* m_frame = nullptr;
    CustomPropertyGridCtrl* m_grid = nullptr;
    wxPGProperty* m_group = nullptr;
    std::vector<CustomPropertyGridProperty*> m_props;
};

TEST_F(PropertyGrid, NameColumnKeepsItsShareAndNoVerticalScrollBarShows) {
    // 80 percent of 401 is 320.8, which rounds to 321. An empty grid gives 0.
    EXPECT_EQ(CustomPropertyGridCtrl::NameColumnWidth(80, 401), 321);
    EXPECT_EQ(CustomPropertyGridCtrl::NameColumnWidth(70, 0), 0);
    m_grid->SetOwnLayout(true);
    m_grid->SetNameColumnPercent(80);
    guitest::WaitFor([this] {
        return std::abs(m_grid->GetSplitterPosition() * 100.0 / m_grid->GetClientSize().x - 80.0) < 0.5;
    });
    // Reads the splitter and the client width anew at each call, so it serves both for waiting and
    // for checking. Half a percent of 300 pixels is 1.5 pixels, enough room for a splitter that
    // stands on whole pixels.
    const auto share = [this] { return m_grid->GetSplitterPosition() * 100.0 / m_grid->GetClientSize().x; };
    EXPECT_NEAR(share(), 80.0, 0.5);
    m_grid->SetSize(300, 100);
    EXPECT_TRUE(guitest::WaitFor([&] { return std::abs(share() - 80.0) < 0.5; }, 10000));
    // The new share is set before the resize, so the later layout has to use 70 and not the 80 it
    // had applied.
    m_grid->SetNameColumnPercent(70);
    m_grid->SetSize(450, 90);
    EXPECT_TRUE(guitest::WaitFor([&] { return std::abs(share() - 70.0) < 0.5; }, 10000));
    EXPECT_FALSE(m_grid->HasScrollbar(wxVERTICAL)) << "thirteen rows do not fit, still no bar";
}

TEST_F(PropertyGrid, DoubleClicksChangeNothingAndLongValuesAreCut) {
    guitest::WaitFor([this] { return m_props[0]->IsTruncated(); });
    EXPECT_TRUE(m_props[0]->IsTruncated());
    EXPECT_FALSE(m_props[1]->IsTruncated());
    guitest::SaveScreenshot(m_frame, "property-grid");
    const wxRect groupRow = m_grid->GetPropertyRect(m_group, m_group);
    const wxPoint at = groupRow.GetPosition() + wxPoint(60, groupRow.height / 2);
    // Two presses at one point, without a pause, make a double click on the category's row. It
    // must stay expanded.
    for (int i = 0; i < 2; ++i) {
        guitest::MouseDown(m_grid, at);
        guitest::MouseUp(m_grid, at);
    }
    guitest::WaitForPaint();
    EXPECT_TRUE(m_group->IsExpanded());
    EXPECT_EQ(m_props[1]->GetValueAsString(), "1.000");
}

// The mouse over a cut value shows it whole in a tool tip; over a value that fits, or a name, none.
TEST_F(PropertyGrid, ACutValueShowsWholeOnHover) {
    guitest::WaitFor([this] { return m_props[0]->IsTruncated(); });
    ASSERT_TRUE(m_props[0]->IsTruncated());
    // Moves the pointer to the middle of a row at the given x and returns the tip the grid then
    // has.
    const auto hover = [this](wxPGProperty* row, int x) {
        const wxRect rect = m_grid->GetPropertyRect(row, row);
        const wxPoint at(x, rect.y + rect.height / 2 - m_grid->GetViewStart().y);
        guitest::MouseTo(m_grid, at);
        guitest::WaitForPaint();
        return m_grid->GetToolTipText();
    };
    // 20 pixels right of the splitter is inside the value column; the x of 10 used last is in the
    // name column.
    const int value = m_grid->GetSplitterPosition() + 20;
    EXPECT_EQ(m_props[0]->GetValueAsString(), hover(m_props[0], value));
    // Comes straight after the cut value, so it also shows that the earlier tip is taken away
    // again.
    EXPECT_EQ("", hover(m_props[1], value));
    EXPECT_EQ("", hover(m_props[0], 10));
}

} // namespace
} // namespace zy
