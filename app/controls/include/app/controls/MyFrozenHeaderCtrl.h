#pragma once

#include <wx/grid.h>

namespace zy {

// Header items of the frozen-column list, painted flat: window colour, a light grey rule along the
// bottom and up the right edge, the caption on one line cut with "..." at its end. Owners set the
// text alignment (1 right, 2 centred, anything else left) of both headers of a list.
class MyFrozenHeaderCtrl : public wxGridColumnHeaderRenderer {
public:
    explicit MyFrozenHeaderCtrl(bool isFrozen) : m_isFrozen(isFrozen) {}

    bool IsFrozen() const { return m_isFrozen; }
    int TextAlignment() const { return m_textAlignment; }
    void SetTextAlignment(int alignment) { m_textAlignment = alignment; }

    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override;
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;

private:
    bool m_isFrozen;
    int m_textAlignment = 2; // the owners all centre
};

} // namespace zy
