#pragma once

#include "app/controls/LayoutWindows.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <unordered_map>

namespace zy {

// LayoutWindows over real windows. Watched windows are held weakly, so a destroyed control or
// reference answers "not alive" instead of dangling.
class WxLayoutWindows : public LayoutWindows {
public:
    explicit WxLayoutWindows(wxWindow* owner) : m_owner(owner) {}

    void Watch(wxWindow* window);

    bool OwnerAlive() const override { return m_owner.get() != nullptr; }
    wxRect ClientRect() const override;
    bool Alive(Handle window) const override;
    wxRect RectOf(Handle window) const override;
    void Place(Handle window, const wxRect& rect) override;

private:
    wxWindow* Find(Handle window) const;

    wxWeakRef<wxWindow> m_owner;
    std::unordered_map<Handle, wxWeakRef<wxWindow>> m_windows;
};

} // namespace zy
