#pragma once

#include "shared/PixelRect.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SdkSpotRecord.h"
#include "shared/SdkSpotRow.h"
#include "shared/SpotRegion.h"

#include <vector>

namespace zy {

// A regular grid of circles or rectangles laid out inside a rectangle, and the geometry of the SDK's
// spot records.
class SpotLayout {
public:
    struct Grid {
        float leftMargin, topMargin, rightMargin, bottomMargin;
        int rows, columns;
        int circleSize, rectWidth, rectHeight;
        int marginMode; // 1: margins divide the area size
        int isCircle;   // 1: circleSize for both sides
        int centring;   // 1: margins give the centres of the outer spots
    };

    // Inclusive spot rectangles relative to the area's top-left corner, row by row and left to right,
    // into out (emptied first). Returns their number; 0 when the grid does not fit or cannot be laid
    // out (no rows or columns, more than 32767 spots, a zero divisor, margins beyond 16 bits).
    static int Calculate(const Grid& grid, int left, int top, int right, int bottom,
                         std::vector<PixelRect>& out);

    // Appends one SDK spot record per spot of the condition's grid to row (its count set). False when
    // nothing was laid out or a spot leaves the area (area inclusive, image pixels).
    static bool CalculateForSdk(const SdkSpotCondition& condition, int left, int top, int right, int bottom,
                                SdkSpotRow& row);

    // Inclusive bounding rectangle of a record's spot relative to its area, at a scale.
    static PixelRect GetSpotBounds(const SdkSpotRecord& spot, float scale);
    // The record's spot as a pixel region relative to its area, at a scale.
    static SpotRegion CreateSpotRegion(const SdkSpotRecord& spot, float scale);
};

} // namespace zy
