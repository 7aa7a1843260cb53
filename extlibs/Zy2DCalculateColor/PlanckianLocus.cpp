/*
 * Turns a CIE 1960 (u, v) point into a colour temperature and a signed distance from the Planckian
 * locus. The constructor sums Planck's law at evenly spaced reciprocal temperatures, joins these
 * nodes with cubic pieces, and then uses the nodes and pieces to fill a grid of search hints. A
 * query first brackets the sample between two neighbouring nodes, then refines the nearest point
 * inside that one piece. The JIS variant shares both steps but interpolates its temperature
 * between more widely spaced node lines. Queries only read the tables.
 */
#include "extlibs/Zy2DCalculateColor/PlanckianLocus.h"

#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"

#include <algorithm>
#include <cmath>

namespace zy::color {

namespace {

constexpr double C2 = 1.4388e-2; // m K
// MK^-1. Cubic Hermite pieces this long keep the nearest point within 0.03 K of the exact one from 2,000 to
// 20,000 K; every second node carries an isotemperature line of the JIS method.
constexpr double NodeStep = 5.0;
// 10 / 5 gives 2 nodes per JIS step, and (640 - 10) / 5 makes node 126 the last JIS line. The
// casts drop any remainder, so NodeStep must divide both spans evenly.
constexpr int JisNodes = static_cast<int>(PlanckianLocus::JisStepMired / NodeStep);
constexpr int JisLastNode =
    static_cast<int>((PlanckianLocus::JisMaxMired - PlanckianLocus::MinMired) / NodeStep);

} // namespace

// Needs mired above zero. Planck's leading constant is left out because u and v are ratios of the
// sums, where it cancels.
PlanckianLocus::Point PlanckianLocus::Exact(double mired) {
    const double kelvin = 1e6 / mired;
    double X = 0, Y = 0, Z = 0, dX = 0, dY = 0, dZ = 0;
    for (int i = 0; i < CmfCount; ++i) {
        const double lambda = (CmfFirstNm + CmfStepNm * i) * 1e-9;
        const double a = C2 / (lambda * kelvin);
        const double em1 = std::expm1(a);
        const double radiance = 1.0 / (lambda * lambda * lambda * lambda * lambda * em1);
        // d(radiance)/dm = -radiance * a * e^a / (e^a - 1) / m, since a grows linearly with m.
        const double slope = -radiance * a * (em1 + 1.0) / em1 / mired;
        X += radiance * CmfX[i];
        Y += radiance * CmfY[i];
        Z += radiance * CmfZ[i];
        dX += slope * CmfX[i];
        dY += slope * CmfY[i];
        dZ += slope * CmfZ[i];
    }
    // The derivatives follow from the quotient rule, with dD the same weighted sum as D.
    const double D = X + 15 * Y + 3 * Z, dD = dX + 15 * dY + 3 * dZ;
    Point p;
    p.u = 4 * X / D;
    p.v = 6 * Y / D;
    p.du = 4 * (dX * D - X * dD) / (D * D);
    p.dv = 6 * (dY * D - Y * dD) / (D * D);
    return p;
}

const PlanckianLocus& PlanckianLocus::Instance() {
    static const PlanckianLocus locus;
    return locus;
}

// The order matters: FullBracket reads the nodes and NearestInPiece reads the pieces as well, so
// both tables must be complete before the grid corners are evaluated.
PlanckianLocus::PlanckianLocus() {
    const int count = static_cast<int>((MaxMired - MinMired) / NodeStep) + 1;
    m_nodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Point p = Exact(MinMired + NodeStep * i);
        const double length = std::sqrt(p.du * p.du + p.dv * p.dv);
        m_nodes.push_back({p.u, p.v, p.du, p.dv, p.du / length, p.dv / length});
    }
    // Cubic Hermite pieces in powers of t.
    double uMin = 1, uMax = 0, vMin = 1, vMax = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const Node& a = m_nodes[i];
        const Node& b = m_nodes[i + 1];
        // Node derivatives are per MK^-1 while a piece runs over t from 0 to 1, so each slope is
        // multiplied by the node spacing.
        const double h = NodeStep;
        Piece piece;
        piece.u[0] = a.u;
        piece.u[1] = h * a.du;
        piece.u[2] = -3 * a.u - 2 * h * a.du + 3 * b.u - h * b.du;
        piece.u[3] = 2 * a.u + h * a.du - 2 * b.u + h * b.du;
        piece.v[0] = a.v;
        piece.v[1] = h * a.dv;
        piece.v[2] = -3 * a.v - 2 * h * a.dv + 3 * b.v - h * b.dv;
        piece.v[3] = 2 * a.v + h * a.dv - 2 * b.v + h * b.dv;
        m_pieces.push_back(piece);
    }
    for (const Node& n : m_nodes) {
        uMin = std::min(uMin, n.u), uMax = std::max(uMax, n.u);
        vMin = std::min(vMin, n.v), vMax = std::max(vMax, n.v);
    }
    // Tells Bracket whether leaving the grid proves a sample is farther than GridBand from the
    // locus. If false, samples off the grid get the full search.
    m_gridCoversBand = uMin - GridBand > GridU0 && uMax + GridBand < GridU0 + GridCell * GridColumns &&
                       vMin - GridBand > GridV0 && vMax + GridBand < GridV0 + GridCell * GridRows;

    // Isotemperature lines are straight, so the bracket of any point of a cell lies between those of its
    // corners; its distance to the locus is at least the corners' least less half the cell's diagonal.
    std::vector<int> cornerBracket((GridColumns + 1) * (GridRows + 1));
    std::vector<double> cornerDistance(cornerBracket.size());
    for (int row = 0; row <= GridRows; ++row)
        for (int column = 0; column <= GridColumns; ++column) {
            const double u = GridU0 + GridCell * column, v = GridV0 + GridCell * row;
            const int k = row * (GridColumns + 1) + column;
            cornerBracket[k] = FullBracket(u, v);
            // A corner beyond either end of the locus has no piece to measure against; its 0.0 is
            // a placeholder.
            cornerDistance[k] =
                cornerBracket[k] < 0 ? 0.0 : std::fabs(NearestInPiece(cornerBracket[k], u, v).duv);
        }
    // No point of a cell is farther than this from its closest corner; the factor 1.001 leaves
    // room for rounding.
    const double halfDiagonal = GridCell * std::sqrt(0.5) * 1.001;
    m_grid.resize(GridColumns * GridRows);
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column) {
            const int k = row * (GridColumns + 1) + column;
            const int corners[4] = {k, k + 1, k + GridColumns + 1, k + GridColumns + 2};
            int first = count - 1, last = 0;
            double nearest = 1.0;
            bool inside = true;
            for (int c : corners) {
                inside = inside && cornerBracket[c] >= 0;
                first = std::min(first, cornerBracket[c]);
                last = std::max(last, cornerBracket[c] + 1);
                nearest = std::min(nearest, cornerDistance[c]);
            }
            CellRange& cell = m_grid[row * GridColumns + column];
            // A corner marked -1 has also pulled first down to -1, so the hints are dropped here.
            // The cell gets all nodes and distance 0, which never rejects a sample early.
            if (!inside) {
                cell = {0, static_cast<std::uint8_t>(count - 1), 0.0f};
                continue;
            }
            // One node of slack either side for rounding on a line through a corner.
            cell.first = static_cast<std::uint8_t>(std::max(first - 1, 0));
            cell.last = static_cast<std::uint8_t>(std::min(last + 1, count - 1));
            // The extra 1e-6 outweighs the rounding to float, so the stored value stays a lower
            // bound.
            cell.minDistance = static_cast<float>(std::max(0.0, nearest - halfDiagonal - 1e-6));
        }
}

