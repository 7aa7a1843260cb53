/*
 * Turns mouse input on the grid's cell windows into list behaviour: row selection, an editor over
 * one cell, and click events for the list's handlers. Windows registered with BindCellWindow pass
 * their presses here, where each is hit-tested to a row and put to m_clicks before anything
 * changes. The open editor is held in m_editor, and EditorEnded clears it and reports the result
 * as a list event. RowsChanged and ColumnsChanged have to be called when the grid's shape changes,
 * or the editor would name the wrong cell.
 */
#include "app/controls/MyListCtrl.h"

#include "app/controls/CInPlaceEdit.h"
#include "app/controls/CellEditorLayout.h"
#include "app/controls/FocusCommit.h"

#include <wx/listbase.h>

#include <algorithm>
#include <utility>

namespace zy {

wxDEFINE_EVENT(EVT_LIST_CLICK_ITEM, wxCommandEvent);
wxDEFINE_EVENT(EVT_LIST_CLICK_EMPTY, wxCommandEvent);

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CZyListCtrl(parent, id, pos, size) {
    BindCellWindow(GetGridWindow(), m_gridWin);
    BindHeaderWindow(GetGridColLabelWindow());
    // scrolling moves the cells away from an open editor
    const auto endEdit = [this](wxScrollWinEvent& event) {
        EndEdit();
        // Skipped so that the scroll itself still takes place.
        event.Skip();
    };
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, endEdit);
}

MyListCtrl::~MyListCtrl() {
    if (m_editor) m_editor->Detach();
}

void MyListCtrl::BindCellWindow(wxWindow* window, wxGridWindow* gridWindow) {
    // HitTestCell dereferences these stored pointers, so a window has to be taken out with
    // UnbindCellWindow before it is destroyed.
    m_cellWindows.push_back({window, gridWindow});
    // Neither left button handler skips its event, so the grid's own selection by mouse does not
    // run beside this one.
    window->Bind(wxEVT_LEFT_DOWN, [this, window](wxMouseEvent& e) { OnLeftDown(e, window); });
    window->Bind(wxEVT_LEFT_UP, [this, window](wxMouseEvent& e) { OnLeftUp(e, window); });
    const auto other = [this, window](wxMouseEvent& e) { OnOtherClick(e, window); };
    for (const auto& type : {wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DCLICK})
        window->Bind(type, other);
    window->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        EndEdit();
        e.Skip();
    });
}

void MyListCtrl::UnbindCellWindow(wxWindow* window) {
    m_cellWindows.erase(std::remove_if(m_cellWindows.begin(), m_cellWindows.end(),
                                       [window](const CellWindow& w) { return w.window == window; }),
                        m_cellWindows.end());
}

void MyListCtrl::BindHeaderWindow(wxWindow* window) {
    // dragging a divider ends an open edit first
    window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        EndEdit();
        e.Skip();
    });
}

// Takes a point in the list's coordinates and returns its row, or -1. The position is the column's
// place on display, not its index, and is also 0 on a miss, so it means something only with a row
// of 0 or more.
int MyListCtrl::HitTestCell(const wxPoint& point, int* position) const {
    if (position) *position = 0;
    for (const CellWindow& w : m_cellWindows) {
        const wxRect area = w.window->GetRect();
        if (!area.Contains(point)) continue;
        // The cell area right of a frozen column starts at that column's edge, not at 0.
        const wxPoint logical = CalcGridWindowUnscrolledPosition(point - area.GetPosition(), w.grid) +
                                GetGridWindowOffset(w.grid);
        const wxGridCellCoords cell = XYToCell(logical, w.grid);
        if (cell.GetRow() < 0 || cell.GetCol() < 0) return -1;
        if (position) *position = GetColPos(cell.GetCol());
        return cell.GetRow();
    }
    return -1;
}

int MyListCtrl::OrderToIndex(int position) const {
    if (position < 0 || position >= GetNumberCols()) return -1;
    return GetColAt(position);
}

