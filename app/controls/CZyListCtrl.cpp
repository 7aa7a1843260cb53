/*
 * Turns a grid into a list that selects whole rows, with its own key handling, headings and focus
 * frame. OnKeyDown has ListKeySelection turn a key into a range of rows, then moves the grid
 * cursor, rebuilds the selection and calls RowsChosenByKey. For each heading the grid asks
 * HeaderProvider, which asks the list, and m_ownerDrawn decides between the two renderers. That
 * vector must keep one entry per column, so columns are added and removed through InsertColumn and
 * DeleteColumn.
 */
#include "app/controls/CZyListCtrl.h"

#include "app/controls/FocusFrame.h"
#include "app/controls/ListCellRenderer.h"
#include "app/controls/ListKeySelection.h"
#include "app/controls/ScrollBarsShown.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace zy {

namespace {

// Hands the grid the list's header renderer per column.
class HeaderProvider : public wxGridCellAttrProvider {
public:
    explicit HeaderProvider(CZyListCtrl* list) : m_list(list) {}
    const wxGridColumnHeaderRenderer& GetColumnHeaderRenderer(int col) override {
        return m_list->HeaderRendererFor(col);
    }

private:
    CZyListCtrl* m_list;
};

} // namespace

CZyListCtrl::CZyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS | wxBORDER_THEME) {
    CreateGrid(0, 0, wxGridSelectRows);
    // The table exists only after CreateGrid and takes ownership of the provider, whose pointer
    // back to the list owns nothing.
    GetTable()->SetAttrProvider(new HeaderProvider(this));
    SetRowLabelSize(0);
    EnableEditing(false);
    DisableDragRowSize();
    DisableDragColMove();
    SetTabBehaviour(Tab_Leave); // Tab leaves a list, as in any dialog
    // from any cell, not only the last one: the grid would move its cursor one cell on first, which
    // drops the selected rows (a list that edits its cells takes the key before this)
    Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& event) {
        // Without Skip the grid takes the key as handled and leaves its cursor and the selected
        // rows alone.
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
    EnableGridLines(false);
    // A width of 0 hides the cell frame; the focus handler below sets it to 1 while the keyboard
    // is here.
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
    // the keyboard's list frames its current cell
    SetCellHighlightColour(wxColour(48, 48, 48));
    const auto focus = [this](wxFocusEvent& event) {
        const int width = event.GetEventType() == wxEVT_SET_FOCUS ? 1 : 0;
        SetCellHighlightPenWidth(width);
        SetCellHighlightROPenWidth(width);
        Refresh(false);
        // The cells are painted in a child window of the list, so that window is refreshed as
        // well.
        GetGridWindow()->Refresh(false);
        event.Skip();
    };
    // the keyboard may land on the list or on its cell area
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(GetGridWindow())}) {
        w->Bind(wxEVT_SET_FOCUS, focus);
        w->Bind(wxEVT_KILL_FOCUS, focus);
    }
    // An empty list has no current cell to frame: while it has the keyboard its cell area is framed.
    GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        const wxWindow* keyboard = FindFocus();
        if (GetNumberRows() > 0 || (keyboard != this && keyboard != GetGridWindow())) {
            event.Skip();
            return;
        }
        // As the event is not skipped, the grid's own painting does not run: this handler must
        // create the paint DC and fill the empty space itself.
        wxPaintDC dc(GetGridWindow());
        // This shifts the DC by the scroll position, which is why the frame below starts at the
        // unscrolled place of the window's corner and stays put when the list is scrolled.
        PrepareDCFor(dc, m_gridWin);
        DrawGridSpace(dc, m_gridWin);
        DrawFocusFrame(
            dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetGridWindow()->GetClientSize()).Deflate(1));
    });
    KeepScrollBarsShown(*this);
    SetDefaultRenderer(new ListCellRenderer(false));
    SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetDefaultCellFont(GetFont());
    SetLabelFont(GetFont());
    const int textHeight = GetCharHeight();
    SetDefaultRowSize(textHeight + FromDIP(6));
    SetColLabelSize(textHeight + FromDIP(10));
    // one scroll unit is one row, so that rows scroll whole
    SetScrollLineY(GetDefaultRowSize());
    // Bound first, so run last: the handlers of derived lists and owners have their say before it.
    Bind(wxEVT_KEY_DOWN, &CZyListCtrl::OnKeyDown, this);
}

