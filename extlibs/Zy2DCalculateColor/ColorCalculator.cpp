#include "extlibs/Zy2DCalculateColor/ColorCalculator.h"

#include "extlibs/Zy2DCalculateColor/PlanckianLocus.h"
#include "extlibs/Zy2DCalculateColor/SpectralLocus.h"

#include <cmath>
#include <numbers>

namespace zy::color {

namespace {

constexpr double LuxPerFootCandle = 10.763910416709722; // (1 ft / 1 m)^-2

// CIE 1960 u, v of a triple that has a chromaticity.
void Uv(double X, double Y, double Z, double& u, double& v) {
    const double D = X + 15.0 * Y + 3.0 * Z;
    u = 4.0 * X / D;
    v = 6.0 * Y / D;
}

bool FitsFloat(double v) {
    return std::isfinite(static_cast<float>(v));
}

int Channel(double linear) {
    const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, encoded)) * 255.0));
}

} // namespace

bool ColorCalculator::HasChromaticity(double X, double Y, double Z) {
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return false;
    if (X < 0.0 || Y < 0.0 || Z < 0.0) return false;
    return X + Y + Z > 0.0;
}

bool ColorCalculator::Yxy(double X, double Y, double Z, Triple& out) {
    if (!HasChromaticity(X, Y, Z)) return false;
    const double s = X + Y + Z;
    out = {Y, X / s, Y / s};
    return true;
}

bool ColorCalculator::Yuv(double X, double Y, double Z, Triple& out) {
    if (!HasChromaticity(X, Y, Z)) return false;
    const double D = X + 15.0 * Y + 3.0 * Z;
    out = {Y, 4.0 * X / D, 9.0 * Y / D};
    return true;
}

bool ColorCalculator::Tduv(double X, double Y, double Z, Triple& out) {
    if (!HasChromaticity(X, Y, Z)) return false;
    double u, v;
    Uv(X, Y, Z, u, v);
    PlanckianLocus::Result r;
    if (!PlanckianLocus::Instance().Nearest(u, v, MaxDuv, r)) return false;
    out = {r.kelvin, r.duv, 0.0};
    return true;
}

bool ColorCalculator::TduvJis(double X, double Y, double Z, Triple& out) {
    if (!HasChromaticity(X, Y, Z)) return false;
    double u, v;
    Uv(X, Y, Z, u, v);
    PlanckianLocus::Result r;
    if (!PlanckianLocus::Instance().Isotemperature(u, v, MaxDuvJis, r)) return false;
    out = {r.kelvin, r.duv, 0.0};
    return true;
}

bool ColorCalculator::DominantWavelength(double X, double Y, double Z, Triple& out) {
    if (!HasChromaticity(X, Y, Z)) return false;
    const double s = X + Y + Z;
    SpectralLocus::Result r;
    if (!SpectralLocus::Instance().Dominant(X / s, Y / s, r)) return false;
    if (!FitsFloat(r.purity)) return false;
    out = {r.wavelength, r.purity, r.complementary ? -1.0 : 1.0};
    return true;
}

bool ColorCalculator::Ev(double Y, double factor, int unit, double& out) {
    if (!std::isfinite(Y) || !std::isfinite(factor) || Y < 0.0 || !(factor > 0.0)) return false;
    double ev = std::numbers::pi * Y / (factor / 100.0);
    if (unit == 1) ev /= LuxPerFootCandle;
    if (!FitsFloat(ev)) return false;
    out = ev;
    return true;
}

bool ColorCalculator::Rgb(double X, double Y, double Z, std::uint32_t& out) {
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) {
        out = ErrorColor;
        return false;
    }
    // A pixel without a chromaticity (black, or dark noise below zero) is drawn black.
    if (!HasChromaticity(X, Y, Z)) {
        out = 0;
        return false;
    }
    // IEC 61966-2-1 (sRGB, D65) from XYZ; no white or maximum of the image is known, so the brightest
    // channel is set to full scale.
    double r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
    double g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
    double b = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
    r = std::fmax(r, 0.0);
    g = std::fmax(g, 0.0);
    b = std::fmax(b, 0.0);
    const double peak = std::fmax(r, std::fmax(g, b));
    if (!(peak > 0.0) || !std::isfinite(peak)) {
        out = 0;
        return true;
    }
    out = static_cast<std::uint32_t>(Channel(r / peak)) | static_cast<std::uint32_t>(Channel(g / peak)) << 8 |
          static_cast<std::uint32_t>(Channel(b / peak)) << 16;
    return true;
}

} // namespace zy::color
