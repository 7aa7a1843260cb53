/*
 * Lets layout code read and move registered windows by handle, in the client coordinates of one
 * owner whatever their actual parent. Handles are resolved through Find at each use, and one that
 * no longer resolves is ignored.
 */
#include "app/controls/WxLayoutWindows.h"

namespace zy {

void WxLayoutWindows::Watch(wxWindow* window) {
    if (window) m_windows[window] = window;
}

wxWindow* WxLayoutWindows::Find(Handle window) const {
    auto it = m_windows.find(window);
    // Null covers both a handle never registered and an entry whose reference has become empty.
    return it == m_windows.end() ? nullptr : it->second.get();
}

wxRect WxLayoutWindows::ClientRect() const {
    return m_owner ? wxRect(m_owner->GetClientSize()) : wxRect();
}

bool WxLayoutWindows::Alive(Handle window) const {
    return Find(window) != nullptr;
}

wxRect WxLayoutWindows::RectOf(Handle handle) const {
    wxWindow* window = Find(handle);
    if (!window || !m_owner) return {};
    if (window->GetParent() == m_owner.get()) return window->GetRect();
    return wxRect(m_owner->ScreenToClient(window->GetScreenPosition()), window->GetSize());
}

void WxLayoutWindows::Place(Handle handle, const wxRect& rect) {
    wxWindow* window = Find(handle);
    if (!window || !m_owner) return;
    wxRect target = rect;
    // SetSize expects coordinates of the direct parent, so for deeper windows the position goes
    // through the screen, reversing RectOf.
    if (window->GetParent() != m_owner.get() && window->GetParent())
        target.SetPosition(window->GetParent()->ScreenToClient(m_owner->ClientToScreen(rect.GetPosition())));
    window->SetSize(target);
}

} // namespace zy
