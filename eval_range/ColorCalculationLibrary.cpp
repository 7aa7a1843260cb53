/*
 * Derives a spot's color values from one averaged X, Y, Z by calling the color library once for
 * each group of values. A group is copied only when its function returns 0, so a failed call
 * leaves those entries of out as the caller set them.
 */
#include "eval_range/ColorCalculationLibrary.h"

#include <cstring>

namespace zy {

void ColorCalculationLibrary::FillColorValues(float X, float Y, float Z, float evFactor,
                                              SpotColorValues& out) const {
    const float xyz[3] = {X, Y, Z};
    float block[16]; // 64 bytes, cleared before every call
    const auto call = [&](std::int16_t (zy::ColorLibraryBinding::*fn)(const float*, float*) const) {
        std::memset(block, 0, sizeof block);
        return (m_binding.*fn)(xyz, block) == 0;
    };
    if (call(&zy::ColorLibraryBinding::Yxy)) {
        out[SpotColorValues::Lv] = block[0];
        out[SpotColorValues::SmallX] = block[1];
        out[SpotColorValues::SmallY] = block[2];
    }
    if (call(&zy::ColorLibraryBinding::YuvD)) {
        out[SpotColorValues::UPrime] = block[1];
        out[SpotColorValues::VPrime] = block[2];
    }
    if (call(&zy::ColorLibraryBinding::Tduv)) {
        out[SpotColorValues::Tcp] = block[0];
        out[SpotColorValues::Duv] = block[1];
    }
    if (call(&zy::ColorLibraryBinding::TduvJis)) {
        out[SpotColorValues::TcpJis] = block[0];
        out[SpotColorValues::DuvJis] = block[1];
    }
    if (call(&zy::ColorLibraryBinding::DominantWavelength)) {
        // A third value of -1 flips the sign of the first: 550 is then stored as -550.
        out[SpotColorValues::DominantWavelength] = block[2] == -1.0f ? -block[0] : block[0];
        out[SpotColorValues::Purity] = block[1];
    }
    // Ev takes Y and the factor instead of the xyz array, so it cannot go through the lambda
    // above.
    std::memset(block, 0, sizeof block);
    if (m_binding.Ev(Y, block, evFactor) == 0) out[SpotColorValues::Ev] = block[0];
}

} // namespace zy
