#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace zy {

class MyListCtrl;
class MyFreezableListCtrl;

// The gallery's lists: a click-to-edit list with the flat header and a selected row, and a
// frozen-column list scrolled sideways under its first column.
class ListsPage {
public:
    ListsPage(wxWindow* parent, const wxPoint& origin);

    MyListCtrl* ClickList() const { return m_clickList; }
    MyFreezableListCtrl* FrozenList() const { return m_frozenList; }
    // How far the frozen list is scrolled sideways, in scroll units.
    static constexpr int kSidewaysUnits = 6;

private:
    MyListCtrl* m_clickList = nullptr;
    MyFreezableListCtrl* m_frozenList = nullptr;
};

} // namespace zy
