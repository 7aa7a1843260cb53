/*
 * Reads and changes dock sizes by side and layer, looking only at row 0 docks that hold a pane
 * both shown and docked. Saving a layout with other sizes borrows the live docks for a moment, and
 * floating panes get this program's own frame class.
 */
#include "app/frame/window/FrameDocking.h"

#include "app/frame/window/FloatingPaneFrame.h"

#include <utility>
#include <vector>

namespace zy {

namespace {

// The dock of the first row on that side and layer that holds a shown pane.
wxAuiDockInfo* FindDock(wxAuiDockInfoArray& docks, int direction, int layer) {
    for (std::size_t i = 0; i < docks.GetCount(); ++i) {
        wxAuiDockInfo& dock = docks.Item(i);
        if (dock.dock_direction != direction || dock.dock_layer != layer || dock.dock_row != 0) continue;
        for (std::size_t p = 0; p < dock.panes.GetCount(); ++p)
            if (dock.panes.Item(p)->IsShown() && dock.panes.Item(p)->IsDocked()) return &dock;
    }
    return nullptr;
}

} // namespace

int FrameDocking::DockSize(int direction, int layer) const {
    const wxAuiDockInfo* dock = FindDock(const_cast<wxAuiDockInfoArray&>(m_docks), direction, layer);
    return dock != nullptr ? dock->size : 0;
}

bool FrameDocking::SetDockSize(int direction, int layer, int size) {
    wxAuiDockInfo* dock = FindDock(m_docks, direction, layer);
    if (dock == nullptr) return false;
    // Only the stored size changes; nothing is laid out until the manager's next Update.
    dock->size = size;
    return true;
}

// A size of 0 or less leaves that side alone. With a left dock of 200, leftSize 260 and rightSize
// 0, the string records 260 for the left, and the dock is back at 200 on return.
wxString FrameDocking::SavePerspectiveWith(int layer, int leftSize, int rightSize) {
    struct Change {
        wxAuiDockInfo* dock;
        int size;
    };
    std::vector<Change> changed;
    for (const auto& [direction, size] :
         {std::pair{wxAUI_DOCK_LEFT, leftSize}, {wxAUI_DOCK_RIGHT, rightSize}}) {
        wxAuiDockInfo* dock = FindDock(m_docks, direction, layer);
        if (dock == nullptr || size <= 0) continue;
        changed.push_back({dock, dock->size});
        dock->size = size;
    }
    const wxString perspective = SavePerspective();
    for (const Change& change : changed)
        change.dock->size = change.size;
    return perspective;
}

wxAuiFloatingFrame* FrameDocking::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    return new FloatingPaneFrame(parent, this, pane);
}

} // namespace zy
