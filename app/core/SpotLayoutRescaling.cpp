/*
 * Adapts the explicitly placed spots of a layout when the area they belong to changes size.
 * RescaleSpotLayout scales positions and sizes by the ratio of new to old area, then checks the
 * result and, if a spot sticks out, pulls such spots back in. Spot coordinates are relative to the
 * area's top left, while the checks compare positions with the area's offset added. Grid layouts
 * are left alone, as are polygons and spots without vertices, whose vertices do not describe two
 * corners.
 */
#include "app/core/SpotLayoutRescaling.h"

#include "app/core/SpotShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zy {

namespace {

// Truncation toward zero, saturating: spot coordinates come from files.
std::int32_t Truncate(float v) {
    // Tested first, since NaN passes both limits below and cannot be converted to an integer.
    if (std::isnan(v)) return 0;
    if (v >= 1.0e9f) return 1000000000;
    if (v <= -1.0e9f) return -1000000000;
    return std::int32_t(v);
}

std::int32_t RoundHalfUp(float v) {
    return Truncate(v + 0.5f);
}

bool IsGrid(const SpotLayoutDef& layout) {
    return layout.layoutKind == 1;
}

// Guards the front and back accesses in the functions below, which are undefined on an empty
// vector.
bool HasCorners(const tagSpotData_define& spot) {
    return spot.shape != tagSpotData_define::Polygon && !spot.vertices.empty();
}

// Overwrites the first and last vertices in place, so the caller must have checked HasCorners.
void SetCorners(tagSpotData_define& spot, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) {
    spot.vertices.front() = tagPoint{float(left), float(top)};
    spot.vertices.back() = tagPoint{float(right), float(bottom)};
}

bool SpotFits(const tagSpotData_define& spot, const PixelRect& area) {
    const PixelRect b = GetSpotBounds(&spot, 1.0f);
    const auto inside = [&area](std::int64_t x, std::int64_t y) {
        // The left and top sides allow one pixel of overhang and the right and bottom none: with
        // an area from 100 to 200, x may be 99 to 200.
        return area.left - 1 <= x && x <= area.right && area.top - 1 <= y && y <= area.bottom;
    };
    // Testing two opposite corners is enough, because GetSpotBounds returns ordered edges. The
    // sums are 64-bit, as coordinates near the saturation limit plus the area's offset could
    // overflow 32 bits.
    return inside(std::int64_t(b.left) + area.left, std::int64_t(b.top) + area.top) &&
           inside(std::int64_t(b.right) + area.left, std::int64_t(b.bottom) + area.top);
}

} // namespace

bool ExplicitSpotsFitArea(const SpotLayoutDef& layout, const PixelRect& area) {
    if (IsGrid(layout)) return true;
    for (const tagSpotData_define& spot : layout.spots)
        if (HasCorners(spot) && !SpotFits(spot, area)) return false;
    return true;
}

void PullExplicitSpotsIntoArea(SpotLayoutDef& layout, const PixelRect& area) {
    if (IsGrid(layout)) return;
    const std::int64_t areaWidth = std::int64_t(area.right) - area.left;
    const std::int64_t areaHeight = std::int64_t(area.bottom) - area.top;
    for (tagSpotData_define& spot : layout.spots) {
        // A spot within the one-pixel allowance is skipped here and keeps its place; one that
        // fails on any side is moved without that allowance.
        if (!HasCorners(spot) || SpotFits(spot, area)) continue;
        const bool ellipse = spot.shape == tagSpotData_define::Ellipse;
        const PixelRect b = GetSpotBounds(&spot, 1.0f);
        tagPoint& last = spot.vertices.back();
        const std::int64_t width = std::int64_t(b.right) - b.left, height = std::int64_t(b.bottom) - b.top;
        if (width > areaWidth) {
            const std::int64_t excess = width - areaWidth;
            last.x = float(b.right - excess);
            // An ellipse loses the same number of pixels on both axes: 0 to 120 by 0 to 60 in an
            // area 100 by 80 has an excess of 20 and becomes 0 to 100 by 0 to 40. A circle
            // therefore stays a circle.
            if (ellipse) last.y = float(b.bottom - excess);
        }
        if (height > areaHeight) {
            const std::int64_t excess = height - areaHeight;
            last.y = float(b.bottom - excess);
            if (ellipse) last.x = float(b.right - excess);
        }
        // Shifts from the shrunk bounds; a later shift of the same axis overwrites an earlier one.
        const PixelRect b2 = GetSpotBounds(&spot, 1.0f);
        // Back to outer coordinates for the comparison with the area; the shifts are differences,
        // so they apply to the relative vertices unchanged.
        const std::int64_t left = std::int64_t(b2.left) + area.left, top = std::int64_t(b2.top) + area.top;
        const std::int64_t right = std::int64_t(b2.right) + area.left;
        const std::int64_t bottom = std::int64_t(b2.bottom) + area.top;
        tagPoint& first = spot.vertices.front();
        const auto shiftX = [&](std::int64_t d) {
            first.x = float(b2.left + d);
            last.x = float(b2.right + d);
        };
        const auto shiftY = [&](std::int64_t d) {
            first.y = float(b2.top + d);
            last.y = float(b2.bottom + d);
        };
        if (left < area.left) shiftX(area.left - left);
        if (top < area.top) shiftY(area.top - top);
        // With an area from 100 to 200, relative bounds of 70 to 110 lie at 170 to 210, so the
        // spot shifts by -10 to 60 to 100.
        if (right > area.right) shiftX(area.right - right);
        if (bottom > area.bottom) shiftY(area.bottom - bottom);
    }
}

