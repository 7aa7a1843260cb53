/*
 * Computes a synthetic measurement from smooth formulas, so that the views have repeatable data.
 * The constructor fills the planes and the picture pixel by pixel, then overwrites some plane
 * values with sentinels, and last derives display settings and spot results. Spots come after the
 * planes because their results are read from them. Plane() and Planes() hand out pointers into
 * this object and copy no pixels, so it must outlive what they return and keep its vectors
 * unchanged in size.
 */
#include "tools/zy2d-diagramview/HarnessData.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Applies the sRGB transfer curve to a linear value. Clamping first keeps colours outside the sRGB
// gamut from wrapping in the byte; 0.5 becomes about 0.735 and so 188.
unsigned char Encode(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double s = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<unsigned char>(std::lround(s * 255.0));
}

} // namespace

HarnessData::HarnessData(int side) : size(side) {
    const std::size_t n = std::size_t(side) * std::size_t(side);
    luminance.resize(n);
    x.resize(n);
    y.resize(n);
    u.resize(n);
    v.resize(n);
    picture.Create(side, side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // Row-major index, shared by all five planes.
            const std::size_t i = std::size_t(r) * std::size_t(side) + std::size_t(c);
            const double fx = double(c) / side, fy = double(r) / side;
            // cx stays within 0.20 to 0.62 and cy within 0.24 to 0.58, so the divisions by cy and
            // by d below never meet zero.
            const double cx = 0.22 + 0.38 * fx + 0.02 * std::sin(fy * 9.0);
            const double cy = 0.55 - 0.28 * fy + 0.03 * std::cos(fx * 7.0);
            // Stays between 14 and 86, inside the display limits of 0 and 100 set further down.
            const double lum = 20.0 +
                               60.0 * std::exp(-((fx - 0.5) * (fx - 0.5) + (fy - 0.45) * (fy - 0.45)) * 6.0) +
                               6.0 * std::sin(fx * 25.0);
            // Common denominator of the CIE 1976 u'v' conversion from xy.
            const double d = -2.0 * cx + 12.0 * cy + 3.0;
            x[i] = float(cx);
            y[i] = float(cy);
            u[i] = float(4.0 * cx / d);
            v[i] = float(9.0 * cy / d);
            luminance[i] = float(lum);
            // sRGB of the pixel for the picture, at a fixed brightness.
            const double yy = lum / 100.0, xx = cx / cy * yy, zz = (1.0 - cx - cy) / cy * yy;
            picture.SetRGB(c, r, Encode(3.2406 * xx - 1.5372 * yy - 0.4986 * zz),
                           Encode(-0.9689 * xx + 1.8758 * yy + 0.0415 * zz),
                           Encode(0.0557 * xx - 0.2040 * yy + 1.0570 * zz));
        }
    // A few faulty pixels, as a real measurement has.
    for (int k = 0; k < 40; ++k) {
        // The stride spreads the pixels and the remainder keeps them inside the plane. At side
        // 490, k = 1 gives row 16, column 79, and k = 31 wraps to index 5389. The picture keeps
        // its computed colours there.
        const std::size_t i = std::size_t((k * 7919) % int(n));
        luminance[i] = OverRangeValue;
        x[i] = y[i] = u[i] = v[i] = ErrorValue;
    }

    settings.viewMode = 1;
    settings.quantity = ColorImage::Lv;
    settings.lowerLimit = 0.0f;
    settings.upperLimit = 100.0f;
    settings.diagramRangeSelection = 1;
    settings.spotsOnDiagram = 1;
    settings.diagramGridPitch = 100;
    settings.range = {0.35f, 0.35f, 0.45f, 0.45f};
    settings.rangeFixed = 1;
    // Turns a fraction of the side into a pixel, cutting off decimals: 0.25 of 490 is 122.
    const auto at = [side](double f) { return std::int16_t(f * side); };
    settings.markCount = 2;
    settings.marks[0] = {at(0.3), at(0.25), 0, 0, 0x000000FF, 0};
    settings.marks[1] = {at(0.6), at(0.55), 0, 0, 0x00FF8000, 0};
    settings.lineCount = 1;
    settings.lines[0] = {at(0.2), at(0.8), 0, 0, at(0.7), at(0.4), 0, 0, 0x00008000, 0};

    // Nine spots in a grid, each with the mean chromaticity of its centre pixel.
    for (int k = 0; k < 9; ++k) {
        // Centres lie at one, three and five sixths of the side: 81, 245 and 408 for 490. With h =
        // 24 the first spot spans 57 to 105.
        const int cx = side * (1 + 2 * (k % 3)) / 6, cy = side * (1 + 2 * (k / 3)) / 6, h = side / 20;
        settings.spots.push_back({k + 1, std::int16_t(cx - h), std::int16_t(cy - h), std::int16_t(cx + h),
                                  std::int16_t(cy + h), k % 2 == 0 ? 1 : 0});
        // A centre on a faulty pixel would pass ErrorValue on to the spot; at side 490 none does.
        const std::size_t i = std::size_t(cy) * std::size_t(side) + std::size_t(cx);
        RangeSpotResults range;
        range.rangeNumber = k + 1;
        SpotResult spot{};
        spot.userCalibrationOn = k == 4 ? 1 : 0;
        spot.values[SpotColorValues::SmallX] = x[i];
        spot.values[SpotColorValues::SmallY] = y[i];
        spot.values[SpotColorValues::UPrime] = u[i];
        spot.values[SpotColorValues::VPrime] = v[i];
        range.spots.push_back(spot);
        spotResults.push_back(range);
    }
}

views::ChromaticityPlanes HarnessData::Planes() const {
    return {x.data(), y.data(), u.data(), v.data(), size * size, size};
}

views::CrossSectionPlane HarnessData::Plane() const {
    views::CrossSectionPlane plane;
    plane.values = luminance.data();
    plane.width = plane.height = size;
    plane.quantity = ColorImage::Lv;
    // The spots are the regions.
    const std::vector<SpotEntry>* spots = &settings.spots;
    // Captures a pointer to the spot list, so later changes to the spots are seen. Edges are
    // inclusive, the first match wins and 0 means no spot: at side 490, column 105, row 81 gives
    // 1, column 106 gives 0.
    plane.labelAt = [spots](int column, int row) {
        for (const SpotEntry& s : *spots)
            if (column >= s.left && column <= s.right && row >= s.top && row <= s.bottom) return s.number;
        return 0;
    };
    return plane;
}

} // namespace zy
