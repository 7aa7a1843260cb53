#pragma once

#include <vector>

namespace zycolour {

// The Planckian locus in the CIE 1960 (u, v) diagram, from Planck's law (c2 = 1.4388e-2 m K) summed over
// the 5 nm colour-matching functions from 360 to 830 nm (rectangle rule), parametrised by reciprocal
// temperature m in MK^-1 (m = 1e6 / T).
class PlanckianLocus {
public:
    static constexpr double MinMired = 10.0;   // 100,000 K
    static constexpr double MaxMired = 1000.0; // 1,000 K
    static constexpr double JisStepMired = 10.0;
    static constexpr double JisMaxMired = 640.0; // 1,562.5 K

    struct Point {
        double u, v;
        double du, dv; // derivatives with respect to m
    };

    struct Result {
        double kelvin;
        double duv; // positive above the locus (greater v)
    };

    // The one process-wide table, built on first use.
    static const PlanckianLocus& Instance();

    // Exact locus point and its derivative, straight from the sums.
    static Point Exact(double mired);

    // Temperature and signed distance of the nearest locus point. False when the nearest point lies
    // outside 1,000 .. 100,000 K (the distance is not checked here).
    bool Nearest(double u, double v, Result& out) const;

    // Temperature by linear interpolation in m between the isotemperature lines (every 10 MK^-1, the normals
    // of this locus) that bracket the sample; false outside 1,562.5 .. 100,000 K.
    bool IsotemperatureMired(double u, double v, double& mired) const;

private:
    PlanckianLocus();

    std::vector<Point> nodes_; // every NodeStep MK^-1 from MinMired to MaxMired
    std::vector<Point> jis_;   // every JisStepMired from MinMired to JisMaxMired, tangents normalised
};

} // namespace zycolour
