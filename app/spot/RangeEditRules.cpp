/*
 * Holds the stateless geometry of editing ranges with the mouse: what a point hits, which
 * rectangle a drag yields, and how that is kept inside the image and above a minimum size.
 * HitTestRange numbers the corners 0 to 3 (top left, top right, bottom left, bottom right) and the
 * middles of the left, right, top and bottom edges 4 to 7. EnforceMinimumRangeSize relies on the
 * same numbers to know which side was dragged.
 */
#include "app/spot/RangeEditRules.h"

#include "app/core/Geometry.h"
#include "shared/tagSpotData_define.h"

#include <algorithm>
#include <utility>

namespace zy::range_edit {

namespace {

bool Inside(const PixelRect& r, EditPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

PixelRect Inflated(const PixelRect& r, int d) {
    return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}

} // namespace

int HitTestRange(const PixelRect& viewRect, EditPoint point, bool moveOnly) {
    // The grip is a band around the border, 5 pixels to either side: a left edge at 100 is gripped
    // from 95 to 104.
    const PixelRect outer = Inflated(viewRect, 5);
    const PixelRect inner = Inflated(viewRect, -5);
    if (!Inside(outer, point)) return kHitNone;
    if (Inside(inner, point)) return kHitMove;
    if (moveOnly) return kHitMove;
    // In a rectangle narrower than 10 pixels inner turns inside out, and left and right can both
    // be true. The order of the corner checks then decides, with top left first and bottom right
    // second.
    const bool left = point.x < inner.left, right = point.x >= inner.right;
    const bool top = point.y < inner.top, bottom = point.y >= inner.bottom;
    if (left && top) return 0;
    if (right && bottom) return 3;
    if (right && top) return 1;
    if (left && bottom) return 2;
    const int midX = (outer.left + outer.right) / 2;
    const int midY = (outer.top + outer.bottom) / 2;
    const bool nearMidY = point.y >= midY - 5 && point.y < midY + 5;
    const bool nearMidX = point.x >= midX - 5 && point.x < midX + 5;
    if (left && nearMidY) return 4;
    if (right && nearMidY) return 5;
    if (top && nearMidX) return 6;
    if (bottom && nearMidX) return 7;
    // On the border but away from the handles, the press moves the range.
    return kHitMove;
}

bool HasPolygonSpot(const SpotLayoutDef* layout) {
    if (layout == nullptr) return false;
    return std::any_of(layout->spots.begin(), layout->spots.end(),
                       [](const tagSpotData_define& s) { return s.shape == tagSpotData_define::Polygon; });
}

PixelRect Normalized(PixelRect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

bool IsEmpty(const PixelRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

PixelRect ShiftInside(PixelRect r, int width, int height) {
    // The far side is corrected first because the shift is read from the near side before that is
    // cleared: -30 to 70 becomes 0 to 100. The rectangle has to fit the area, as one that is too
    // wide ends with a negative left.
    if (r.left < 0) r.right -= r.left, r.left = 0;
    if (r.right > width) r.left -= r.right - width, r.right = width;
    if (r.top < 0) r.bottom -= r.top, r.top = 0;
    if (r.bottom > height) r.top -= r.bottom - height, r.bottom = height;
    return r;
}

PixelRect ComputeDraggedRect(int handle, const PixelRect& start, EditPoint press, EditPoint current,
                             int width, int height) {
    const int dx = current.x - press.x, dy = current.y - press.y;
    PixelRect r = start;
    // A move keeps its size and is shifted back at the image border, whereas a resize is clipped
    // there.
    if (handle == kHitMove)
        return ShiftInside({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, width, height);
    if (!DragHandleEdges(handle, dx, dy, r.left, r.top, r.right, r.bottom)) return r;
    // An edge dragged past its opposite turns the rectangle over, so the sides are put in order
    // before they are clipped.
    r = Normalized(r);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    return r;
}

PixelRect EnforceMinimumRangeSize(PixelRect r, const PixelRect& pressRect, int handle, int width,
                                  int height) {
    if (r.right - r.left < kMinimumRange) {
        if (handle == 0 || handle == 2 || handle == 4) {
            // A left handle leaves the right edge fixed. If the right edge is no longer where it
            // was at the press, the drag has crossed it and the fixed edge is now r.left: with 200
            // fixed and a drag to 203, the range ends at 200 again and grows to the left. The
            // other branches mirror this.
            if (r.right == pressRect.right)
                r.left = r.right - kMinimumRange;
            else
                r.right = r.left, r.left -= kMinimumRange;
        } else if (handle == 1 || handle == 3 || handle == 5) {
            if (r.left == pressRect.left)
                r.right = r.left + kMinimumRange;
            else
                r.left = r.right, r.right += kMinimumRange;
        }
    }
    if (r.bottom - r.top < kMinimumRange) {
        if (handle == 0 || handle == 1 || handle == 6) {
            if (r.bottom == pressRect.bottom)
                r.top = r.bottom - kMinimumRange;
            else
                r.bottom = r.top, r.top -= kMinimumRange;
        } else if (handle == 2 || handle == 3 || handle == 7) {
            if (r.top == pressRect.top)
                r.bottom = r.top + kMinimumRange;
            else
                r.top = r.bottom, r.bottom += kMinimumRange;
        }
    }
    // Growing can push a side over the image border, so the range is shifted back in.
    return ShiftInside(r, width, height);
}

bool MarqueeHolds(const PixelRect& marquee, const PixelRect& range) {
    // The added 1 lets a range corner lie exactly on the marquee's right or bottom edge. A marquee
    // with swapped sides holds nothing, so it has to be normalized first.
    const PixelRect m{marquee.left, marquee.top, marquee.right + 1, marquee.bottom + 1};
    auto holds = [&](int x, int y) { return x >= m.left && x < m.right && y >= m.top && y < m.bottom; };
    return holds(range.left, range.top) && holds(range.right, range.bottom);
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle is left out, or one at 0, 0 would pull the union to the origin.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace zy::range_edit
