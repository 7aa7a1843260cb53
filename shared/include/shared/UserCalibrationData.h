#pragma once

#include <cstddef>
#include <cstdint>

// A user calibration as the SDK library accepts it (200 bytes, little-endian). Each group holds two
// Lv, x, y triples interleaved: measured Lv, reference Lv, measured x, reference x, measured y,
// reference y.
struct UserCalibrationData {
    std::int16_t kind; // 0 none, 1 white, 2 red/green/blue, 3 red/green/blue + white, 4 colour gamut
    std::uint8_t reserved[6];
    double red[6];
    double green[6];
    double blue[6];
    double white[6];
};
static_assert(sizeof(UserCalibrationData) == 200);
static_assert(offsetof(UserCalibrationData, kind) == 0);
static_assert(offsetof(UserCalibrationData, reserved) == 2);
static_assert(offsetof(UserCalibrationData, red) == 8);
static_assert(offsetof(UserCalibrationData, green) == 56);
static_assert(offsetof(UserCalibrationData, blue) == 104);
static_assert(offsetof(UserCalibrationData, white) == 152);
