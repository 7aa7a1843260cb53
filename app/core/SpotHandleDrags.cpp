/*
 * Applies the dragging of a spot's corner or edge handles to its first and last vertices, which
 * hold the left/top and right/bottom ends. The public functions only pick a corner or an edge;
 * MoveCorner and MoveEdge then choose the behaviour by shape. Rectangles follow the pointer on
 * each axis within the area, while ellipses are resized on both axes together. Pointer positions
 * are relative to the area's top left, so the valid range starts at 0 and ends at the area's width
 * or height.
 */
#include "app/core/SpotHandleDrags.h"

#include "app/core/SpotShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zy {

namespace {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Truncation toward zero, saturating: vertices come from files.
int Truncate(float v) {
    // NaN fails both comparisons below and would reach the int conversion, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    if (v >= 1.0e9f) return 1000000000;
    if (v <= -1.0e9f) return -1000000000;
    return int(v);
}

int Width(const tagEvalRangeRect& area) {
    return int(area.right) - area.left;
}

int Height(const tagEvalRangeRect& area) {
    return int(area.bottom) - area.top;
}

// Only two-corner shapes with their corners have handles.
bool HasHandles(const tagSpotData_define* spot) {
    return spot != nullptr && !spot->vertices.empty() &&
           (spot->shape == tagSpotData_define::Ellipse || spot->shape == tagSpotData_define::Rectangle);
}

void MoveEllipseCorner(const tagEvalRangeRect& area, tagSpotData_define* spot, Corner corner, int x, int y) {
    const int fx = Truncate(spot->vertices.front().x + 0.5f), fy = Truncate(spot->vertices.front().y + 0.5f);
    const int lx = Truncate(spot->vertices.back().x + 0.5f), ly = Truncate(spot->vertices.back().y + 0.5f);
    // Top right, for instance, takes x from the last vertex and y from the first; the other two
    // coordinates belong to the opposite corner, which stays fixed.
    int cx = corner == Corner::TopLeft || corner == Corner::BottomLeft ? fx : lx;
    int cy = corner == Corner::TopLeft || corner == Corner::TopRight ? fy : ly;
    // Along top left to bottom right x and y grow together; along the other diagonal one grows as
    // the other falls.
    const bool mainDiagonal = corner == Corner::TopLeft || corner == Corner::BottomRight;
    // Moves the corner by s along its diagonal, s counted on the x axis.
    const auto slideX = [&](int s) {
        cx += s;
        cy += mainDiagonal ? s : -s;
    };
    // The same, s counted on the y axis.
    const auto slideY = [&](int s) {
        cy += s;
        cx += mainDiagonal ? s : -s;
    };
    // The axis with the smaller move sets the step. A top-left corner at (10, 10) dragged to (14,
    // 30) has dx 4 and dy 20, so it slides by 4 to (14, 14). A top-right corner at (50, 10)
    // dragged to (60, 5) goes to (55, 5).
    const int dx = x - cx, dy = y - cy;
    if (std::abs(dx) < std::abs(dy))
        slideX(dx);
    else
        slideY(dy);
    // In this order; a later step may undo an earlier one when the spot is larger than the area.
    if (cx < 0) slideX(-cx);
    // Each correction shifts both coordinates to stay on the diagonal: a top-left corner at (4,
    // -3) ends at (7, 0).
    if (cy < 0) slideY(-cy);
    if (cx > Width(area)) slideX(Width(area) - cx);
    if (cy > Height(area)) slideY(Height(area) - cy);
    switch (corner) {
    case Corner::TopLeft:
        SetSpotCorners(spot, cx, cy, lx, ly, tagSpotData_define::Ellipse);
        break;
    case Corner::TopRight:
        SetSpotCorners(spot, fx, cy, cx, ly, tagSpotData_define::Ellipse);
        break;
    case Corner::BottomLeft:
        SetSpotCorners(spot, cx, fy, lx, cy, tagSpotData_define::Ellipse);
        break;
    case Corner::BottomRight:
        SetSpotCorners(spot, fx, fy, cx, cy, tagSpotData_define::Ellipse);
        break;
    }
}

void MoveRectangleCorner(const tagEvalRangeRect& area, tagSpotData_define* spot, Corner corner, int x,
                         int y) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    const float cx = float(std::clamp(x, 0, std::max(0, Width(area))));
    const float cy = float(std::clamp(y, 0, std::max(0, Height(area))));
    tagPoint& first = spot->vertices.front();
    tagPoint& last = spot->vertices.back();
    (corner == Corner::TopLeft || corner == Corner::BottomLeft ? first : last).x = cx;
    (corner == Corner::TopLeft || corner == Corner::TopRight ? first : last).y = cy;
}

