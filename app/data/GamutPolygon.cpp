#include "app/data/GamutPolygon.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Beyond this a region of the older platform could not be made either; it also keeps every
// product of the crossing arithmetic inside 64 bits.
constexpr double kMaxVertex = double(1 << 27);

struct Vertex {
    std::int64_t x, y;
};

// ceil(n / d) for d > 0.
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

} // namespace

bool GamutPolygon::Build(std::span<const tagPoint> points) {
    m_top = m_bottom = m_left = m_right = 0;
    m_rowStart.assign(1, 0);
    m_crossings.clear();
    m_rowCount = 0;
    m_spans.assign(2, 0);
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (const tagPoint& p : points) {
        const double x = double(p.x) * kLatticeScale;
        const double y = double(p.y) * kLatticeScale;
        if (!(std::fabs(x) <= kMaxVertex) || !(std::fabs(y) <= kMaxVertex)) return false;
        vertices.push_back({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)});
    }
    if (vertices.size() < 3) return true; // no area: holds no lattice point
    std::int64_t minY = vertices[0].y, maxY = vertices[0].y, minX = vertices[0].x, maxX = vertices[0].x;
    for (const Vertex& v : vertices) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    // Only the rows and columns a pixel's chromaticity can reach.
    const std::int64_t top = std::max<std::int64_t>(minY, 0);
    const std::int64_t bottom = std::min<std::int64_t>(maxY, kLatticeScale + 1);
    if (top >= bottom) return true;
    m_top = static_cast<int>(top);
    m_bottom = static_cast<int>(bottom);
    m_left = static_cast<int>(std::clamp<std::int64_t>(minX, 0, kLatticeScale + 1));
    m_right = static_cast<int>(std::clamp<std::int64_t>(maxX, 0, kLatticeScale + 1));
    const std::size_t rows = static_cast<std::size_t>(m_bottom - m_top);
    m_rowStart.assign(rows + 1, 0);
    std::vector<std::int64_t> row;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::int64_t y = m_top + static_cast<std::int64_t>(r);
        row.clear();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            Vertex a = vertices[i];
            Vertex b = vertices[(i + 1) % vertices.size()];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y >= b.y) continue;
            // The crossing lies at a.x + (y - a.y)(b.x - a.x) / (b.y - a.y); a lattice x is at or
            // right of it from the ceiling on.
            row.push_back(CeilDiv(a.x * (b.y - a.y) + (y - a.y) * (b.x - a.x), b.y - a.y));
        }
        std::sort(row.begin(), row.end());
        // vertices lie within 2^27 of the origin, so every crossing fits
        for (const std::int64_t c : row)
            m_crossings.push_back(static_cast<std::int32_t>(c));
        m_rowStart[r + 1] = static_cast<std::uint32_t>(m_crossings.size());
    }
    m_spans.assign(2 * rows, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint32_t begin = m_rowStart[r], end = m_rowStart[r + 1];
        if (end - begin == 2) {
            const std::int32_t left = std::max(m_crossings[begin], m_left);
            const std::int32_t right = std::min(m_crossings[begin + 1], m_right);
            if (left < right) {
                m_spans[2 * r] = left;
                m_spans[2 * r + 1] = right;
            }
        } else if (end != begin) {
            m_spans[2 * r] = m_spans[2 * r + 1] = kSeveralSpans;
        }
    }
    m_rowCount = static_cast<std::uint32_t>(rows);
    return true;
}

bool GamutPolygon::Claim(const int* xs, const int* ys, std::size_t n, std::uint8_t* claims,
                         std::uint8_t unclaimed, std::uint8_t id) const {
    // locals: the byte stores below could alias the members
    const int top = m_top, rowCount = static_cast<int>(m_rowCount);
    const std::int32_t* spans = m_spans.data();
    unsigned any = 0, several = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int x = xs[k];
        const int row = ys[k] - top;
        const bool rowIn = row >= 0 && row < rowCount;
        const int index = rowIn ? row : 0;
        const std::int32_t left = spans[2 * index], right = spans[2 * index + 1];
        several |= unsigned(rowIn & (left == kSeveralSpans));
        const bool take = (claims[k] == unclaimed) & rowIn & (left <= x) & (x < right);
        claims[k] = take ? id : claims[k];
        any |= unsigned(take);
    }
    if (several != 0) {
        // rows of several spans (a concave gamut): the full test
        for (std::size_t i = 0; i < n; ++i) {
            if (claims[i] != unclaimed || !Contains(xs[i], ys[i])) continue;
            claims[i] = id;
            any = 1;
        }
    }
    return any != 0;
}

} // namespace zy
