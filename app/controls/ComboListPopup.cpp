#include "app/controls/ComboListPopup.h"

#include "app/controls/CZyCMBox.h"

namespace zy {

namespace {

// Left to the window: otherwise the box would take Alt+letter as the start of an item's name and
// eat it, and the menu it was meant for would never open.
bool LeftToWindow(const wxKeyEvent& event) {
    return event.AltDown() && !event.ControlDown();
}

} // namespace

void ComboListPopup::OnComboKeyEvent(wxKeyEvent& event) {
    if (LeftToWindow(event)) {
        event.Skip();
        return;
    }
    wxVListBoxComboPopup::OnComboKeyEvent(event);
}

void ComboListPopup::OnComboCharEvent(wxKeyEvent& event) {
    if (LeftToWindow(event)) {
        event.Skip();
        return;
    }
    wxVListBoxComboPopup::OnComboCharEvent(event);
}

void ComboListPopup::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (m_owner != nullptr) m_owner->OnDrawItem(dc, rect, item, flags);
}

wxCoord ComboListPopup::OnMeasureItem(size_t item) const {
    const wxCoord height = m_owner != nullptr ? m_owner->OnMeasureItem(item) : -1;
    return height >= 0 ? height : m_itemHeight;
}

wxCoord ComboListPopup::OnMeasureItemWidth(size_t item) const {
    if (m_owner != nullptr) return m_owner->OnMeasureItemWidth(item);
    // -1 lets the list measure the text itself
    return -1;
}

void ComboListPopup::OnDrawBg(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (m_owner == nullptr) return;
    if (IsCurrent(static_cast<size_t>(item)) && !(flags & wxODCB_PAINTING_CONTROL))
        flags |= wxODCB_PAINTING_SELECTED;
    m_owner->OnDrawBackground(dc, rect, item, flags);
}

} // namespace zy