void MoveCorner(const tagEvalRangeRect& area, tagSpotData_define* spot, Corner corner, int x, int y) {
    if (!HasHandles(spot)) return;
    if (spot->shape == tagSpotData_define::Ellipse)
        MoveEllipseCorner(area, spot, corner, x, y);
    else
        MoveRectangleCorner(area, spot, corner, x, y);
}

enum class Edge { Left, Right, Top, Bottom };

void MoveEdge(tagSpotData_define* spot, const tagEvalRangeRect& area, Edge edge, int v) {
    if (!HasHandles(spot)) return;
    tagPoint& first = spot->vertices.front();
    tagPoint& last = spot->vertices.back();
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // A reference into the vertex, so the assignments below change the spot directly.
    float& moved = edge == Edge::Left    ? first.x
                   : edge == Edge::Right ? last.x
                   : edge == Edge::Top   ? first.y
                                         : last.y;
    if (spot->shape == tagSpotData_define::Rectangle) {
        moved = float(std::clamp(v, 0, std::max(0, horizontal ? Width(area) : Height(area))));
        return;
    }
    // An ellipse keeps its proportions: the other axis changes by half the move at both ends.
    const float e = float(v - Truncate(moved)) * 0.5f;
    moved = float(v);
    float& otherFirst = horizontal ? first.y : first.x;
    float& otherLast = horizontal ? last.y : last.x;
    // Pulling the left edge from 10 to 20 gives e = 5, so top moves down 5 and bottom up 5: both
    // axes shrink by 10. Pulling the right edge outward by 10 also gives e = 5, and the flipped
    // sign makes the height grow by 10.
    const float sign = edge == Edge::Left || edge == Edge::Top ? 1.0f : -1.0f;
    otherFirst += sign * e;
    otherLast -= sign * e;
}

} // namespace

void MoveSpotCornerTopLeft(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y) {
    MoveCorner(area, spot, Corner::TopLeft, x, y);
}

void MoveSpotCornerTopRight(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y) {
    MoveCorner(area, spot, Corner::TopRight, x, y);
}

void MoveSpotCornerBottomLeft(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y) {
    MoveCorner(area, spot, Corner::BottomLeft, x, y);
}

void MoveSpotCornerBottomRight(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y) {
    MoveCorner(area, spot, Corner::BottomRight, x, y);
}

void MoveSpotEdgeLeft(tagSpotData_define* spot, const tagEvalRangeRect& area, int x) {
    MoveEdge(spot, area, Edge::Left, x);
}

void MoveSpotEdgeRight(tagSpotData_define* spot, const tagEvalRangeRect& area, int x) {
    MoveEdge(spot, area, Edge::Right, x);
}

void MoveSpotEdgeTop(tagSpotData_define* spot, const tagEvalRangeRect& area, int y) {
    MoveEdge(spot, area, Edge::Top, y);
}

void MoveSpotEdgeBottom(tagSpotData_define* spot, const tagEvalRangeRect& area, int y) {
    MoveEdge(spot, area, Edge::Bottom, y);
}

} // namespace zy
