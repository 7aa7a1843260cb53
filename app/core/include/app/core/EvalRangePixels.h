#pragma once

#include "shared/tagEvalRangeRect.h"

#include <cstdint>

namespace zy {

// Image pixels of one evaluation range on data of dataSize x dataSize pixels. Ranges found by the
// automatic extraction (rangeMode 1) are already in the data's pixels; hand-made ranges are in
// 980-pixel coordinates and are scaled by dataSize / 980 (right and bottom kept below dataSize).
// Every place that draws or evaluates ranges goes through here so that all agree on the pixels.
tagEvalRangeRect RangeToImagePixels(const tagEvalRangeRect& range, std::int16_t rangeMode,
                                    std::int32_t dataSize);

// The factor from 980-pixel coordinates to the pixels of data of dataSize x dataSize.
float DataScale(std::int32_t dataSize);

} // namespace zy
