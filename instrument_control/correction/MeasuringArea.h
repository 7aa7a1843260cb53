#pragma once

#include <algorithm>
#include <cstdint>

namespace zy {

// The condition's measuring area on the 980 x 980 result grid, bounds inclusive.
struct MeasuringArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 979;
    std::int32_t bottom = 979;

    // Pinned to the result grid, so that a damaged area never reads outside a frame or plane.
    MeasuringArea Clamped() const {
        return {std::max(left, 0), std::max(top, 0), std::min(right, 979), std::min(bottom, 979)};
    }
};

} // namespace zy
