#include "app/controls/CustomPropertyGridCtrl.h"

#include "app/controls/CutTextTips.h"

#include <cmath>

namespace zy {

CustomPropertyGridCtrl::CustomPropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxPropertyGrid(parent, id, pos, size, style & ~wxPG_SPLITTER_AUTO_CENTER) {
    Bind(wxEVT_SIZE, &CustomPropertyGridCtrl::OnSize, this);
    // a double-click neither edits a value nor folds a group
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    CutTextTips::Attach(*this);
    Bind(wxEVT_SET_FOCUS, &CustomPropertyGridCtrl::OnSetFocus, this);
    AdjustLayout();
}

void CustomPropertyGridCtrl::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_displayOnly || GetSelection() != nullptr) return;
    // a grid reached from the keyboard shows where the keys go: its first row the user can change
    for (wxPropertyGridIterator it = GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
        if ((*it)->IsEnabled()) {
            SelectProperty(*it, false);
            return;
        }
}

int CustomPropertyGridCtrl::NameColumnWidth(int percent, int width) {
    if (width <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(percent) * width / 100.0 + 0.5));
}

void CustomPropertyGridCtrl::SetNameColumnPercent(int percent) {
    m_nameColumnPercent = percent;
    AdjustLayout();
}

void CustomPropertyGridCtrl::SetOwnLayout(bool own) {
    m_ownLayout = own;
    if (own) {
        // the toolkit's rows are the font's height + 2 × spacing + 1
        SetVerticalSpacing(2);
        ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_NEVER);
    } else {
        ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
    }
    AdjustLayout();
}

void CustomPropertyGridCtrl::AdjustLayout() {
    const int width = GetClientSize().x;
    if (width > 0) SetSplitterPosition(NameColumnWidth(m_nameColumnPercent, width));
    if (m_ownLayout) ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_NEVER);
    Refresh();
}

void CustomPropertyGridCtrl::OnSize(wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { AdjustLayout(); }); // once the toolkit has laid the new size out
}

} // namespace zy
