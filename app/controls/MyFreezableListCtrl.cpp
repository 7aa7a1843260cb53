#include "app/controls/MyFreezableListCtrl.h"

#include "app/controls/FocusFrame.h"
#include "app/controls/ListCellRenderer.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include <algorithm>

namespace zy {

namespace {
const wxColour kGridLine(240, 240, 240);
const wxColour kHeaderRest(252, 252, 252);
const wxColour kHeaderRestRule(232, 241, 251);
} // namespace

MyFreezableListCtrl::MyFreezableListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size)
    : MyListCtrl(parent, id, pos, size) {
    SetDefaultRenderer(new ListCellRenderer(true));
    SetLabelBackgroundColour(kHeaderRest);
    // the edge of the frozen column in the header is the header's own light rule
    SetGridFrozenBorderColour(wxColour(222, 222, 222));
    SetGridFrozenBorderPenWidth(1);
    wxWindow* cells = GetGridWindow();
    cells->Bind(wxEVT_PAINT, [this, cells](wxPaintEvent&) { PaintCells(cells, m_gridWin); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ApplyWidthRules(event.GetSize().x);
    });
    Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& event) {
        event.Skip();
        m_rules.UserSetsWidth();
        if (event.GetRowOrCol() == 0) ApplyWidthRules(GetSize().x);
        Refresh();
    });
    Bind(wxEVT_GRID_COL_AUTO_SIZE, [this](wxGridSizeEvent& event) {
        // the divider's double click sizes the column to its cells
        AutoSizeColumn(event.GetRowOrCol(), false);
        if (event.GetRowOrCol() == 0) ApplyWidthRules(GetSize().x);
        Refresh();
    });
    Bind(wxEVT_KEY_DOWN, &MyFreezableListCtrl::OnKeyDown, this);
    Bind(wxEVT_CHAR, &MyFreezableListCtrl::OnChar, this);
    // the keyboard arriving shows where it is, as a press does
    GetGridWindow()->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        m_focusFrame = true;
        event.Skip();
    });
    // The focus frame spans its row over the frozen and the scrolled cells; the grid repaints only
    // the cursor's old and new cell, which left the old row's frame standing beside the new one.
    Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
        event.Skip();
        for (const int row : {GetGridCursorRow(), event.GetRow()})
            if (row >= 0 && row < GetNumberRows() && GetNumberCols() > 0)
                RefreshBlock(row, 0, row, GetNumberCols() - 1);
    });
    // scrolled cells pass under the frozen column: repaint whole
    const auto repaint = [this](wxScrollWinEvent& event) {
        if (wxWindow::FindFocus() != GetGridWindow()) FocusCells();
        Refresh();
        event.Skip();
    };
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, repaint);
}

int MyFreezableListCtrl::InsertColumn(int col, const wxString& caption, int width, int format) {
    const int inserted = MyListCtrl::InsertColumn(col, caption, width, format);
    if (inserted < 0) return -1;
    if (!IsFirstColumnFrozen()) FreezeFirstColumn();
    Refresh();
    return inserted;
}

bool MyFreezableListCtrl::DeleteColumn(int col) {
    if (col < 0 || col >= GetNumberCols()) return false;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    Scroll(0, y);
    // the grid keeps no frozen column over a column set that changes under it
    if (IsFirstColumnFrozen()) {
        UnbindCellWindow(m_boundFrozenWindow);
        m_boundFrozenWindow = nullptr;
        const bool spare = GetNumberRows() == 0;
        if (spare) AppendRows(1);
        FreezeTo(0, 0);
        if (spare) DeleteRows(0, 1);
    }
    const bool deleted = MyListCtrl::DeleteColumn(col);
    if (GetNumberCols() > 0) FreezeFirstColumn();
    Refresh();
    return deleted;
}

void MyFreezableListCtrl::FreezeFirstColumn() {
    if (GetNumberCols() == 0 || IsFirstColumnFrozen()) return;
    const int limited = FrozenColumnRules::LimitFirstColumn(GetColSize(0), GetClientSize().x);
    if (limited != GetColSize(0)) SetColSize(0, limited);
    // the grid freezes columns only over at least one row
    const bool spare = GetNumberRows() == 0;
    if (spare) AppendRows(1);
    FreezeTo(0, 1);
    if (spare) DeleteRows(0, 1);
    BindFrozenWindows();
}

void MyFreezableListCtrl::BindFrozenWindows() {
    wxWindow* frozen = GetFrozenColGridWindow();
    if (!frozen || frozen == m_boundFrozenWindow) return;
    m_boundFrozenWindow = frozen;
    BindCellWindow(frozen, m_frozenColGridWin);
    frozen->Bind(wxEVT_PAINT, [this, frozen](wxPaintEvent&) { PaintCells(frozen, m_frozenColGridWin); });
    BindHeaderWindow(m_colFrozenLabelWin);
}

const wxGridColumnHeaderRenderer& MyFreezableListCtrl::HeaderRendererFor(int col) {
    if (col == 0) return m_frozenHeader;
    return m_listHeader;
}

