/*
 * Turns stored spot vertices into pixel bounds, regions and hit tests, and writes the two-corner
 * form back. Ellipses and rectangles are described by their first and last vertices, polygons by
 * the whole list. Vertices may be stored in any order of corners, because GetSpotBounds sorts the
 * edges, and CreateSpotRegion builds on those bounds for two-corner shapes. The functions taking a
 * spot accept null and then return an empty result, -1 or nothing.
 */
#include "app/core/SpotShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zy {

namespace {

// Truncation toward zero, saturating: vertices come from files.
std::int32_t Truncate(float v) {
    // The limits below do not catch NaN, and converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    if (v >= 1.0e9f) return 1000000000;
    if (v <= -1.0e9f) return -1000000000;
    return std::int32_t(v);
}

std::int32_t RoundHalfAway(float product) {
    // Mirrors positive and negative values: 2.5 gives 3 and -2.5 gives -3, whereas RoundHalfUp
    // turns -2.5 into -2.
    const float sum = product > 0.0f ? product + 0.5f : product - 0.5f;
    return Truncate(sum);
}

std::int32_t RoundHalfUp(float v, float scale) {
    const float product = v * scale;
    return Truncate(product + 0.5f);
}

} // namespace

PixelRect GetSpotBounds(const tagSpotData_define* spot, float scale) {
    PixelRect box{0, 0, 0, 0};
    if (spot == nullptr) return box;
    if (spot->shape == tagSpotData_define::Ellipse || spot->shape == tagSpotData_define::Rectangle) {
        if (spot->vertices.empty()) return box;
        const tagPoint& first = spot->vertices.front();
        const tagPoint& last = spot->vertices.back();
        box = PixelRect{RoundHalfAway(first.x * scale), RoundHalfAway(first.y * scale),
                        RoundHalfAway(last.x * scale), RoundHalfAway(last.y * scale)};
    } else if (spot->shape == tagSpotData_define::Polygon) {
        // The start values take part in the min and max, so left and top never come out above 981,
        // nor right and bottom below -1.
        box = PixelRect{981, 981, -1, -1};
        for (const tagPoint& v : spot->vertices) {
            const std::int32_t x = RoundHalfUp(v.x, scale);
            const std::int32_t y = RoundHalfUp(v.y, scale);
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    } else {
        return box;
    }
    // Swapping instead of rejecting lets a corner be stored past its opposite one; callers can
    // rely on left <= right and top <= bottom.
    if (box.right < box.left) std::swap(box.left, box.right);
    if (box.bottom < box.top) std::swap(box.top, box.bottom);
    return box;
}

SpotRegion CreateSpotRegion(const tagSpotData_define* spot, float scale) {
    if (spot == nullptr) return SpotRegion();
    if (spot->shape == tagSpotData_define::Ellipse || spot->shape == tagSpotData_define::Rectangle) {
        PixelRect box = GetSpotBounds(spot, scale);
        // The region box reaches one pixel further right and down than the bounds: 10 to 20
        // becomes 10 to 21. Polygon vertices below are passed on without this extension.
        box.right += 1;
        box.bottom += 1;
        return spot->shape == tagSpotData_define::Ellipse ? SpotRegion::MakeEllipse(box)
                                                          : SpotRegion::MakeRectangle(box);
    }
    if (spot->shape != tagSpotData_define::Polygon) return SpotRegion();
    std::vector<SpotRegion::Vertex> vertices;
    vertices.reserve(spot->vertices.size());
    for (const tagPoint& v : spot->vertices)
        vertices.push_back({RoundHalfUp(v.x, scale), RoundHalfUp(v.y, scale)});
    return SpotRegion::MakePolygon(std::move(vertices));
}

void SetSpotCorners(tagSpotData_define* spot, int x0, int y0, int x1, int y1, int shape) {
    if (spot == nullptr) return;
    // Clearing and refilling invalidates references to the old vertices, and vertexCount is set to
    // match the new list. The corners are stored as given, without sorting.
    spot->vertices.clear();
    spot->shape = std::int16_t(shape);
    spot->vertices.push_back(tagPoint{float(x0), float(y0)});
    spot->vertices.push_back(tagPoint{float(x1), float(y1)});
    spot->vertexCount = 2;
}

void InitSpotData(tagSpotData_define* spot) {
    if (spot == nullptr) return;
    spot->shape = tagSpotData_define::Ellipse;
    spot->spotFlag = 1;
    spot->vertexCount = 0;
    spot->vertices.clear();
}

void OffsetSpot(tagSpotData_define* spot, int dx, int dy) {
    if (spot == nullptr) return;
    for (tagPoint& v : spot->vertices) {
        v.x += float(dx);
        v.y += float(dy);
    }
}

int PointInPolygon(int count, const SpotRegion::Vertex* points, int x, int y) {
    if (count <= 0 || points == nullptr) return 0;
    // Corners count as hits by themselves, since the crossing test below would accept some and
    // reject others.
    for (int i = 0; i < count; ++i)
        if (points[i].x == x && points[i].y == y) return 1;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const SpotRegion::Vertex& a = points[i];
        const SpotRegion::Vertex& b = points[(i + 1) % count];
        // Each edge includes its lower y and excludes its upper one, so a ray through a corner
        // shared by two edges does not count it twice on the way up or down.
        const bool straddles = (a.y <= y && y < b.y) || (b.y <= y && y < a.y);
        if (!straddles) continue; // horizontal edges never straddle
        const float r = float(double(y - a.y) / double(b.y - a.y));
        const double crossing = double(a.x) + double(r) * double(b.x - a.x);
        // Counts crossings to the right of the point; an odd number means inside. In a square from
        // 0 to 10, point (5, 5) is left of the edge at x = 10 but not of the one at x = 0, so it
        // toggles once. A point on the left edge is inside, one on the right edge outside.
        if (double(x) < crossing) inside = !inside;
    }
    return inside ? 1 : 0;
}

// Returns the number of vertices on a hit and -1 otherwise. Vertices are used unscaled and
// truncated, not rounded, before the origin is added, so borders can differ by a pixel from those
// of CreateSpotRegion.
int HitTestPolygonSpot(const tagSpotData_define* spot, int originX, int originY, int x, int y) {
    if (spot == nullptr || spot->shape != tagSpotData_define::Polygon) return -1;
    std::vector<SpotRegion::Vertex> points;
    points.reserve(spot->vertices.size());
    for (const tagPoint& v : spot->vertices)
        points.push_back({originX + Truncate(v.x), originY + Truncate(v.y)});
    if (PointInPolygon(int(points.size()), points.data(), x, y) == 0) return -1;
    return int(points.size());
}

} // namespace zy
