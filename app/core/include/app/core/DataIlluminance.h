#pragma once

#include <optional>

namespace zy {

// How a data's Ev is computed: the unit the brightness choice asks for (1 for lux, the choice 0;
// 0 for foot-candles, any other choice or none) and the factor, the data's reflectance in percent
// where it is usable (0.01 to 100), else the fallback. The data view, the spot page and the spot
// result page all take it from here, so that they show one Ev.
struct DataIlluminance {
    int unit = 0;
    float factor = 100.0f;

    static bool AcceptsFactor(float factor) { return factor >= 0.01f && factor <= 100.0f; }
    static int UnitFor(std::optional<int> brightness) { return brightness && *brightness == 0 ? 1 : 0; }
    static DataIlluminance Of(std::optional<int> brightness, float reflectance, float fallback = 100.0f) {
        return {UnitFor(brightness), AcceptsFactor(reflectance) ? reflectance : fallback};
    }
};

} // namespace zy
