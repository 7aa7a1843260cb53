#pragma once

#include "shared/tagSpotData_define.h"

#include <cstdint>
#include <vector>

namespace zy {

// The spot part of an evaluation condition: a grid laid out from the fields below, or explicit spots.
struct SpotLayoutDef {
    std::int16_t layoutKind = 0; // non-zero: grid
    std::int16_t rows = 3;
    std::int16_t columns = 3;
    std::int16_t gridShape = 1; // 1 circle, otherwise rectangle
    std::int16_t diameter = 50;
    std::int16_t rectHeight = 50;
    std::int16_t rectWidth = 50;
    std::int16_t marginsAsDivisors = 1;
    std::int16_t marginsToCentres = 1;
    float marginLeft = 10.0f;
    float marginTop = 10.0f;
    float marginRight = 10.0f;
    float marginBottom = 10.0f;
    std::int16_t spotCount = 0; // explicit spots as stored ahead of them; 0..2500
    std::vector<tagSpotData_define> spots;
};

} // namespace zy
