#pragma once

#include <wx/grid.h>

namespace zy {

// Cells of the click lists: one line of text, selected rows in the system highlight colours whether
// or not the list has the focus (the grid's own renderer greys them out without focus).
class ListCellRenderer : public wxGridCellRenderer {
public:
    explicit ListCellRenderer(bool centred) : m_centred(centred) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new ListCellRenderer(m_centred); }
    // The width of a column that shows a text of textWidth whole: its margins and the grid line.
    static int ColumnWidthFor(int textWidth);

private:
    bool m_centred;
};

} // namespace zy
