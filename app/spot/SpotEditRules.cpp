/*
 * Holds the stateless rules for drawing and reshaping spots with the mouse: hit tests, the band
 * during a drag, the step from a band or click to a spot, the crossing tests for polygons and the
 * minimum size. Bands share the coordinates of the range r, while finished corners are relative to
 * its top left. SpotFromBand and SpotFromClick return false and leave corners untouched when a
 * corner lies outside the range.
 */
#include "app/spot/SpotEditRules.h"

#include "app/core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zy::spot_edit {

int MaxSpotCountForRanges(int ranges) {
    if (ranges <= 4) return 2500;
    if (ranges <= 25) return 400;
    if (ranges <= 100) return 100;
    if (ranges <= 144) return 25;
    return 2500;
}

int HitTestSpotBox(const PixelRect& b, EditPoint p, bool rectangle) {
    // Each handle is a square of 4 by 4 pixels: around 100 it covers 98 to 101. Corners are tested
    // before the edge middles, and both before the inside (8), so on a tiny box the corners win.
    auto near = [&](int x, int y) { return p.x >= x - 2 && p.x < x + 2 && p.y >= y - 2 && p.y < y + 2; };
    if (near(b.left, b.top)) return 0;
    if (near(b.right, b.top)) return 1;
    if (near(b.left, b.bottom)) return 2;
    if (near(b.right, b.bottom)) return 3;
    if (rectangle) {
        const int mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
        if (near(b.left, my)) return 4;
        if (near(b.right, my)) return 5;
        if (near(mx, b.top)) return 6;
        if (near(mx, b.bottom)) return 7;
    }
    if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom) return 8;
    return -1;
}

PixelRect CircleBand(EditPoint s, EditPoint p, const PixelRect& r) {
    const int dx = p.x - s.x, dy = p.y - s.y;
    // The longer way sets the side, and the space left in the range limits it. From 10, 10 to 40,
    // 25 in a range of 0 to 30, reach is 30 but the room is 20, giving a square from 10 to 30. The
    // max with 0 covers a start outside the range.
    const int reach = std::max(std::abs(dx), std::abs(dy));
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int roomX = sx > 0 ? r.right - s.x : s.x - r.left;
    const int roomY = sy > 0 ? r.bottom - s.y : s.y - r.top;
    const int side = std::max(0, std::min(std::min(roomX, reach), std::min(roomY, reach)));
    return range_edit::Normalized({s.x, s.y, s.x + sx * side, s.y + sy * side});
}

PixelRect RectangleBand(EditPoint s, EditPoint p, const PixelRect& r) {
    // std::clamp needs its low bound not to exceed the high one, which the inner max ensures even
    // for a range with swapped sides.
    const int x = std::clamp(p.x, r.left, std::max(r.left, r.right));
    const int y = std::clamp(p.y, r.top, std::max(r.top, r.bottom));
    return range_edit::Normalized({s.x, s.y, x, y});
}

bool CornerInRange(EditPoint c, const PixelRect& r) {
    // One pixel of slack at the near side, and the exclusive far edge itself still counts: a band
    // may end exactly at r.right.
    return c.x >= r.left - 1 && c.x < r.right + 1 && c.y >= r.top - 1 && c.y < r.bottom + 1;
}

bool SpotFromBand(const PixelRect& band, const PixelRect& r, PixelRect& corners) {
    if (!CornerInRange({band.left, band.top}, r) || !CornerInRange({band.right, band.bottom}, r))
        return false;
    // The band's far edges are exclusive and the spot's inclusive, hence the - 1: a band from 10
    // to 30 in a range starting at 10 gives 0 to 19. A spot that is too small then grows to the
    // right and down.
    corners = {band.left - r.left, band.top - r.top, band.right - 1 - r.left, band.bottom - 1 - r.top};
    corners.right = std::max(corners.right, corners.left + kMinimumSpotSpan);
    corners.bottom = std::max(corners.bottom, corners.top + kMinimumSpotSpan);
    return true;
}

bool SpotFromClick(EditPoint p, bool circle, bool atCentre, float diameter, float width, float height,
                   const PixelRect& r, PixelRect& corners) {
    // Sizes are cut to whole pixels, and halves are cut again when centred: 15 becomes 7 to each
    // side, 14 in all.
    const int w = circle ? static_cast<int>(diameter) : static_cast<int>(width);
    const int h = circle ? static_cast<int>(diameter) : static_cast<int>(height);
    PixelRect c = atCentre ? PixelRect{p.x - w / 2, p.y - h / 2, p.x + w / 2, p.y + h / 2}
                           : PixelRect{p.x, p.y, p.x + w, p.y + h};
    if (!CornerInRange({c.left, c.top}, r) || !CornerInRange({c.right, c.bottom}, r)) return false;
    corners = {c.left - r.left, c.top - r.top, c.right - r.left, c.bottom - r.top};
    return true;
}

namespace {

bool Cross(EditPoint a, EditPoint b, EditPoint c, EditPoint d) {
    return SegmentsIntersect(float(a.x), float(a.y), float(b.x), float(b.y), float(c.x), float(c.y),
                             float(d.x), float(d.y)) != 0;
}

} // namespace

bool VertexCrossesPolygon(const std::vector<EditPoint>& v, EditPoint p) {
    const std::size_t n = v.size();
    // Up to two vertices and p make at most a triangle, whose sides cannot cross.
    if (n <= 2) return false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The point p would add two edges, one to the first and one to the last vertex. A side
        // that starts from the same vertex meets the new edge there and would count as a crossing,
        // so it is skipped: with 4 vertices that is side 0 for the first and side 2 for the last.
        const bool touchesFirst = i == 0;
        const bool touchesLast = i + 1 == n - 1;
        if (!touchesFirst && Cross(v.front(), p, v[i], v[i + 1])) return true;
        if (!touchesLast && Cross(v.back(), p, v[i], v[i + 1])) return true;
    }
    return false;
}

bool ClosedPolygonCrosses(const std::vector<EditPoint>& v) {
    const std::size_t n = v.size();
    // Sides are compared only when they share no vertex, which takes at least four. Side i + 1
    // starts where side i ends, so j begins at i + 2.
    if (n < 4) return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // they share vertex 0
            if (Cross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return true;
        }
    return false;
}

PixelRect GrowToMinimumSpot(PixelRect b, int handle) {
    const int missingX = std::max(0, kMinimumSpotSpan - (b.right - b.left));
    const int missingY = std::max(0, kMinimumSpotSpan - (b.bottom - b.top));
    // The missing span goes to the side the handle belongs to: with handle 0, left and top move
    // out and the opposite corner stays. An axis that is long enough has nothing missing and does
    // not change. The range is not known here, so the result can reach beyond it.
    const bool leftSide = handle == 0 || handle == 2 || handle == 4 || handle == 6;
    const bool upSide = handle == 0 || handle == 1 || handle == 4 || handle == 6;
    if (leftSide)
        b.left -= missingX;
    else
        b.right += missingX;
    if (upSide)
        b.top -= missingY;
    else
        b.bottom += missingY;
    return b;
}

} // namespace zy::spot_edit
