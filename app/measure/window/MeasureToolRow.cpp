/*
 * Carries the placement of a live image between views of different widths: one view's rectangle
 * and zoom are stored along with the view width they were measured in, and restoring multiplies
 * them by the ratio of the two widths.
 */
#include "app/measure/window/MeasureToolRow.h"

#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/ExposureRangeImageView.h"

#include <cmath>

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

namespace {

// From pixels of a view of side `from` to pixels of this view: the same part of the image shows.
double ToThisView(const ImageViewState& view, int from) {
    // The cast keeps the fraction: 600 over 400 gives 1.5, where integer division would give 1. A
    // width of zero or less on either side leaves values unscaled.
    return from > 0 && view.m_viewWidth > 0 ? static_cast<double>(view.m_viewWidth) / from : 1.0;
}

int Rounded(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

void RestoreViewPlacement(ImageViewState& view, const ZoomPlacement* zoom, const MeasureViewState& shared) {
    const PixelRect& shown = shared.displayRect;
    // An empty or reversed width leaves the view's own rectangle in place. With k = 1.5, a left
    // edge of 101 becomes 151.5 and rounds to 152.
    if (shown.right > shown.left) {
        const double k = ToThisView(view, shared.displaySide);
        view.SetDisplayRect(Rounded(shown.left * k), Rounded(shown.top * k), Rounded(shown.right * k),
                            Rounded(shown.bottom * k));
    }
    // Written after SetDisplayRect so that these unrounded values are the ones that stand.
    if (zoom && zoom->width > 0) {
        const double k = ToThisView(view, zoom->side);
        view.m_fracLeft = zoom->x * k;
        view.m_fracTop = zoom->y * k;
        view.m_displayedWidth = zoom->width * k;
        view.m_displayedHeight = zoom->height * k;
    }
}

void StoreZoomPlacement(const ImageViewState& view, ZoomPlacement* zoom) {
    if (zoom)
        *zoom = {view.m_fracLeft, view.m_fracTop, view.m_displayedWidth, view.m_displayedHeight,
                 view.m_viewWidth};
}

void RememberViewPlacement(const ImageViewState& view, ZoomPlacement* zoom, MeasureViewState& shared) {
    shared.displayRect = view.m_imageRect;
    // Must be saved with the rectangle, since RestoreViewPlacement divides by it.
    shared.displaySide = view.m_viewWidth;
    StoreZoomPlacement(view, zoom);
    shared.zoom = view.m_zoom;
    shared.RememberTool(view.m_toolMode);
}

} // namespace zy
