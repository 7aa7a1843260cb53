/*
 * Drives the list controls with simulated mouse and keyboard input in shown frames and checks what
 * they select, edit, paint and report to their owner. ClickList covers editing by click,
 * FrozenList the first column that stays in place, and the last test runs one sequence of keys
 * over several kinds of list. Handlers on the frame record the events that climb up from the list,
 * and tests compare that record with the selection, the texts and single pixels. A second click on
 * a selected row opens an editor, so the time between clicks matters and is kept longer than a
 * double click.
 */
#include "gui/GuiTest.h"

#include "app/controls/CInPlaceEdit.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CListCtrlEx.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/MyListCtrl.h"

#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zy {
namespace {

using guitest::PixelAt;

// What the list's parent hears, in order.
struct Heard {
    // The defaults let a click be written as {"item", 1}; column and text matter only for edits.
    Heard(std::string w, int r, int c = -1, std::string t = {})
        : what(std::move(w)), row(r), column(c), text(std::move(t)) {}
    // One of "item", "empty", "edited" or "cancelled", as the fixture's handlers write them.
    std::string what;
    int row;
    int column;
    std::string text;
    // Compares the four fields, so whole vectors of events can be checked at once, their order
    // included.
    bool operator==(const Heard&) const = default;
};

// Lets the test library print an event in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.what << "(" << h.row << "," << h.column << ",\"" << h.text << "\")";
}

// Holds five rows in three columns. The texts count from 1 but the rows from 0, so row 1 reads
// "2", "spot 2" and "10.5".
class ClickList : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(40, 40), wxSize(520, 320));
        // on a panel: a frame stretches its only child
        m_list = new MyListCtrl(new wxPanel(m_frame), 7, wxPoint(10, 10), wxSize(400, 200));
        m_list->InsertColumn(0, "No.", 50);
        m_list->InsertColumn(1, "Name", 150);
        m_list->InsertColumn(2, "Value", 120);
        m_list->TakeEdits(); // the fixture hears the edits
        for (int row = 0; row < 5; ++row) {
            m_list->InsertItem(row, wxString::Format("%d", row + 1));
            m_list->SetItemText(row, 1, wxString::Format("spot %d", row + 1));
            m_list->SetItemText(row, 2, wxString::Format("%d.5", row * 10));
        }
        // Both click events carry the row in GetInt, which is -1 when no row was hit.
        m_frame->Bind(EVT_LIST_CLICK_ITEM, [this](wxCommandEvent& e) {
            heard.push_back({"item", e.GetInt()});
        });
        m_frame->Bind(EVT_LIST_CLICK_EMPTY, [this](wxCommandEvent& e) {
            heard.push_back({"empty", e.GetInt()});
        });
        // One event type reports both ends of an edit; IsEditCancelled tells them apart.
        m_frame->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& e) {
            EXPECT_EQ(e.GetId(), 7);
            heard.push_back({e.IsEditCancelled() ? "cancelled" : "edited", static_cast<int>(e.GetIndex()),
                             static_cast<int>(e.GetColumn()), e.GetLabel().utf8_string()});
        });
        guitest::ShowAndPaint(m_frame);
    }
    void TearDown() override {
        // Goes by the windows still alive and not by m_frame, because one test destroys the frame
        // itself. Destroy only queues a window, and the pump lets the deletion happen.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // A point inside a cell, in the coordinates of the window that shows it.
    wxPoint InCell(int row, int col) const {
        // The rectangle counts from the list's corner and the mouse helpers from the grid
        // window's, so the distance between the two is taken off.
        const wxRect cell = m_list->CellRectInList(row, col);
        return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2) -
               m_list->GetGridWindow()->GetPosition();
    }
    // A click of its own: after the last one, never the second half of a double click.
    void Click(int row, int col) {
        // The 50 ms are a margin over the double-click time, counted from the previous press.
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - m_lastClick > apart; });
        guitest::MouseDown(m_list->GetGridWindow(), InCell(row, col));
        // Taken at the press, before the release, since a double click is measured from press to
        // press.
        m_lastClick = std::chrono::steady_clock::now();
        guitest::MouseUp(m_list->GetGridWindow(), InCell(row, col));
        guitest::WaitForPaint();
    }
    void ClickEmpty() {
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - m_lastClick > apart; });
        // The lower right corner is empty: the columns end at 50 + 150 + 120 = 320 of about 400
        // pixels, and five rows do not reach the bottom.
        const wxSize size = m_list->GetGridWindow()->GetClientSize();
        guitest::MouseDown(m_list->GetGridWindow(), {size.x - 20, size.y - 10});
        m_lastClick = std::chrono::steady_clock::now();
        guitest::MouseUp(m_list->GetGridWindow(), {size.x - 20, size.y - 10});
        guitest::WaitForPaint();
    }

    wxFrame* m_frame = nullptr;
    MyListCtrl* m_list = nullptr;
    std::vector<Heard> heard;
    // Starts at the clock's epoch, so the first click normally has nothing to wait for.
    std::chrono::steady_clock::time_point m_lastClick;
};

