#pragma once

#include "shared/PixelRect.h"

#include <cstdint>

namespace zy {

// A point of the chromaticity chart, in xy or in u'v'.
struct ChromaticityPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One colour-shift arrow: where a spot's chromaticity lies from the reference, drawn from the spot's
// centre in data pixels. The settings fields are set first; ComputeArrow fills the rest.
class ColorGap {
public:
    virtual ~ColorGap() = default;

    // Fills centre, end, colour and length for spot point a against reference b; scale is the
    // largest shift of the range (0: every spot lies on the reference, the arrow ends at its start).
    void ComputeArrow(ChromaticityPoint a, ChromaticityPoint b, double scale);

    double ratio = 0.0; // percent of the larger range side given to the largest shift
    double limit = 0.0; // shifts up to this have no length (and no circle)
    std::int32_t rangeWidth = 0;
    std::int32_t rangeHeight = 0;
    PixelRect spotRect{0, 0, 0, 0};
    std::int32_t uvSystem = 0; // non-zero: points are u'v'
    std::int32_t centerX = 0;
    std::int32_t centerY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    std::uint32_t color = 0; // 0x00BBGGRR
    double length = 0.0;
};

// Whether a spot at a gets an arrow against reference b: no coordinate on a sentinel, a neither 0
// in x nor in y, and a reference that exists (not -1) with x above 0.
bool ColorShiftPointsUsable(ChromaticityPoint a, ChromaticityPoint b);

// The direction of a - b in degrees, counter-clockwise from the chart's x axis, 0 < hue <= 360.
double ColorGapHue(ChromaticityPoint b, ChromaticityPoint a);
// The arrow's colour: hue from the direction of a - b (chart x right, y up), saturation from the
// shift relative to b.x (full at one percent), value 75.
std::uint32_t ColorGapColor(ChromaticityPoint b, ChromaticityPoint a, const ColorGap& gap);

// h in degrees (-1: no hue), s and v in percent; channels 0 ... 255. With the gap's u'v' flag the hue
// is turned 30 degrees clockwise first.
void HsvToRgb(const ColorGap& gap, double h, double s, double v, double& red, double& green, double& blue);

} // namespace zy