void CZyListCtrl::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // An empty list has no cell: the grid's own key handling would move from a first cell that does
    // not exist. Tab still leaves the list.
    if (GetNumberRows() == 0 || GetNumberCols() == 0) {
        if (key == WXK_TAB)
            Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    const int count = GetNumberRows();
    const ListKeySelection::Key move = ListKeySelection::ForKey(key, RowsPerPage(), count);
    // Keys without a meaning for the list, and any key held with Alt, go on to the grid.
    if (move.kind == ListKeySelection::Key::Kind::Other || event.AltDown()) {
        event.Skip();
        return;
    }
    const int row = GetGridCursorRow();
    // The cursor column is -1 while there is no current cell; it then counts as column 0. The
    // upper bound is valid because a list without columns has already returned.
    const int col = std::clamp(GetGridCursorCol(), 0, GetNumberCols() - 1);
    if (move.kind == ListKeySelection::Key::Kind::Sideways) {
        if (SideKeysMoveCell()) {
            // along the row; the selected rows stay
            const int to = std::clamp(col + move.step, 0, GetNumberCols() - 1);
            if (row >= 0 && row < count) {
                SetGridCursor(row, to);
                MakeCellVisible(row, to);
            }
            return;
        }
        int x = 0, y = 0;
        GetViewStart(&x, &y);
        // Sideways scrolling counts in scroll units and stops at 0, while y is handed back as it
        // was.
        Scroll(std::max(x + move.step, 0), y);
        Refresh();
        return;
    }
    // With single selection Shift is ignored and the key moves the one selected row.
    const bool extend = event.ShiftDown() && !m_singleRowSelection;
    const ListKeySelection::Rows rows = extend ? ListKeySelection::Extend(row, m_anchorRow, move.step, count)
                                               : ListKeySelection::Move(row, move.step, count);
    // A negative first row means there is nowhere to go; cursor, selection and anchor stay as they
    // are.
    if (rows.first < 0) return;
    SetGridCursor(rows.current, col);
    // SelectRow below adds to the selection, so without this the rows that a shrinking Shift range
    // leaves out would stay selected.
    ClearSelection();
    for (int r = rows.first; r <= rows.last; ++r)
        SelectRow(r, true);
    // A Shift move keeps the anchor, so the next one extends from the same starting row.
    if (!extend) m_anchorRow = rows.current;
    MakeCellVisible(rows.current, col);
    // Called last, when cursor, selection and anchor already have their new values.
    RowsChosenByKey();
}

int CZyListCtrl::RowsPerPage() const {
    const int rowHeight = std::max(1, GetDefaultRowSize());
    // A row that fits only in part is not counted: a height of 205 with rows of 20 gives 10. An
    // area lower than one row still gives 1, so a page key can move.
    return std::max(1, GetGridWindow()->GetClientSize().y / rowHeight);
}

void CZyListCtrl::SubclassHeader() {
    m_headerAttached = true;
    m_header.SetTextAlignment(HeaderCaptionLayout::Centred);
    // This marks the columns present now; one inserted later starts unmarked and gets the system
    // heading.
    std::fill(m_ownerDrawn.begin(), m_ownerDrawn.end(), true);
    SetLabelBackgroundColour(*wxWHITE);
    GetGridColLabelWindow()->Refresh();
}

bool CZyListCtrl::IsColumnOwnerDrawn(int col) const {
    // The range check also covers the time inside InsertCols, when the grid has the new column but
    // m_ownerDrawn has no entry for it yet.
    return col >= 0 && col < static_cast<int>(m_ownerDrawn.size()) && m_ownerDrawn[col];
}

const wxGridColumnHeaderRenderer& CZyListCtrl::HeaderRendererFor(int col) {
    if (IsColumnOwnerDrawn(col)) return m_header;
    return m_systemHeader;
}

int CZyListCtrl::InsertColumn(int col, const wxString& caption, int width, int format) {
    // A number outside the range appends: with 4 columns both -1 and 9 become 4.
    if (col < 0 || col > GetNumberCols()) col = GetNumberCols();
    ColumnsChanged();
    if (!InsertCols(col, 1)) return -1;
    m_ownerDrawn.insert(m_ownerDrawn.begin() + col, false);
    SetColLabelValue(col, caption);
    SetColSize(col, width);
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(format, wxALIGN_CENTRE);
    // The grid takes over the reference to attr, so it is not released here.
    SetColAttr(col, attr);
    return col;
}

