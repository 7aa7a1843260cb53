#pragma once

#include "app/controls/CZyButton.h"
#include "app/measure/MeasureViewState.h"

namespace zy {

class ExposureRangeImageView;
class ImageViewState;
struct ZoomPlacement;

// What the finder and condition pages share of their tool rows over the live image. Buttons 0 to 5
// are the page's own tool, grid, zoom in, zoom out, whole image and pan.

// A page model's button states (its ToolButtons) on the row; ownPressed is the page's own tool. The
// tool is remembered for the other page.
template <class States>
void ShowToolStates(CZyButton* const* buttons, bool ownPressed, const States& b, int tool,
                    MeasureViewState& shared) {
    buttons[0]->SetPressed(ownPressed);
    buttons[1]->SetPressed(b.gridPressed);
    buttons[2]->SetPressed(b.zoomInPressed);
    buttons[3]->SetPressed(b.zoomOutPressed);
    buttons[5]->SetPressed(b.panPressed);
    buttons[2]->Enable(b.zoomInEnabled);
    buttons[3]->Enable(b.zoomOutEnabled);
    buttons[4]->Enable(b.wholeEnabled);
    buttons[5]->Enable(b.panEnabled);
    shared.RememberTool(tool);
}

// The grid button: the view's grid switched and remembered for the other page.
void ToggleViewGrid(ExposureRangeImageView* view, MeasureViewState& shared);
// The whole-image button: the zoom reset.
void ShowWholeImage(ExposureRangeImageView* view);

// A page shows: the displayed rectangle the other page left and its zoom placement, to the fraction
// of a pixel (zoom may be null).
void RestoreViewPlacement(ImageViewState& view, const ZoomPlacement* zoom, const MeasureViewState& shared);
// The view's zoom placement for the other page (zoom may be null).
void StoreZoomPlacement(const ImageViewState& view, ZoomPlacement* zoom);
// A page hides: its displayed rectangle, zoom placement, zoom and tool for the other page.
void RememberViewPlacement(const ImageViewState& view, ZoomPlacement* zoom, MeasureViewState& shared);

} // namespace zy
