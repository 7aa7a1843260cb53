#pragma once

#include <cstddef>
#include <cstdint>

// What the SDK library returns as area data and how it bins and masks the measurement (16 bytes,
// little-endian).
struct SdkDataCondition {
    std::int16_t dataKind;  // 0..14: the quantity of Zy2DSDK_GetAreaData
    std::int16_t binning;   // 0 none (980), 1 2 x 2 (490), 2 5 x 5 (196)
    std::int16_t maskOn;    // 0, 1
    std::int16_t maskPlane; // plane that decides the mask: 0 X, 1 Y, 2 Z
    double maskPercent;     // threshold in percent between the plane's minimum and maximum
};
static_assert(sizeof(SdkDataCondition) == 16);
static_assert(offsetof(SdkDataCondition, dataKind) == 0);
static_assert(offsetof(SdkDataCondition, binning) == 2);
static_assert(offsetof(SdkDataCondition, maskOn) == 4);
static_assert(offsetof(SdkDataCondition, maskPlane) == 6);
static_assert(offsetof(SdkDataCondition, maskPercent) == 8);
