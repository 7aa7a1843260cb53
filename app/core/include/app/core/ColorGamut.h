#pragma once

#include "app/core/UserCalibData.h"
#include "shared/tagPoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// A colour gamut: a chromaticity polygon (points stored as two raw f32 values) and the
// calibration applied inside it. The point count is its own field, as in the files; it may
// disagree with the list until a check refuses it.
struct tagColorGamut {
    std::u16string name;
    std::int16_t pointCount = 0;
    std::vector<tagPoint> points;
    UserCalibData calibration;

    // Points compare by value, as the files hold them.
    bool operator==(const tagColorGamut& other) const;
};

} // namespace zy
