/*
 * Turns mouse input on a zoomable square diagram into zoom, scroll and range values, and converts
 * between client pixels and diagram units. A press fixes the tool, moves update the range, zoom
 * rectangle or scroll, and the release applies the zoom or has the host update the diagram. Client
 * y grows downwards and diagram y upwards, while the scroll counts diagram units from the left and
 * top edges. The conversions read the client size, m_zoom and the scroll, so these must be current
 * first.
 */
#include "app/views/ChromaticityDiagramModel.h"

#include "app/views/ViewDisplaySettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zy::views {

namespace {

constexpr int kMinZoom = 100;
constexpr int kMaxZoom = 3200;
constexpr int kMinZoomRect = 6;

int ClampUnit(int v) {
    return std::clamp(v, 0, ChromaticityDiagramModel::kSize);
}

} // namespace

int ChromaticityDiagramModel::VisibleExtent() const {
    return int(std::trunc(kSize / (m_zoom / 100.0) + 0.5));
}

int ChromaticityDiagramModel::Units(int p, int extent) const {
    const int v = VisibleExtent();
    if (extent <= 0) return 0;
    // Integer scaling falls short of the last unit when there are fewer pixels than units: 300
    // pixels over 1000 units would end at 299 * 1000 / 300 = 996. Pinning the last pixel to v - 1
    // lets a drag reach the edge.
    if (p == extent - 1) return v - 1;
    return int(std::int64_t(p) * v / extent);
}

void ChromaticityDiagramModel::ClientToDiagram(int px, int py, int& x, int& y) const {
    x = ClampUnit(Units(px, m_width) + m_scrollX);
    y = ClampUnit(kSize - (Units(py, m_height) + m_scrollY));
}

// Takes value in 1/scale of a diagram unit, so finer positions keep their fraction when zoomed in.
// The result is not clamped and can lie outside the client area.
int ChromaticityDiagramModel::DiagramToClient(int value, int scale, int axis) const {
    const std::int64_t extent = std::int64_t(std::trunc(double(kSize) * scale / (m_zoom / 100.0) + 0.5));
    if (extent <= 0) return 0;
    if (axis == 0) return int(std::int64_t(m_width) * (value - std::int64_t(scale) * m_scrollX) / extent);
    return int(std::int64_t(m_height) * (std::int64_t(scale) * (kSize - m_scrollY) - value) / extent);
}

int ChromaticityDiagramModel::Margins() {
    return m_host != nullptr ? m_host->InvalidateChromaticityMargins() : 0;
}

int ChromaticityDiagramModel::SetZoom(int x, int y, bool keepOrigin, double percent, int clientX,
                                      int clientY) {
    if (!(percent >= kMinZoom)) percent = kMinZoom; // also a NaN
    percent = std::min(percent, double(kMaxZoom));
    const int oldPercent = m_zoomPercent;
    // Stored before the scroll is worked out, because Units() reads it through VisibleExtent().
    // When the whole percent stays the same, scroll and settings are left alone.
    m_zoom = percent;
    const int h = int(std::trunc(percent));
    if (h == m_zoomPercent) return 0;

    const int u = int(std::trunc(h / 100.0 * kSize + 0.5));
    const int d = kSize - y;
    // These offsets are in zoomed units, u across the whole diagram. With kSize 1000, zoom 200 and
    // x 600, ox is 1200; taking off x leaves 600, a scroll of 300, so the point stays 60% across
    // the 500 visible units. With keepOrigin the point becomes the top left corner instead.
    int ox = x * u / kSize, oy = u * d / kSize;
    if (!keepOrigin) {
        ox -= x;
        oy -= d;
    }
    auto limit = [u](int v) {
        v = std::max(v, 0);
        return u - v < kSize ? u - kSize : v;
    };
    ox = limit(ox);
    oy = limit(oy);
    int sx = kSize * ox / u, sy = kSize * oy / u;
    m_zoomPercent = h;
    if (m_settings != nullptr) m_settings->diagramZoom = h;

    if (!keepOrigin) {
        // Keep the clicked point under the cursor.
        const bool down = h < oldPercent;
        // Sets the scroll so that the clicked pixel maps back to its point in spite of rounding.
        // Zooming out widens the view, so the result may pass an edge and is pulled back to 0 or
        // the furthest scroll.
        auto follow = [&](int& s, int target, int clicked, int extent, bool isX) {
            const int f = Units(clicked, extent);
            if (f + s == target) return;
            s = target - f;
            if (!down) return;
            if (s < 0) s = 0;
            if (u - s * u / kSize < kSize) {
                const int corrected = (u - kSize) * kSize / u;
                if (!(s - corrected == 1 && isX && x == 999)) s = corrected;
            }
        };
        follow(sx, x, clientX, m_width, true);
        follow(sy, d, clientY, m_height, false);
    }
    // Nothing can scroll at the minimum zoom. Otherwise both offsets must lie in the diagram, or
    // the previous scroll stays.
    if (h == kMinZoom) {
        m_scrollX = m_scrollY = 0;
    } else if (sx >= 0 && sx <= kSize - 1 && sy >= 0 && sy <= kSize - 1) {
        m_scrollX = sx;
        m_scrollY = sy;
    }
    return Margins();
}

