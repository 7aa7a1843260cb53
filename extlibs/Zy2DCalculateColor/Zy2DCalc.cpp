/*
 * Exposes the colour calculations as C functions that take raw pointers and report 0 or -1. Most
 * calls pass through one helper that checks pointers, computes in double and narrows to float. The
 * illuminance unit is the only state kept between calls.
 */
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"

#include "extlibs/Zy2DCalculateColor/ColorCalculator.h"
#include "shared/Export.h"

#include <atomic>

using zy::color::ColorCalculator;

namespace {

// One loaded instance serves every caller in the process; the unit is theirs to share.
std::atomic<int> illuminanceUnit{Zy2DCalcUnitLux};

using Calculation = bool (*)(double, double, double, ColorCalculator::Triple&);

// All results are held in t before the first write, so out may be the same array as xyz.
std::int16_t Store(Calculation calculate, const float* xyz, float* out, int count) {
    if (xyz == nullptr || out == nullptr) return -1;
    ColorCalculator::Triple t;
    if (!calculate(xyz[0], xyz[1], xyz[2], t)) return -1;
    const double values[3] = {t.a, t.b, t.c};
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(values[i]);
    return 0;
}

} // namespace

ZY_EXPORT std::int16_t Zy2DCalc_CalculateYxy(const float xyz[3], float* out) {
    return Store(ColorCalculator::Yxy, xyz, out, 3);
}

ZY_EXPORT std::int16_t Zy2DCalc_CalculateYuvD(const float xyz[3], float* out) {
    return Store(ColorCalculator::Yuv, xyz, out, 3);
}

ZY_EXPORT std::int16_t Zy2DCalc_CalculateTduv(const float xyz[3], float* out) {
    // Only two values are copied; the third is a filler zero and out[2] stays as it was.
    return Store(ColorCalculator::Tduv, xyz, out, 2);
}

ZY_EXPORT std::int16_t Zy2DCalc_CalculateTduvJIS(const float xyz[3], float* out) {
    return Store(ColorCalculator::TduvJis, xyz, out, 2);
}

ZY_EXPORT std::int16_t Zy2DCalc_CalculateDominantWavelength(const float xyz[3], float* out) {
    return Store(ColorCalculator::DominantWavelength, xyz, out, 3);
}

// Y = 100 and factor = 50 give about 628.3 lx, or 58.4 fc.
ZY_EXPORT std::int16_t Zy2DCalc_CalculateEv(float Y, float* out, float factor) {
    double ev;
    if (out == nullptr ||
        !ColorCalculator::Ev(Y, factor, illuminanceUnit.load(std::memory_order_relaxed), ev))
        return -1;
    out[0] = static_cast<float>(ev);
    return 0;
}

ZY_EXPORT std::int16_t Zy2DCalc_SetIlluminanceUnit(int unit) {
    if (unit != Zy2DCalcUnitLux && unit != Zy2DCalcUnitFootCandle) return -1;
    // Relaxed order is enough because no other data depends on this value.
    illuminanceUnit.store(unit, std::memory_order_relaxed);
    return 0;
}

// -1 does not mean rgb is unwritten: a negative or zero-sum input stores black and still returns
// -1.
ZY_EXPORT std::int16_t Zy2DCalc_CalculateRGB(const double xyz[3], std::uint32_t* rgb) {
    if (rgb == nullptr) return -1;
    if (xyz == nullptr) {
        *rgb = ColorCalculator::ErrorColor;
        return -1;
    }
    return ColorCalculator::Rgb(xyz[0], xyz[1], xyz[2], *rgb) ? 0 : -1;
}
