#pragma once

#include "app/controls/CZyHeaderCtrl.h"
#include "app/controls/MyListCtrl.h"

namespace zy {

// The data list's click-to-edit list: its headings carry the sort mark of the column the rows are
// sorted by (a small triangle at the right, up for ascending, down for descending).
class DataListCtrl : public MyListCtrl {
public:
    DataListCtrl(wxWindow* parent, wxWindowID id);

    // The sorted column and its sense; -1 clears every mark.
    void SetSortMark(int column, bool ascending);
    int SortMarkColumn() const { return m_header.column; }
    bool SortMarkAscending() const { return m_header.ascending; }

    const wxGridColumnHeaderRenderer& HeaderRendererFor(int col) override;
    // An empty list (no project, or none of its data) has nothing to choose: no Tab stop, where the
    // focus would show nowhere.
    bool AcceptsFocusFromKeyboard() const override {
        return GetNumberRows() > 0 && MyListCtrl::AcceptsFocusFromKeyboard();
    }

private:
    struct SortHeader : CZyHeaderCtrl {
        int column = -1;
        bool ascending = true;
        void DrawLabel(const wxGrid& grid, wxDC& dc, const wxString& value, const wxRect& rect,
                       int horizAlign, int vertAlign, int textOrientation) const override;
    };
    SortHeader m_header;
};

} // namespace zy
