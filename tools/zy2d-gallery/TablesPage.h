#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace zy {

class CustomPropertyGridCtrl;
class CustomPropertyGridProperty;
class CListCtrlEx;
class ZyEditBox;

// The gallery's tables: a property grid as the data output settings show it (50 %, the toolkit's
// layout, left-aligned values) and one as the mura results show it (80 %, own layout, right-aligned
// values, one cut short), and a one-row grid list with its cell editor open.
class TablesPage {
public:
    TablesPage(wxWindow* parent, const wxPoint& origin);

    CustomPropertyGridCtrl* SettingsGrid() const { return m_settings; }
    CustomPropertyGridCtrl* ResultGrid() const { return m_results; }
    CustomPropertyGridProperty* LongValue() const { return m_longValue; }
    CListCtrlEx* RangeTable() const { return m_range; }
    ZyEditBox* CellEditor() const { return m_editor; }

private:
    CustomPropertyGridCtrl* m_settings = nullptr;
    CustomPropertyGridCtrl* m_results = nullptr;
    CustomPropertyGridProperty* m_longValue = nullptr;
    CListCtrlEx* m_range = nullptr;
    ZyEditBox* m_editor = nullptr;
};

} // namespace zy