TEST_F(ClickList, FirstClickSelectsSecondClickEditsAndTheParentGetsTheText) {
    Click(1, 1);
    // One click is reported twice as "item", once for the press and once for the release. No
    // editor opens yet, because the row was not selected when the press came.
    EXPECT_EQ(heard, (std::vector<Heard>{{"item", 1}, {"item", 1}})) << "press, then release";
    EXPECT_EQ(m_list->GetSelectedItems(), std::vector<int>{1});
    EXPECT_EQ(m_list->Editor(), nullptr);

    heard.clear();
    Click(1, 1);
    CInPlaceEdit* editor = m_list->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetId(), MyListCtrl::kEditorId);
    EXPECT_EQ(editor->GetValue(), "spot 2");
    EXPECT_TRUE(m_list->CellRectInList(1, 1).Contains(editor->GetRect().GetTopLeft()));
    long from = -1, to = -1;
    editor->GetSelection(&from, &to);
    // From 0 to 6 is the whole of "spot 2", so the first key typed replaces it.
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);
    // Changes the header while an edit is open; the same editor must go on taking the keys below.
    m_list->SubclassHeader();
    guitest::Key(editor, 'A');
    guitest::SaveScreenshot(m_list, "list-click-edit");
    guitest::Key(editor, 'B');
    guitest::Key(editor, WXK_RETURN);
    guitest::WaitFor([&] { return m_list->Editor() == nullptr; });
    // The keys were sent without Shift, so 'A' and 'B' arrive as "ab". The click events come
    // first, then the edit with its row and column.
    EXPECT_EQ(heard, (std::vector<Heard>{{"item", 1}, {"item", 1}, {"edited", 1, 1, "ab"}}));
    EXPECT_EQ(m_list->Editor(), nullptr);
    EXPECT_EQ(m_list->GetItemText(1, 1), "spot 2") << "the parent decides what the edit means";
}

TEST_F(ClickList, EscapeCancelsAndAClickElsewhereKeepsTheText) {
    Click(2, 2);
    Click(2, 2);
    ASSERT_NE(m_list->Editor(), nullptr);
    guitest::Key(m_list->Editor(), 'X');
    guitest::Key(m_list->Editor(), WXK_ESCAPE);
    guitest::WaitFor([&] { return m_list->Editor() == nullptr; });
    ASSERT_FALSE(heard.empty());
    // The cancelled event has an empty text even though an 'x' had been typed.
    EXPECT_EQ(heard.back(), (Heard{"cancelled", 2, 2, ""}));

    // One click is enough here: row 2 is still the only selected row after the cancel.
    Click(2, 2);
    ASSERT_NE(m_list->Editor(), nullptr);
    guitest::Key(m_list->Editor(), '7');
    heard.clear();
    Click(4, 1); // ends the edit, then selects another row
    // The order matters to an owner: it hears the finished edit of row 2 before the click that
    // selects row 4.
    EXPECT_EQ(heard, (std::vector<Heard>{{"edited", 2, 2, "7"}, {"item", 4}, {"item", 4}}));
    EXPECT_EQ(m_list->Editor(), nullptr);
}

TEST_F(ClickList, AnOpenEditFollowsItsRowAndEndsWhenItGoes) {
    Click(3, 1);
    Click(3, 1);
    ASSERT_NE(m_list->Editor(), nullptr);
    guitest::Key(m_list->Editor(), 'Z');
    // The edited row moves three times: the insert above makes 3 a 4, the deletion of row 1 makes
    // it 3 again, and the insert at 2 makes it 4. The event must report this last number.
    m_list->InsertItem(0, "new");
    m_list->DeleteItem(1);
    m_list->InsertItem(2, "other");
    m_list->EndEdit();
    guitest::WaitForPaint();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), (Heard{"edited", 4, 1, "z"})) << "still the row the user edited";

    // Row 4 is the selected one by now, so a single click opens the editor.
    Click(4, 2);
    ASSERT_NE(m_list->Editor(), nullptr);
    m_list->DeleteItem(4);
    guitest::WaitFor([&] { return m_list->Editor() == nullptr; });
    EXPECT_EQ(m_list->Editor(), nullptr);
    EXPECT_EQ(heard.back(), (Heard{"cancelled", 4, 2, ""})) << "its row went";

    // Row 0 is not selected yet, so it takes two clicks: one to select and one to edit.
    Click(0, 1);
    Click(0, 1);
    ASSERT_NE(m_list->Editor(), nullptr);
    const size_t before = heard.size();
    m_frame->Destroy(); // with the editor open: nothing reported, nothing left behind
    // Waits until the frame has left the queue of pending deletions and is really gone. Until then
    // a late event could still be recorded.
    guitest::WaitFor([&] { return !wxPendingDelete.Member(m_frame); });
    EXPECT_EQ(heard.size(), before);
}

