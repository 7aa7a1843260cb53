#pragma once

#include <wx/grid.h>

#include <functional>
#include <optional>

namespace zy {

// Cells of the editable lists: as the click lists draw them, with the colours their owner gives per
// cell (none: the list's usual colours; selected rows in the highlight colours unless `always` is
// set for the cell).
class ColoredCellRenderer : public wxGridCellRenderer {
public:
    struct Colors {
        std::optional<wxColour> background;
        std::optional<wxColour> text;
        bool always = false; // also while the row is selected
    };
    using ColorSource = std::function<Colors(int row, int col)>;

    explicit ColoredCellRenderer(ColorSource source) : m_source(std::move(source)) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new ColoredCellRenderer(m_source); }

private:
    ColorSource m_source;
};

} // namespace zy
