/*
 * Tracks where a zoomable image lies inside a centred square view and turns mouse and key input
 * into zooming and panning. The position is kept twice, as whole pixels in m_imageRect and as
 * doubles in the fractional offset and displayed size, and the zoom also exists as float and
 * double; changes must keep these in step. Layout supplies the view size the rest depends on. A
 * drag runs through LeftDown, MouseMove and LeftUp, and m_savedRect holds the position from which
 * Layout rescales.
 */
#include "app/views/ImageViewState.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// The cast cuts off the fraction, so adding a half first turns 2.5 into 3 and 2.4 into 2.
int Rounded(double v) {
    return static_cast<int>(v + 0.5);
}
constexpr double kSqrt2 = 1.4142135623730951;

} // namespace

// The image is square. A size other than these three keeps the grid pitch already set.
void ImageViewState::SetImageSize(int size) {
    m_imageWidth = m_imageHeight = size;
    if (size == 980) m_gridPitch = 100;
    if (size == 490) m_gridPitch = 50;
    if (size == 196) m_gridPitch = 20;
}

// The shorter side sets the square and the longer one is centred: 500 by 400 with a margin of 10
// gives side 400, left 50, top 0 and a view of 380.
void ImageViewState::Layout(int w, int h) {
    if (w <= h) {
        m_squareSide = w;
        m_squareLeft = 0;
        m_squareTop = (h - w) / 2;
    } else {
        m_squareSide = h;
        m_squareTop = 0;
        m_squareLeft = (w - h) / 2;
    }
    m_viewWidth = m_viewHeight = m_squareSide - 2 * m_margin;
    m_imageRect.right = m_imageRect.left + Rounded(m_viewWidth * static_cast<double>(m_zoom));
    m_imageRect.bottom = m_imageRect.top + Rounded(m_viewHeight * static_cast<double>(m_zoom));
    m_displayedWidth = m_viewWidth * m_zoomD;
    m_displayedHeight = m_viewHeight * m_zoomD;
    // The first layout only records the rectangle. Later ones scale the saved left and top by the
    // ratio of the new size to the saved size, and leave the saved rectangle alone.
    if (!m_savedValid) {
        m_savedRect = m_imageRect;
        m_savedValid = 1;
    } else {
        // Rescaled from the saved rectangle so that repeated resizing does not drift.
        const int savedW = m_savedRect.right - m_savedRect.left;
        const int savedH = m_savedRect.bottom - m_savedRect.top;
        const int l = savedW != 0
                          ? Rounded(static_cast<float>(
                                        static_cast<double>(m_imageRect.right - m_imageRect.left) / savedW) *
                                    m_savedRect.left)
                          : m_imageRect.left;
        const int t = savedH != 0
                          ? Rounded(static_cast<float>(
                                        static_cast<double>(m_imageRect.bottom - m_imageRect.top) / savedH) *
                                    m_savedRect.top)
                          : m_imageRect.top;
        // Right and bottom must shift before left and top are overwritten, because the shift is
        // measured from the old values. This keeps the size unchanged.
        m_imageRect.right += l - m_imageRect.left;
        m_imageRect.bottom += t - m_imageRect.top;
        m_imageRect.left = l;
        m_imageRect.top = t;
    }
    m_fracLeft = m_imageRect.left;
    m_fracTop = m_imageRect.top;
}

void ImageViewState::ResetZoom() {
    m_zoom = 1.0f;
    m_zoomD = 1.0;
    m_imageRect = m_savedRect = {0, 0, m_viewWidth, m_viewHeight};
    m_fracLeft = m_fracTop = 0.0;
    m_displayedWidth = m_viewWidth;
    m_displayedHeight = m_viewHeight;
    Notify();
    Repaint();
    // The tool is dropped after the callbacks have run, so they still see the old one. Zooming out
    // stays selected.
    if (m_toolMode == TOOL_ZOOM_IN || m_toolMode == TOOL_PAN) m_toolMode = TOOL_NONE;
}