// dx and dy are the new scroll position itself, not a step from the old one. With kSize 1000 the
// furthest scroll is (2000 - 1000) / 2 = 500 at zoom 200 and 0 at zoom 100.
int ChromaticityDiagramModel::Pan(int dx, int dy) {
    const double z = m_zoom / 100.0;
    const int limit = int(std::trunc((std::trunc(z * kSize + 0.5) - kSize) / z + 0.5));
    m_scrollX = std::clamp(dx, 0, std::max(limit, 0));
    m_scrollY = std::clamp(dy, 0, std::max(limit, 0));
    return Margins();
}

DiagramRange ChromaticityDiagramModel::FixedRange() const {
    if (m_settings == nullptr) return {};
    const auto& r = m_settings->range;
    return {int(r[0] * 1000.0f), int(r[1] * 1000.0f), int(r[2] * 1000.0f), int(r[3] * 1000.0f)};
}

DiagramRange ChromaticityDiagramModel::GetRange() {
    // Reading a fixed range overwrites m_range, so a range dragged earlier is lost.
    if (m_settings != nullptr && m_settings->rangeFixed != 0 && m_settings->diagramRangeSelection != 0)
        m_range = FixedRange();
    return m_range;
}

PixelRect ChromaticityDiagramModel::GetVisibleRange() const {
    const int v = VisibleExtent();
    // In diagram units, top holding the lower y value: with kSize 1000, zoom 200 and no scroll, y
    // runs from 500 to 1000.
    return {ClampUnit(m_scrollX), ClampUnit(kSize - v - m_scrollY), ClampUnit(m_scrollX + v),
            ClampUnit(kSize - m_scrollY)};
}

int ChromaticityDiagramModel::EffectiveTool(const DiagramKeys& keys) const {
    if (keys.shift && keys.control) return 2;
    if (keys.space && m_zoomPercent > kMinZoom) return 5;
    return m_settings != nullptr ? m_settings->tool : 0;
}

DiagramCursor ChromaticityDiagramModel::Cursor(const DiagramKeys& keys) const {
    if (!MouseInside()) return DiagramCursor::None;
    if (keys.rightDown && !(keys.shift && keys.control)) return DiagramCursor::None;
    if (keys.shift && keys.control) {
        if (m_leftDrag) return DiagramCursor::ZoomIn;
        if (m_rightDrag) return DiagramCursor::ZoomOut;
        return DiagramCursor::Zoom;
    }
    switch (EffectiveTool(keys)) {
    case 2:
        return DiagramCursor::ZoomIn;
    case 3:
        return DiagramCursor::ZoomOut;
    case 5:
        return m_leftDrag ? DiagramCursor::Panning : DiagramCursor::Pan;
    default:
        return DiagramCursor::Pointer;
    }
}

void ChromaticityDiagramModel::Report(int code) {
    if (code != 0 && m_host != nullptr) m_host->ShowInternalError(code);
}

void ChromaticityDiagramModel::LeftDown(int px, int py, const DiagramKeys& keys) {
    const int t = EffectiveTool(keys);
    if (t < 0) return;
    if (t == 0 && (m_settings == nullptr || m_settings->viewMode != 3 ||
                   m_settings->diagramRangeSelection == 0 || m_settings->rangeFixed != 0))
        return;
    m_pressX = px;
    m_pressY = py;
    // Includes the scroll, so MouseMove() gets the new scroll by subtracting the current position.
    m_pressUnitsX = Units(px, m_width) + m_scrollX;
    m_pressUnitsY = Units(py, m_height) + m_scrollY;
    m_zoomRect = {};
    if (t == 0) m_range = {};
    m_leftDrag = true;
    // Held until release, so letting go of a key during the drag does not change the tool.
    m_dragTool = t;
}

