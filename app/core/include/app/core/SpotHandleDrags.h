#pragma once

#include "shared/tagEvalRangeRect.h"
#include "shared/tagSpotData_define.h"

namespace zy {

// The eight drag handles of the spot editor for ellipses and rectangles; polygons and other shapes
// do not move. Positions are relative to the range origin and kept within 0..W and 0..H, where
// W = area.right - area.left and H = area.bottom - area.top.
//
// An ellipse's corner moves along its diagonal by the smaller of the two pointer offsets (ties by the
// vertical one) and slides back along it into the area; its edges move the other axis by half as much
// in both directions. A rectangle's corner or edge takes the clamped position as it is.

void MoveSpotCornerTopLeft(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y);
void MoveSpotCornerTopRight(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y);
void MoveSpotCornerBottomLeft(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y);
void MoveSpotCornerBottomRight(const tagEvalRangeRect& area, tagSpotData_define* spot, int x, int y);

void MoveSpotEdgeLeft(tagSpotData_define* spot, const tagEvalRangeRect& area, int x);
void MoveSpotEdgeRight(tagSpotData_define* spot, const tagEvalRangeRect& area, int x);
void MoveSpotEdgeTop(tagSpotData_define* spot, const tagEvalRangeRect& area, int y);
void MoveSpotEdgeBottom(tagSpotData_define* spot, const tagEvalRangeRect& area, int y);

} // namespace zy
