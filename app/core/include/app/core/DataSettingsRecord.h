#pragma once

#include <cstdint>

namespace zy {

// How the working planes of a data are derived from its stored planes. The project keeps one for
// new data; every data file stores its own.
struct DataSettingsRecord {
    std::int16_t dataSize = 980; // edge of the working planes: 980, 490 or 196
    std::int16_t invalidPixelExclusion = 0;
    std::int16_t channel = 0;           // plane judged for invalid pixels: 0 Y, 1 X, 2 Z
    float invalidPixelThreshold = 5.0f; // percent
    float reservedA = 50.0f;            // stored and copied, never interpreted
    float reservedB = 50.0f;
    std::int16_t reservedC = 0;
    float reflectance = 100.0f;       // percent
    std::int16_t imageCorrection = 0; // 1: perspective correction
    std::int16_t rows = 1;
    std::int16_t columns = 1;
    float targetLengthVertical = 620.0f;
    float targetLengthHorizontal = 1100.0f;
    float thresholdOfY = 30.0f; // percent

    bool operator==(const DataSettingsRecord&) const = default;
};

} // namespace zy
