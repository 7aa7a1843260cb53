/*
 * Moves rectangle edges by drag handle, tests whether two segments meet, and lists the points of a
 * line. SegmentsIntersect works directly in floats; GamutSegmentsIntersect first snaps its input
 * to an integer grid and then decides in exact 128-bit arithmetic. Both line functions share
 * AppendLine, which steps along one axis and computes the other.
 */
#include "app/core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace zy {

namespace {

using Wide = __int128;

// Scaled to the 1/10000 grid and truncated; saturates instead of overflowing on wild input.
std::int64_t GridCoordinate(float value) {
    const double scaled = static_cast<double>(value) * 10000.0;
    if (std::isnan(scaled)) return 0;
    // Bounds each coordinate to 31 bits and a sign, so that the triple products formed later stay
    // well within 128 bits.
    constexpr double kLimit = 2147483647.0;
    return static_cast<std::int64_t>(std::clamp(scaled, -kLimit, kLimit));
}

// lo <= n / d <= hi, exactly, for d != 0.
bool QuotientWithin(Wide n, Wide d, std::int64_t lo, std::int64_t hi) {
    // A positive d lets the bounds be multiplied instead of dividing: 7/2 lies within 3 and 4
    // because 7 >= 6 and 7 <= 8.
    if (d < 0) n = -n, d = -d;
    return n >= Wide(lo) * d && n <= Wide(hi) * d;
}

struct GridPoint {
    std::int64_t x, y;
};

// Zero when c lies on the line through a and b.
Wide Cross(GridPoint a, GridPoint b, GridPoint c) {
    return Wide(b.x - a.x) * (c.y - a.y) - Wide(b.y - a.y) * (c.x - a.x);
}

bool RangesOverlap(std::int64_t a1, std::int64_t a2, std::int64_t b1, std::int64_t b2) {
    // Takes the ends in any order and counts touching: 5..1 and 5..9 share 5.
    return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

// For parallel segments (p1, p2) and (p3, p4); a segment of zero length meets the other where it
// lies on it.
bool CollinearOverlap(GridPoint p1, GridPoint p2, GridPoint p3, GridPoint p4) {
    const bool firstIsPoint = p1.x == p2.x && p1.y == p2.y;
    const bool secondIsPoint = p3.x == p4.x && p3.y == p4.y;
    if (firstIsPoint && secondIsPoint) return p1.x == p3.x && p1.y == p3.y;
    // The first pair must have a length, since Cross gives 0 for every point when a and b are the
    // same.
    if (firstIsPoint) std::swap(p1, p3), std::swap(p2, p4);
    if (Cross(p1, p2, p3) != 0 || Cross(p1, p2, p4) != 0) return false;
    return RangesOverlap(p1.x, p2.x, p3.x, p4.x) && RangesOverlap(p1.y, p2.y, p3.y, p4.y);
}

std::optional<LinePoint> AppendLine(std::vector<LinePoint>& points, int a1, int b1, int a2, int b2,
                                    bool byX) {
    if (a1 == a2) return std::nullopt;
    // After this swap the points run towards larger a, so the returned last point is the end with
    // the larger a, not necessarily the caller's second end.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const double slope = (static_cast<double>(b2) - b1) / (static_cast<double>(a2) - a1);
    LinePoint last;
    // A counter wider than int lets the loop end even when a2 is the largest int.
    for (long long a = a1; a <= a2; ++a) {
        // Truncates towards zero: from (0,0) to (4,3) by x, the y values are 0, 0, 1, 2, 3.
        const int b = static_cast<int>(std::trunc(b1 + slope * static_cast<double>(a - a1)));
        last = byX ? LinePoint{static_cast<int>(a), b} : LinePoint{b, static_cast<int>(a)};
        points.push_back(last);
    }
    return last;
}

} // namespace

// Handles 0 to 3 are corners and 4 to 7 single edges. Nothing here keeps left below right, so a
// drag past the opposite edge leaves the rectangle inverted.
bool DragHandleEdges(int handle, int dx, int dy, int& left, int& top, int& right, int& bottom) {
    switch (handle) {
    case 0:
        left += dx, top += dy;
        return true;
    case 1:
        right += dx, top += dy;
        return true;
    case 2:
        left += dx, bottom += dy;
        return true;
    case 3:
        right += dx, bottom += dy;
        return true;
    case 4:
        left += dx;
        return true;
    case 5:
        right += dx;
        return true;
    case 6:
        top += dy;
        return true;
    case 7:
        bottom += dy;
        return true;
    default:
        return false;
    }
}

int SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    const float d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    const float na = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3);
    const float nb = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
    if (d == 0.0f) return na == 0.0f || nb == 0.0f ? 1 : 0;
    // ua and ub are the positions of the crossing along each segment, 0 at its start and 1 at its
    // end, both ends included. For (0,0)-(2,2) and (0,2)-(2,0) both are 0.5.
    const float ua = na / d;
    const float ub = nb / d;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f ? 1 : 0;
}

int GamutSegmentsIntersect(float fx1, float fy1, float fx2, float fy2, float fx3, float fy3, float fx4,
                           float fy4) {
    const std::int64_t x1 = GridCoordinate(fx1), y1 = GridCoordinate(fy1);
    const std::int64_t x2 = GridCoordinate(fx2), y2 = GridCoordinate(fy2);
    const std::int64_t x3 = GridCoordinate(fx3), y3 = GridCoordinate(fy3);
    const std::int64_t x4 = GridCoordinate(fx4), y4 = GridCoordinate(fy4);
    const Wide d = Wide(x1 - x2) * (y3 - y4) - Wide(x3 - x4) * (y1 - y2);
    // Parallel: they meet only when they lie on one line and their extents overlap (touching
    // included), so that distinct parallel edges of a simple polygon never count.
    if (d == 0) return CollinearOverlap({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}) ? 1 : 0;
    // Where one segment ends at the other's start, as with consecutive polygon edges, the shared
    // corner is no crossing.
    if ((x2 == x3 && y2 == y3) || (x1 == x4 && y1 == y4)) return 0;
    const Wide a = Wide(x1) * y2 - Wide(x2) * y1;
    const Wide b = Wide(x3) * y4 - Wide(x4) * y3;
    // The crossing point is (nx / d, ny / d), kept as fractions so that the range tests stay
    // exact.
    const Wide nx = a * (x3 - x4) - b * (x1 - x2);
    const Wide ny = a * (y3 - y4) - b * (y1 - y2);
    const bool inFirst = QuotientWithin(nx, d, std::min(x1, x2), std::max(x1, x2)) &&
                         QuotientWithin(ny, d, std::min(y1, y2), std::max(y1, y2));
    const bool inSecond = QuotientWithin(nx, d, std::min(x3, x4), std::max(x3, x4)) &&
                          QuotientWithin(ny, d, std::min(y3, y4), std::max(y3, y4));
    return inFirst && inSecond ? 1 : 0;
}

std::optional<LinePoint> AppendLinePointsByX(std::vector<LinePoint>& points, int x1, int y1, int x2, int y2) {
    return AppendLine(points, x1, y1, x2, y2, true);
}

std::optional<LinePoint> AppendLinePointsByY(std::vector<LinePoint>& points, int x1, int y1, int x2, int y2) {
    return AppendLine(points, y1, x1, y2, x2, false);
}

} // namespace zy
