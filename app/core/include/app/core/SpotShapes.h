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

} // namespace zy
