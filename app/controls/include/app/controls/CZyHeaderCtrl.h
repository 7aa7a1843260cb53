#pragma once

#include "app/controls/HeaderCaptionLayout.h"

#include <wx/grid.h>

namespace zy {

// One list header item in the program's flat look: white face, light grey bottom rule and right
// divider, the caption vertically centred and cut at a word with "..." when too wide.
class CZyHeaderCtrl : public wxGridColumnHeaderRenderer {
public:
    int TextAlignment() const { return m_textAlignment; }
    void SetTextAlignment(int alignment) { m_textAlignment = alignment; }

    void DrawBorder(const wxGrid& grid, wxDC& dc, wxRect& rect) const override;
    void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect, int horizAlign,
                   int vertAlign, int textOrientation) const override;

private:
    int m_textAlignment = HeaderCaptionLayout::Left;
};

} // namespace zy
