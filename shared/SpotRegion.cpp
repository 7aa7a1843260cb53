#include "shared/SpotRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr std::int64_t MaxScannedPixels = 16 * 1024 * 1024;
}

SpotRegion SpotRegion::MakeRectangle(const PixelRect& boxExclusive) {
    SpotRegion region;
    region.m_kind = Kind::Rectangle;
    region.m_box = boxExclusive;
    return region;
}

SpotRegion SpotRegion::MakeEllipse(const PixelRect& boxExclusive) {
    SpotRegion region;
    region.m_kind = Kind::Ellipse;
    region.m_box = boxExclusive;
    return region;
}

SpotRegion SpotRegion::MakePolygon(std::vector<Vertex> vertices) {
    SpotRegion region;
    region.m_kind = Kind::Polygon;
    region.m_vertices = std::move(vertices);
    return region;
}

SpotRegion SpotRegion::MakeCircle(const PixelRect& windowInclusive) {
    SpotRegion region;
    region.m_kind = Kind::Circle;
    region.m_box = windowInclusive;
    return region;
}

void SpotRegion::Offset(std::int32_t dx, std::int32_t dy) {
    m_box.left += dx;
    m_box.right += dx;
    m_box.top += dy;
    m_box.bottom += dy;
    for (Vertex& v : m_vertices) {
        v.x += dx;
        v.y += dy;
    }
}

bool SpotRegion::Contains(std::int32_t x, std::int32_t y) const {
    switch (m_kind) {
    case Kind::Empty:
        return false;
    case Kind::Rectangle:
        return x >= m_box.left && x < m_box.right && y >= m_box.top && y < m_box.bottom;
    case Kind::Ellipse: {
        // Doubled coordinates keep the half-pixel centres integral; the test dx^2 / a^2 + dy^2 / b^2 <= 1
        // becomes dx^2 b^2 <= a^2 (b^2 - dy^2), exact in 128 bits for any int32 box.
        const std::int64_t a = std::int64_t(m_box.right) - m_box.left;
        const std::int64_t b = std::int64_t(m_box.bottom) - m_box.top;
        if (a < 1 || b < 1) return false;
        const std::int64_t dx = 2 * std::int64_t(x) + 1 - (std::int64_t(m_box.left) + m_box.right);
        const std::int64_t dy = 2 * std::int64_t(y) + 1 - (std::int64_t(m_box.top) + m_box.bottom);
        if (dx < -a || dx > a || dy < -b || dy > b) return false;
        using U = unsigned __int128;
        const U dx2 = U(dx * dx), dy2 = U(dy * dy), a2 = U(a) * U(a), b2 = U(b) * U(b);
        return dx2 * b2 <= a2 * (b2 - dy2);
    }
    case Kind::Polygon:
        return PolygonContains(x, y);
    case Kind::Circle: {
        const std::int32_t cx = (m_box.left + m_box.right) / 2;
        const std::int32_t cy = (m_box.top + m_box.bottom) / 2;
        const float r = float(m_box.right - m_box.left + 1) * 0.5f;
        const float dx = float(x - cx);
        const float dy = float(y - cy);
        return r * r >= dx * dx + dy * dy;
    }
    }
    return false;
}

bool SpotRegion::PolygonContains(std::int64_t x, std::int64_t y) const {
    // Even-odd crossing test at the pixel centre, in doubled coordinates: the centre (2x + 1, 2y + 1) is
    // odd, vertices are even, so a centre never lies on a vertex row; an edge crossing exactly at the
    // centre does not toggle, which keeps a left edge in and a right edge out.
    const std::int64_t px = 2 * x + 1;
    const std::int64_t py = 2 * y + 1;
    const std::size_t n = m_vertices.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const std::int64_t xi = 2 * std::int64_t(m_vertices[i].x), yi = 2 * std::int64_t(m_vertices[i].y);
        const std::int64_t xj = 2 * std::int64_t(m_vertices[j].x), yj = 2 * std::int64_t(m_vertices[j].y);
        if ((yi > py) == (yj > py)) continue;
        // Crossing x = xi + (py - yi) * (xj - xi) / (yj - yi); toggle when px < crossing.
        const std::int64_t dy = yj - yi;
        const __int128 lhs = static_cast<__int128>(px - xi) * dy;
        const __int128 rhs = static_cast<__int128>(py - yi) * (xj - xi);
        const bool less = dy > 0 ? lhs < rhs : lhs > rhs;
        if (less) inside = !inside;
    }
    return inside;
}

bool SpotRegion::Bounds(PixelRect& inclusive) const {
    inclusive = PixelRect{0, 0, 0, 0};
    std::int64_t l = 0, t = 0, r = -1, b = -1; // candidate box, inclusive
    switch (m_kind) {
    case Kind::Empty:
        return false;
    case Kind::Rectangle:
    case Kind::Ellipse:
        l = m_box.left;
        t = m_box.top;
        r = std::int64_t(m_box.right) - 1;
        b = std::int64_t(m_box.bottom) - 1;
        if (m_kind == Kind::Rectangle) {
            if (l > r || t > b) return false;
            inclusive = PixelRect{std::int32_t(l), std::int32_t(t), std::int32_t(r), std::int32_t(b)};
            return true;
        }
        break;
    case Kind::Polygon: {
        if (m_vertices.size() < 3) return false;
        l = t = std::numeric_limits<std::int64_t>::max();
        r = b = std::numeric_limits<std::int64_t>::min();
        for (const Vertex& v : m_vertices) {
            l = std::min<std::int64_t>(l, v.x);
            t = std::min<std::int64_t>(t, v.y);
            r = std::max<std::int64_t>(r, v.x - 1);
            b = std::max<std::int64_t>(b, v.y - 1);
        }
        break;
    }
    case Kind::Circle: {
        const std::int64_t cx = (m_box.left + m_box.right) / 2;
        const std::int64_t cy = (m_box.top + m_box.bottom) / 2;
        const std::int64_t reach = (std::int64_t(m_box.right) - m_box.left + 1) / 2 + 1;
        l = cx - reach;
        r = cx + reach;
        t = cy - reach;
        b = cy + reach;
        break;
    }
    }
    if (l > r || t > b) return false;
    // A box too large to scan (only from absurd coordinates) is answered by its candidate box.
    if ((r - l + 1) * (b - t + 1) > MaxScannedPixels) {
        inclusive = PixelRect{std::int32_t(l), std::int32_t(t), std::int32_t(r), std::int32_t(b)};
        return true;
    }
    // Shrink the candidate box to the member pixels: rows first, then columns.
    std::int64_t minX = r + 1, maxX = l - 1, minY = b + 1, maxY = t - 1;
    for (std::int64_t y = t; y <= b; ++y)
        for (std::int64_t x = l; x <= r; ++x)
            if (Contains(std::int32_t(x), std::int32_t(y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (minX > maxX) return false;
    inclusive = PixelRect{std::int32_t(minX), std::int32_t(minY), std::int32_t(maxX), std::int32_t(maxY)};
    return true;
}