void ChromaticityDiagramModel::MouseMove(int px, int py, const DiagramKeys& keys) {
    m_mouseX = px;
    m_mouseY = py;
    px = std::clamp(px, 0, std::max(m_width - 1, 0));
    py = std::clamp(py, 0, std::max(m_height - 1, 0));
    if (keys.rightDown && !keys.leftDown && !(keys.shift && keys.control)) return;
    if (!m_leftDrag) return;
    if (m_settings == nullptr) {
        Report(4);
        return;
    }
    switch (m_dragTool) {
    case 0: {
        int x1, y1, x2, y2;
        ClientToDiagram(m_pressX, m_pressY, x1, y1);
        ClientToDiagram(px, py, x2, y2);
        m_range = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        break;
    }
    case 2: {
        const PixelRect r{std::min(m_pressX, px), std::min(m_pressY, py), std::max(m_pressX, px),
                          std::max(m_pressY, py)};
        // A rectangle under 6 pixels either way is dropped, and LeftUp() then treats the gesture
        // as a click.
        const bool big = r.right - r.left >= kMinZoomRect && r.bottom - r.top >= kMinZoomRect;
        m_zoomRect = m_zoomPercent < kMaxZoom && big ? r : PixelRect{};
        break;
    }
    case 5:
        // With scroll 200 and a press at unit 100 the stored value is 300; moving to unit 60 gives
        // scroll 240, so the grabbed point follows the mouse.
        Report(Pan(m_pressUnitsX - Units(px, m_width), m_pressUnitsY - Units(py, m_height)));
        break;
    default:
        break;
    }
}

void ChromaticityDiagramModel::AfterZoom(int result, int tool) {
    if (result != 0) return;
    if (m_host != nullptr) m_host->PostObservationCommand(kOperationEnableToolbar, 1);
    if (m_settings == nullptr) return;
    const bool atTop = tool == 2 && m_zoomPercent >= kMaxZoom;
    const bool atBottom = tool == 3 && m_zoomPercent <= kMinZoom;
    if (atTop) m_settings->zoomInButton = 0;
    if (atBottom) m_settings->zoomOutButton = 0;
    if (atTop || atBottom) {
        m_settings->tool = 0;
        if (m_host != nullptr) m_host->PostObservationCommand(kOperationToolReleased, 0);
    }
}

void ChromaticityDiagramModel::LeftUp(int px, int py, const DiagramKeys&) {
    (void)px;
    (void)py;
    if (!m_leftDrag) return;
    m_leftDrag = false;
    const int t = m_dragTool;
    int rc = 0;
    if (t == 0) {
        if (m_host != nullptr) rc = m_host->UpdateChromaticityDiagram();
    } else if (t == 2 || t == 3) {
        const PixelRect r = m_zoomRect;
        const int rw = r.right - r.left, rh = r.bottom - r.top;
        if (t == 2 && rw > 0 && rh > 0) {
            // The longer side sets the factor: a 100 by 50 rectangle in a view 400 pixels wide
            // multiplies the zoom by 4.
            const double percent =
                rw > rh ? m_zoom * (double(m_width) / rw) : m_zoom * (double(m_height) / rh);
            int x, y;
            ClientToDiagram(r.left, r.top, x, y);
            rc = SetZoom(x, y, true, percent, r.left, r.top);
        } else {
            int x, y;
            ClientToDiagram(m_pressX, m_pressY, x, y);
            const double percent = t == 2 ? m_zoom * std::sqrt(2.0) : m_zoom / std::sqrt(2.0);
            rc = SetZoom(x, y, false, percent, m_pressX, m_pressY);
        }
        AfterZoom(rc, t);
    }
    if (t != 0) m_zoomRect = {};
    Report(rc);
}

void ChromaticityDiagramModel::RightDown(int px, int py) {
    m_rightPressX = px;
    m_rightPressY = py;
    m_rightDrag = true;
}

void ChromaticityDiagramModel::RightUp(int, int, const DiagramKeys& keys) {
    if (!m_rightDrag) return;
    m_rightDrag = false;
    if (!(keys.shift && keys.control)) return;
    int x, y;
    ClientToDiagram(m_rightPressX, m_rightPressY, x, y);
    const int rc = SetZoom(x, y, false, m_zoom / std::sqrt(2.0), m_rightPressX, m_rightPressY);
    AfterZoom(rc, 3);
    Report(rc);
}

void ChromaticityDiagramModel::FocusGained() {
    if (m_settings != nullptr && m_settings->viewMode == 3 && m_settings->diagramIsZoomTarget == 0 &&
        m_host != nullptr)
        m_host->PostObservationCommand(kOperationToggleZoomTarget, 0);
}

} // namespace zy::views
