#pragma once

#include <cstdint>

namespace zy::color {

// The colour quantities of one pixel. Every function returns false, leaving its output alone, for input it
// cannot compute.
class ColorCalculator {
public:
    struct Triple {
        double a, b, c;
    };

    // A tristimulus triple that has a chromaticity: finite, no component negative, positive sum.
    static bool HasChromaticity(double X, double Y, double Z);

    static bool Yxy(double X, double Y, double Z, Triple& out);                // Y, x, y
    static bool Yuv(double X, double Y, double Z, Triple& out);                // Y, u', v'
    static bool Tduv(double X, double Y, double Z, Triple& out);               // T, duv
    static bool TduvJis(double X, double Y, double Z, Triple& out);            // T, duv
    static bool DominantWavelength(double X, double Y, double Z, Triple& out); // nm, purity %, +1 or -1
    static bool Ev(double Y, double factor, int unit, double& out);
    static bool Rgb(double X, double Y, double Z, std::uint32_t& out);
    // The same colours with each channel's code taken from the curve by pow: the plain form that
    // the table of Rgb must match bit for bit.
    static bool RgbByCurve(double X, double Y, double Z, std::uint32_t& out);
    // 8-bit sRGB code of a linear channel value: from the curve with pow, and the same codes from
    // the table that Rgb uses.
    static int ChannelCodeByCurve(double linear);
    static int ChannelCode(double linear);

    static constexpr double MaxDuv = 0.05;
    static constexpr double MaxDuvJis = 0.02;
    static constexpr std::uint32_t ErrorColor = 0x808080;
};

} // namespace zy::color
