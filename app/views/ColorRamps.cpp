/*
 * Builds two 256-entry color tables, one running from blue through cyan, green and yellow to red,
 * the other from black to white. Each accessor fills its table on first use and hands out a
 * reference to that same static array.
 */
#include "app/views/ColorRamps.h"

#include <cmath>

namespace zy {

namespace {

struct Rgb {
    int r, g, b;
};

int Channel(int start, int delta, int k) {
    const double rounding = delta < 0 ? -0.5 : 0.5;
    // Rounds half away from zero for either sign of delta: delta -255 at k 1 gives -4.05 - 0.5,
    // truncated to -4.
    const int step = static_cast<int>(std::trunc(delta * k / 63.0 + rounding));
    return (start + step) & 0xFF;
}

std::array<std::uint32_t, 256> MakePseudoColorRamp() {
    const Rgb anchors[5] = {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
    std::array<std::uint32_t, 256> ramp{};
    for (int s = 0; s < 4; ++s) {
        const Rgb from = anchors[s];
        const Rgb to = anchors[s + 1];
        for (int k = 0; k < 64; ++k) {
            const int r = Channel(from.r, to.r - from.r, k);
            const int g = Channel(from.g, to.g - from.g, k);
            const int b = Channel(from.b, to.b - from.b, k);
            // Red sits in the low byte, so entry 0, pure blue, is 0xFF0000.
            ramp[s * 64 + k] = static_cast<std::uint32_t>(b << 16 | g << 8 | r);
        }
    }
    return ramp;
}

std::array<std::uint32_t, 256> MakeGrayRamp() {
    std::array<std::uint32_t, 256> ramp{};
    for (std::uint32_t k = 0; k < 256; ++k)
        ramp[k] = k * 0x010101u;
    return ramp;
}

} // namespace

const std::array<std::uint32_t, 256>& PseudoColorRamp() {
    static const auto ramp = MakePseudoColorRamp();
    return ramp;
}

const std::array<std::uint32_t, 256>& GrayRamp() {
    static const auto ramp = MakeGrayRamp();
    return ramp;
}

} // namespace zy
