#include "app/measure/window/MeasureToolRow.h"

#include "app/measure/window/ExposureRangeImageView.h"

namespace zy {

void ToggleViewGrid(ExposureRangeImageView* view) {
    view->m_grid = !view->m_grid;
    MeasureViewState::Instance().grid = view->m_grid ? 1 : 0;
    view->Refresh(false);
}

void ShowWholeImage(ExposureRangeImageView* view) {
    view->ResetZoom();
    view->Refresh(false);
}

} // namespace zy
