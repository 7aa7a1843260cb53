#pragma once

#include "app/core/SpotLayoutDef.h"
#include "shared/PixelRect.h"

namespace zy {

// Keeping a layout's explicit spots with their range when the range changes size. Spot coordinates
// are relative to the range origin; areas are given as the range's left, top, right and bottom.

// Scales every explicit spot that is not a polygon by the ratio of the areas' sizes (a circle about
// its centre, by the larger ratio, so that it stays round) and pulls spots that no longer fit back
// inside. Nothing for a grid, for equal sizes, or for an old area without width or height.
void RescaleSpotLayout(SpotLayoutDef& layout, const PixelRect& oldArea, const PixelRect& newArea);

// Whether every explicit spot that is not a polygon lies in the area, one pixel of tolerance on the
// left and top; true for a grid.
bool ExplicitSpotsFitArea(const SpotLayoutDef& layout, const PixelRect& area);

// Shrinks, then shifts, each explicit spot that does not fit until it lies in the area.
void PullExplicitSpotsIntoArea(SpotLayoutDef& layout, const PixelRect& area);

} // namespace zy
