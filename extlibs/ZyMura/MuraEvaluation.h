#pragma once

#include <cstdint>
#include <vector>

namespace zy::mura {

struct MuraSettings {
    double lEdgeThreshold = 0.217346;
    double cEdgeThreshold = 0.869382;
    double lBrightThreshold = 0.3;
    double lDarkThreshold = 0.3;
    double cDisparityThreshold = 2.0;
    double operationWidth = 359.21;
    double operationHeight = 359.21;
    double operationDistance = 1077.63;
    int medianFilter = 1;
    int useCommonValue = 1;
    double referenceX = 95.04;
    double referenceY = 100.0;
    double referenceZ = 108.89;
    // GMEV over (L edge area, L uneven area, L diff max, C edge area, C uneven area, C max); LEV over
    // the first three, CEV over the last three.
    double gmev[6] = {14.054, 1.3412, 0.131448, 8.08481, 2.51288, 0.0100038};
    double lev[3] = {19.9221, 1.90121, 0.186333};
    double cev[3] = {12.7571, 3.96508, 0.015785};
    // inclusive
    int trimLeft = 0;
    int trimTop = 0;
    int trimRight = 979;
    int trimBottom = 979;
};

struct Point {
    int x = -1;
    int y = -1;
};

struct MuraResults {
    double gmev = 0, lev = 0, cev = 0;
    double lEdgeArea = 0, unevenLArea = 0, maxLDiff = 0;
    double cEdgeArea = 0, unevenCArea = 0, maxC = 0;
    double lEdgeCount = 0, lEdgeMaxGradient = 0;
    double cEdgeCount = 0, cEdgeMaxGradient = 0;
    double brightArea = 0, brightMax = 0, brightMean = 0;
    double darkArea = 0, darkMax = 0, darkMean = 0;
    double unevenLRange = 0;
    Point brightPoint, darkPoint, colorPoint;
};

// A 24-bit picture, rows top-down, three bytes (red, green, blue) to a pixel.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

struct MuraPictures {
    RgbPicture lEdge, unevenL, cEdge, unevenC;
};

struct MuraPlanes {
    int size = 0;
    const float* X = nullptr;
    const float* Y = nullptr;
    const float* Z = nullptr;
};

using StepReport = void (*)(void* context, int step);

enum class MuraStatus { Done, NoImages, TrimOutside, BadSizes, BadReference, NoValidPixel };

// The whole evaluation of one trim; results and pictures are written only on Done.
MuraStatus EvaluateMura(const MuraPlanes& planes, const MuraSettings& settings, MuraResults& results,
                        MuraPictures& pictures, StepReport report = nullptr, void* context = nullptr);

} // namespace zy::mura
