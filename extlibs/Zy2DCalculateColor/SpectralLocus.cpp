/*
 * Finds the wavelength whose hue matches an (x, y) chromaticity by casting a ray from the white
 * point to the spectrum locus. The constructor stores the locus points with their clockwise angle
 * from the first point, and Hit bisects on that angle before intersecting one segment. Dominant
 * tries the sample's own direction first and, if it misses the locus, the opposite one.
 */
#include "extlibs/Zy2DCalculateColor/SpectralLocus.h"

#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"

#include <cmath>
#include <numbers>

namespace zy::color {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

} // namespace

const SpectralLocus& SpectralLocus::Instance() {
    static const SpectralLocus locus;
    return locus;
}

SpectralLocus::SpectralLocus() {
    m_firstNm = CmfFirstNm;
    for (int i = 0; i < CmfCount; ++i) {
        const double s = CmfX[i] + CmfY[i] + CmfZ[i];
        const double x = CmfX[i] / s, y = CmfY[i] / s;
        // Stops at the first repeated chromaticity, since a segment of no length has no direction
        // to intersect.
        if (!m_points.empty() && std::hypot(x - m_points.back().x, y - m_points.back().y) < 1e-6) break;
        // Must be set before the first call to Turn, which measures from it.
        if (m_points.empty()) m_firstAngle = std::atan2(y - WhiteY, x - WhiteX);
        m_points.push_back({x, y, 0.0});
        m_points.back().turn = Turn(x, y);
    }
}

// The result lies in [0, 2 pi). A first angle of -2.0 and a point at 2.5 give -4.5, wrapped to
// about 1.78.
double SpectralLocus::Turn(double x, double y) const {
    double turn = m_firstAngle - std::atan2(y - WhiteY, x - WhiteX);
    if (turn < 0.0) turn += TwoPi;
    if (turn >= TwoPi) turn -= TwoPi;
    return turn;
}

bool SpectralLocus::Hit(double dx, double dy, double& wavelength, double& reach) const {
    // A sample at either end of the locus may land a rounding error beyond it.
    constexpr double Slack = 1e-7;
    double turn = Turn(WhiteX + dx, WhiteY + dy);
    // An angle just short of a full turn is the first point missed by rounding.
    if (turn > TwoPi - Slack) turn = 0.0;
    if (turn > m_points.back().turn + Slack) return false;
    turn = std::fmin(turn, m_points.back().turn);
    int lo = 0, hi = static_cast<int>(m_points.size()) - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (m_points[mid].turn <= turn)
            lo = mid;
        else
            hi = mid;
    }
    // White + reach * d = a + f * (b - a)
    const Point& a = m_points[lo];
    const Point& b = m_points[hi];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double wx = a.x - WhiteX, wy = a.y - WhiteY;
    const double det = dx * (-ey) - dy * (-ex);
    if (det == 0.0) return false;
    const double f = std::fmin(1.0, std::fmax(0.0, (dx * wy - dy * wx) / det));
    // How many times the sample's offset from white fits in the way to the locus: reach 2 means a
    // purity of 50 %.
    reach = (wx * (-ey) - wy * (-ex)) / det;
    wavelength = m_firstNm + 5.0 * (lo + f);
    return reach > 0.0;
}

bool SpectralLocus::Dominant(double x, double y, Result& out) const {
    const double dx = x - WhiteX, dy = y - WhiteY;
    if (std::hypot(dx, dy) < 1e-9) return false;
    double wavelength = 0, reach = 0;
    if (Hit(dx, dy, wavelength, reach)) {
        out = {wavelength, 100.0 / reach, false};
        return true;
    }
    // Purple: the opposite ray gives the complementary wavelength; purity is measured to the purple line.
    if (!Hit(-dx, -dy, wavelength, reach)) return false;
    const Point& red = m_points.back();
    const Point& violet = m_points.front();
    const double ex = violet.x - red.x, ey = violet.y - red.y;
    const double wx = red.x - WhiteX, wy = red.y - WhiteY;
    const double det = dx * (-ey) - dy * (-ex);
    if (det == 0.0) return false;
    // Measured along the sample's own direction; only the wavelength comes from the opposite ray.
    const double purpleReach = (wx * (-ey) - wy * (-ex)) / det;
    if (!(purpleReach > 0.0)) return false;
    out = {wavelength, 100.0 / purpleReach, true};
    return true;
}

} // namespace zy::color