TEST_F(ClickList, TypedTextWidensTheEditorUpToTheListEdge) {
    Click(0, 2);
    Click(0, 2);
    CInPlaceEdit* editor = m_list->Editor();
    ASSERT_NE(editor, nullptr);
    const int before = editor->GetSize().x;
    // The cell holds the three characters "0.5", so ten more make 13: wider than the cell, but not
    // yet at the list's edge.
    editor->AppendText(wxString(wxUniChar('W'), 10));
    guitest::WaitFor([&] { return editor->GetSize().x > before; });
    const int wider = editor->GetSize().x;
    EXPECT_GT(wider, before);
    // GetRight is the last pixel inside the rectangle, so one more is the edge to compare with the
    // client width.
    EXPECT_LT(editor->GetRect().GetRight() + 1, m_list->GetClientSize().x);
    // Fills the text up to exactly 256 characters, so the single key after it must be refused.
    editor->AppendText(wxString(wxUniChar('W'), 256 - 13));
    guitest::WaitFor([&] { return editor->GetSize().x > wider; });
    EXPECT_GT(editor->GetSize().x, wider);
    EXPECT_EQ(editor->GetRect().GetRight() + 1, m_list->GetClientSize().x) << "up to the list's edge";
    guitest::Key(editor, 'Q');
    EXPECT_EQ(editor->GetValue().length(), 256u) << "at most 256 characters";
}

TEST_F(ClickList, LockedColumnsAndSeveralSelectedRowsOpenNoEditor) {
    m_list->LockColumn("No.");
    // The first click selects row 3. The second would open an editor in any unlocked column.
    Click(3, 0);
    Click(3, 0);
    EXPECT_EQ(m_list->Editor(), nullptr) << "locked by caption";
    EXPECT_EQ(m_list->IsColumnLocked(0), true);
    EXPECT_EQ(m_list->IsColumnLocked(1), false);

    // Adds row 4 to the selected row 3. The rule looks at the selection before the press, so the
    // next click finds two rows, only selects row 3 and opens nothing.
    m_list->SelectItem(4);
    Click(3, 1);
    EXPECT_EQ(m_list->Editor(), nullptr) << "two rows were selected";
    EXPECT_EQ(m_list->GetSelectedItems(), std::vector<int>{3});
    // Opening by code does not ask how many rows were selected when the last click came.
    EXPECT_EQ(m_list->EditSubItem(1, 3, 1) != nullptr, true) << "an owner may still open one";
}

TEST_F(ClickList, ClickModesGateTheMouse) {
    // In this mode the mouse neither sends an event nor selects a row.
    m_list->SetClickMode(ListClickModel::kIgnoreClicks);
    Click(1, 1);
    ClickEmpty();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(m_list->GetSelectedCount(), 0);

    m_list->SetClickMode(ListClickModel::kNormalClicks);
    ClickEmpty();
    // On empty space the press still reports "item" with row -1; only the release reports "empty".
    EXPECT_EQ(heard, (std::vector<Heard>{{"item", -1}, {"empty", -1}}));

    heard.clear();
    m_list->SetClickMode(ListClickModel::kRowClicksOnly);
    ClickEmpty();
    EXPECT_TRUE(heard.empty()) << "mode 3 ignores empty space";
    Click(2, 1);
    guitest::KeyDown(m_list, WXK_CONTROL);
    // This would deselect the only selected row and leave none, so mode 3 refuses it. The Ctrl
    // click on row 4 is accepted because it adds a row.
    Click(2, 1);
    EXPECT_EQ(m_list->GetSelectedItems(), std::vector<int>{2}) << "the last selected row stays";
    Click(4, 1);
    // Ctrl was held over both clicks and is let go here, so it does not act on later input.
    guitest::KeyUp(m_list, WXK_CONTROL);
    guitest::WaitFor([&] { return m_list->GetSelectedItems() == std::vector<int>{2, 4}; });
    EXPECT_EQ(m_list->GetSelectedItems(), (std::vector<int>{2, 4})) << "Ctrl+click adds another row";
}

