/*
 * Finds the usable area of a window's display and centres a new window on its owner within such an
 * area.
 */
#include "app/controls/WorkArea.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

namespace zy {

wxRect WorkAreaOf(const wxWindow* window) {
    const int index = window != nullptr ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    // With no window, or one on no display, the first display is used.
    return wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
}

wxPoint CentredOnOwner(const wxWindow* owner, const wxSize& size, const wxRect& area) {
    const wxRect around = owner != nullptr && owner->IsShown() ? owner->GetScreenRect() : area;
    // GetRight is inclusive, hence the 1. A window larger than the area is pinned to its left or
    // top edge.
    return {std::clamp(around.x + (around.width - size.x) / 2, area.x,
                       std::max(area.x, area.GetRight() + 1 - size.x)),
            std::clamp(around.y + (around.height - size.y) / 2, area.y,
                       std::max(area.y, area.GetBottom() + 1 - size.y))};
}

} // namespace zy