// The zoom comes from the width alone: 800 pixels across a view of 400 gives 2. The fractional
// offset and displayed size follow at the next Layout.
void ImageViewState::SetDisplayRect(int left, int top, int right, int bottom) {
    m_imageRect = m_savedRect = {left, top, right, bottom};
    if (m_viewWidth > 0) {
        m_zoomD = static_cast<double>(right - left) / m_viewWidth;
        m_zoom = static_cast<float>(m_zoomD);
    }
}

void ImageViewState::ClientToImage(int* out, int x, int y) const {
    // Before any layout the displayed size can be 0, and 1 then avoids a division by zero.
    const double dw = m_displayedWidth != 0 ? m_displayedWidth : 1.0;
    const double dh = m_displayedHeight != 0 ? m_displayedHeight : 1.0;
    // With the square at 50, a margin of 10 and no offset, x = 260 lies 200 pixels into the view.
    // For a 980-pixel image displayed 400 wide that is image pixel 490.
    out[0] = Rounded(static_cast<float>((x - m_fracLeft - m_squareLeft - m_margin) * m_imageWidth / dw));
    out[1] = Rounded(static_cast<float>((y - m_fracTop - m_squareTop - m_margin) * m_imageHeight / dh));
}

// The result is relative to the view area, without the square's offset or the margin.
// ZoomToViewRect expects these same coordinates.
PixelRect ImageViewState::ImageToClientRect(int left, int top, int right, int bottom) const {
    const float w = static_cast<float>(m_imageRect.right - m_imageRect.left);
    const float h = static_cast<float>(m_imageRect.bottom - m_imageRect.top);
    const float iw = static_cast<float>(m_imageWidth);
    const float ih = static_cast<float>(m_imageHeight);
    return {m_imageRect.left + Rounded(left * w / iw), m_imageRect.top + Rounded(top * h / ih),
            m_imageRect.left + Rounded(right * w / iw), m_imageRect.top + Rounded(bottom * h / ih)};
}

// Left and top edges are inside, right and bottom are outside: a view starting at 60 and 380 wide
// covers 60 to 439.
bool ImageViewState::IsPointInViewArea(int x, int y) const {
    const int left = m_squareLeft + m_margin;
    const int top = m_squareTop + m_margin;
    return x >= left && x < left + m_viewWidth && y >= top && y < top + m_viewHeight;
}

int ImageViewState::KeyboardToolMode(bool hovering, const std::function<bool(int)>& isDown) const {
    if (!hovering || !isDown) return TOOL_NONE;
    int candidate;
    if (isDown(32))
        candidate = TOOL_PAN;
    else if (isDown(17) && isDown(16))
        candidate = TOOL_ZOOM;
    else
        return TOOL_NONE;
    auto looked = [](int k) {
        return (k >= 8 && k <= 20) || (k >= 27 && k <= 145) || (k >= 160 && k <= 165);
    };
    // The chosen keys must be held alone, so another scanned key that is down cancels the tool.
    // The keys that belong to the candidate are skipped, or they would cancel it themselves.
    for (int k = 8; k <= 165; ++k) {
        if (!looked(k)) continue;
        if (candidate == TOOL_ZOOM && (k == 16 || k == 17 || (k >= 160 && k <= 163))) continue;
        if (candidate == TOOL_PAN && k == 32) continue;
        if (isDown(k)) return TOOL_NONE;
    }
    // At zoom 1 the image just fills the view, so there is nothing to pan.
    if (candidate == TOOL_PAN) return m_zoom > 1.0f ? TOOL_PAN : TOOL_NONE;
    return TOOL_ZOOM;
}

