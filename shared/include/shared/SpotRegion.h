#pragma once

#include "shared/PixelRect.h"

#include <cstdint>
#include <vector>

// The set of image pixels that belong to a spot. The evaluation-range library averages exactly these
// pixels and the program draws and marks exactly these, so both build spots through this one type.
//
// Membership rules (pixel (x, y) covers [x, x + 1) x [y, y + 1); its centre is (x + 0.5, y + 0.5)):
// - Rectangle (box left, top, right, bottom; right and bottom exclusive): left <= x < right and
//   top <= y < bottom.
// - Ellipse (box as for the rectangle): the pixel's centre lies inside or on the ellipse inscribed in
//   the box. A box less than one pixel wide or high holds nothing. Computed exactly in integers.
// - Polygon (integer vertices, alternate filling): the pixel's centre lies inside under the even-odd
//   rule. A centre exactly on an edge belongs when the inside lies to the right of that edge point
//   (a left edge) and not when it lies to the left (a right edge); horizontal edges never pass
//   through a centre. So a polygon with the corners of a rectangle box holds the rectangle's pixels.
// - Circle (window left, top, right, bottom; inclusive): the spot-value circle test: centre
//   cx = (left + right) / 2, cy = (top + bottom) / 2 in integer division, radius
//   r = (right - left + 1) * 0.5; the pixel belongs when r^2 >= (x - cx)^2 + (y - cy)^2, each term in
//   float. The radius comes from the width alone.
// Offset moves the shape by whole pixels and keeps its membership rule.
class SpotRegion {
public:
    enum class Kind { Empty, Rectangle, Ellipse, Polygon, Circle };
    struct Vertex {
        std::int32_t x;
        std::int32_t y;
    };

    SpotRegion() = default;
    static SpotRegion MakeRectangle(const PixelRect& boxExclusive);
    static SpotRegion MakeEllipse(const PixelRect& boxExclusive);
    static SpotRegion MakePolygon(std::vector<Vertex> vertices);
    static SpotRegion MakeCircle(const PixelRect& windowInclusive);

    Kind kind() const { return m_kind; }
    void Offset(std::int32_t dx, std::int32_t dy);
    bool Contains(std::int32_t x, std::int32_t y) const;
    // Inclusive box of the member pixels; false (and an all-zero box) when no pixel belongs. A candidate
    // box above 16M pixels (absurd coordinates only) is returned unscanned.
    bool Bounds(PixelRect& inclusive) const;

private:
    bool PolygonContains(std::int64_t x, std::int64_t y) const;

    Kind m_kind = Kind::Empty;
    PixelRect m_box{};              // rectangle and ellipse: exclusive box; circle: inclusive window
    std::vector<Vertex> m_vertices; // polygon
};