// A column is locked when the list takes no edits at all or when its caption is locked. An index
// out of range counts as unlocked, but EditSubItem refuses it.
bool MyListCtrl::IsColumnLocked(int column) const {
    if (column < 0 || column >= GetNumberCols()) return false;
    return !m_clicks.TakesEdits() || m_clicks.IsCaptionLocked(GetColumnCaption(column));
}

// The reverse of HitTestCell's conversion. With the scrolled window at x 100 behind a frozen
// column 100 wide, and 30 pixels scrolled, a cell at 150 becomes 50, then 20, then 120 in the
// list. The result is empty if the cell's window is not registered.
wxRect MyListCtrl::CellRectInList(int row, int col) const {
    wxGridWindow* grid = CellToGridWindow(row, col);
    for (const CellWindow& w : m_cellWindows) {
        if (w.grid != grid) continue;
        wxRect rect = CellToRect(row, col);
        rect.SetPosition(
            CalcGridWindowScrolledPosition(rect.GetPosition() - GetGridWindowOffset(grid), grid) +
            w.window->GetPosition());
        return rect;
    }
    return {};
}

CInPlaceEdit* MyListCtrl::EditSubItem(int column, int row, int position) {
    (void)position; // columns are never reordered here: the column gives the cell
    if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols()) return nullptr;
    if (GetColSize(column) < CellEditorLayout::kMinColumnWidth) return nullptr;
    // The old editor ends while m_editor still names it; assigning the new one first would lose
    // it.
    EndEdit();
    // an editor over a cell scrolled out of view would cover another cell
    MakeCellVisible(row, column);
    // Measured after MakeCellVisible, since the scroll moves the cell.
    const auto rect = CellEditorLayout::EditorRect(CellRectInList(row, column), GetClientSize().x);
    if (!rect) return nullptr;
    m_editor = new CInPlaceEdit(this, row, column, GetItemText(row, column), *rect);
    return m_editor;
}

void MyListCtrl::EndEdit() {
    if (m_editor) m_editor->Finish(false);
}

// A positive count means rows added at row, a negative one rows removed. With row 5 being edited,
// a count of 1 at row 2 moves the editor to 6, -1 at row 2 moves it to 4, and a change at row 7
// leaves it. Removing row 5 itself, or a negative row, cancels the edit.
void MyListCtrl::RowsChanged(int row, int count) {
    if (!m_editor) return;
    const int edited = m_editor->Row();
    if (row < 0 || (count < 0 && row == edited)) {
        m_editor->Cancel();
        return;
    }
    if (row <= edited) m_editor->SetRow(edited + count);
}

void MyListCtrl::ColumnsChanged() {
    if (m_editor) m_editor->Cancel();
}

void MyListCtrl::FocusCells() {
    GetGridWindow()->SetFocus();
}

