#pragma once

#include <cstdint>

namespace zy {

// A two-point line drawn on a data view.
struct tagStraightLine {
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
    std::int32_t color = 0; // 0x00BBGGRR

    bool operator==(const tagStraightLine&) const = default;
};

} // namespace zy