bool CZyListCtrl::DeleteColumn(int col) {
    if (col < 0 || col >= GetNumberCols()) return false;
    ColumnsChanged();
    if (!DeleteCols(col, 1)) return false;
    // Removing the entry at the same place keeps the later columns paired with their own marks.
    m_ownerDrawn.erase(m_ownerDrawn.begin() + col);
    return true;
}

int CZyListCtrl::CaptionWidth(const wxString& caption) {
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    return ListCellRenderer::ColumnWidthFor(dc.GetTextExtent(caption).x);
}

wxString CZyListCtrl::GetColumnCaption(int col) const {
    if (col < 0 || col >= GetNumberCols()) return {};
    return const_cast<CZyListCtrl*>(this)->GetColLabelValue(col);
}

int CZyListCtrl::InsertItem(int row, const wxString& text) {
    if (row < 0 || row > GetNumberRows()) row = GetNumberRows();
    if (!InsertRows(row, 1)) return -1;
    RowsChanged(row, 1);
    // A list without columns can hold rows, but has no cell for the text.
    if (GetNumberCols() > 0) SetCellValue(row, 0, text);
    return row;
}

bool CZyListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= GetNumberRows()) return false;
    // Called while the row still exists, whereas InsertItem calls it once the new row is there.
    RowsChanged(row, -1);
    return DeleteRows(row, 1);
}

void CZyListCtrl::DeleteAllItems() {
    // Here -1 and 0 stand for the whole list, and the call is made even if there are no rows to
    // delete.
    RowsChanged(-1, 0);
    if (GetNumberRows() > 0) DeleteRows(0, GetNumberRows());
}

void CZyListCtrl::SetItemText(int row, int col, const wxString& text) {
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols()) return;
    SetCellValue(row, col, text);
}

void CZyListCtrl::WidenColumnsToCells() {
    wxClientDC dc(GetGridWindow());
    for (int col = 0; col < GetNumberCols(); ++col) {
        int need = 0;
        for (int row = 0; row < GetNumberRows(); ++row) {
            // Empty cells ask for no room, so a column holding nothing else keeps its width.
            if (GetCellValue(row, col).empty()) continue;
            const wxGridCellAttrPtr attr = GetOrCreateCellAttrPtr(row, col);
            const wxGridCellRendererPtr renderer = attr->GetRendererPtr(this, row, col);
            need = std::max(need, renderer->GetBestSize(*this, *attr, dc, row, col).x);
        }
        // Columns grow and never shrink here: a need of 90 leaves a column of 120 as it is.
        if (need > GetColSize(col)) SetColSize(col, need);
    }
}

wxString CZyListCtrl::GetItemText(int row, int col) const {
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols()) return {};
    return GetCellValue(row, col);
}

void CZyListCtrl::SelectItem(int row, bool select) {
    if (row < 0 || row >= GetNumberRows()) return;
    // The row joins those already selected; nothing is cleared first.
    if (select)
        SelectRow(row, true);
    else
        DeselectRow(row);
}

void CZyListCtrl::DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr) {
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    // The dotted frame is for a current cell in a selected row while the list has the keyboard.
    // Other cases, including no current cell, go to the grid's own drawing.
    if (row < 0 || col < 0 || !HasFocus() || GetCellHighlightPenWidth() <= 0 || !IsInSelection(row, col)) {
        wxGrid::DrawCellHighlight(dc, attr);
        return;
    }
    DrawFocusDots(dc, CellToRect(row, col).Deflate(1), GetSelectionForeground());
}

bool CZyListCtrl::IsItemSelected(int row) const {
    if (row < 0 || row >= GetNumberRows() || GetNumberCols() == 0) return false;
    // Rows are selected whole, so the first column answers for the entire row.
    return IsInSelection(row, 0);
}

int CZyListCtrl::GetSelectedCount() const {
    return static_cast<int>(GetSelectedItems().size());
}

std::vector<int> CZyListCtrl::GetSelectedItems() const {
    std::vector<int> rows;
    for (int row : GetSelectedRows())
        rows.push_back(row);
    // The grid does not promise an order, so the rows are sorted for callers to get them
    // ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace zy
