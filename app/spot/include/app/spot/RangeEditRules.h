#pragma once

#include "app/core/SpotLayoutDef.h"
#include "shared/PixelRect.h"

namespace zy {

// A pixel of the image or a point of the view area.
struct EditPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const EditPoint&, const EditPoint&) = default;
};

// The geometry of range editing, without a window. Rectangles are right/bottom exclusive; W and H
// are the image's width and height.
namespace range_edit {

inline constexpr int kHitNone = -1;
inline constexpr int kHitMove = 8; // the inside, or the band where no handle lies
inline constexpr int kMinimumRange = 10;

// Handle of a range mapped to the view area under a point of the view area: -1 outside the 5-pixel
// band around the rectangle, 8 inside it; corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-
// right; 10-pixel edge centres 4 left, 5 right, 6 top, 7 bottom; 8 elsewhere in the band. With
// moveOnly (a layout with a polygon spot) every hit is 8.
int HitTestRange(const PixelRect& viewRect, EditPoint point, bool moveOnly);

// Whether the layout's explicit spots hold a polygon: ranges can then only be moved.
bool HasPolygonSpot(const SpotLayoutDef* layout);

// Edges swapped where they crossed.
PixelRect Normalized(PixelRect r);
bool IsEmpty(const PixelRect& r);

// Moved back inside 0..W, 0..H without changing its size: a negative left shifts it right, then a
// right beyond W shifts it left; top and bottom alike.
PixelRect ShiftInside(PixelRect r, int width, int height);

// The rectangle while a handle is dragged from press to current: the handle's edges follow the
// pointer, then it is normalised and clamped into the image; handle 8 moves it whole, kept inside.
PixelRect ComputeDraggedRect(int handle, const PixelRect& start, EditPoint press, EditPoint current,
                             int width, int height);

// The 10-pixel minimum of a range resized by a handle: a narrow range grows away from the edge
// that did not move. The result is moved back inside the image (a correction could leave it).
PixelRect EnforceMinimumRangeSize(PixelRect r, const PixelRect& pressRect, int handle, int width, int height);

// A marquee (normalised, exclusive) holds the ranges whose pixels all lie inside it.
bool MarqueeHolds(const PixelRect& marquee, const PixelRect& range);

PixelRect Union(const PixelRect& a, const PixelRect& b);

} // namespace range_edit
} // namespace zy
