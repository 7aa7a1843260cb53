#pragma once

#include "app/spot/RangeEditRules.h"
#include "shared/PixelRect.h"

#include <vector>

namespace zy::spot_edit {

inline constexpr int kMinimumSpotSpan = 4; // right >= left + 4: five pixels, inclusive

// The most explicit spots for a number of ranges: 2500 up to 4 ranges, 400 up to 25, 100 up to 100,
// 25 up to 144 (and 2500 beyond, which the range limit never reaches).
int MaxSpotCountForRanges(int ranges);

// Handle of a circle's or rectangle's box (view rectangle, right/bottom exclusive) under a point:
// 4 x 4 squares on the corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, for rectangles
// also on the side midpoints 4 left, 5 right, 6 top, 7 bottom; 8 elsewhere in the box, -1 outside.
int HitTestSpotBox(const PixelRect& viewBox, EditPoint point, bool rectangle);

// The square band of the circle tool: from start towards the pointer, as large as the drag but
// never beyond the range (exclusive rectangle) in the drag's direction. Normalised.
PixelRect CircleBand(EditPoint start, EditPoint pointer, const PixelRect& range);
// The band of the rectangle tool: the pointer clamped to the range. Normalised.
PixelRect RectangleBand(EditPoint start, EditPoint pointer, const PixelRect& range);

// Whether a corner lies in the range (exclusive) widened by one pixel on every side.
bool CornerInRange(EditPoint corner, const PixelRect& range);

// A new spot's inclusive corners, relative to the range origin, from a dragged band; false when the
// band leaves the range. Grown to five pixels each way.
bool SpotFromBand(const PixelRect& band, const PixelRect& range, PixelRect& corners);
// From a click at a pixel with the preset sizes, centred on the pixel or hanging right and down from
// it; false when the shape leaves the range.
bool SpotFromClick(EditPoint pixel, bool circle, bool atCentre, float diameter, float width, float height,
                   const PixelRect& range, PixelRect& corners);

// Whether adding a vertex at p to the open polygon makes the edges from the first and from the last
// vertex to p cross an edge of the polygon (edges touching that vertex excepted). Needs three vertices.
bool VertexCrossesPolygon(const std::vector<EditPoint>& vertices, EditPoint p);
// Whether two edges of the closed polygon that share no vertex cross.
bool ClosedPolygonCrosses(const std::vector<EditPoint>& vertices);

// A circle's or rectangle's inclusive bounds grown to five pixels on the side of the dragged handle.
PixelRect GrowToMinimumSpot(PixelRect bounds, int handle);

} // namespace zy::spot_edit