// Takes a point relative to the view area and keeps the image spot under it in place as far as the
// edges allow. It neither saves the rectangle nor repaints, so callers do both afterwards.
void ImageViewState::ZoomStep(int cx, int cy, bool in) {
    const float z0 = m_zoom;
    const double zd0 = m_zoomD;
    const double fx0 = m_fracLeft;
    const double fy0 = m_fracTop;
    const int l0 = m_imageRect.left;
    const int t0 = m_imageRect.top;
    if (in) {
        m_zoom = z0 * kZoomStep;
        m_zoomD = zd0 * kSqrt2;
        // Both forms of the zoom are set at the limit, so they cannot drift apart there.
        if (m_zoom > kMaxZoom) m_zoom = kMaxZoom, m_zoomD = kMaxZoom;
    } else {
        m_zoom = z0 / kZoomStep;
        m_zoomD = zd0 / kSqrt2;
        if (m_zoom < 1.0f) m_zoom = 1.0f, m_zoomD = 1.0;
    }
    // The point's distance from the image corner is brought back to zoom 1, using the old zoom
    // saved above.
    const int gx = Rounded((cx - l0) / static_cast<double>(z0));
    const int gy = Rounded((cy - t0) / static_cast<double>(z0));
    const int w = Rounded(m_viewWidth * static_cast<double>(m_zoom));
    const int h = Rounded(m_viewHeight * static_cast<double>(m_zoom));
    m_displayedWidth = m_viewWidth * m_zoomD;
    m_displayedHeight = m_viewHeight * m_zoomD;
    // The upper bound 0 and the lower bound of view minus image size keep the image covering the
    // view, with no gap at either edge. This relies on the zoom being at least 1.
    int l = std::max(std::min(cx - Rounded(m_zoom * gx), 0), m_viewWidth - w);
    int t = std::max(std::min(cy - Rounded(m_zoom * gy), 0), m_viewHeight - h);
    // Zooming in from 1 at cx = 100 with offset 0 gives 100 - 1.4142 * 100, or about -41.42. The
    // double keeps the fraction that the pixel rectangle loses.
    double fx = cx - m_zoomD * (cx - fx0) / zd0;
    double fy = cy - m_zoomD * (cy - fy0) / zd0;
    fx = std::max(fx < 0 ? fx : 0.0, m_viewWidth - m_displayedWidth);
    fy = std::max(fy < 0 ? fy : 0.0, m_viewHeight - m_displayedHeight);
    m_fracLeft = fx;
    m_fracTop = fy;
    m_imageRect = {l, t, l + w, t + h};
}

void ImageViewState::ZoomToViewRect(PixelRect r) {
    const float z0 = m_zoom;
    const double zd0 = m_zoomD;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Past this point the larger side is above zero, and it is the only one used as a divisor.
    if (w <= 0 && h <= 0) return; // nothing to fit
    if (w > h) {
        // The longer side is made to fill the view: a 200 by 100 selection in a view of 400
        // doubles the current zoom, before the limit applies.
        m_zoom = m_viewWidth * z0 / w;
        m_zoomD = m_viewWidth * zd0 / w;
    } else {
        m_zoom = m_viewHeight * z0 / h;
        m_zoomD = m_viewHeight * zd0 / h;
    }
    if (m_zoom > kMaxZoom) m_zoom = kMaxZoom, m_zoomD = kMaxZoom;
    const int nw = Rounded(m_zoom * m_viewWidth);
    const int nh = Rounded(m_zoom * m_viewHeight);
    // The view width serves for both sizes because Layout makes the view square.
    m_displayedWidth = m_displayedHeight = m_zoomD * m_viewWidth;
    // The selection's corner moves to the view's corner, then the result is held to the image
    // edges. The old zoom divides out because the selection was measured at that zoom.
    const int l =
        std::max(std::min(-Rounded(m_zoom * (r.left - m_imageRect.left) / z0), 0), m_viewWidth - nw);
    const int t = std::max(std::min(-Rounded(m_zoom * (r.top - m_imageRect.top) / z0), 0), m_viewHeight - nh);
    double fx = -m_zoomD * (r.left - m_fracLeft) / zd0;
    double fy = -m_zoomD * (r.top - m_fracTop) / zd0;
    m_fracLeft = std::max(fx < 0 ? fx : 0.0, m_viewWidth - m_displayedWidth);
    m_fracTop = std::max(fy < 0 ? fy : 0.0, m_viewHeight - m_displayedHeight);
    m_imageRect = m_savedRect = {l, t, l + nw, t + nh};
    Repaint();
}

void ImageViewState::ZoomToRect(int left, int top, int right, int bottom) {
    ZoomToViewRect(ImageToClientRect(left, top, right, bottom));
}

