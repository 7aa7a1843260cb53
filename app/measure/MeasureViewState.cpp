/*
 * Encodes tools 0 to 2 in zoomTool and panTool; after any other, ToolOnShow returns the tab's own.
 */
#include "app/measure/MeasureViewState.h"

namespace zy {

void MeasureViewState::RememberTool(int tool) {
    zoomTool = tool == 0 ? 1 : tool == 1 ? 2 : 0;
    panTool = tool == 2 ? 1 : 0;
}

int MeasureViewState::ToolOnShow(int tabTool) const {
    if (zoomTool == 1) return 0;
    if (zoomTool == 2) return 1;
    return panTool ? 2 : tabTool;
}

} // namespace zy
