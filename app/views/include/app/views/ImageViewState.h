#pragma once

#include "shared/PixelRect.h"

#include <functional>
#include <vector>

namespace zy {

inline constexpr int TOOL_NONE = -1;
inline constexpr int TOOL_ZOOM_IN = 0;
inline constexpr int TOOL_ZOOM_OUT = 1;
inline constexpr int TOOL_PAN = 2;
inline constexpr int TOOL_ZOOM = 3; // the keyboard's two-button zoom

// The zoom, pan and coordinate maps of an image view, without a window: client coordinates (the
// window), view coordinates (origin at the view area's top-left) and image pixels. The window feeds
// it sizes, mouse events and key states and paints from it. Rectangles are right/bottom exclusive.
class ImageViewState {
public:
    // The margin around the view area unless the owner sets m_margin.
    static constexpr int kMargin = 20;
    static constexpr float kZoomStep = 1.415f; // ceil(1000 sqrt 2) / 1000
    static constexpr float kMaxZoom = 32.0f;

    void SetImageSize(int size);
    void SetToolMode(int mode) {
        m_toolMode = mode;
        m_keyboardOverride = TOOL_NONE;
    }
    void Layout(int width, int height);
    void ResetZoom();
    void ZoomToRect(int left, int top, int right, int bottom); // image coordinates
    void SetDisplayRect(int left, int top, int right, int bottom);
    void ClientToImage(int* out, int x, int y) const;
    PixelRect ImageToClientRect(int left, int top, int right, int bottom) const;
    bool IsPointInViewArea(int x, int y) const;

    // Keyboard override from the keys down: isDown(virtual key) for keys 8 to 165.
    int KeyboardToolMode(bool hovering, const std::function<bool(int)>& isDown) const;

    // The base tools; client coordinates. They send onZoomChanged as the window would.
    void LeftDown(int x, int y);
    void MouseMove(int x, int y);
    void LeftUp(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    int EffectiveTool() const { return m_keyboardOverride != TOOL_NONE ? m_keyboardOverride : m_toolMode; }

    // Grid lines in view coordinates: x of the vertical and y of the horizontal lines, and the
    // index of the solid centre line (-1 when all are dotted).
    struct GridLines {
        std::vector<int> xs;
        std::vector<int> ys;
        int solidIndex = -1;
    };
    GridLines Grid(bool grid, bool centreGrid) const;
    // Tick positions in the ruler square for a step in image pixels (x and y alike).
    std::vector<int> RulerTicksX(int step) const;
    std::vector<int> RulerTicksY(int step) const;

    std::function<void()> onZoomChanged;
    std::function<void()> onRepaint;

    // Room around the view area (the rulers' band); a view without rulers may set 0. Takes effect at
    // the next Layout.
    int m_margin = kMargin;
    int m_imageWidth = 980;
    int m_imageHeight = 980;
    int m_gridPitch = 50;
    int m_toolMode = TOOL_NONE;
    int m_keyboardOverride = TOOL_NONE;
    int m_overridesDisabled = 0;
    int m_leftDown = 0;
    int m_rightDown = 0;
    int m_squareLeft = 0;
    int m_squareTop = 0;
    int m_squareSide = 0;
    float m_zoom = 1.0f;
    int m_zoomStartX = 0;
    int m_zoomStartY = 0;
    PixelRect m_zoomRect{};
    int m_rectShown = 0;
    int m_panAnchorX = 0;
    int m_panAnchorY = 0;
    PixelRect m_imageRect{};
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    PixelRect m_savedRect{};
    int m_savedValid = 0;
    double m_fracLeft = 0.0;
    double m_fracTop = 0.0;
    double m_displayedWidth = 0.0;
    double m_displayedHeight = 0.0;
    double m_zoomD = 1.0;
    int m_dragThreshold = 4;
    bool m_hovering = false;

private:
    void ZoomStep(int cx, int cy, bool in);
    void ZoomToViewRect(PixelRect r);
    void Notify();
    void Repaint();
};

} // namespace zy
