#pragma once

#include "app/controls/CZyListCtrl.h"
#include "app/controls/CellEditRegistry.h"
#include "app/controls/ListExEditModel.h"

#include <wx/event.h>

namespace zy {

// Sent to the list's parent after every ended edit and at the start of every BeginCellEdit (command
// event with the list's id, GetExtraLong() LISTEX_CELL_EDITED).
inline constexpr int LISTEX_CELL_EDITED = 0x52C;
wxDECLARE_EVENT(EVT_LISTEX_CELL_EDITED, wxCommandEvent);

// The editable grid list: cells edited in place by editor windows that the owner hands in per column
// (or per row, or for the whole list), with begin and end callbacks. A double-click, Tab or Shift+Tab
// opens the editor over the cell, and so do Return and F2 on the keyboard's cell and a character
// typed there (which goes into the editor); Enter commits, Escape cancels (the end callback decides
// either way), and a click, scroll, wheel turn or menu anywhere outside the editor, or the focus
// leaving it, commits. The protocol is ListExEditModel; this class is its window.
class CListCtrlEx : public CZyListCtrl, private ListExEditModel::Host, public CellEditRegistry::Owner {
public:
    using CellEditCallback = ListExEditModel::CellEditCallback;

    CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CListCtrlEx() override;

    void SetItemUserValue(int row, int value) { m_model.SetItemUserValue(row, value); }
    void SetColumnEditor(int column, CellEditCallback begin, CellEditCallback end, wxWindow* editor) {
        m_model.SetColumnEditor(column, std::move(begin), std::move(end), editor);
    }
    // 1 when an editor was shown.
    int BeginCellEdit(int row, int column) { return m_model.BeginCellEdit(row, column); }
    // Whether any cell has an editor (Return is then the list's own).
    bool EditsCells() const;
    void EndCellEdit(int commit) { m_model.EndCellEdit(commit); }
    int SortByColumn(int column, bool toggle) { return m_model.SortByColumn(column, toggle); }
    void SetRowColors(int row, std::uint32_t background, std::uint32_t text);
    ListExEditModel& Model() { return m_model; }
    const ListExEditModel& GetModel() const { return m_model; }
    // The header arrow of a column: 1 ascending, -1 descending, 0 none.
    int SortArrow(int column) const { return column == m_arrowColumn ? m_arrowDirection : 0; }
    // The cell's bounds in the list's client coordinates as they are shown now.
    wxRect CellRectInList(int row, int col) const;

protected:
    // Asked for a new row when Tab leaves the last row while append on Tab is set.
    virtual bool AppendRowForTab() override { return false; }
    void RowsChanged(int row, int count) override;
    // Left and Right choose the cell a key opens.
    bool SideKeysMoveCell() const override { return true; }

private:
    // ListExEditModel::Host
    int RowCount() const override { return GetNumberRows(); }
    int ColumnCount() const override { return GetNumberCols(); }
    wxString CellText(int row, int column) const override { return GetCellValue(row, column); }
    void SetCellText(int row, int column, const wxString& text) override { SetCellValue(row, column, text); }
    void ReorderRows(const std::vector<int>& order) override;
    wxRect PrepareCell(int row, int column) override;
    void ClearSelection() override { wxGrid::ClearSelection(); }
    void ShowEditor(wxWindow* editor, const wxRect& rect) override;
    void HideEditor(wxWindow* editor) override;
    wxString EditorText(wxWindow* editor) const override;
    void SetEditorText(wxWindow* editor, const wxString& text) override;
    void RedrawRow(int row) override;
    void SetSortArrow(int column, int direction) override;
    void NotifyCellEdited() override;
    // CellEditRegistry::Owner
    void EndEditFromHook(int commit) override { m_model.EndCellEdit(commit); }
    void EditorDestroyed() override { m_model.DropEdit(); }

    // The editor of the keyboard's cell, else of the first editable cell of its row: 1 when shown.
    int BeginEditAtCursor();
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    friend class ListExEventFilter;
    // Tab or Shift+Tab typed into the editor, handled once the key has gone.
    void TabFromEditor(bool backward);

    ListExEditModel m_model{*this};
    int m_arrowColumn = -1;
    int m_arrowDirection = 0;
    int m_preparedRow = -1; // the cell of the editor about to open
    int m_preparedColumn = -1;
};

} // namespace zy
