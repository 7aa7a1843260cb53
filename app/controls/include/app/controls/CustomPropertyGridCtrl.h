#pragma once

#include <wx/propgrid/propgrid.h>

namespace zy {

// The program's tables of named values, on the toolkit's property grid: the name column keeps a
// share of the width at every resize, double-clicks do nothing, and with the own layout no vertical
// scroll bar ever shows (rows that do not fit are cut off, as the result grids want). A name or value
// cut with "..." shows whole in a tool tip while the mouse is over it (CutTextTips). In a grid that
// edits, F2 or F4 on the chosen row opens its editor with the value selected, a typed character
// opens it with that character in, Return in the editor commits the value and closes the cell (a
// Return on a closed cell is the dialog's), and Escape in the editor (CancelEdit) puts the value
// back. An edit still open when the grid goes is dropped, and no change is reported while the window
// around it is being destroyed: its handlers belong to a window that is going.
class CustomPropertyGridCtrl : public wxPropertyGrid {
public:
    CustomPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);
    ~CustomPropertyGridCtrl() override;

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

    // Whether the chosen row's editor holds the keyboard.
    bool EditorHasFocus() const;
    // Ends the edit in the editor without taking its text: the row's value shows again and the keys
    // go back to the grid. False when no editor held the keyboard.
    bool CancelEdit();
    // Commits the editor's value and closes the cell: the value shows as a value and the grid holds
    // the keys. False when no editor held the keyboard or the value was not taken.
    bool CloseEditor();
    // Gives the row's editor the keyboard with its whole text selected, opening a closed cell
    // (null without a text).
    wxTextEntry* OpenEditor(wxPGProperty* row);

    // round(percent × width / 100); 0 for a width that is not positive.
    static int NameColumnWidth(int percent, int width);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool Edits(const wxPGProperty* row) const;
    void OnCharHook(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    int m_nameColumnPercent = 50;
    bool m_ownLayout = false;
    bool m_displayOnly = false;
};

} // namespace zy
