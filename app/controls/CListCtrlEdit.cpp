#include "app/controls/CListCtrlEdit.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/ColoredCellRenderer.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/ToolkitEvent.h"

#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace zy {

CListCtrlEdit::CListCtrlEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CZyListCtrl(parent, id, pos, size) {
    // scrolling and a divider drag end an open edit as a focus move to the list does
    const auto endEdit = [this](wxEvent& event) {
        event.Skip();
        if (m_editing) EndWithNotification();
    };
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, endEdit);
    GetGridWindow()->Bind(wxEVT_MOUSEWHEEL, endEdit);
    GetGridColLabelWindow()->Bind(wxEVT_LEFT_DOWN, endEdit);
    // From the keyboard, as every table: F2 and Return open the current cell, a typed character
    // opens it and goes in.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool opens = key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_F2;
        if (!opens || event.GetModifiers() != wxMOD_NONE || m_editing || !EditCurrentCell()) event.Skip();
    });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        const wxChar typed = event.GetUnicodeKey();
        if (typed < 32 || typed == 127 || event.ControlDown() || event.AltDown() || m_editing ||
            !EditCurrentCell()) {
            event.Skip();
            return;
        }
        // the character starts the value over, as typing into a focused edit does
        if (m_editor != nullptr && m_editor->SetValue(wxString(typed)))
            m_editor->TextCtrl()->SetInsertionPointEnd();
    });
}

bool CListCtrlEdit::EditCurrentCell() {
    const int row = GetGridCursorRow();
    if (row < 0 || row >= GetNumberRows()) return false;
    // the cell of the cursor, else the first of the row the parent opens
    if (EditCellLabel(row, GetGridCursorCol())) return true;
    for (int column = 0; column < GetNumberCols(); ++column)
        if (column != GetGridCursorCol() && EditCellLabel(row, column)) return true;
    return false;
}

bool CListCtrlEdit::EditCellLabel(int row, int column) {
    if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols() || m_editing)
        return false;
    MakeCellVisible(row, column);
    const wxRect cell = CellRectInList(row, column);
    return AskToEdit(row, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
}

CListCtrlEdit::~CListCtrlEdit() {
    m_editing = false; // the editor goes with the list; nothing is reported
}

wxRect CListCtrlEdit::CellRectInList(int row, int col) const {
    wxRect rect = CellToRect(row, col);
    rect.SetPosition(CalcGridWindowScrolledPosition(rect.GetPosition(), m_gridWin) +
                     GetGridWindow()->GetPosition());
    return rect;
}

void CListCtrlEdit::SetCellBackgrounds(std::function<std::optional<wxColour>(int row, int col)> source) {
    SetDefaultRenderer(new ColoredCellRenderer([source = std::move(source)](int row, int col) {
        ColoredCellRenderer::Colors colors;
        if (source) colors.background = source(row, col);
        colors.always = colors.background.has_value();
        return colors;
    }));
    ForceRefresh();
}

bool CListCtrlEdit::EditLabel(int row) {
    if (row < 0 || row >= GetNumberRows() || m_editing) return false;
    return AskToEdit(row, ScreenToClient(wxGetMousePosition()));
}

bool CListCtrlEdit::AskToEdit(int row, const wxPoint& at) {
    wxListEvent event(wxEVT_LIST_BEGIN_LABEL_EDIT, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = row;
    event.m_item.m_itemId = row;
    event.m_item.m_col = 0;
    event.m_col = 0;
    event.m_pointDrag = at;
    HandleWindowEvent(event);
    return m_editing;
}

bool CListCtrlEdit::HitTestSubItem(wxListEvent& event) const {
    const wxPoint point = event.GetPoint();
    const wxWindow* cells = GetGridWindow();
    if (!cells->GetRect().Contains(point)) return false;
    const wxPoint logical = CalcGridWindowUnscrolledPosition(point - cells->GetPosition(), m_gridWin);
    const wxGridCellCoords cell = XYToCell(logical, m_gridWin);
    if (cell.GetRow() < 0 || cell.GetRow() != event.GetIndex() || cell.GetCol() < 0) return false;
    event.m_col = cell.GetCol();
    event.m_item.m_col = cell.GetCol();
    return true;
}

bool CListCtrlEdit::BeginSubItemEdit(const wxListEvent& event) {
    if (event.GetColumn() == 0) return false;
    OpenEditor(static_cast<int>(event.GetIndex()), event.GetColumn());
    return true;
}

void CListCtrlEdit::OpenEditor(int row, int column) {
    if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols()) return;
    m_editing = true;
    m_heldText.reset();
    m_editRow = row;
    m_editColumn = column;
    m_lastRow = row;
    m_lastColumn = column;
    m_savedSingleSelection = m_singleSelection;
    m_singleSelection = false;
    SelectRow(row, true);
    MakeCellVisible(row, column);
    wxRect rect = CellRectInList(row, column);
    rect.y -= 1;
    rect.height += 4;
    m_editor = new CEditInplace(this, rect, GetCellValue(row, column));
    m_editor->TextCtrl()->SetFocus();
    m_editor->TextCtrl()->SelectAll();
}