void ImageViewState::LeftDown(int x, int y) {
    if (!IsPointInViewArea(x, y)) return;
    m_leftDown = 1;
    // The keyboard's general zoom becomes zooming in before the effective tool is read, so this
    // press can already start a selection. At the maximum zoom it stays as it was.
    if (m_keyboardOverride == TOOL_ZOOM && m_zoom < kMaxZoom) m_keyboardOverride = TOOL_ZOOM_IN;
    const int mode = EffectiveTool();
    if (mode == TOOL_ZOOM_IN) {
        m_zoomStartX = x - m_squareLeft - m_margin;
        m_zoomStartY = y - m_squareTop - m_margin;
    } else if (mode == TOOL_PAN) {
        // The anchor is the pointer minus the image's left edge, so the square's offset cancels
        // out later. Pressing at 300 with left -50 stores 350, and moving to 320 gives left -30.
        m_panAnchorX = x - m_imageRect.left;
        m_panAnchorY = y - m_imageRect.top;
    }
}

void ImageViewState::MouseMove(int x, int y) {
    if (!m_leftDown) return;
    const int mode = EffectiveTool();
    if (mode == TOOL_PAN) {
        const int a = x - m_panAnchorX;
        const int b = y - m_panAnchorY;
        const int w = m_imageRect.right - m_imageRect.left;
        const int h = m_imageRect.bottom - m_imageRect.top;
        const int l = std::max(std::min(a, 0), m_viewWidth - w);
        const int t = std::max(std::min(b, 0), m_viewHeight - h);
        m_fracLeft = std::max(a < 0 ? static_cast<double>(a) : 0.0, m_viewWidth - m_displayedWidth);
        m_fracTop = std::max(b < 0 ? static_cast<double>(b) : 0.0, m_viewHeight - m_displayedHeight);
        // The saved rectangle follows during the drag, so LeftUp has only to notify.
        m_imageRect = m_savedRect = {l, t, l + w, t + h};
        Repaint();
    } else if (mode == TOOL_ZOOM_IN) {
        // The pointer is held inside the view so the selection cannot leave it. The inner max
        // keeps the clamp bounds in order when the window is smaller than its margins.
        const int cx = std::clamp(x - m_squareLeft - m_margin, 0, std::max(m_viewWidth, 0));
        const int cy = std::clamp(y - m_squareTop - m_margin, 0, std::max(m_viewHeight, 0));
        m_zoomRect = {std::min(m_zoomStartX, cx), std::min(m_zoomStartY, cy), std::max(m_zoomStartX, cx),
                      std::max(m_zoomStartY, cy)};
        // Both sides must exceed the threshold; otherwise LeftUp treats the gesture as a click and
        // zooms one step.
        m_rectShown = m_dragThreshold < m_zoomRect.right - m_zoomRect.left &&
                      m_dragThreshold < m_zoomRect.bottom - m_zoomRect.top;
        Repaint();
    }
}

void ImageViewState::LeftUp(int x, int y) {
    const int mode = EffectiveTool();
    const bool wasDown = m_leftDown != 0;
    // The flag is cleared before the early returns, so a drag ends whatever the tool. A release
    // without a press in the view does nothing more.
    m_leftDown = 0;
    if (!wasDown) return;
    const int px = x - m_squareLeft - m_margin;
    const int py = y - m_squareTop - m_margin;
    if (mode == TOOL_ZOOM_IN) {
        // At the maximum zoom only a visible selection frame is removed.
        if (m_zoom >= kMaxZoom) {
            if (m_rectShown) m_rectShown = 0, Repaint();
            return;
        }
        if (m_rectShown) {
            m_rectShown = 0;
            ZoomToViewRect(m_zoomRect);
        } else {
            ZoomStep(px, py, true);
        }
    } else if (mode == TOOL_ZOOM_OUT) {
        int pixel[2];
        ClientToImage(pixel, x, y);
        // Zooming out needs a magnified image and a pointer over one of its pixels.
        if (!(m_zoom > 1.0f && pixel[0] >= 0 && pixel[0] < m_imageWidth && pixel[1] >= 0 &&
              pixel[1] < m_imageHeight))
            return;
        ZoomStep(px, py, false);
    } else if (mode == TOOL_PAN) {
        Notify();
        return;
    } else {
        return;
    }
    m_savedRect = m_imageRect;
    Notify();
    Repaint();
}

