/*
 * Checks the layout, zoom and pan arithmetic of ImageViewState with plain numbers and no window.
 * The fixture shows a 980 pixel image in a 600 by 400 client area, which leaves a view of 360
 * pixels. Tests send mouse events in client points, made from view points by Cx and Cy, and then
 * read the zoom, the image rectangle and the pixel under a point. The counter behind onZoomChanged
 * shows which actions notify and when.
 */
#include "app/views/ImageViewState.h"

#include <gtest/gtest.h>

#include <set>

namespace zy {
namespace {

struct View : ::testing::Test {
    ImageViewState v;
    int notified = 0;
    void SetUp() override {
        v.onZoomChanged = [this] { ++notified; };
        v.SetImageSize(980);
        v.Layout(600, 400);
        v.ResetZoom();
        // ResetZoom notifies as well, so the counter is cleared last and each test starts from
        // zero.
        notified = 0;
    }
    // Client point of view point (x, y).
    int Cx(int x) const { return x + v.m_squareLeft + ImageViewState::kMargin; }
    // Both helpers read the current layout on each call, so they stay right after a test lays the
    // view out again.
    int Cy(int y) const { return y + v.m_squareTop + ImageViewState::kMargin; }
    void Click(int x, int y) {
        v.LeftDown(Cx(x), Cy(y));
        v.LeftUp(Cx(x), Cy(y));
    }
};

TEST_F(View, LayoutOfAWideWindow) {
    // The square takes the shorter side, 400, and is centred: (600 - 400) / 2 = 100. A margin of
    // 20 on each side leaves 360 for the view.
    EXPECT_EQ(v.m_squareSide, 400);
    EXPECT_EQ(v.m_squareLeft, 100);
    EXPECT_EQ(v.m_squareTop, 0);
    EXPECT_EQ(v.m_viewWidth, 360);
    EXPECT_EQ(v.m_imageRect, (PixelRect{0, 0, 360, 360}));
    EXPECT_TRUE(v.IsPointInViewArea(120, 20));
    EXPECT_FALSE(v.IsPointInViewArea(480, 100)); // right edge excluded
    int pixel[2];
    // Half the view across is 180 * 980 / 360 = 490, and a quarter down is 90 * 980 / 360 = 245.
    v.ClientToImage(pixel, 120 + 180, 20 + 90);
    EXPECT_EQ(pixel[0], 490);
    EXPECT_EQ(pixel[1], 245);
}

TEST_F(View, ZoomInClicksReachThirtyTwoAndKeepThePoint) {
    v.SetToolMode(TOOL_ZOOM_IN);
    int before[2], after[2];
    v.ClientToImage(before, Cx(100), Cy(100));
    Click(100, 100);
    EXPECT_FLOAT_EQ(v.m_zoom, 1.415f);
    v.ClientToImage(after, Cx(100), Cy(100));
    EXPECT_NEAR(after[0], before[0], 1);
    EXPECT_NEAR(after[1], before[1], 1);
    // Ten steps of 1.415 would give about 32.2, so the last click is cut to exactly 32 but still
    // notifies.
    for (int i = 0; i < 9; ++i)
        Click(100, 100);
    EXPECT_EQ(v.m_zoom, 32.0f);
    EXPECT_EQ(notified, 10);
    Click(100, 100);
    EXPECT_EQ(notified, 10); // at the limit nothing happens
    // The image always covers the view.
    EXPECT_LE(v.m_imageRect.left, 0);
    // The right edge must not move inside the view either.
    EXPECT_GE(v.m_imageRect.left, v.m_viewWidth - (v.m_imageRect.right - v.m_imageRect.left));
}

TEST_F(View, ZoomOutAtOneDoesNothingAndResetNotifies) {
    v.SetToolMode(TOOL_ZOOM_OUT);
    Click(10, 10);
    EXPECT_EQ(v.m_zoom, 1.0f);
    EXPECT_EQ(notified, 0);
    v.SetToolMode(TOOL_ZOOM_IN);
    Click(350, 350);                     // near the corner: clamped
    EXPECT_GE(v.m_imageRect.right, 360); // still covering the view
    EXPECT_LE(v.m_imageRect.left, 0);
    v.ResetZoom();
    // One notification came from the zoom-in click and one from the reset, which also drops the
    // tool.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(v.m_toolMode, TOOL_NONE);
}

TEST_F(View, ZoomToRectFitsItsWiderSide) {
    v.ZoomToRect(0, 0, 490, 245); // wider: the width fills the view
    EXPECT_NEAR(v.m_zoom, 2.0f, 0.01f);
    EXPECT_EQ(notified, 0);
    v.ResetZoom();
    // The arguments are two corners in image pixels, so this square is 245 wide and the zoom is
    // 980 / 245 = 4. Its top-left corner must then lie at the view's origin.
    v.ZoomToRect(245, 245, 490, 490); // square: the height
    EXPECT_NEAR(v.m_zoom, 4.0f, 0.05f);
    int pixel[2];
    v.ClientToImage(pixel, Cx(0), Cy(0));
    EXPECT_NEAR(pixel[0], 245, 1);
    EXPECT_NEAR(pixel[1], 245, 1);
}

TEST_F(View, DraggedRectangleAndSmallDragZoomsOneStep) {
    v.SetToolMode(TOOL_ZOOM_IN);
    v.LeftDown(Cx(10), Cy(10));
    v.MouseMove(Cx(13), Cy(100)); // not past the threshold in x
    EXPECT_EQ(v.m_rectShown, 0);
    // No rectangle came up, so the release counts as a click and zooms one step, although the
    // mouse moved 90 points down.
    v.LeftUp(Cx(13), Cy(100));
    EXPECT_FLOAT_EQ(v.m_zoom, 1.415f);
    v.ResetZoom();
    v.SetToolMode(TOOL_ZOOM_IN);
    v.LeftDown(Cx(0), Cy(0));
    v.MouseMove(Cx(180), Cy(90));
    EXPECT_EQ(v.m_rectShown, 1);
    // At zoom 1, 180 view points cover 490 image pixels, half the image, hence a zoom of 2.
    v.LeftUp(Cx(180), Cy(90));
    EXPECT_NEAR(v.m_zoom, 2.0f, 0.01f);
}

TEST_F(View, PanClampsAndNotifiesAtTheEnd) {
    v.SetToolMode(TOOL_ZOOM_IN);
    // Two steps double the image roughly, which gives the pan some room to move.
    Click(180, 180);
    Click(180, 180);
    notified = 0;
    v.SetToolMode(TOOL_PAN);
    v.LeftDown(Cx(100), Cy(100));
    v.MouseMove(Cx(5000), Cy(5000)); // far right/down: the image's top-left stops at 0
    EXPECT_EQ(v.m_imageRect.left, 0);
    EXPECT_EQ(v.m_imageRect.top, 0);
    v.MouseMove(Cx(-5000), Cy(-5000));
    EXPECT_EQ(v.m_imageRect.right, v.m_viewWidth);
    EXPECT_EQ(notified, 0);
    v.LeftUp(Cx(-5000), Cy(-5000));
    EXPECT_EQ(notified, 1);
}

TEST_F(View, KeyboardToolModes) {
    // Stands in for the keyboard with a fixed set of pressed keys. The numbers are Windows virtual
    // key codes: 16 Shift, 17 Ctrl, 18 Alt, 32 Space.
    auto keys = [](std::set<int> down) { return [down](int k) { return down.count(k) > 0; }; };
    EXPECT_EQ(v.KeyboardToolMode(true, keys({32})), TOOL_NONE); // not zoomed: no pan
    EXPECT_EQ(v.KeyboardToolMode(true, keys({16, 17})), TOOL_ZOOM);
    // 160 and 162 are the left Shift and Ctrl, held down along with the general codes, so they
    // must not count as extra keys.
    EXPECT_EQ(v.KeyboardToolMode(true, keys({16, 17, 160, 162})), TOOL_ZOOM);
    EXPECT_EQ(v.KeyboardToolMode(true, keys({16, 17, 18})), TOOL_NONE); // Alt too
    EXPECT_EQ(v.KeyboardToolMode(false, keys({16, 17})), TOOL_NONE);
    EXPECT_EQ(v.KeyboardToolMode(true, keys({16, 17, 150})), TOOL_ZOOM); // not looked at
    v.SetToolMode(TOOL_ZOOM_IN);
    Click(10, 10);
    EXPECT_EQ(v.KeyboardToolMode(true, keys({32})), TOOL_PAN);
    EXPECT_EQ(v.KeyboardToolMode(true, keys({32, 16})), TOOL_NONE);
    // Ctrl+Shift: left zooms in, right zooms out, whatever the tool.
    v.SetToolMode(TOOL_NONE);
    v.m_keyboardOverride = TOOL_ZOOM;
    v.LeftDown(Cx(50), Cy(50));
    v.LeftUp(Cx(50), Cy(50));
    // The earlier click left the zoom at 1.415, so the left button makes it 1.415 squared and the
    // right button takes that step back.
    EXPECT_NEAR(v.m_zoom, 1.415f * 1.415f, 1e-4);
    v.m_keyboardOverride = TOOL_ZOOM;
    v.RightDown(Cx(50), Cy(50));
    v.RightUp(Cx(50), Cy(50));
    EXPECT_NEAR(v.m_zoom, 1.415f, 1e-4);
}

TEST_F(View, GridAndRulers) {
    v.SetImageSize(490);
    EXPECT_EQ(v.m_gridPitch, 50);
    v.Layout(530, 530); // view 490: one pixel per image pixel
    v.ResetZoom();
    auto grid = v.Grid(true, false);
    // Lines at 0, 50 and so on up to 450 make ten.
    ASSERT_EQ(grid.xs.size(), 10u);
    EXPECT_EQ(grid.xs[1], 50);
    auto centre = v.Grid(false, true);
    // The solid line runs through the middle, 490 / 2 = 245. The assertion stops the test before a
    // wrong index is used.
    ASSERT_EQ(centre.solidIndex, 5);
    EXPECT_EQ(centre.xs[5], 245);
    EXPECT_EQ(v.Grid(false, false).xs.size(), 0u);
    const auto ticks = v.RulerTicksX(100);
    // Ticks stand 100 apart and are shifted by the margin of 20.
    EXPECT_EQ(ticks, (std::vector<int>{20, 120, 220, 320, 420}));
}

TEST_F(View, ResizeKeepsTheZoomedPart) {
    v.SetToolMode(TOOL_ZOOM_IN);
    Click(300, 300);
    int before[2];
    v.ClientToImage(before, Cx(0), Cy(0));
    // Even a layout of the same size recomputes the image rectangle; it must not fall back to the
    // whole image.
    v.Layout(600, 400);
    int after[2];
    v.ClientToImage(after, Cx(0), Cy(0));
    EXPECT_NEAR(after[0], before[0], 2);
}

} // namespace
} // namespace zy
