#include "eval_range/ColorCalculationLibrary.h"

#include <cstring>

void ColorCalculationLibrary::FillColorValues(float X, float Y, float Z, float evFactor,
                                              SpotColorValues& out) const {
    const float xyz[3] = {X, Y, Z};
    float block[16]; // 64 bytes, cleared before every call
    const auto call = [&](std::int16_t (zy::ColourLibraryBinding::*fn)(const float*, float*) const) {
        std::memset(block, 0, sizeof block);
        return (binding_.*fn)(xyz, block) == 0;
    };
    if (call(&zy::ColourLibraryBinding::Yxy)) {
        out[SpotColorValues::Lv] = block[0];
        out[SpotColorValues::SmallX] = block[1];
        out[SpotColorValues::SmallY] = block[2];
    }
    if (call(&zy::ColourLibraryBinding::YuvD)) {
        out[SpotColorValues::UPrime] = block[1];
        out[SpotColorValues::VPrime] = block[2];
    }
    if (call(&zy::ColourLibraryBinding::Tduv)) {
        out[SpotColorValues::Tcp] = block[0];
        out[SpotColorValues::Duv] = block[1];
    }
    if (call(&zy::ColourLibraryBinding::TduvJis)) {
        out[SpotColorValues::TcpJis] = block[0];
        out[SpotColorValues::DuvJis] = block[1];
    }
    if (call(&zy::ColourLibraryBinding::DominantWavelength)) {
        out[SpotColorValues::DominantWavelength] = block[2] == -1.0f ? -block[0] : block[0];
        out[SpotColorValues::Purity] = block[1];
    }
    std::memset(block, 0, sizeof block);
    if (binding_.Ev(Y, block, evFactor) == 0) out[SpotColorValues::Ev] = block[0];
}
