#pragma once

#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <vector>

namespace zy {

// The range part of an evaluation condition: how many ranges, how they are found, and the ranges.
struct EvalRangeDef {
    // Right and bottom exclusive, unlike the ranges.
    struct Area {
        std::int16_t left = 0;
        std::int16_t top = 0;
        std::int16_t right = 980;
        std::int16_t bottom = 980;
    };

    std::int16_t rangeCount = 1; // kept equal to ranges.size(); a stored form accepts 1..144
    // Expected ranges of the automatic extraction along the two axes, 1..12 each, in stored order.
    std::int16_t countY = 1;
    std::int16_t countX = 1;
    std::int16_t rangeMode = 0; // 1: ranges found automatically inside autoArea
    float extractPercent = 30.0f;
    Area autoArea;
    std::vector<tagEvalRangeRect> ranges{tagEvalRangeRect{0, 0, 979, 979}};
};

} // namespace zy