void MyListCtrl::EditorEnded(CInPlaceEdit* editor, const wxString& text, bool cancelled, bool focusList) {
    // Cleared before the event goes out, so that a handler calling EndEdit or EditSubItem does not
    // finish this editor again. The editor must stay alive through this call, as its row and
    // column are read below.
    if (editor == m_editor) m_editor = nullptr;
    if (focusList) FocusCells();
    wxListEvent event(wxEVT_LIST_END_LABEL_EDIT, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = editor->Row();
    event.m_col = editor->Column();
    event.m_item.m_itemId = editor->Row();
    event.m_item.m_col = editor->Column();
    event.m_item.m_mask = wxLIST_MASK_TEXT;
    event.m_item.m_text = text;
    event.SetEditCanceled(cancelled);
    HandleWindowEvent(event);
}

void MyListCtrl::OnLeftDown(wxMouseEvent& event, wxWindow* window) {
    // A refusal of the edit the press took the keyboard from is told first, and neither the press
    // nor its release does more: a row chosen behind the box would switch what the window shows
    // (press and release come together in a quick click or on a busy machine).
    m_pressRefused = FocusCommit::TellRefusal();
    if (m_pressRefused) return;
    int position = 0;
    // The mouse position is relative to the cell window; adding the window's own position gives
    // the list coordinates HitTestCell expects.
    const int row = HitTestCell(event.GetPosition() + window->GetPosition(), &position);
    ListClickModel::Press press;
    press.row = row;
    press.ctrlDown = event.ControlDown();
    // Read before ApplySelection changes it: both the selection and the choice to open an editor
    // depend on the state before this press.
    press.rowWasSelected = IsItemSelected(row);
    press.selectedCount = GetSelectedCount();
    // A press turned down here leaves the open editor, the focus and the selection as they were.
    if (!m_clicks.AcceptsPress(press)) return;

    BeforePress();
    EndEdit();
    FocusCells();
    const int column = row >= 0 ? OrderToIndex(position) : -1;
    ApplySelection(press, event.ShiftDown(), column);
    if (row >= 0 && ListClickModel::OpensEditor(press, IsColumnLocked(column)))
        EditSubItem(column, row, position);
    // Sent last, so that handlers find the new selection in place. The row is -1 for an accepted
    // press outside the rows.
    SendClick(LIST_CLICK_ITEM, row);
}

void MyListCtrl::ApplySelection(const ListClickModel::Press& press, bool shiftDown, int col) {
    using Selection = ListClickModel::Selection;
    const int row = press.row;
    if (row >= 0) SetGridCursor(row, std::max(col, 0));
    switch (ListClickModel::SelectionFor(press, shiftDown)) {
    case Selection::Clear:
        ClearSelection();
        return;
    case Selection::SelectOnly:
        ClearSelection();
        SelectRow(row);
        m_anchorRow = row;
        return;
    case Selection::Toggle:
        if (press.rowWasSelected)
            DeselectRow(row);
        else
            SelectRow(row, true);
        m_anchorRow = row;
        return;
    case Selection::Extend: {
        // Extend leaves the anchor where it is: with anchor 2, Shift on row 5 selects 2 to 5, and
        // Shift on row 1 then selects 1 to 2. An anchor no longer within the rows gives way to the
        // pressed row alone.
        const int anchor = (m_anchorRow >= 0 && m_anchorRow < GetNumberRows()) ? m_anchorRow : row;
        ClearSelection();
        for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            SelectRow(r, true);
        return;
    }
    }
}

void MyListCtrl::OnLeftUp(wxMouseEvent& event, wxWindow* window) {
    // Reads and resets the flag in one step, so a refused press swallows only its own release.
    if (std::exchange(m_pressRefused, false)) return;
    const int row = HitTestCell(event.GetPosition() + window->GetPosition(), nullptr);
    if (!m_clicks.AcceptsRelease(row)) return;
    SendClick(ListClickModel::ReleaseCode(row), row);
}

void MyListCtrl::OnOtherClick(wxMouseEvent& event, wxWindow* window) {
    const int row = HitTestCell(event.GetPosition() + window->GetPosition(), nullptr);
    // The grid sees the click only if the model accepts the row; otherwise it ends here.
    if (m_clicks.AcceptsRelease(row)) event.Skip();
}

// A choice by keyboard sends the same event as a press, so handlers need only one path.
void MyListCtrl::RowsChosenByKey() {
    SendClick(LIST_CLICK_ITEM, GetGridCursorRow());
}

void MyListCtrl::SendClick(ListClickCode code, int row) {
    wxCommandEvent event(code == LIST_CLICK_ITEM ? EVT_LIST_CLICK_ITEM : EVT_LIST_CLICK_EMPTY, GetId());
    event.SetEventObject(this);
    // Handlers read the row from GetInt and the click code from GetExtraLong.
    event.SetInt(row);
    event.SetExtraLong(code);
    HandleWindowEvent(event);
}

} // namespace zy