TEST_F(ClickList, EditorForACellOutOfViewScrollsItInFirst) {
    // With these the columns take 320 + 4 * 140 = 880 pixels. The last begins at 740, far outside
    // a list 400 wide.
    for (int i = 0; i < 4; ++i)
        m_list->InsertColumn(3 + i, wxString::Format("Extra %d", i), 140);
    m_list->SetItemText(0, 6, "far right");
    m_list->SelectItem(0);
    guitest::WaitForPaint();
    CInPlaceEdit* editor = m_list->EditSubItem(6, 0, 6);
    ASSERT_NE(editor, nullptr);
    guitest::WaitForPaint();
    // Read after the scroll, since the cell's place in the list has changed with it.
    const wxRect cell = m_list->CellRectInList(0, 6);
    EXPECT_GE(cell.x, 0);
    EXPECT_LE(cell.GetRight(), m_list->GetClientSize().x);
    // The editor starts 4 pixels inside the cell, which also shows that it was placed after the
    // scroll and not before.
    EXPECT_EQ(editor->GetPosition(), cell.GetPosition() + wxPoint(4, 0));
    EXPECT_EQ(editor->GetValue(), "far right");
}

TEST_F(ClickList, FlatHeaderAndSelectionColoursWithoutFocus) {
    EXPECT_FALSE(m_list->IsColumnOwnerDrawn(0)) << "the system's look until the header is subclassed";
    m_list->SubclassHeader();
    m_list->SubclassHeader(); // a second call changes nothing
    EXPECT_EQ(m_list->Header().TextAlignment(), 2);
    // Added after the header was subclassed, to compare with column 0, which was there before.
    m_list->InsertColumn(3, "Later", 60);
    EXPECT_TRUE(m_list->IsColumnOwnerDrawn(0));
    EXPECT_FALSE(m_list->IsColumnOwnerDrawn(3)) << "columns after the call keep the system look";
    Click(1, 1);
    // Takes the focus from the list, so that the row's colour below is the one of a list without
    // it.
    m_frame->SetFocus();
    guitest::WaitForPaint();
    wxWindow* header = m_list->GetGridColLabelWindow();
    const int bottom = header->GetClientSize().y;
    // x = 60 is in the second header item, since the first is 50 wide. The 3 pixels from the top
    // keep clear of the caption.
    EXPECT_EQ(PixelAt(header, {60, 3}), 0xFFFFFFu) << "white face";
    EXPECT_EQ(PixelAt(header, {60, bottom - 2}), 0xDEDEDEu) << "bottom rule";
    EXPECT_EQ(PixelAt(header, {50, 6}), 0xDEDEDEu) << "divider after the first item";
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // 110 pixels into a cell 120 wide and 3 from its top, a spot away from the text, so the plain
    // row colour is read.
    const wxPoint inRow =
        m_list->CellRectInList(1, 2).GetTopLeft() - m_list->GetGridWindow()->GetPosition() + wxPoint(110, 3);
    // Packs the system colour as 0xRRGGBB, the form in which PixelAt gives its result.
    const unsigned expected =
        (unsigned(highlight.Red()) << 16) | (unsigned(highlight.Green()) << 8) | highlight.Blue();
    EXPECT_NE(m_list->GetGridWindow(), wxWindow::FindFocus());
    EXPECT_EQ(PixelAt(m_list->GetGridWindow(), inRow), expected) << "selected without focus";
}

} // namespace
} // namespace zy

namespace zy {
namespace {

// Starts with an empty list 300 pixels wide. Each test calls Fill for the columns and rows it
// needs before it shows the frame.
class FrozenList : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "frozen", wxPoint(40, 40), wxSize(520, 400));
        m_list = new MyFreezableListCtrl(new wxPanel(m_frame), 8, wxPoint(10, 10), wxSize(300, 260));
        // Both click events go into one counter, so a press and its release on a row count as 2.
        m_frame->Bind(EVT_LIST_CLICK_ITEM, [this](wxCommandEvent&) { ++clicks; });
        m_frame->Bind(EVT_LIST_CLICK_EMPTY, [this](wxCommandEvent&) { ++clicks; });
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // Columns are 80 pixels wide, so 7 of them take 560 and have to scroll, while 3 take 240 and
    // fit. Column 0 holds the row number and the others "row.column".
    void Fill(int columns, int rows) {
        for (int col = 0; col < columns; ++col)
            m_list->InsertColumn(col, col == 0 ? wxString("Spot") : wxString::Format("C%d", col), 80);
        for (int row = 0; row < rows; ++row) {
            m_list->InsertItem(row, wxString::Format("%d", row + 1));
            for (int col = 1; col < columns; ++col)
                m_list->SetItemText(row, col, wxString::Format("%d.%d", row, col));
        }
    }

    wxFrame* m_frame = nullptr;
    MyFreezableListCtrl* m_list = nullptr;
    int clicks = 0;
};