void CListCtrlEdit::EndSubItemEdit() {
    if (!m_editing) return;
    m_editing = false; // first: the focus loss that the next step causes must not end it again
    m_heldText.reset();
    if (m_editor) {
        m_editor->Hide();
        CEditInplace* editor = m_editor;
        m_editor = nullptr;
        CallAfter([editor] { editor->Destroy(); }); // not from inside one of its own handlers
    }
    if (m_savedSingleSelection)
        m_singleSelection = true;
    else if (m_editRow >= 0 && m_editRow < GetNumberRows() && !IsItemSelected(m_editRow))
        SelectRow(m_editRow, true);
}

void CListCtrlEdit::EndWithNotification() {
    if (!m_editing) return;
    const wxString text = m_editor ? m_editor->GetValue() : wxString();
    const int row = m_editRow;
    const int column = m_editColumn;
    EndSubItemEdit();
    wxListEvent event(wxEVT_LIST_END_LABEL_EDIT, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = row;
    event.m_col = column;
    event.m_item.m_itemId = row;
    event.m_item.m_col = column;
    event.m_item.m_mask = wxLIST_MASK_TEXT;
    event.m_item.m_text = text;
    HandleWindowEvent(event);
    if (event.IsAllowed() && row >= 0 && row < GetNumberRows() && column < GetNumberCols())
        SetCellValue(row, column, event.m_item.m_text);
}

void CListCtrlEdit::RestoreSelection() {
    if (m_lastRow < 0 || m_lastRow >= GetNumberRows()) return;
    SelectRow(m_lastRow, true);
    // the keyboard goes on from the cell just edited or cancelled
    SetGridCursor(m_lastRow, m_lastColumn >= 0 && m_lastColumn < GetNumberCols() ? m_lastColumn : 0);
    GetGridWindow()->SetFocus();
}

void CListCtrlEdit::EditorKey(int keyCode) {
    if (keyCode == WXK_ESCAPE)
        EndSubItemEdit();
    else
        EndWithNotification();
    RestoreSelection();
}

void CListCtrlEdit::EditorLostFocus() {
    if (m_editing) EndWithNotification();
}

void CListCtrlEdit::HoldRefusedText() {
    if (m_editing && m_editor != nullptr) m_heldText = m_editor->GetValue();
}

void CListCtrlEdit::EditorFocusLeft(wxWindow* to) {
    if (!m_editing) return;
    if (m_heldText && m_editor != nullptr && m_editor->GetValue() == *m_heldText) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
        // the dialog's hold gives the editor the keyboard back once its window is active again
        if (top != nullptr && WindowManagerRuns() && !top->IsActive()) return;
        // Taken by no control of ours (the window manager giving the window back after the box): only
        // a move to another control ends the held edit, else it would be refused twice.
        if (to == nullptr) {
            CallAfter([this] {
                if (!m_editing || !m_heldText || m_editor == nullptr) return;
                wxWindow* focus = FindFocus();
                if (focus == nullptr || focus == m_editor || m_editor->IsDescendant(focus)) {
                    if (focus == nullptr) FocusRefusedInput(m_editor);
                    return;
                }
                m_heldText.reset();
                EndWithNotification();
            });
            return;
        }
    }
    m_heldText.reset();
    EndWithNotification();
}

} // namespace zy
