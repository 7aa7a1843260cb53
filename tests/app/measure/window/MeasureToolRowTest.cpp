#include "app/measure/window/MeasureToolRow.h"

#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/views/ImageViewState.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// What one page leaves on hiding is what the other shows, to the fraction of a pixel; without a
// shared placement or a remembered rectangle the showing view keeps its own.
TEST(MeasureToolRow, ViewPlacementPassesFromOnePageToTheOther) {
    MeasureViewState state;
    ImageViewState finder;
    finder.m_viewWidth = 500;
    finder.m_imageRect = {-130, -90, 870, 910};
    finder.m_fracLeft = -130.25;
    finder.m_fracTop = -90.5;
    finder.m_displayedWidth = 1000.75;
    finder.m_displayedHeight = 1000.75;
    finder.m_zoom = 2.0f;
    finder.m_toolMode = 2; // pan
    ZoomPlacement shared;
    RememberViewPlacement(finder, &shared, state);
    EXPECT_EQ(state.displayRect, finder.m_imageRect);
    EXPECT_EQ(state.zoom, 2.0f);
    EXPECT_EQ(state.ToolOnShow(5), 2);

    ImageViewState condition;
    condition.m_viewWidth = 500;
    RestoreViewPlacement(condition, &shared, state);
    EXPECT_EQ(condition.m_imageRect, finder.m_imageRect);
    EXPECT_EQ(condition.m_zoom, 2.0f); // from the rectangle's width over the view's
    EXPECT_EQ(condition.m_fracLeft, -130.25);
    EXPECT_EQ(condition.m_fracTop, -90.5);
    EXPECT_EQ(condition.m_displayedWidth, 1000.75);
    EXPECT_EQ(condition.m_displayedHeight, 1000.75);

    // a zoom step on the condition page reaches the shared placement alone
    condition.m_fracLeft = 4.5;
    StoreZoomPlacement(condition, &shared);
    EXPECT_EQ(shared.x, 4.5);
    EXPECT_EQ(state.displayRect, finder.m_imageRect);

    ImageViewState alone;
    alone.m_fracLeft = 7.0;
    RestoreViewPlacement(alone, nullptr, state);
    StoreZoomPlacement(alone, nullptr);
    EXPECT_EQ(alone.m_fracLeft, 7.0);
    EXPECT_EQ(alone.m_imageRect, finder.m_imageRect);
    state = MeasureViewState{};
    ImageViewState fresh;
    fresh.m_imageRect = {20, 20, 520, 520};
    const ZoomPlacement unset;
    RestoreViewPlacement(fresh, &unset, state);
    EXPECT_EQ(fresh.m_imageRect, (PixelRect{20, 20, 520, 520}));
    EXPECT_EQ(fresh.m_displayedWidth, 0.0);
}

} // namespace
} // namespace zy