TEST_F(FrozenList, ScrollingSidewaysLeavesTheFirstColumnInPlace) {
    Fill(7, 8);
    EXPECT_TRUE(m_list->IsFirstColumnFrozen());
    guitest::ShowAndPaint(m_frame);
    wxWindow* frozen = m_list->GetFrozenColGridWindow();
    ASSERT_NE(frozen, nullptr);
    m_list->Scroll(10, 0);
    guitest::WaitForPaint();
    EXPECT_EQ(m_list->CellRectInList(2, 0).x, frozen->GetPosition().x) << "column 0 did not move";
    // Column 1 now begins left of the frozen column's right edge, so part of it is hidden beneath.
    EXPECT_LT(m_list->CellRectInList(2, 1).x, frozen->GetRect().GetRight()) << "column 1 passed under";
    const int rowHeight = m_list->GetDefaultRowSize();
    // Rows 0 to 7 are filled; this is the middle of the row that would come next, where only grid
    // lines can be painted.
    const int emptyY = 8 * rowHeight + rowHeight / 2; // below the last row
    // 79 is the last pixel of a column 80 wide, where its dividing line runs.
    EXPECT_EQ(PixelAt(frozen, {79, emptyY}), 0xF0F0F0u) << "the frozen column's grid line";
    EXPECT_EQ(PixelAt(frozen, {40, 9 * rowHeight - 1}), 0xF0F0F0u) << "row lines go on below the rows";
    EXPECT_EQ(PixelAt(m_list->GetGridWindow(), {5, 2}), 0xFFFFFFu);
    guitest::SaveScreenshot(m_list, "list-frozen-sideways");
}

TEST_F(FrozenList, EmptyListShowsOnePageOfGridLines) {
    Fill(3, 0);
    guitest::ShowAndPaint(m_frame);
    const int rowHeight = m_list->GetDefaultRowSize();
    wxWindow* cells = m_list->GetGridWindow();
    for (int k : {1, 2, 5}) {
        SCOPED_TRACE(k);
        // The line closing row k is its last pixel, k * rowHeight - 1. Two pixels higher the cell
        // must be white, so the lines are thin and the area is not simply grey.
        EXPECT_EQ(PixelAt(cells, {100, k * rowHeight - 1}), 0xF0F0F0u);
        EXPECT_EQ(PixelAt(cells, {100, k * rowHeight - 3}), 0xFFFFFFu);
    }
    EXPECT_TRUE(m_list->IsFirstColumnFrozen()) << "also without rows";
}

TEST_F(FrozenList, FirstColumnNarrowerThanTheListAndRestoredWhenItWidens) {
    Fill(3, 4);
    m_list->SetColumnWidth(0, 200);
    guitest::ShowAndPaint(m_frame);
    m_list->SetSize(150, 260);
    guitest::WaitForPaint();
    // The two bounds leave just two widths: that of the client, or one pixel less.
    EXPECT_LE(m_list->GetColumnWidth(0), m_list->GetClientSize().x) << "never wider than the list";
    EXPECT_GE(m_list->GetColumnWidth(0), m_list->GetClientSize().x - 1);
    m_list->SetSize(180, 260);
    // 180 is still below the 200 set at first, so the column takes the whole new width and does
    // not jump to 200.
    guitest::WaitFor([&] { return m_list->GetColumnWidth(0) == 180; });
    EXPECT_EQ(m_list->GetColumnWidth(0), 180) << "grows with the list up to the held-back width";
    m_list->SetSize(300, 260);
    guitest::WaitFor([&] { return m_list->GetColumnWidth(0) == 200; });
    EXPECT_EQ(m_list->GetColumnWidth(0), 200) << "given back";
}

