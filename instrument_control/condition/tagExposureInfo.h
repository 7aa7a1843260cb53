#pragma once

#include <cstddef>
#include <cstdint>

namespace zy {

// One exposure step: channel A (frames 0 and 1, the Y plane), channel B (frames 2-4, X and Z) and
// the neutral-density step. Nine 32-bit words; the calibration loaders read it word by word.
struct tagExposureInfo {
    std::int32_t exposureA;  // microseconds, sent with "SSS"
    float exposureFactorA;   // 15625 / exposureA
    std::int32_t gainIndexA; // 0..2, sent with "SAG"
    float gainFactorA;       // 1.0, 0.5, 0.25 or the instrument's gain table
    std::int32_t exposureB;
    float exposureFactorB;
    std::int32_t gainIndexB;
    float gainFactorB;
    std::int32_t ndStep; // 0 none .. 6 strongest attenuation
};
static_assert(sizeof(tagExposureInfo) == 36);
static_assert(offsetof(tagExposureInfo, exposureB) == 16);
static_assert(offsetof(tagExposureInfo, ndStep) == 32);

} // namespace zy
