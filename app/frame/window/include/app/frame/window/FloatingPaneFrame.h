#pragma once

#include <wx/aui/aui.h>

namespace zy {

// The window of a floating pane of the main window, a tool window of it for the window manager: kept
// above the main window whatever is clicked there and below the program's dialogs and boxes, because
// the window manager is told so, not because anything raises it afterwards.
class FloatingPaneFrame : public wxAuiFloatingFrame {
public:
    FloatingPaneFrame(wxWindow* owner, wxAuiManager* manager, const wxAuiPaneInfo& pane);

    // Shown only once its owner is on the screen: a window manager takes a window as the tool window of
    // another only when it already has that one when the tool window comes up, and a stored layout
    // restores its floating panes before the main window is mapped.
    bool Show(bool show = true) override;
    // The owner is on the screen now: a pane that waited for it comes up.
    void OwnerShown();

private:
    bool m_waitsForOwner = false;
};

} // namespace zy