void MyFreezableListCtrl::DrawColLabels(wxDC& dc, const wxArrayInt& cols) {
    MyListCtrl::DrawColLabels(dc, cols);
    // the header beyond the last column
    const int lastRight = GetNumberCols() > 0 ? GetColRight(GetNumberCols() - 1) : 0;
    int width = 0, height = 0;
    dc.GetSize(&width, &height);
    const int left = std::max(dc.DeviceToLogicalX(0), lastRight);
    const int right = dc.DeviceToLogicalX(width);
    if (right <= left) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kHeaderRest));
    dc.DrawRectangle(left, 0, right - left, height);
    dc.SetPen(wxPen(kHeaderRestRule, 1));
    dc.DrawLine(left, height - 1, right, height - 1);
}

void MyFreezableListCtrl::PaintCells(wxWindow* window, wxGridWindow* grid) {
    wxPaintDC dc(window);
    PrepareDCFor(dc, grid);
    DrawGridCellArea(dc, CalcCellsExposed(window->GetUpdateRegion(), grid));
    DrawGridSpace(dc, grid);

    // grid lines over the whole window, a page of them also below the last row
    const wxSize size = window->GetClientSize();
    const int left = dc.DeviceToLogicalX(0), right = dc.DeviceToLogicalX(size.x);
    const int top = dc.DeviceToLogicalY(0), bottom = dc.DeviceToLogicalY(size.y);
    const int rowHeight = std::max(GetDefaultRowSize(), 1);
    dc.SetPen(wxPen(kGridLine, 1));
    for (int y = (std::max(top, 0) / rowHeight + 1) * rowHeight - 1; y <= bottom; y += rowHeight)
        dc.DrawLine(left, y, right, y);
    const bool frozen = grid == m_frozenColGridWin;
    const int firstCol = frozen ? 0 : GetNumberFrozenCols();
    const int endCol = frozen ? std::min(GetNumberFrozenCols(), GetNumberCols()) : GetNumberCols();
    for (int col = firstCol; col < endCol; ++col) {
        const int x = GetColRight(col) - 1;
        if (x >= left && x <= right) dc.DrawLine(x, top, x, bottom + 1);
    }

    // a list without a current row (one that only shows values, an empty one) frames its cell area
    // while it has the keyboard
    const int row = GetGridCursorRow();
    const bool noRow = !GetClicks().IsInteractive() || row < 0 || row >= GetNumberRows();
    const wxWindow* keyboard = wxWindow::FindFocus();
    if (noRow && grid == m_gridWin && (keyboard == GetGridWindow() || keyboard == this)) {
        DrawFocusFrame(dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), window->GetClientSize()).Deflate(1));
    }
    if (!GetClicks().IsInteractive()) {
        m_focusFrame = false;
        return;
    }
    if (!m_focusFrame || row < 0 || row >= GetNumberRows() ||
        (keyboard != GetGridWindow() && keyboard != this))
        return;
    if (endCol <= firstCol) return;
    const wxRect focus(GetColLeft(firstCol), GetRowTop(row), GetColRight(endCol - 1) - GetColLeft(firstCol),
                       GetRowHeight(row));
    wxRendererNative::Get().DrawFocusRect(window, dc, focus);
}

void MyFreezableListCtrl::ApplyWidthRules(int listWidth) {
    if (GetNumberCols() == 0 || listWidth <= 0) return;
    const int width = GetColSize(0);
    const int wanted =
        FrozenColumnRules::LimitFirstColumn(m_rules.Resize(width, listWidth), GetClientSize().x);
    if (wanted != width) SetColSize(0, wanted);
}

void MyFreezableListCtrl::ScrollRows(int rows) {
    if (GetNumberRows() < 2) return;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    Scroll(x, std::max(y + rows, 0));
    Refresh();
    Update();
}

void MyFreezableListCtrl::ScrollColumnIntoView(int col) {
    if (col < 0 || col >= GetNumberCols() || GetNumberRows() == 0) return;
    const int row = std::max(TopRow(), 0);
    MakeCellVisible(row, col);
    // The toolkit's scroll forgets the frozen column's width: a column at the right stays half hidden
    // behind its edge. The rest, a step at a time.
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    const int last = GetScrollRange(wxHORIZONTAL) - GetScrollThumb(wxHORIZONTAL);
    while (!IsVisible(row, col, true) && x < last)
        Scroll(++x, y);
    Refresh();
}

int MyFreezableListCtrl::TopRow() const {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    return y;
}

void MyFreezableListCtrl::OnKeyDown(wxKeyEvent& event) {
    if (GetClicks().IsInteractive()) {
        m_focusFrame = true;
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // Tab still leaves the list in a dialog, and Alt with a letter opens the window's menu
    if (key == WXK_TAB || event.AltDown()) {
        event.Skip();
        return;
    }
    if (FrozenColumnRules::NeutralisedInDisplayMode(key)) return;
    const auto action = FrozenColumnRules::DisplayModeKey(key, GetNumberRows());
    switch (action.action) {
    case FrozenColumnRules::DisplayKey::Action::Scroll:
        ScrollRows(action.rows);
        return;
    case FrozenColumnRules::DisplayKey::Action::Default:
        event.Skip();
        return;
    case FrozenColumnRules::DisplayKey::Action::Ignore:
        return;
    }
}

void MyFreezableListCtrl::OnChar(wxKeyEvent& event) {
    if (!GetClicks().IsInteractive() && FrozenColumnRules::NeutralisedInDisplayMode(event.GetKeyCode()))
        return;
    event.Skip();
}

} // namespace zy