TEST_F(FrozenList, DisplayModeScrollsWithKeysAndLeavesTheSelection) {
    Fill(3, 100);
    // Ignoring clicks is what puts the list into its display mode, where keys scroll and do not
    // select.
    m_list->SetClickMode(ListClickModel::kIgnoreClicks);
    // Selected by code, since the mouse cannot do it in this mode. Row 3 has to stay selected
    // through each key below.
    m_list->SelectItem(3);
    guitest::ShowAndPaint(m_frame);
    guitest::MouseTo(m_list->GetGridWindow(), {40, 40});
    guitest::MouseDown(m_list->GetGridWindow(), {40, 40});
    guitest::MouseUp(m_list->GetGridWindow(), {40, 40});
    EXPECT_EQ(clicks, 0) << "clicks are ignored";
    m_list->FocusCells();
    guitest::WaitForPaint();
    // Each step starts from the top row the one before it left, so the order is part of the test:
    // 0, 25, 26, 25, 50. The digit and Space leave it at 50, then Page Up gives 25 and Home 0.
    struct Step {
        int key;
        int top;
    } steps[] = {{WXK_PAGEDOWN, 25}, {WXK_DOWN, 26},  {WXK_UP, 25},     {WXK_PAGEDOWN, 50},
                 {'5', 50},          {WXK_SPACE, 50}, {WXK_PAGEUP, 25}, {WXK_HOME, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        guitest::Key(m_list, step.key);
        guitest::WaitFor([&] { return m_list->TopRow() == step.top; });
        EXPECT_EQ(m_list->TopRow(), step.top);
        EXPECT_EQ(m_list->GetSelectedItems(), std::vector<int>{3});
    }
    EXPECT_FALSE(m_list->FocusFrame()) << "no focus rectangle in the display mode";
}

TEST_F(FrozenList, DividerDoubleClickSizesTheFirstColumnToItsCells) {
    Fill(3, 4);
    m_list->SetColumnWidth(0, 200);
    guitest::ShowAndPaint(m_frame);
    wxWindow* header = m_list->FrozenHeaderWindow();
    ASSERT_NE(header, nullptr);
    // 199 is the last pixel of the 200-pixel first column, where its divider can be taken hold of.
    // The double click that follows acts at this place.
    guitest::MouseTo(header, {199, header->GetClientSize().y / 2});
    wxUIActionSimulator().MouseDblClick();
    guitest::WaitFor([&] { return m_list->GetColumnWidth(0) < 60; });
    // The cells hold just "1" to "4", so a fitted column has to be far narrower than 200, yet not
    // vanish.
    EXPECT_LT(m_list->GetColumnWidth(0), 60);
    EXPECT_GT(m_list->GetColumnWidth(0), 0);
}

TEST_F(FrozenList, DeletingColumnsKeepsTheNewFirstColumnFrozen) {
    Fill(4, 3);
    guitest::ShowAndPaint(m_frame);
    // The old second column becomes the first one and has to be frozen in its turn.
    EXPECT_TRUE(m_list->DeleteColumn(0));
    EXPECT_TRUE(m_list->IsFirstColumnFrozen());
    EXPECT_EQ(m_list->GetColumnCaption(0), "C1");
    // The rows go first, then the columns from the front until none is left, which must also end
    // the freezing.
    m_list->DeleteAllItems();
    while (m_list->GetColumnCount() > 0)
        ASSERT_TRUE(m_list->DeleteColumn(0));
    EXPECT_FALSE(m_list->IsFirstColumnFrozen());
    m_list->InsertColumn(0, "Again", 60);
    EXPECT_FALSE(m_list->IsFirstColumnFrozen()) << "a single column has nothing to scroll under it";
    m_list->InsertColumn(1, "More", 60);
    EXPECT_TRUE(m_list->IsFirstColumnFrozen());
    m_list->InsertItem(0, "1");
    guitest::WaitForPaint();
    // clicks still reach the list through the new frozen window
    m_list->SelectItem(0);
    ASSERT_NE(m_list->GetFrozenColGridWindow(), nullptr);
    guitest::MouseDown(m_list->GetFrozenColGridWindow(), {20, 5});
    guitest::MouseUp(m_list->GetFrozenColGridWindow(), {20, 5});
    // The press and the release each send an event, so one click through the frozen window counts
    // as 2.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(m_list->FocusFrame());
}

// A list emptied as a spot list is refilled: its keys must not move the grid's cursor over cells
// that do not exist (the toolkit asserted on Ctrl+Up).
TEST_F(FrozenList, MovingKeysInAnEmptiedListStayInsideIt) {
    Fill(5, 6);
    guitest::ShowAndPaint(m_frame);
    // Puts the cursor in the last of the six rows, so the deletions below take away the row it
    // stands on.
    m_list->SetGridCursor(5, 3);
    // First a list that still has rows, then one with none, each reached with the same control.
    for (const int rows : {2, 0}) {
        m_list->BeginBatch();
        // Deletes from the end, so the remaining rows keep their numbers.
        while (m_list->GetItemCount() > rows)
            m_list->DeleteItem(m_list->GetItemCount() - 1);
        m_list->EndBatch();
        guitest::WaitForPaint();
        m_list->SetFocus();
        // The moves with Ctrl come first, since they jump over cells; the plain keys follow, with
        // Space and Return among them.
        for (const int key : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_HOME, WXK_END})
            guitest::Key(m_list->GetGridWindow(), key, wxMOD_CONTROL);
        for (const int key : {WXK_DOWN, WXK_PAGEDOWN, WXK_END, WXK_SPACE, WXK_RETURN})
            guitest::Key(m_list->GetGridWindow(), key);
        // With 2 rows the cursor may be on 0 or 1. With none the bound is 1, so row 0 and "no
        // cell" (-1) both pass.
        EXPECT_LT(m_list->GetGridCursorRow(), std::max(rows, 1)) << rows << " rows";
    }
}

// Every kind of list the program has, set up as its owner sets it up: the moving keys, alone and with
// Shift, move the selection with the keyboard's row and never empty it; Left and Right leave the rows
// alone; no key and no second click opens an editor where the columns are locked (or nobody takes
// the text).
struct KeyedList {
    const char* what;
    // Creates the list as a child of the given parent, which then owns it, and sets it up.
    std::function<CZyListCtrl*(wxWindow* parent)> make;
    bool single = false;     // one row at a time
    bool editsCells = false; // Left and Right move the keyboard's cell
};

