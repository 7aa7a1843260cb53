#pragma once

#include <cstdint>

namespace zy {

// Three planes (X, Y, Z) of up to 1000 x 1000 values, each packed row-major at the start of its
// slot, with the grid they currently hold (1000 x 1000 raw, 980 x 980 result).
struct PlaneBlock {
    static constexpr int kSlotValues = 1000 * 1000;
    std::int32_t width;
    std::int32_t height;
    float planes[3 * kSlotValues];

    float* Plane(int channel) { return planes + channel * kSlotValues; }
    const float* Plane(int channel) const { return planes + channel * kSlotValues; }
};

} // namespace zy
