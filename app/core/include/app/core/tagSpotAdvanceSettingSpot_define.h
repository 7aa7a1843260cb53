#pragma once

#include "app/core/UserCalibData.h"

#include <cstdint>

// The per-spot treatments applied when a spot's colour values are computed: invalid-pixel exclusion
// and a user calibration of the spot's averages. Stored fields in this order. Only the program holds
// these records; the calibration record is the program's own.
struct tagSpotAdvanceSettingSpot_define {
    std::int16_t invalidPixelOn = 0;    // 1: exclusion applies
    std::int16_t invalidPixelPlane = 0; // 0 Y, 1 X, 2 Z
    float thresholdPercent = 30.0f;     // 0..100
    std::int16_t userCalibrationOn = 0; // 1: userCalib corrects the averages
    zy::UserCalibData userCalib;
};