double PlanckianLocus::Along(const Node& n, double u, double v) {
    return (u - n.u) * n.tu + (v - n.v) * n.tv;
}

// Needs lo < hi, with the sample at or past lo's line and not past hi's. The result is below hi,
// so lo + 1 is a valid node too. From 10 to 15, n goes 5, 3, 2, 1: three tests whatever the
// sample.
int PlanckianLocus::SearchBetween(double u, double v, int lo, int hi) const {
    // Branch-free halving over nodes lo..hi: the answer stays in [lo, lo + n).
    int n = hi - lo;
    while (n > 1) {
        const int half = n / 2;
        lo = Along(m_nodes[lo + half], u, v) >= 0.0 ? lo + half : lo;
        n -= half;
    }
    return lo;
}

int PlanckianLocus::Bracket(double u, double v, double maxDistance) const {
    const double cu = (u - GridU0) / GridCell, cv = (v - GridV0) / GridCell;
    // The range test comes before the casts, and NaN fails it. For u = 0.2612, v = 0.3212 the cell
    // is column 32, row 28, index 28 * 80 + 32 = 2272.
    if (cu >= 0.0 && cu < GridColumns && cv >= 0.0 && cv < GridRows) {
        const CellRange& range = m_grid[static_cast<int>(cv) * GridColumns + static_cast<int>(cu)];
        if (range.minDistance > maxDistance) return -1;
        // The cell narrows the search to a few nodes; the bracket is checked all the same.
        const int lo = SearchBetween(u, v, range.first, range.last);
        // A hint that misses the bracket costs only time, as the full search below then decides.
        if (Along(m_nodes[lo], u, v) >= 0.0 && Along(m_nodes[lo + 1], u, v) < 0.0) return lo;
    } else if (m_gridCoversBand && maxDistance <= GridBand) {
        return -1;
    }
    return FullBracket(u, v);
}

