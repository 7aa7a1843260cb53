#pragma once

#include <vector>

namespace zy::color {

// The spectrum locus in the CIE 1931 (x, y) diagram from the 5 nm colour-matching functions, seen from a
// fixed white point: dominant or complementary wavelength and excitation purity of a chromaticity.
class SpectralLocus {
public:
    // The equal-energy white E.
    static constexpr double WhiteX = 1.0 / 3.0;
    static constexpr double WhiteY = 1.0 / 3.0;

    struct Result {
        double wavelength;  // nm, linear along the locus between table points
        double purity;      // excitation purity, percent
        bool complementary; // the ray from the white meets the purple line
    };

    static const SpectralLocus& Instance();

    // False only for a sample at the white point, where no direction exists.
    bool Dominant(double x, double y, Result& out) const;

    // First and last wavelength of the locus: beyond the red end the table's chromaticity no longer changes.

private:
    SpectralLocus();

    struct Point {
        double x, y;
        double turn; // clockwise hue angle from the first point around the white, radians, increasing
    };
    double Turn(double x, double y) const;
    // Wavelength where the ray from the white in direction (dx, dy) meets the locus, and its distance factor.
    bool Hit(double dx, double dy, double& wavelength, double& reach) const;

    std::vector<Point> m_points;
    double m_firstNm = 0;
    double m_firstAngle = 0;
};

} // namespace zy::color
