/*
 * Works out the arrow that shows the colour shift between two chromaticity points, with its end,
 * length and colour. The direction of the shift sets the hue and its size relative to b.x the
 * saturation, at a fixed brightness. Points should pass ColorShiftPointsUsable() first.
 */
#include "app/views/ColorGap.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Degrees per radian as the arrows have always been coloured: 630 / 11, a little under 180 / pi,
// so a shift straight up reads 89.96 and not 90.
constexpr double kDegreesPerRadian = 57.27272727272727;

} // namespace

void ColorGap::ComputeArrow(ChromaticityPoint a, ChromaticityPoint b, double scale) {
    centerX = (spotRect.left + spotRect.right) / 2;
    centerY = (spotRect.top + spotRect.bottom) / 2;
    const double r = std::max(rangeWidth, rangeHeight);
    const double dx = double(b.x) - double(a.x);
    const double dy = double(b.y) - double(a.y);
    const double d = std::sqrt(dx * dx + dy * dy);
    int ix = 0, iy = 0;
    if (scale != 0.0) {
        // A shift of 0.125 at scale 0.5, with 400 for r and a ratio of 100, gives 0.125 * 800 =
        // 100 pixels.
        ix = static_cast<int>(std::trunc(dx * (r / scale) * ratio / 100.0));
        iy = static_cast<int>(std::trunc(dy * (r / scale) * ratio / 100.0));
    }
    // Along a - b with the chart's y axis pointing up on the screen.
    endX = centerX - ix;
    endY = centerY + iy;
    color = ColorGapColor(b, a, *this);
    // A shift no larger than limit gets length 0, though its end point and colour are still set.
    length = d > limit ? std::sqrt(double(ix) * ix + double(iy) * iy) : 0.0;
}

bool ColorShiftPointsUsable(ChromaticityPoint a, ChromaticityPoint b) {
    for (const float v : {a.x, a.y, b.x, b.y})
        if (IsSentinel(v)) return false;
    // b.x has to be positive because ColorGapColor() divides by it.
    return a.x != 0.0f && a.y != 0.0f && b.x > 0.0f;
}

double ColorGapHue(ChromaticityPoint b, ChromaticityPoint a) {
    // The y difference is negated and the angle subtracted, so hue grows anticlockwise: a to the
    // right of b gives 360, a to the left about 180.
    double hue = 360.0 - std::atan2(double(b.y) - double(a.y), double(a.x) - double(b.x)) * kDegreesPerRadian;
    if (hue > 360.0) hue -= 360.0;
    return hue;
}

std::uint32_t ColorGapColor(ChromaticityPoint b, ChromaticityPoint a, const ColorGap& gap) {
    const double hue = ColorGapHue(b, a);
    const double ax = double(a.x) - double(b.x), ay = double(b.y) - double(a.y);
    // Full saturation is reached at 1% of b.x: with b.x 0.5, a shift of 0.005 gives 100.
    double saturation = std::sqrt(ax * ax + ay * ay) / double(b.x) * 10000.0;
    saturation = std::clamp(saturation, 0.0, 100.0);
    double red = 0, green = 0, blue = 0;
    HsvToRgb(gap, hue, saturation, 75.0, red, green, blue);
    const auto channel = [](double c) { return static_cast<std::uint32_t>(static_cast<int>(c) % 256); };
    // Packed with red in the lowest byte.
    return channel(red) + 256u * channel(green) + 65536u * channel(blue);
}

void HsvToRgb(const ColorGap& gap, double h, double s, double v, double& red, double& green, double& blue) {
    h = std::clamp(h, -1.0, 360.0);
    s = std::clamp(s, 0.0, 100.0);
    v = std::clamp(v, 0.0, 100.0);
    const double sat = s / 100.0, val = v / 100.0;
    // A hue of -1 stands for no hue and gives grey, so it is tested before the shift below.
    if (sat == 0.0 || h == -1.0) {
        red = green = blue = val * 255.0;
        return;
    }
    if (gap.uvSystem != 0) {
        h -= 30.0;
        if (h < 0.0) h += 360.0;
    }
    // Left at 360, the hue would fall into the default case with f 0 and come out magenta, not
    // red.
    if (h == 360.0) h = 0.0;
    const int sector = static_cast<int>(std::floor(h / 60.0));
    const double f = h / 60.0 - sector;
    const double p = val * (1.0 - sat), q = val * (1.0 - sat * f), t = val * (1.0 - sat * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = val, g = t, b = p;
        break;
    case 1:
        r = q, g = val, b = p;
        break;
    case 2:
        r = p, g = val, b = t;
        break;
    case 3:
        r = p, g = q, b = val;
        break;
    case 4:
        r = t, g = p, b = val;
        break;
    default:
        r = val, g = p, b = q;
        break;
    }
    red = std::clamp(r * 255.0, 0.0, 255.0);
    green = std::clamp(g * 255.0, 0.0, 255.0);
    blue = std::clamp(b * 255.0, 0.0, 255.0);
}

} // namespace zy
