#pragma once

#include <wx/aui/framemanager.h>

namespace zy {

// The main window's docking manager, with the sizes of its docks at hand: where the window is too
// narrow for the data view, the frame narrows the docks beside it.
class FrameDocking : public wxAuiManager {
public:
    // The size of the dock on that side (wxAUI_DOCK_LEFT, ...) in that layer; 0 when none is shown.
    int DockSize(int direction, int layer) const;
    // Sets it; false when there is no such dock.
    bool SetDockSize(int direction, int layer, int size);
    // The layout as SavePerspective gives it, with the docks of that layer on the left and the right
    // at the given sizes (0: as they are); the docks themselves stay as they are.
    wxString SavePerspectiveWith(int layer, int leftSize, int rightSize);
    // A floating pane's window is a tool window of the main window (FloatingPaneFrame).
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};

} // namespace zy
