#pragma once

#include <cstddef>
#include <cstdint>

// The reference date of the instrument's periodic calibration and its interval (16 bytes).
struct PeriodicCalibrationInfo {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t intervalMonths;
};
static_assert(sizeof(PeriodicCalibrationInfo) == 16);
static_assert(offsetof(PeriodicCalibrationInfo, month) == 4);
static_assert(offsetof(PeriodicCalibrationInfo, day) == 8);
static_assert(offsetof(PeriodicCalibrationInfo, intervalMonths) == 12);
