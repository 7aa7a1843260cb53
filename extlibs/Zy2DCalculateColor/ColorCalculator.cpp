#include "extlibs/Zy2DCalculateColor/ColorCalculator.h"

#include "extlibs/Zy2DCalculateColor/PlanckianLocus.h"
#include "extlibs/Zy2DCalculateColor/SpectralLocus.h"

#include <bit>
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

// The sRGB curve's codes by their smallest linear values, found once from the curve itself: the
// curve rises, so a value's code is the number of thresholds at or below it. A coarse table of the
// code at each bucket's start leaves at most a step or two to take; no pow per pixel.
class ChannelCodes {
public:
    static const ChannelCodes& Instance() {
        static const ChannelCodes codes;
        return codes;
    }

    int Code(double linear) const {
        // Only [0, 1] reaches here from Rgb; anything else (or NaN) takes the curve.
        if (!(linear >= 0.0 && linear <= 1.0)) return ColorCalculator::ChannelCodeByCurve(linear);
        int code = m_bucketCode[static_cast<int>(linear * kBuckets)];
        // A bucket holds at most one threshold: one step without a branch to mispredict; the
        // loop only guards that.
        code += int(linear >= m_first[code + 1]);
        while (linear >= m_first[code + 1])
            ++code;
        return code;
    }

private:
    static constexpr int kBuckets = 8192; // a power of two: linear * kBuckets is exact

    ChannelCodes() {
        m_first[0] = 0.0;
        for (int code = 1; code <= 255; ++code)
            m_first[code] = SmallestWithCode(code);
        m_first[256] = 2.0; // above every value taken here: code 255 ends the steps
        for (int b = 0; b <= kBuckets; ++b)
            m_bucketCode[b] =
                static_cast<std::uint8_t>(ColorCalculator::ChannelCodeByCurve(double(b) / kBuckets));
    }

    // Bisection over the bit patterns of [0, 1], which order like the values.
    static double SmallestWithCode(int code) {
        std::uint64_t low = std::bit_cast<std::uint64_t>(0.0);  // code below
        std::uint64_t high = std::bit_cast<std::uint64_t>(1.0); // code reached
        while (high - low > 1) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (ColorCalculator::ChannelCodeByCurve(std::bit_cast<double>(middle)) >= code)
                high = middle;
            else
                low = middle;
        }
        return std::bit_cast<double>(high);
    }

    double m_first[257];
    std::uint8_t m_bucketCode[kBuckets + 1];
};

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

namespace {

// The display colour with the channel codes from code(linear).
template <typename Code> bool RgbWith(double X, double Y, double Z, std::uint32_t& out, Code code) {
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) {
        out = ColorCalculator::ErrorColor;
        return false;
    }
    // A pixel without a chromaticity (black, or dark noise below zero) is drawn black.
    if (!ColorCalculator::HasChromaticity(X, Y, Z)) {
        out = 0;
        return false;
    }
    // IEC 61966-2-1 (sRGB, D65) from XYZ; no white or maximum of the image is known, so the brightest
    // channel is set to full scale.
    double r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
    double g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
    double b = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
    // Finite sums of finite inputs: plain compares cut and pick as fmax would (a zero's sign never
    // changes a code), without a call per channel.
    r = r > 0.0 ? r : 0.0;
    g = g > 0.0 ? g : 0.0;
    b = b > 0.0 ? b : 0.0;
    const double peak = r > g ? (r > b ? r : b) : (g > b ? g : b);
    if (!(peak > 0.0) || !std::isfinite(peak)) {
        out = 0;
        return true;
    }
    out = static_cast<std::uint32_t>(code(r / peak)) | static_cast<std::uint32_t>(code(g / peak)) << 8 |
          static_cast<std::uint32_t>(code(b / peak)) << 16;
    return true;
}

} // namespace

bool ColorCalculator::Rgb(double X, double Y, double Z, std::uint32_t& out) {
    const ChannelCodes& codes = ChannelCodes::Instance();
    return RgbWith(X, Y, Z, out, [&codes](double linear) { return codes.Code(linear); });
}

bool ColorCalculator::RgbByCurve(double X, double Y, double Z, std::uint32_t& out) {
    return RgbWith(X, Y, Z, out, ChannelCodeByCurve);
}

int ColorCalculator::ChannelCodeByCurve(double linear) {
    const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::fmin(1.0, std::fmax(0.0, encoded)) * 255.0));
}

int ColorCalculator::ChannelCode(double linear) {
    return ChannelCodes::Instance().Code(linear);
}

} // namespace zy::color