int PlanckianLocus::FullBracket(double u, double v) const {
    const int last = static_cast<int>(m_nodes.size()) - 1;
    // The negated test also turns NaN away. A sample exactly on the last node's line is accepted
    // and gets the last piece, with t = 1.
    if (!(Along(m_nodes[0], u, v) >= 0.0) || Along(m_nodes[last], u, v) > 0.0) return -1;
    return SearchBetween(u, v, 0, last);
}

PlanckianLocus::Result PlanckianLocus::NearestInPiece(int lo, double u, double v) const {
    const Piece& p = m_pieces[lo];
    const Node& a = m_nodes[lo];
    const Node& b = m_nodes[lo + 1];
    // Start where the two isotemperature distances cross (within about 1e-3 of the answer); one Newton step
    // on the squared distance brings t well below the error of the piece itself.
    const double sa = Along(a, u, v), sb = Along(b, u, v);
    // With sa = 0.003 and sb = -0.001 the start is t = 0.75.
    double t = sa - sb != 0.0 ? sa / (sa - sb) : 0.0;
    {
        const double pu = ((p.u[3] * t + p.u[2]) * t + p.u[1]) * t + p.u[0];
        const double pv = ((p.v[3] * t + p.v[2]) * t + p.v[1]) * t + p.v[0];
        const double tu = (3 * p.u[3] * t + 2 * p.u[2]) * t + p.u[1];
        const double tv = (3 * p.v[3] * t + 2 * p.v[2]) * t + p.v[1];
        const double cu = 6 * p.u[3] * t + 2 * p.u[2];
        const double cv = 6 * p.v[3] * t + 2 * p.v[2];
        // g is half the slope of the squared distance along the piece and dg is the derivative of
        // g. Where dg is not positive the step could head for a maximum, so the starting t is
        // kept.
        const double g = (pu - u) * tu + (pv - v) * tv;
        const double dg = tu * tu + tv * tv + (pu - u) * cu + (pv - v) * cv;
        if (dg > 0.0) {
            t -= g / dg;
            t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        }
    }
    const double pu = ((p.u[3] * t + p.u[2]) * t + p.u[1]) * t + p.u[0];
    const double pv = ((p.v[3] * t + p.v[2]) * t + p.v[1]) * t + p.v[0];
    const double distance = std::sqrt((u - pu) * (u - pu) + (v - pv) * (v - pv));
    // For lo = 38 and t = 0.5, m = 10 + 5 * 38.5 = 202.5, or about 4,938 K.
    return {1e6 / (MinMired + NodeStep * (lo + t)), v >= pv ? distance : -distance};
}

bool PlanckianLocus::Nearest(double u, double v, double maxDistance, Result& out) const {
    const int lo = Bracket(u, v, maxDistance);
    if (lo < 0) return false;
    const Result r = NearestInPiece(lo, u, v);
    // Bracket rejects only by a lower bound for the whole cell, so the real distance is still
    // tested. out is written only after this passes.
    if (!(std::fabs(r.duv) <= maxDistance)) return false;
    out = r;
    return true;
}

bool PlanckianLocus::Isotemperature(double u, double v, double maxDistance, Result& out) const {
    const int lo = Bracket(u, v, maxDistance);
    if (lo < 0) return false;
    // Rounds down to an even node, where the JIS lines lie: lo = 39 gives the pair 38 and 40. The
    // pair 124 and 126 is the last one accepted.
    const int first = lo - lo % JisNodes, second = first + JisNodes;
    if (second > JisLastNode) return false;
    // The distance comes from the fine piece, not from the JIS pair, so it equals what Nearest
    // reports.
    const double duv = NearestInPiece(lo, u, v).duv;
    if (!(std::fabs(duv) <= maxDistance)) return false;
    const double sa = Along(m_nodes[first], u, v), sb = Along(m_nodes[second], u, v);
    const double f = sa - sb != 0.0 ? sa / (sa - sb) : 0.0;
    // With first = 38 and f = 0.8, m = 10 + 5 * (38 + 1.6) = 208, or about 4,808 K.
    out.kelvin = 1e6 / (MinMired + NodeStep * (first + JisNodes * f));
    out.duv = duv;
    return true;
}

} // namespace zy::color
