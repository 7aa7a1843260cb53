#pragma once

#include <wx/propgrid/propgrid.h>

namespace zy {

// The program's read-only tables of named values, on the toolkit's property grid: the name column
// keeps a share of the width at every resize, double-clicks do nothing, and with the own layout no
// vertical scroll bar ever shows (rows that do not fit are cut off, as the result grids want). A
// name or value cut with "..." shows whole in a tool tip while the mouse is over it (CutTextTips).
class CustomPropertyGridCtrl : public wxPropertyGrid {
public:
    CustomPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);

    // Percent of the grid's width that the name column takes (50 unless set).
    void SetNameColumnPercent(int percent);
    int NameColumnPercent() const { return m_nameColumnPercent; }
    // Own layout: rows of the font's height + 4 and never a vertical scroll bar.
    void SetOwnLayout(bool own);
    // A grid that only displays takes neither the focus nor the keys: Tab passes it by. One that
    // edits chooses its first enabled row when it takes the focus with none chosen.
    void SetDisplayOnly(bool displayOnly) { m_displayOnly = displayOnly; }
    bool AcceptsFocus() const override { return !m_displayOnly && wxPropertyGrid::AcceptsFocus(); }
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }
    bool OwnLayout() const { return m_ownLayout; }
    // Places the splitter from the current width (also run on every resize).
    void AdjustLayout();

    // round(percent × width / 100); 0 for a width that is not positive.
    static int NameColumnWidth(int percent, int width);

private:
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    int m_nameColumnPercent = 50;
    bool m_ownLayout = false;
    bool m_displayOnly = false;
};

} // namespace zy