void ImageViewState::RightDown(int x, int y) {
    if (!IsPointInViewArea(x, y)) return;
    m_rightDown = 1;
    if (m_keyboardOverride == TOOL_ZOOM && m_zoom > 1.0f) m_keyboardOverride = TOOL_ZOOM_OUT;
}

void ImageViewState::RightUp(int x, int y) {
    m_rightDown = 0;
    // Only the override set by RightDown zooms out here, whatever tool is selected, and only while
    // the image is still magnified.
    if (m_keyboardOverride != TOOL_ZOOM_OUT || !(m_zoom > 1.0f)) return;
    int pixel[2];
    ClientToImage(pixel, x, y);
    if (pixel[0] < 0 || pixel[0] >= m_imageWidth || pixel[1] < 0 || pixel[1] >= m_imageHeight) return;
    ZoomStep(x - m_squareLeft - m_margin, y - m_squareTop - m_margin, false);
    m_savedRect = m_imageRect;
    Notify();
    Repaint();
}

ImageViewState::GridLines ImageViewState::Grid(bool grid, bool centreGrid) const {
    GridLines lines;
    if (!grid && !centreGrid) return lines;
    // The ordinary grid wins when both are asked for.
    const int pitch = grid ? m_gridPitch : 49;
    if (pitch <= 0) return lines;
    // The solid line is the middle one: for 980 the index is 10, and 10 * 49 = 490.
    if (!grid) lines.solidIndex = m_imageWidth / 98;
    const double w = m_imageRect.right - m_imageRect.left;
    const double h = m_imageRect.bottom - m_imageRect.top;
    // Working out each line from k, not from the line before, keeps rounding errors from adding
    // up.
    for (int k = 0; pitch * k <= m_imageWidth; ++k)
        lines.xs.push_back(m_imageRect.left + Rounded(w * pitch * k / m_imageWidth));
    for (int k = 0; pitch * k <= m_imageHeight; ++k)
        lines.ys.push_back(m_imageRect.top + Rounded(h * pitch * k / m_imageHeight));
    return lines;
}

std::vector<int> ImageViewState::RulerTicksX(int step) const {
    std::vector<int> ticks;
    const double w = m_imageRect.right - m_imageRect.left;
    // The loop below ends only when a tick passes the right edge, so a zero width or step would
    // never stop it.
    if (w <= 0 || step <= 0 || m_imageWidth <= 0) return ticks; // no layout yet
    for (int k = 0;; ++k) {
        // Ticks are relative to the square, with the margin included. An image 380 wide at left 0,
        // with size 980, step 98 and margin 10, gives 10, 48, 86 and so on up to 390.
        const int x = m_imageRect.left + Rounded(w * step * k / m_imageWidth) + m_margin;
        if (x > m_squareSide - m_margin) break;
        if (x >= m_margin) ticks.push_back(x);
    }
    return ticks;
}

std::vector<int> ImageViewState::RulerTicksY(int step) const {
    std::vector<int> ticks;
    const double h = m_imageRect.bottom - m_imageRect.top;
    if (h <= 0 || step <= 0 || m_imageHeight <= 0) return ticks;
    for (int k = 0;; ++k) {
        const int y = m_imageRect.top + Rounded(h * step * k / m_imageHeight) + m_margin;
        if (y > m_squareSide - m_margin) break;
        // Ticks above the view are skipped, not ended on, because a panned image can start there
        // and reach the view later.
        if (y >= m_margin) ticks.push_back(y);
    }
    return ticks;
}

// The callback runs at once, so the state it reads must be complete before this call.
void ImageViewState::Notify() {
    if (onZoomChanged) onZoomChanged();
}

void ImageViewState::Repaint() {
    if (onRepaint) onRepaint();
}

} // namespace zy
