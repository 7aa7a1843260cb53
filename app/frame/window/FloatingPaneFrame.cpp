/*
 * Holds back a floating pane while its owner window is not yet mapped: Show(true) then only
 * records the request, and OwnerShown carries it out later.
 */
#include "app/frame/window/FloatingPaneFrame.h"

#include "app/controls/ToolkitEvent.h"
#include "app/controls/WhenOnScreen.h"

namespace zy {

FloatingPaneFrame::FloatingPaneFrame(wxWindow* owner, wxAuiManager* manager, const wxAuiPaneInfo& pane)
    : wxAuiFloatingFrame(owner, manager, pane) {
    MarkToolWindow(*this);
}

bool FloatingPaneFrame::Show(bool show) {
    // Each call replaces an earlier wait, so hiding the pane before its owner appears cancels it.
    m_waitsForOwner = false;
    const auto* owner = dynamic_cast<const wxTopLevelWindow*>(GetParent());
    if (show && owner != nullptr && !WhenOnScreen::Mapped(*owner)) {
        m_waitsForOwner = true;
        return false;
    }
    return wxAuiFloatingFrame::Show(show);
}

void FloatingPaneFrame::OwnerShown() {
    if (!m_waitsForOwner) return;
    m_waitsForOwner = false;
    wxAuiFloatingFrame::Show(true);
}

} // namespace zy
