/*
 * Maps between gamut data coordinates and the pixels of a zoomable diagram, and places its axis
 * labels. The zoom and the two scroll offsets are the shared state: VisibleSpan turns the zoom
 * into a data width, and the conversions, visible range and labels build on it. SetGamutPolygon
 * stores the vertices and then fits the view, which changes zoom and scroll through
 * ApplyDiagramZoom. The client size should therefore be set before the polygon, because the fit is
 * worked out in pixels.
 */
#include "app/data/GamutDiagramView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zy {

namespace {

// Rounds halves up for values from zero upward; the cast would not round negative values correctly
// to the nearest integer.
int Round(double v) {
    return static_cast<int>(v + 0.5);
}

std::string Format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

void GamutDiagramView::SetClientSize(int width, int height) {
    // A minimum of 1 keeps the divisions by width and height valid.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

// At zoom 200 half of kFullScale is visible. The lower limit of 1 protects the divisions in PixelX
// and PixelY.
int GamutDiagramView::VisibleSpan() const {
    return std::max(Round(kFullScale / (m_zoom / 100.0)), 1);
}

int GamutDiagramView::PixelX(int dataX) const {
    // The product is formed in 64 bits so that a large offset times the width cannot overflow int.
    return static_cast<int>(static_cast<long long>(dataX - m_scrollX) * m_width / VisibleSpan());
}

// Data y grows upward and pixel y downward, so the value is flipped. m_scrollY counts from the top
// of the diagram: at 0 the first pixel row shows kFullScale.
int GamutDiagramView::PixelY(int dataY) const {
    return static_cast<int>(static_cast<long long>(kFullScale - m_scrollY - dataY) * m_height /
                            VisibleSpan());
}

int GamutDiagramView::DataX(int px) const {
    const int v = VisibleSpan();
    // The last pixel is tied to the last visible unit, which division alone can miss: with width
    // 500 and span 1000, pixel 499 would give 998 instead of 999.
    const int d = px == m_width - 1 ? v - 1 : static_cast<int>(static_cast<long long>(px) * v / m_width);
    return std::clamp(m_scrollX + d, 0, kFullScale);
}

int GamutDiagramView::DataY(int py) const {
    const int v = VisibleSpan();
    const int e = py == m_height - 1 ? v - 1 : static_cast<int>(static_cast<long long>(py) * v / m_height);
    return std::clamp(kFullScale - m_scrollY - e, 0, kFullScale);
}

GamutDiagramView::Range GamutDiagramView::VisibleRange() const {
    const int v = VisibleSpan();
    auto clamp = [](int value) { return std::clamp(value, 0, kFullScale); };
    return {clamp(m_scrollX), clamp(kFullScale - v - m_scrollY), clamp(m_scrollX + v),
            clamp(kFullScale - m_scrollY)};
}

// Gives the visible part of a diagram image drawn at client size. At zoom 200 a width of 400
// yields 200 source pixels, cut short where left plus width would pass the image edge.
GamutDiagramView::SourceRect GamutDiagramView::VisibleSource() const {
    SourceRect r;
    r.left = static_cast<int>(static_cast<long long>(m_width) * m_scrollX / kFullScale);
    r.top = static_cast<int>(static_cast<long long>(m_scrollY) * m_height / kFullScale);
    r.width = std::min(Round(m_width / (m_zoom / 100.0)), m_width - r.left);
    r.height = std::min(Round(m_height / (m_zoom / 100.0)), m_height - r.top);
    return r;
}

void GamutDiagramView::SetGamutPolygon(std::span<const tagPoint> points) {
    m_vertices.clear();
    // A list longer than the diagram holds (possible in a file) shows no polygon.
    if (points.size() <= kMaxVertices)
        for (const tagPoint& p : points)
            m_vertices.push_back(
                {static_cast<int>(double(p.x) * kFullScale), static_cast<int>(double(p.y) * kFullScale)});
    FitViewToPolygon(static_cast<int>(m_vertices.size()));
}

// Measures the polygon in pixels of the current view, pads it, widens the shorter side towards a
// square and zooms so the longer side fills the client area. Fewer than three vertices, or auto
// fit turned off, asks for the full view.
void GamutDiagramView::FitViewToPolygon(int count) {
    if (count < 3 || !m_autoFit) {
        ApplyDiagramZoom(100.0, 0, 0, false);
        return;
    }
    int left = PixelX(m_vertices[0].x), right = left;
    int top = PixelY(m_vertices[0].y), bottom = top;
    for (int i = 1; i < count; ++i) {
        const int px = PixelX(m_vertices[std::size_t(i)].x), py = PixelY(m_vertices[std::size_t(i)].y);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    // Besides leaving a margin, the padding makes both sides at least 16, so the divisions below
    // never meet zero.
    left -= 8, top -= 8, right += 8, bottom += 8;
    const int width = right - left, height = bottom - top;
    double zoom;
    // Limits are the window's own client area.
    if (width > height) {
        top = std::max(top - (width - height) / 2, 0);
        bottom = std::min(bottom + (width - height) / 2, m_height - 1);
        // The box was measured at the current zoom, so the new zoom is a multiple of it: at zoom
        // 100, a box 100 wide in a 400 wide client gives 400.
        zoom = m_zoom * m_width / width;
    } else {
        left = std::max(left - (height - width) / 2, 0);
        right = std::min(right + (height - width) / 2, m_width - 1);
        zoom = m_zoom * m_height / height;
    }
    ApplyDiagramZoom(zoom, DataX(std::clamp(left, 0, m_width - 1)), DataY(std::clamp(top, 0, m_height - 1)),
                     true);
}

void GamutDiagramView::ApplyDiagramZoom(double zoom, int targetX, int targetY, bool hasTarget) {
    m_zoom = std::clamp(zoom, 100.0, 3200.0);
    const int h = static_cast<int>(m_zoom);
    // Zooms that agree in whole percent count as unchanged and leave the scroll alone, although
    // m_zoom has already taken the new value.
    if (h == m_intZoom) return;
    const long long m = Round(h / 100.0 * kFullScale);
    int newX = m_scrollX, newY = m_scrollY;
    if (hasTarget) {
        // Finds the target in the enlarged diagram of size m and pulls it back if the view would
        // pass the end. If kFullScale is 1000, zoom 200 and target 800 give m = 2000 and v = 1600;
        // only 400 remain, so v becomes 1000 and newX 500.
        long long v = m * targetX / kFullScale;
        long long w = m * (kFullScale - targetY) / kFullScale;
        v = std::max(v, 0LL);
        w = std::max(w, 0LL);
        if (m - v < kFullScale) v = m - kFullScale;
        if (m - w < kFullScale) w = m - kFullScale;
        newX = static_cast<int>(kFullScale * v / m);
        newY = static_cast<int>(kFullScale * w / m);
    }
    m_intZoom = h;
    if (h == 100) {
        // At 100 the whole diagram is visible, so any offset would push part of it out of view.
        m_scrollX = m_scrollY = 0;
    } else if (newX >= 0 && newX <= 999 && newY >= 0 && newY <= 999) {
        m_scrollX = newX;
        m_scrollY = newY;
    }
}

// Positions are the left and top of label boxes. Ticks come first, then the edit dialog's axis
// names, then the end values when zoomed.
std::vector<GamutDiagramView::Label> GamutDiagramView::AxisLabels(int left, int top, int right, int bottom,
                                                                  int boxWidth, int boxHeight,
                                                                  Owner owner) const {
    std::vector<Label> labels;
    const Range visible = VisibleRange();
    const bool zoomed = m_intZoom > 100;
    auto xInside = [&](int x) {
        // When zoomed, the ends of the axis carry their own labels, so ticks too close to them are
        // dropped.
        return zoomed ? x > left + boxWidth / 2 && x < right - boxWidth / 2 - boxWidth : x > 0 && x < right;
    };
    auto yInside = [&](int y) {
        return zoomed ? y > top + boxHeight / 2 && y < bottom - boxHeight / 2 - boxHeight
                      : y > 0 && y < bottom;
    };
    // the axis names beyond the tick labels, clear of them at a larger font too
    const int nameGap = std::max(16, boxHeight + 3);
    const int xTicksTop = bottom + 20, xNameTop = xTicksTop + nameGap;
    const int yTicksLeft = left - boxWidth - 20, yNameLeft = yTicksLeft - nameGap;
    bool havePrevious = false;
    int previousX = 0;
    for (int m = 0; m <= kFullScale; m += 500) {
        const std::string text = Format(m / 1000.0);
        if (m >= visible.left && m <= visible.right) {
            const int x = left + PixelX(m) - boxWidth / 2;
            // A tick is skipped if its box would come within 5 pixels of the previous one drawn.
            if (xInside(x) && (!havePrevious || x > previousX + boxWidth + 5)) {
                labels.push_back({text, x, xTicksTop});
                havePrevious = true;
                previousX = x;
                if (m == 500 && owner == Owner::ManageDialog) labels.push_back({"X", x, xNameTop});
            }
        }
        if (m >= visible.bottom && m <= visible.top) {
            const int y = top + PixelY(m) - boxHeight / 2;
            if (yInside(y)) {
                labels.push_back({text, yTicksLeft, y});
                if (m == 500 && owner == Owner::ManageDialog) labels.push_back({"Y", yNameLeft, y});
            }
        }
    }
    // the edit dialog zooms onto its gamut: its names stand at the middle of the axes
    if (owner == Owner::EditDialog) {
        labels.push_back({"Y", yNameLeft, (top + bottom) / 2});
        labels.push_back({"X", (left + right) / 2, xNameTop});
    }
    if (zoomed) {
        // The end values are cut down to hundredths, not rounded: 347 becomes 340 and prints as
        // 0.34.
        auto end = [](int v) { return Format((v / 10 * 10) / 1000.0); };
        labels.push_back({end(visible.left), left - boxWidth / 2, xTicksTop});
        labels.push_back({end(visible.right), right - boxWidth / 2, xTicksTop});
        labels.push_back({end(visible.top), yTicksLeft, top - boxHeight / 2});
        labels.push_back({end(visible.bottom), yTicksLeft, bottom - boxHeight / 2});
    }
    return labels;
}

} // namespace zy