// Each class has its own way to tell whether an editor is open, so the list is cast to one after
// another. For a plain CZyListCtrl the answer is false.
bool EditorOpen(CZyListCtrl* list) {
    if (auto* click = dynamic_cast<MyListCtrl*>(list)) return click->Editor() != nullptr;
    if (auto* edit = dynamic_cast<CListCtrlEdit*>(list)) return edit->IsEditing();
    if (auto* ex = dynamic_cast<CListCtrlEx*>(list)) return ex->GetModel().EditOpen();
    return false;
}

// Builds a new frame for each kind of list, clicks row 2 to have a known start, and then sends one
// fixed sequence of keys. After each key the selection, the keyboard's row and column or the
// sideways scroll, and the events are compared.
TEST(ListKeys, EveryListMovesItsSelectionWithTheKeyboardsRow) {
    const std::vector<KeyedList> lists = {
        {"data list (title and name edited)",
         [](wxWindow* parent) {
             auto* list = new MyListCtrl(parent, 11);
             list->TakeEdits();
             return list;
         }},
        {"range and spot lists",
         [](wxWindow* parent) {
             auto* list = new MyFreezableListCtrl(parent, 12);
             list->SubclassHeader();
             return list;
         }},
        {"region list in region mode 1",
         [](wxWindow* parent) {
             auto* list = new MyFreezableListCtrl(parent, 13);
             list->Clicks().LockAllColumns();
             list->SetClickMode(ListClickModel::kRowClicksOnly);
             return list;
         }},
        {"result lists",
         [](wxWindow* parent) {
             auto* list = new MyFreezableListCtrl(parent, 14);
             list->Clicks().LockAllColumns();
             return list;
         }},
        {"mark lists", [](wxWindow* parent) { return new CListCtrlEdit(parent, 15); }, false, true},
        {"edited value tables", [](wxWindow* parent) { return new CListCtrlEx(parent, 16); }, false, true},
        {"instrument and gamut lists",
         [](wxWindow* parent) {
             auto* list = new CZyListCtrl(parent, 17);
             list->SetSingleRowSelection(true);
             return list;
         },
         true},
    };
    // More rows than a list 240 pixels high can show, so Page Up and Page Down differ from Home
    // and End.
    constexpr int kRows = 30;
    for (const KeyedList& kind : lists) {
        SCOPED_TRACE(kind.what);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(40, 40), wxSize(420, 320));
        CZyListCtrl* list = kind.make(new wxPanel(frame));
        list->SetSize(10, 10, 360, 240);
        // Eight columns of 90 pixels are twice as wide as the list, so that Right has something to
        // scroll.
        for (int col = 0; col < 8; ++col)
            list->InsertColumn(col, wxString::Format("C%d", col), 90);
        // The click below goes to column 1 and must not open an editor, so that column is locked
        // in the lists that edit on a click.
        if (auto* click = dynamic_cast<MyListCtrl*>(list)) click->LockColumn("C1");
        for (int row = 0; row < kRows; ++row) {
            list->InsertItem(row, wxString::Format("%d", row + 1));
            for (int col = 1; col < 8; ++col)
                list->SetItemText(row, col, wxString::Format("%d.%d", row, col));
        }
        // The handler holds a reference to this counter, so the frame has to be gone before the
        // counter is. That is why the loop destroys the frame and pumps at its end.
        int heard = 0;
        frame->Bind(EVT_LIST_CLICK_ITEM, [&](wxCommandEvent&) { ++heard; });
        guitest::ShowAndPaint(frame);

        // a click chooses row 2, in the locked column; a second click there opens nothing
        const wxRect cell = list->CellToRect(2, 1);
        // column 1 is in the main cell window (only the first column may be frozen)
        wxGridWindow* grid = list->CellToGridWindow(2, 1);
        wxWindow* cells = list->GetGridWindow();
        // CellToRect counts over the whole grid. Taking off the window's offset and the scroll
        // position gives a point in the cell window, moved inwards to lie within the cell.
        const wxPoint at =
            list->CalcGridWindowScrolledPosition(cell.GetPosition() - list->GetGridWindowOffset(grid), grid) +
            wxPoint(20, cell.height / 2);
        guitest::Click(cells, at);
        // Asserted, because the expected rows of the steps below count from row 2.
        ASSERT_TRUE(guitest::WaitFor([&] { return list->GetSelectedItems() == std::vector<int>{2}; }));
        const auto apart = std::chrono::milliseconds(guitest::DoubleClickMs() + 50);
        const auto clicked = std::chrono::steady_clock::now();
        // Keeps the two clicks apart, so the second is a click of its own and not the end of a
        // double click.
        guitest::WaitFor([&] { return std::chrono::steady_clock::now() - clicked > apart; });
        guitest::Click(cells, at);
        guitest::WaitForPaint();
        EXPECT_FALSE(EditorOpen(list)) << "a second click on a locked cell";

        // Read from the shown list, since a page depends on its height and on the height of a row.
        const int page = list->RowsPerPage();
        const int last = kRows - 1;
        struct Step {
            const char* name;
            int key;
            int modifiers;
            // The keyboard's row, then the first and last selected row, for lists that can select
            // several.
            int current, first, last;    // several rows
            int singleFirst, singleLast; // one at a time (current = the row)
        };
        const int shift = wxMOD_SHIFT;
        // The steps build on each other. Shift+Down twice from row 2 keeps the anchor and selects
        // 2 to 4; plain Down then selects 5 alone and makes it the new anchor, so Shift+Up gives 4
        // to 5. Page Down starts from the keyboard's row 4, not from the anchor 5. Right comes
        // before Left, so each pair returns to its start and does not run into the left edge.
        const Step steps[] = {
            {"Down", WXK_DOWN, 0, 3, 3, 3, 3, 3},
            {"Up", WXK_UP, 0, 2, 2, 2, 2, 2},
            {"Right", WXK_RIGHT, 0, 2, 2, 2, 2, 2},
            {"Left", WXK_LEFT, 0, 2, 2, 2, 2, 2},
            {"Shift+Down", WXK_DOWN, shift, 3, 2, 3, 3, 3},
            {"Shift+Down again", WXK_DOWN, shift, 4, 2, 4, 4, 4},
            {"Shift+Right", WXK_RIGHT, shift, 4, 2, 4, 4, 4},
            {"Shift+Left", WXK_LEFT, shift, 4, 2, 4, 4, 4},
            {"Down after Shift", WXK_DOWN, 0, 5, 5, 5, 5, 5},
            {"Shift+Up", WXK_UP, shift, 4, 4, 5, 4, 4},
            {"Page Down", WXK_PAGEDOWN, 0, 4 + page, 4 + page, 4 + page, 4 + page, 4 + page},
            {"Page Up", WXK_PAGEUP, 0, 4, 4, 4, 4, 4},
            {"Shift+Page Down", WXK_PAGEDOWN, shift, 4 + page, 4, 4 + page, 4 + page, 4 + page},
            {"Shift+Page Up", WXK_PAGEUP, shift, 4, 4, 4, 4, 4},
            {"End", WXK_END, 0, last, last, last, last, last},
            {"Shift+Home", WXK_HOME, shift, 0, 0, last, 0, 0},
            {"Home", WXK_HOME, 0, 0, 0, 0, 0, 0},
            {"Shift+End", WXK_END, shift, last, 0, last, last, last},
            {"Up at the end", WXK_UP, 0, last - 1, last - 1, last - 1, last - 1, last - 1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            // Column and scroll position are noted before the key, as Left and Right are judged by
            // the change.
            const int col = list->GetGridCursorCol();
            int x = 0, y = 0;
            list->GetViewStart(&x, &y);
            // Counts anew for each key, so an event from an earlier step cannot hide a missing
            // one.
            heard = 0;
            guitest::Key(list->GetGridWindow(), step.key, step.modifiers);
            guitest::WaitForPaint();
            std::vector<int> expected;
            // A list with single selection takes the second pair of rows, where Shift selects just
            // the row reached.
            for (int r = kind.single ? step.singleFirst : step.first;
                 r <= (kind.single ? step.singleLast : step.last); ++r)
                expected.push_back(r);
            EXPECT_EQ(expected, list->GetSelectedItems());
            EXPECT_EQ(kind.single ? step.singleLast : step.current, list->GetGridCursorRow());
            EXPECT_FALSE(EditorOpen(list));
            if (step.key == WXK_LEFT || step.key == WXK_RIGHT) {
                const int way = step.key == WXK_RIGHT ? 1 : -1;
                int x2 = 0, y2 = 0;
                list->GetViewStart(&x2, &y2);
                // Lists whose cells are edited move the keyboard's cell by one column; the others
                // keep it and scroll by one unit.
                if (kind.editsCells)
                    EXPECT_EQ(col + way, list->GetGridCursorCol()) << "the keyboard's cell moves along";
                else
                    EXPECT_EQ(x + way, x2) << "the list scrolls sideways";
                // The chosen rows stay the same, so the owner must hear nothing.
                EXPECT_EQ(0, heard);
            } else if (dynamic_cast<MyListCtrl*>(list) != nullptr) {
                // Exactly one event for a key, even when Shift+Home or Shift+End changes many rows
                // at once. The other kinds of list are not checked for it.
                EXPECT_EQ(1, heard) << "the owner hears of the rows chosen";
            }
        }
        frame->Destroy();
        guitest::Pump(30);
    }
}

} // namespace
} // namespace zy
