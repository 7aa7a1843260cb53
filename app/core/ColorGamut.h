#pragma once

#include "app/core/UserCalibData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// One chromaticity point of a gamut polygon; stored as two raw f32 values.
struct tagPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const tagPoint&) const = default;
};

// A colour gamut: a chromaticity polygon and the calibration applied inside it. The point count
// is its own field, as in the files; it may disagree with the list until a check refuses it.
struct tagColorGamut {
    std::u16string name;
    std::int16_t pointCount = 0;
    std::vector<tagPoint> points;
    UserCalibData calibration;

    bool operator==(const tagColorGamut&) const = default;
};

} // namespace zy
