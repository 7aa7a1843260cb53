#pragma once

#include "shared/PixelRect.h"

namespace zy {

// What the finder and condition pages share of their image views, for the life of the program (the
// program owns one and hands it to every dialog's pages): the next measurement dialog opens with the
// zoom, displayed rectangle and tool the last one left.
struct MeasureViewState {
    int grid = 0;
    int zoomTool = 0; // 0 none, 1 zoom in, 2 zoom out
    int panTool = 0;  // the last tool was pan
    PixelRect displayRect{};
    int displaySide = 0; // the view's side the rectangle was taken at: the pages' views differ in size
    float zoom = 1.0f;
    int pan[4] = {0, 0, 0, 0};

    // The remembered tool for the view's tool (image-view tool modes 0..2, others none).
    void RememberTool(int tool);
    // The tool the view takes when a page shows: the remembered zoom or pan tool, else tabTool.
    int ToolOnShow(int tabTool) const;
};

} // namespace zy
