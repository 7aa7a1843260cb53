#include "app/measure/window/MeasureToolRow.h"

#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/ExposureRangeImageView.h"

namespace zy {

void ToggleViewGrid(ExposureRangeImageView* view, MeasureViewState& shared) {
    view->m_grid = !view->m_grid;
    shared.grid = view->m_grid ? 1 : 0;
    view->Refresh(false);
}

void ShowWholeImage(ExposureRangeImageView* view) {
    view->ResetZoom();
    view->Refresh(false);
}

void RestoreViewPlacement(ImageViewState& view, const ZoomPlacement* zoom, const MeasureViewState& shared) {
    const PixelRect& shown = shared.displayRect;
    if (shown.right > shown.left) view.SetDisplayRect(shown.left, shown.top, shown.right, shown.bottom);
    if (zoom && zoom->width > 0) {
        view.m_fracLeft = zoom->x;
        view.m_fracTop = zoom->y;
        view.m_displayedWidth = zoom->width;
        view.m_displayedHeight = zoom->height;
    }
}

void StoreZoomPlacement(const ImageViewState& view, ZoomPlacement* zoom) {
    if (zoom) *zoom = {view.m_fracLeft, view.m_fracTop, view.m_displayedWidth, view.m_displayedHeight};
}

void RememberViewPlacement(const ImageViewState& view, ZoomPlacement* zoom, MeasureViewState& shared) {
    shared.displayRect = view.m_imageRect;
    StoreZoomPlacement(view, zoom);
    shared.zoom = view.m_zoom;
    shared.RememberTool(view.m_toolMode);
}

} // namespace zy
