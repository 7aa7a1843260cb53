#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zy::draw {

struct DiagramRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The background of the CIE 1931 xy (kind 0) or CIE 1976 u'v' (any other kind) diagram: the smoothed
// spectral locus, filled with a hue wheel around the white point, framed in black, optionally with
// wavelength labels. The diagram spans (0, 0) to the area's size; both axes run from 0 to 1.
class ChromaticityDiagram {
public:
    static constexpr int WheelSize = 50;

    static void Draw(cairo_t* cr, ZyDrawRect area, int kind, bool outlineOnly, bool labels);

    static DiagramRgb DiagramHsvToRgb(double hue, double saturation, double value);
    // The u'v' fill's colors: the hue turned by -30 degrees.
    static DiagramRgb DiagramHsvToRgbShifted(double hue, double saturation, double value);
    // from + rounded((toward - from) × d / |toward - from|); from itself when both coincide.
    static ZyDrawPoint PointAlongSegment(double d, ZyDrawPoint from, ZyDrawPoint toward);
    // The closed outline through the points with two bent control points per segment: 3n + 1 points.
    static std::vector<ZyDrawPoint> BuildSmoothOutline(const std::vector<ZyDrawPoint>& points);
    // The locus of the kind as pixel points of a width × height diagram.
    static std::vector<ZyDrawPoint> LocusPoints(int kind, int width, int height);
    // The 50 × 50 hue wheel, row by row, as 0x00RRGGBB.
    static std::array<uint32_t, WheelSize * WheelSize> BuildHueWheel(int kind);
    // Pixels of the region inside the outline (alternate filling) within (0, 0, width, height), one
    // byte per pixel, row by row.
    static std::vector<uint8_t> RegionMask(const std::vector<ZyDrawPoint>& outline, int width, int height);
};

} // namespace zy::draw
