#pragma once

#include "shared/PixelRect.h"
#include "shared/SpotRegion.h"
#include "shared/tagSpotData_define.h"

namespace zy {

// Geometry of one explicit spot, shared by every place that draws, measures or edits spots.

// Inclusive bounds at a scale: ellipse and rectangle from the first and last vertex rounded half away
// from zero; polygon from every vertex as trunc(v x scale + 0.5); normalised. All zero for a null spot
// or another shape code.
PixelRect GetSpotBounds(const tagSpotData_define* spot, float scale);

// The spot's pixels at a scale, relative to its range; an empty region for a null spot.
SpotRegion CreateSpotRegion(const tagSpotData_define* spot, float scale);

// Replaces the vertices with the two corners (x0, y0) and (x1, y1) and sets the shape code.
void SetSpotCorners(tagSpotData_define* spot, int x0, int y0, int x1, int y1, int shape);

// A new spot as the creation tools start it: an ellipse with the flag 1 and no vertices.
void InitSpotData(tagSpotData_define* spot);

// Moves every vertex by whole pixels.
void OffsetSpot(tagSpotData_define* spot, int dx, int dy);

// The hit test of the spot editor, kept apart from the region's pixel rule on purpose: a vertex is
// inside, an edge counts when its rows straddle y half-open and x lies strictly left of the crossing.
// 1 inside, 0 outside.
int PointInPolygon(int count, const SpotRegion::Vertex* points, int x, int y);

// The polygon's vertex count when the polygon placed at (originX, originY) (vertices truncated, not
// rounded) holds the point; -1 when it does not or the spot is no polygon.
int HitTestPolygonSpot(const tagSpotData_define* spot, int originX, int originY, int x, int y);

} // namespace zy
