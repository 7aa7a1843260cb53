#pragma once

#include <cstdint>

// The colour-calculation library (libZy2DCalculateColor.so), loaded by name. Every function returns 0 on
// success and -1 on failure; on failure the output is left as it was (CalculateRGB writes grey for input
// that is not a number). No function writes past out[2].
//
// Conventions (see README.md in this folder):
//   - X, Y, Z are CIE 1931 2-degree tristimulus values, Y in cd/m2; any negative, zero-sum or non-finite
//     input fails, which covers every pixel mark.
//   - Yxy:  out[0] Y (= Lv), out[1] x, out[2] y.
//   - YuvD: out[0] Y, out[1] u', out[2] v' (CIE 1976 UCS).
//   - Tduv: out[0] correlated colour temperature in K (nearest Planckian radiator in CIE 1960 u, v),
//     out[1] delta-uv (positive above the locus), out[2] untouched; valid 1,000..100,000 K, |duv| <= 0.05.
//   - TduvJIS: T from isotemperature lines every 10 MK^-1 interpolated in reciprocal temperature,
//     delta-uv as above; valid 1,562.5..100,000 K, |duv| <= 0.02.
//   - DominantWavelength: against the equal-energy white E (x = y = 1/3): out[0] wavelength in nm (always
//     positive), out[1] excitation purity in percent, out[2] +1.0 dominant or -1.0 complementary.
//   - Ev: out[0] = pi * Y / (factor / 100), the illuminance on a diffuse surface of reflectance factor %,
//     in lx (unit 0) or fc (unit 1).
//   - RGB: the pixel's chromaticity at full brightness in sRGB, packed red | green << 8 | blue << 16.

extern "C" {

using Zy2DCalc_CalculateYxy_Fn = std::int16_t (*)(const float xyz[3], float* out);
using Zy2DCalc_CalculateYuvD_Fn = std::int16_t (*)(const float xyz[3], float* out);
using Zy2DCalc_CalculateTduv_Fn = std::int16_t (*)(const float xyz[3], float* out);
using Zy2DCalc_CalculateTduvJIS_Fn = std::int16_t (*)(const float xyz[3], float* out);
using Zy2DCalc_CalculateDominantWavelength_Fn = std::int16_t (*)(const float xyz[3], float* out);
using Zy2DCalc_CalculateEv_Fn = std::int16_t (*)(float Y, float* out, float factor);
using Zy2DCalc_SetIlluminanceUnit_Fn = std::int16_t (*)(int unit);
using Zy2DCalc_CalculateRGB_Fn = std::int16_t (*)(const double xyz[3], std::uint32_t* rgb);

std::int16_t Zy2DCalc_CalculateYxy(const float xyz[3], float* out);
std::int16_t Zy2DCalc_CalculateYuvD(const float xyz[3], float* out);
std::int16_t Zy2DCalc_CalculateTduv(const float xyz[3], float* out);
std::int16_t Zy2DCalc_CalculateTduvJIS(const float xyz[3], float* out);
std::int16_t Zy2DCalc_CalculateDominantWavelength(const float xyz[3], float* out);
std::int16_t Zy2DCalc_CalculateEv(float Y, float* out, float factor);
std::int16_t Zy2DCalc_SetIlluminanceUnit(int unit);
std::int16_t Zy2DCalc_CalculateRGB(const double xyz[3], std::uint32_t* rgb);

} // extern "C"

// The library's file name for the platform loader (bare name).
inline constexpr const char* Zy2DCalcLibraryName = "Zy2DCalculateColor";

enum : int {
    Zy2DCalcUnitLux = 0,
    Zy2DCalcUnitFootCandle = 1,
};