void RescaleSpotLayout(SpotLayoutDef& layout, const PixelRect& oldArea, const PixelRect& newArea) {
    const std::int64_t oldWidth = std::int64_t(oldArea.right) - oldArea.left;
    const std::int64_t oldHeight = std::int64_t(oldArea.bottom) - oldArea.top;
    // An old area without extent has no ratio: the spots are left as they are.
    if (oldWidth == 0 || oldHeight == 0) return;
    const float sx = float(std::int64_t(newArea.right) - newArea.left) / float(oldWidth);
    const float sy = float(std::int64_t(newArea.bottom) - newArea.top) / float(oldHeight);
    // Equal ratios return before any rounding, so a move of the area without a change of size
    // leaves fractional vertices intact.
    if ((sx == 1.0f && sy == 1.0f) || IsGrid(layout)) return;
    for (tagSpotData_define& spot : layout.spots) {
        if (!HasCorners(spot)) continue;
        const PixelRect b = GetSpotBounds(&spot, 1.0f);
        if (spot.shape == tagSpotData_define::Ellipse) {
            const std::int32_t cx = std::int32_t((std::int64_t(b.left) + b.right) / 2);
            const std::int32_t cy = std::int32_t((std::int64_t(b.top) + b.bottom) / 2);
            const std::int32_t ncx = RoundHalfUp(float(cx) * sx), ncy = RoundHalfUp(float(cy) * sy);
            // One factor for both axes keeps circles round, while the centre follows each axis.
            // Going from 100 by 100 to 200 by 150, a circle from 10 to 30 on both axes has its
            // centre moved from (20, 20) to (40, 30) and its size doubled to 40, giving 20 to 60
            // by 10 to 50.
            const float s = std::max(sx, sy);
            const std::int32_t w = RoundHalfUp(float(b.right - b.left) * s);
            const std::int32_t h = RoundHalfUp(float(b.bottom - b.top) * s);
            const std::int32_t left = ncx - w / 2, top = ncy - h / 2;
            SetCorners(spot, left, top, left + w, top + h);
        } else {
            const std::int32_t left = RoundHalfUp(float(b.left) * sx), top = RoundHalfUp(float(b.top) * sy);
            // The size is scaled on its own instead of the right and bottom edges, so rectangles
            // of equal size stay equal wherever they stand. In the same example, a rectangle from
            // 10 to 30 on both axes becomes 20 to 60 by 15 to 45.
            const std::int32_t w = RoundHalfUp(float(b.right - b.left) * sx);
            const std::int32_t h = RoundHalfUp(float(b.bottom - b.top) * sy);
            SetCorners(spot, left, top, left + w, top + h);
        }
    }
    // Needed because the larger factor can push ellipses over the border of the axis that grew
    // less.
    if (!ExplicitSpotsFitArea(layout, newArea)) PullExplicitSpotsIntoArea(layout, newArea);
}

} // namespace zy
