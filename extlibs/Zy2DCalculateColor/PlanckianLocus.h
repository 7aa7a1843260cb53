#pragma once

#include <cstdint>
#include <vector>

namespace zy::color {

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

    // Temperature and signed distance of the nearest locus point. False when that point lies outside
    // 1,000 .. 100,000 K or farther than maxDistance.
    bool Nearest(double u, double v, double maxDistance, Result& out) const;

    // JIS method: temperature by linear interpolation in m between the isotemperature lines (every 10 MK^-1,
    // the normals of this locus) that bracket the sample, false outside 1,562.5 .. 100,000 K; the distance
    // of the nearest point as above.
    bool Isotemperature(double u, double v, double maxDistance, Result& out) const;

private:
    PlanckianLocus();

    struct Node {
        double u, v;
        double du, dv; // derivatives with respect to m
        double tu, tv; // unit tangent
    };

    struct Piece {
        double u[4], v[4]; // cubic in t from one node (t = 0) to the next (t = 1)
    };

    // Nodes worth searching for samples in one cell of a (u, v) grid around the locus, and a lower bound of
    // the cell's distance to the locus.
    struct CellRange {
        std::uint8_t first, last;
        float minDistance;
    };
    static constexpr double GridU0 = 0.10, GridV0 = 0.18, GridCell = 0.005;
    static constexpr int GridColumns = 80, GridRows = 48;
    static constexpr double GridBand = 0.06; // beyond the grid lies farther than this from the locus

    // Signed distance along the locus' direction at a node: zero on the node's isotemperature line, falling
    // as the nodes pass the sample.
    static double Along(const Node& n, double u, double v);
    // Index of the node whose isotemperature line lies at or before the sample while the next one lies after
    // it; -1 when the sample is beyond the first or the last node, or surely farther than maxDistance.
    int Bracket(double u, double v, double maxDistance) const;
    int FullBracket(double u, double v) const;
    int SearchBetween(double u, double v, int lo, int hi) const;
    Result NearestInPiece(int lo, double u, double v) const;

    std::vector<Node> m_nodes; // every NodeStep MK^-1 from MinMired to MaxMired
    std::vector<Piece> m_pieces;
    std::vector<CellRange> m_grid;
    bool m_gridCoversBand = false;
};

} // namespace zy::color
