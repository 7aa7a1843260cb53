#include "app/controls/ContextMenuPoint.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>

namespace zy {

wxPoint ContextMenuScreenPoint(const wxWindow& owner, const wxContextMenuEvent& event, const wxRect& item) {
    if (event.GetPosition() != wxDefaultPosition) return event.GetPosition();
    wxRect at = item;
    if (at.IsEmpty()) {
        const wxWindow* focus = wxWindow::FindFocus();
        if (focus == nullptr || (focus != &owner && !owner.IsDescendant(const_cast<wxWindow*>(focus))))
            return owner.ClientToScreen(wxPoint(0, 0));
        at = wxRect(focus->ClientToScreen(wxPoint(0, 0)), focus->GetSize());
    }
    // below the left end of what has the keyboard, where a menu of it is looked for
    return wxPoint(at.x, at.y + std::min(at.height, owner.FromDIP(24)));
}

wxPoint ContextMenuPoint(const wxWindow& owner, const wxContextMenuEvent& event, const wxRect& item) {
    return owner.ScreenToClient(ContextMenuScreenPoint(owner, event, item));
}

} // namespace zy
