#pragma once

#include "app/controls/FrozenColumnRules.h"
#include "app/controls/MyFrozenHeaderCtrl.h"
#include "app/controls/MyListCtrl.h"

namespace zy {

// The value list whose first column stays in place while the others scroll sideways under it. It
// paints its rows centred on a light grid, one page of grid lines also when it holds no rows, keeps
// the first column narrower than the list, and in the display mode (click mode bit 0 clear) ignores
// the mouse, neutralises digits and space, and scrolls with the navigation keys instead of moving a
// selection.
class MyFreezableListCtrl : public MyListCtrl {
public:
    MyFreezableListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);

    int InsertColumn(int col, const wxString& caption, int width = 80, int format = wxALIGN_LEFT) override;
    bool DeleteColumn(int col) override;

    // The header over the first column and the header of the others.
    MyFrozenHeaderCtrl& FrozenHeader() { return m_frozenHeader; }
    MyFrozenHeaderCtrl& ListHeader() { return m_listHeader; }
    bool IsFirstColumnFrozen() const { return GetNumberFrozenCols() == 1; }
    // The header window over the frozen column; null while nothing is frozen.
    wxWindow* FrozenHeaderWindow() const { return IsFirstColumnFrozen() ? m_colFrozenLabelWin : nullptr; }
    bool FocusFrame() const { return m_focusFrame; }

    // Scrolls the view by whole rows (negative up) without touching the selection.
    void ScrollRows(int rows);
    // The first fully shown row.
    int TopRow() const;
    // Scrolls sideways until the column shows (the frozen first column stays in place).
    void ScrollColumnIntoView(int col);

    const wxGridColumnHeaderRenderer& HeaderRendererFor(int col) override;
    void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;

protected:
    void BeforePress() override { m_focusFrame = true; }

private:
    void FreezeFirstColumn();
    void BindFrozenWindows();
    void PaintCells(wxWindow* window, wxGridWindow* grid);
    void ApplyWidthRules(int listWidth);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    MyFrozenHeaderCtrl m_frozenHeader{true};
    MyFrozenHeaderCtrl m_listHeader{false};
    FrozenColumnRules m_rules;
    bool m_focusFrame = false;
    wxWindow* m_boundFrozenWindow = nullptr;
};

} // namespace zy
