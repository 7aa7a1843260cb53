#pragma once

#include "app/controls/CZyHeaderCtrl.h"

#include <wx/grid.h>

#include <vector>

namespace zy {

// Base of the program's report lists, on wxGrid: rows of text cells under one header, whole rows
// selected, nothing edited by the grid itself. After SubclassHeader the columns that exist then are
// drawn by the list's CZyHeaderCtrl; until then the header keeps the toolkit's look.
// The keys move the selection as in a desktop list (the grid's own moved a cursor apart from it and
// dropped the selected rows): Up, Down, Page Up/Down, Home and End choose the row they reach, with
// Shift the rows from the anchor to it; Left and Right scroll sideways (or, in a list whose cells are
// edited, move the keyboard's cell along its row) and leave the rows as they are.
class CZyListCtrl : public wxGrid {
public:
    CZyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SubclassHeader();
    bool HeaderAttached() const { return m_headerAttached; }
    CZyHeaderCtrl& Header() { return m_header; }
    // Whether the header draws column `col` in the flat look.
    bool IsColumnOwnerDrawn(int col) const;

    // Report-list operations. Positions out of range append; -1 answers a failure.
    virtual int InsertColumn(int col, const wxString& caption, int width = 80, int format = wxALIGN_LEFT);
    virtual bool DeleteColumn(int col);
    int GetColumnCount() const { return GetNumberCols(); }
    wxString GetColumnCaption(int col) const;
    int GetColumnWidth(int col) const { return GetColSize(col); }
    void SetColumnWidth(int col, int width) { SetColSize(col, width); }
    // The width of a column that shows caption whole in the header, with a cell's margins.
    int CaptionWidth(const wxString& caption);

    int InsertItem(int row, const wxString& text);
    bool DeleteItem(int row);
    void DeleteAllItems();
    int GetItemCount() const { return GetNumberRows(); }
    void SetItemText(int row, int col, const wxString& text);
    wxString GetItemText(int row, int col = 0) const;
    // Widens every column narrower than the widest of its cells needs (the cell renderer's width, its
    // margins included), so that no value is cut; no column narrows.
    void WidenColumnsToCells();

    void SelectItem(int row, bool select = true);
    bool IsItemSelected(int row) const;
    int GetSelectedCount() const;
    std::vector<int> GetSelectedItems() const;
    // The row a Shift+click or Shift and a moving key selects from: the row last chosen alone.
    int AnchorRow() const { return m_anchorRow; }
    void SetAnchorRow(int row) { m_anchorRow = row; }
    // One row at a time: Shift with a moving key moves as the key alone does.
    void SetSingleRowSelection(bool single) { m_singleRowSelection = single; }
    // Rows a page of the list shows whole (at least 1).
    int RowsPerPage() const;

    // The header renderer of column `col`, asked by the grid for every header item it draws.
    virtual const wxGridColumnHeaderRenderer& HeaderRendererFor(int col);

protected:
    // Rows moved under the list: `count` rows inserted (positive) or removed (negative) at `row`;
    // row -1 with count 0: all rows removed.
    virtual void RowsChanged(int row, int count) { (void)row, (void)count; }
    virtual void ColumnsChanged() {}
    // The frame of the keyboard's current cell; on a selected row inside the cell, in the selection's
    // text colour (on the cell's edge it sits between the light grid line and the next row's white).
    void DrawCellHighlight(wxDC& dc, const wxGridCellAttr* attr) override;
    // Left and Right move the keyboard's cell along its row (a list whose cells open editors) rather
    // than scroll.
    virtual bool SideKeysMoveCell() const { return false; }
    // After a key has chosen the selected rows.
    virtual void RowsChosenByKey() {}
    int m_anchorRow = -1;

private:
    void OnKeyDown(wxKeyEvent& event);

    CZyHeaderCtrl m_header;
    wxGridColumnHeaderRendererDefault m_systemHeader;
    bool m_headerAttached = false;
    std::vector<bool> m_ownerDrawn; // per column
    bool m_singleRowSelection = false;
};

} // namespace zy
