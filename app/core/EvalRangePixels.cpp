/*
 * Converts an evaluation range to image pixels by scaling it by dataSize / 980, except that ranges
 * of mode 1 are returned unchanged.
 */
#include "app/core/EvalRangePixels.h"

#include "app/core/EvaluationConditionScaling.h"

namespace zy {

float DataScale(std::int32_t dataSize) {
    return float(dataSize) / 980.0f;
}

tagEvalRangeRect RangeToImagePixels(const tagEvalRangeRect& range, std::int16_t rangeMode,
                                    std::int32_t dataSize) {
    tagEvalRangeRect pixels = range;
    if (rangeMode != 1) ScaleEvalRangeRect(dataSize, &pixels, DataScale(dataSize));
    return pixels;
}

} // namespace zy
