#pragma once

#include "shared/ImageGeometry.h"
#include "shared/SdkDataCondition.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <vector>

namespace zy {

// The steps between the instrument's XYZ planes and what the SDK hands out: binning, threshold
// masking, cutting out a rectangle and turning by the rotation code. Every step works in place on
// the buffer it is given (three slots of 960,400 floats, X then Y then Z); the work planes are
// allocated once here so that no step allocates.
//
// Pixel marks survive every step: an over-range, under-range or error value is never averaged,
// taken as a plane's minimum or replaced by a different mark, except where masking turns a pixel
// under-range.
class XyzProcessor {
public:
    XyzProcessor();

    // Image side for a binning code: 980 for 0, 490 for 1, 196 for 2 (980 for anything else).
    static int BinnedSize(std::int16_t binning);

    // Averages 2 x 2 (binning 1) or 5 x 5 (binning 2) blocks of each plane; the N x N result lies at the
    // start of its slot, zeros after it. A block holding a mark gives the first mark met, visiting
    // the block column by column, each column from top to bottom.
    void BinXyzData(std::int16_t binning, float* xyz);

    // Marks pixels at or below the threshold of the mask plane as under-range (see the source for the
    // rules). Scans whole slots, so after binning the zeros beyond the image take part.
    static void MaskByThreshold(float* xyz, const SdkDataCondition& condition);

    // Cuts rect (inclusive, in pixels of the N x N image of the binning) out of each plane: w x h values
    // at the start of the slot, zeros after. The caller has checked the rectangle against N.
    static void PackRectangle(std::int16_t binning, const tagEvalRangeRect& rect, float* xyz);

    // 1: 90 degrees clockwise, 2: 180 degrees, 3: 90 degrees counter-clockwise, anything else: none.
    void ReorientXyzData(float* plane, std::int16_t code);
    void ReorientFinderImage(std::uint16_t* image, std::int16_t code);

private:
    std::vector<float> m_workPlane;
    std::vector<std::uint16_t> m_workFinder;
};

} // namespace zy
