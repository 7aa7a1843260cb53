#pragma once

#include <optional>
#include <vector>

namespace zy {

// Segment tests for chromaticity polygons and line rasterisation into pixel points.
struct LinePoint {
    int x = 0;
    int y = 0;
    bool operator==(const LinePoint&) const = default;
};

// Moves the edges a drag handle holds by (dx, dy): corners 0 to 3 (top left, top right, bottom left,
// bottom right), then the left, right, top and bottom edges 4 to 7. False for any other handle, the
// edges left as they were.
bool DragHandleEdges(int handle, int dx, int dy, int& left, int& top, int& right, int& bottom);

// Segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), single precision: 1 when they cross within
// both; for parallel segments, 1 when either numerator is 0 (so segments on one line count).
int SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// The same for gamut edges on a 1/10000 grid (coordinates scaled and truncated): parallel
// segments count when they lie on one line and their extents overlap or touch (so three points on
// a line count); otherwise segments that share an end point (P2 = P3 or P1 = P4) never count and
// the crossing point must lie in both bounding boxes, limits included.
int GamutSegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// One point per column between the ends (inclusive), the row truncated from the line; nothing
// when x1 = x2. Returns the last point appended.
std::optional<LinePoint> AppendLinePointsByX(std::vector<LinePoint>& points, int x1, int y1, int x2, int y2);
// One point per row; nothing when y1 = y2.
std::optional<LinePoint> AppendLinePointsByY(std::vector<LinePoint>& points, int x1, int y1, int x2, int y2);

} // namespace zy
