#pragma once

#include <cstdint>

namespace zy {

// The automatic exposure's step from the raw levels of a trial capture to the next exposure row.
// Rows run from the brightest scene (row 0) to the darkest (the last row).
class ExposureAdjustment {
public:
    static constexpr std::int32_t kTooBrightLevel = 10000;
    static constexpr std::int32_t kBrightLevel = 7800;
    static constexpr std::int32_t kGoodLevel = 2400;
    static constexpr std::int32_t kFarTooDarkLevel = 219;
    static constexpr std::int32_t kDarkLimit = 200;
    static constexpr std::int32_t kTargetLevel = 3500;

    struct Step {
        int result;   // 1, ERR_EXPOSURE_TOO_BRIGHT or ERR_EXPOSURE_TOO_DARK
        bool changed; // the search goes on
        int row;      // the new row when changed
    };

    static Step AdjustExposureRow(std::int32_t levelY, std::int32_t levelX, std::int32_t levelZ, int row,
                                  int rowCount);
};

} // namespace zy
