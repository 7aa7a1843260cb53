/*
 * Checks a colour library, loaded at run time, against references computed here without its help.
 * Helpers turn chromaticities into XYZ floats, Invoke passes those to an entry point with guarded
 * output, and the result is compared with published values or a reference solver. For colour
 * temperature the solver is a brute-force search of a Planckian locus summed from the
 * colour-matching tables; for dominant wavelength it is plain geometry on the same tables. The
 * library handle and the locus grid are built on first use and shared by the tests, so a setting
 * changed in the library outlives the test that changed it.
 */
#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

// The library as its callers see it: loaded by bare name, every entry point looked up.
namespace {

// The pointers stay null when the library fails to load, and the binding test below then reports
// the loader's own error text.
struct Library {
    platform::DynamicLibrary lib;
    Zy2DCalc_CalculateYxy_Fn yxy = nullptr;
    Zy2DCalc_CalculateYuvD_Fn yuv = nullptr;
    Zy2DCalc_CalculateTduv_Fn tduv = nullptr;
    Zy2DCalc_CalculateTduvJIS_Fn jis = nullptr;
    Zy2DCalc_CalculateDominantWavelength_Fn dominant = nullptr;
    Zy2DCalc_CalculateEv_Fn ev = nullptr;
    Zy2DCalc_SetIlluminanceUnit_Fn setUnit = nullptr;
    Zy2DCalc_CalculateRGB_Fn rgb = nullptr;

    Library() {
        static int anchor;
        if (!lib.Load(Zy2DCalcLibraryName, &anchor)) return;
        yxy = reinterpret_cast<Zy2DCalc_CalculateYxy_Fn>(lib.Symbol("Zy2DCalc_CalculateYxy"));
        yuv = reinterpret_cast<Zy2DCalc_CalculateYuvD_Fn>(lib.Symbol("Zy2DCalc_CalculateYuvD"));
        tduv = reinterpret_cast<Zy2DCalc_CalculateTduv_Fn>(lib.Symbol("Zy2DCalc_CalculateTduv"));
        jis = reinterpret_cast<Zy2DCalc_CalculateTduvJIS_Fn>(lib.Symbol("Zy2DCalc_CalculateTduvJIS"));
        dominant = reinterpret_cast<Zy2DCalc_CalculateDominantWavelength_Fn>(
            lib.Symbol("Zy2DCalc_CalculateDominantWavelength"));
        ev = reinterpret_cast<Zy2DCalc_CalculateEv_Fn>(lib.Symbol("Zy2DCalc_CalculateEv"));
        setUnit = reinterpret_cast<Zy2DCalc_SetIlluminanceUnit_Fn>(lib.Symbol("Zy2DCalc_SetIlluminanceUnit"));
        rgb = reinterpret_cast<Zy2DCalc_CalculateRGB_Fn>(lib.Symbol("Zy2DCalc_CalculateRGB"));
    }
};

// Loaded once, on the first call, and kept for the whole run. State inside the library, such as
// the illuminance unit, therefore carries over from one test to the next.
Library& Lib() {
    static Library library;
    return library;
}

// Finite, so it equals itself under ==, which a NaN marker would not. An output slot that still
// holds it was not written.
constexpr float Canary = 12345.678f;

// Calls one of the triple functions with a block of four floats whose last one guards the end.
struct Call {
    int result;
    float out[4];
};

// The five triple functions share this signature, so one helper serves them all. All four slots
// are filled beforehand, which lets a test see both a write past the end and a write made by a
// failing call.
Call Invoke(Zy2DCalc_CalculateYxy_Fn f, float X, float Y, float Z) {
    Call c{};
    std::fill(std::begin(c.out), std::end(c.out), Canary);
    const float xyz[3] = {X, Y, Z};
    c.result = f(xyz, c.out);
    return c;
}

// XYZ with Y = 100 for a CIE 1960 (u, v).
struct Xyz {
    float X, Y, Z;
};

// Inverts the CIE 1960 projection and scales to Y = 100. For the equal-energy point u = 4/19, v =
// 6/19: d = 36/19, so x = y = 1/3 and the result is (100, 100, 100). v must not be 0, since y is a
// divisor. Z comes out negative when x + y exceeds 1, and callers test for that.
Xyz FromUv(double u, double v) {
    const double d = 2 * u - 8 * v + 4;
    const double x = 3 * u / d, y = 2 * v / d;
    return {float(x / y * 100.0), 100.0f, float((1 - x - y) / y * 100.0)};
}

// Same scaling as FromUv, starting from x and y; y must not be 0.
Xyz FromXy(double x, double y) {
    return {float(x / y * 100.0), 100.0f, float((1 - x - y) / y * 100.0)};
}

// CIE 1960 coordinates, hence the factor 6 in v; the library's Yuv function is tested further down
// against the 1976 form with 9. It reads the floats already rounded for the library, so the
// reference and the library judge the same point.
void Uv(const Xyz& s, double& u, double& v) {
    const double D = double(s.X) + 15.0 * s.Y + 3.0 * s.Z;
    u = 4.0 * s.X / D;
    v = 6.0 * s.Y / D;
}

// Planck's law summed over the tabulated colour-matching functions, written out independently of the library.
void PlanckUv(double kelvin, double& u, double& v) {
    // The leading constant of Planck's law and the 5 nm step are left out: they scale X, Y and Z
    // alike and cancel in the two ratios below.
    double X = 0, Y = 0, Z = 0;
    for (int i = 0; i < zy::color::CmfCount; ++i) {
        const double lambda = (360.0 + 5.0 * i) * 1e-9;
        const double m = 1.0 / (std::pow(lambda, 5) * (std::exp(1.4388e-2 / (lambda * kelvin)) - 1.0));
        X += m * zy::color::CmfX[i];
        Y += m * zy::color::CmfY[i];
        Z += m * zy::color::CmfZ[i];
    }
    const double D = X + 15 * Y + 3 * Z;
    u = 4 * X / D;
    v = 6 * Y / D;
}

// duv is the distance to the locus in CIE 1960 units, positive on the side of greater v.
struct Nearest {
    double kelvin, duv;
};

// Brute force: the closest of a fine grid in reciprocal temperature, then golden-section refinement.
class BruteForceLocus {
public:
    // m is in MK^-1, so the grid runs from 1e6 / 5 = 200,000 K down to about 909 K. That reaches
    // past both ends of the 1,000 to 100,000 K domain, so a point just outside it still gets a
    // true nearest neighbour instead of the grid's last node.
    BruteForceLocus() {
        for (double m = 5.0; m <= 1100.0; m += 0.5) {
            double u, v;
            PlanckUv(1e6 / m, u, v);
            m_grid.push_back({m, u, v});
        }
    }

    // Scans the grid for the closest node, then narrows the interval between its two neighbours.
    // The result carries the temperature of the nearest locus point and the signed distance to it.
    Nearest Find(double u, double v) const {
        std::size_t best = 0;
        for (std::size_t i = 0; i < m_grid.size(); ++i)
            if (Distance2(m_grid[i], u, v) < Distance2(m_grid[best], u, v)) best = i;
        // The neighbours are clamped at the ends of the grid, where the interval is one step wide
        // instead of two.
        double a = m_grid[best == 0 ? 0 : best - 1].m, b = m_grid[std::min(best + 1, m_grid.size() - 1)].m;
        const double r = (std::sqrt(5.0) - 1) / 2;
        auto f = [&](double m) {
            double pu, pv;
            PlanckUv(1e6 / m, pu, pv);
            return (pu - u) * (pu - u) + (pv - v) * (pv - v);
        };
        // With this ratio one of the two inner points can be reused after each cut, so a round
        // costs a single new evaluation of the locus.
        double c = b - r * (b - a), d = a + r * (b - a);
        double fc = f(c), fd = f(d);
        // Sixty cuts by 0.618 shrink an interval of 1 MK^-1 to about 3e-13, far below the
        // tolerances used in the tests.
        for (int i = 0; i < 60; ++i) {
            if (fc < fd) {
                // The order matters: b takes the old d before d takes the old c, and the new c is
                // computed from the updated b.
                b = d, d = c, fd = fc;
                c = b - r * (b - a), fc = f(c);
            } else {
                a = c, c = d, fc = fd;
                d = a + r * (b - a), fd = f(d);
            }
        }
        const double m = (a + b) / 2;
        double pu, pv;
        PlanckUv(1e6 / m, pu, pv);
        const double distance = std::hypot(u - pu, v - pv);
        return {1e6 / m, v >= pv ? distance : -distance};
    }

    // A point at signed distance duv from the locus point of the temperature, along its normal.
    static Xyz Offset(double kelvin, double duv) {
        // The tangent comes from a second locus point one millionth hotter. The result may lie
        // outside the real colours, with a negative X or Z, so callers check for that or pick
        // points where it does not happen.
        double u, v, u1, v1;
        PlanckUv(kelvin, u, v);
        PlanckUv(kelvin * (1 + 1e-6), u1, v1);
        const double tu = u1 - u, tv = v1 - v, length = std::hypot(tu, tv);
        // The normal that points to greater v.
        double nu = -tv / length, nv = tu / length;
        // Flipping the normal makes a positive duv mean the same side here as in Find.
        if (nv < 0) nu = -nu, nv = -nv;
        return FromUv(u + duv * nu, v + duv * nv);
    }

private:
    struct Node {
        double m, u, v;
    };
    // The square is enough for comparing distances and saves a root per node.
    static double Distance2(const Node& n, double u, double v) {
        return (n.u - u) * (n.u - u) + (n.v - v) * (n.v - v);
    }
    std::vector<Node> m_grid;
};

// Building the grid takes some 2,200 Planck sums, so it is done once and shared; Find is const and
// leaves it unchanged.
const BruteForceLocus& Locus() {
    static BruteForceLocus locus;
    return locus;
}

// Chromaticity of a wavelength of the table.
void SpectralXy(int nm, double& x, double& y) {
    // nm has to be a multiple of 5 from 360 up, within the table: 520 gives index 32. Other values
    // would be cut down to the entry below without notice.
    const int i = (nm - 360) / 5;
    const double s = zy::color::CmfX[i] + zy::color::CmfY[i] + zy::color::CmfZ[i];
    x = zy::color::CmfX[i] / s;
    y = zy::color::CmfY[i] / s;
}

} // namespace

// The load is asserted first, so that a missing library shows as one clear error instead of eight
// null pointers.
TEST(ColorLibrary, AllEightEntryPointsBindByName) {
    Library& lib = Lib();
    ASSERT_TRUE(lib.lib.IsLoaded()) << lib.lib.Error();
    EXPECT_NE(nullptr, lib.yxy);
    EXPECT_NE(nullptr, lib.yuv);
    EXPECT_NE(nullptr, lib.tduv);
    EXPECT_NE(nullptr, lib.jis);
    EXPECT_NE(nullptr, lib.dominant);
    EXPECT_NE(nullptr, lib.ev);
    EXPECT_NE(nullptr, lib.setUnit);
    EXPECT_NE(nullptr, lib.rgb);
}

TEST(ColorLibrary, ChromaticityCoordinates) {
    // Published: illuminant A and D65 (CIE 015), the equal-energy point.
    struct Case {
        const char* what;
        Xyz in;
        double x, y, u, v, tolerance;
    };
    // u and v are the CIE 1976 pair. In the dim row X : Y : Z is 1 : 2 : 1, so x = 1/4, y = 2/4,
    // and with the divisor 1 + 15 * 2 + 3 * 1 = 34 u is 4/34 and v is 9 * 2 / 34. It shows that
    // tiny amounts of light lose no accuracy.
    const Case cases[] = {
        {"illuminant A", {109.850f, 100.0f, 35.585f}, 0.44757, 0.40745, 0.25597, 0.52429, 2e-5},
        {"D65", {95.047f, 100.0f, 108.883f}, 0.31271, 0.32902, 0.19783, 0.46832, 3e-5},
        {"E", {50.0f, 50.0f, 50.0f}, 1.0 / 3, 1.0 / 3, 4.0 / 19, 9.0 / 19, 1e-7},
        {"dim", {1e-6f, 2e-6f, 1e-6f}, 0.25, 0.5, 4.0 / 34, 18.0 / 34, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Call a = Invoke(Lib().yxy, c.in.X, c.in.Y, c.in.Z);
        ASSERT_EQ(0, a.result);
        // Y is handed through unchanged, so exact equality is right here, while the quotients need
        // a tolerance.
        EXPECT_EQ(c.in.Y, a.out[0]);
        EXPECT_NEAR(c.x, a.out[1], c.tolerance);
        EXPECT_NEAR(c.y, a.out[2], c.tolerance);
        EXPECT_EQ(Canary, a.out[3]);
        const Call b = Invoke(Lib().yuv, c.in.X, c.in.Y, c.in.Z);
        ASSERT_EQ(0, b.result);
        EXPECT_EQ(c.in.Y, b.out[0]);
        EXPECT_NEAR(c.u, b.out[1], c.tolerance);
        EXPECT_NEAR(c.v, b.out[2], c.tolerance);
        EXPECT_EQ(Canary, b.out[3]);
    }
}

TEST(ColorLibrary, CorrelatedColorTemperatureOfKnownSources) {
    // Published CCT (1 nm tables) differ from this 5 nm locus by a kelvin or two.
    struct Case {
        const char* what;
        Xyz in;
        double kelvin, kelvinTolerance, duv;
    };
    // The signs of duv matter as much as their size: D65 lies above the locus and the equal-energy
    // point below it.
    const Case cases[] = {
        {"illuminant A", {109.850f, 100.0f, 35.585f}, 2856.0, 2.0, 0.0},
        {"D65", {95.047f, 100.0f, 108.883f}, 6504.0, 3.0, 0.0032},
        {"E", {100.0f, 100.0f, 100.0f}, 5455.0, 2.0, -0.0044},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Call r = Invoke(Lib().tduv, c.in.X, c.in.Y, c.in.Z);
        ASSERT_EQ(0, r.result);
        EXPECT_NEAR(c.kelvin, r.out[0], c.kelvinTolerance);
        EXPECT_NEAR(c.duv, r.out[1], 1e-4);
        // The temperature function fills two slots, so the third must be as untouched as the
        // guard.
        EXPECT_EQ(Canary, r.out[2]);
        EXPECT_EQ(Canary, r.out[3]);
    }
}

TEST(ColorLibrary, TemperatureIsTheExactNearestLocusPoint) {
    // These temperatures span the range in which the library is held to half a kelvin.
    const double kelvins[] = {2000, 2300, 2856, 3500, 4000, 5000, 6504, 8000, 9300, 12000, 15000, 20000};
    const double duvs[] = {-0.05, -0.02, -0.003, 0.0, 0.001, 0.015, 0.049};
    for (double kelvin : kelvins)
        for (double duv : duvs) {
            SCOPED_TRACE(testing::Message() << kelvin << " K, duv " << duv);
            const Xyz s = BruteForceLocus::Offset(kelvin, duv);
            double u, v;
            Uv(s, u, v);
            // The reference is searched from the rounded floats, not taken from kelvin and duv:
            // narrowing to float moves the point slightly, and at duv -0.05 that can decide on
            // which side of the limit it falls.
            const Nearest expected = Locus().Find(u, v);
            const Call r = Invoke(Lib().tduv, s.X, s.Y, s.Z);
            // Far above the locus at low temperatures lies outside the spectrum locus: no real colour.
            if (std::fabs(expected.duv) > 0.05 || s.Z < 0) {
                EXPECT_EQ(-1, r.result);
                continue;
            }
            ASSERT_EQ(0, r.result);
            EXPECT_NEAR(expected.kelvin, r.out[0], 0.5);
            EXPECT_NEAR(expected.duv, r.out[1], 2e-5);
        }
}

TEST(ColorLibrary, TemperatureAgreesWithBruteForceOverTheWholeDomain) {
    // The outer pairs straddle the limit of 0.05 by 0.0001 on each side, so a limit that is
    // slightly off shows as a wrong result code.
    const double duvs[] = {-0.0501, -0.0499, -0.03, -0.008, 0.0, 0.004, 0.02, 0.0499, 0.0501};
    int checked = 0;
    // Steps of 8 % give 60 temperatures spread evenly on a logarithmic scale, or 540 points with
    // the nine offsets.
    for (double kelvin = 1000.0; kelvin <= 100000.0; kelvin *= 1.08)
        for (double duv : duvs) {
            SCOPED_TRACE(testing::Message() << kelvin << " K, duv " << duv);
            const Xyz s = BruteForceLocus::Offset(kelvin, duv);
            if (s.Z < 0 || s.X < 0) continue; // outside the spectrum locus
            double u, v;
            Uv(s, u, v);
            const Nearest expected = Locus().Find(u, v);
            const bool valid =
                std::fabs(expected.duv) <= 0.05 && expected.kelvin >= 1000 && expected.kelvin <= 100000;
            const Call r = Invoke(Lib().tduv, s.X, s.Y, s.Z);
            ASSERT_EQ(valid ? 0 : -1, r.result);
            if (!valid) continue;
            ++checked;
            // In kelvin an error grows with the square of the temperature, so the outer ranges are
            // compared in MK^-1. A deviation of 0.02 MK^-1 is about 0.02 K at 1,000 K but 200 K at
            // 100,000 K.
            if (expected.kelvin >= 2000 && expected.kelvin <= 20000)
                EXPECT_NEAR(expected.kelvin, r.out[0], 0.5);
            else
                EXPECT_NEAR(1e6 / expected.kelvin, 1e6 / r.out[0], 0.02);
            EXPECT_NEAR(expected.duv, r.out[1], 2e-5);
        }
    // Keeps the test from passing emptily if most points were skipped as unreal or out of range.
    EXPECT_GT(checked, 300);
}

TEST(ColorLibrary, TemperatureAtTheEndsOfTheRange) {
    struct Case {
        double kelvin, duv;
        int result;
    };
    // Rows come from just inside and just outside 1,000 to 100,000 K, and from beyond the duv
    // limit on both sides. The smallest excess is 0.0501.
    const Case cases[] = {
        {1050, 0.0, 0},    {1050, -0.04, 0}, {60000, 0.03, 0},  {95000, 0.0, 0},    {950, 0.0, -1},
        {120000, 0.0, -1}, {5000, 0.06, -1}, {5000, -0.06, -1}, {3000, 0.0501, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kelvin << " K, duv " << c.duv);
        const Xyz s = BruteForceLocus::Offset(c.kelvin, c.duv);
        const Call r = Invoke(Lib().tduv, s.X, s.Y, s.Z);
        ASSERT_EQ(c.result, r.result);
        if (c.result != 0) continue;
        double u, v;
        Uv(s, u, v);
        const Nearest expected = Locus().Find(u, v);
        // Outside 2,000..20,000 K: the same point within 0.02 MK^-1.
        EXPECT_NEAR(1e6 / expected.kelvin, 1e6 / r.out[0], 0.02);
        EXPECT_NEAR(expected.duv, r.out[1], 2e-5);
    }
}

TEST(ColorLibrary, JisTemperatureFromIsotemperatureLines) {
    struct Case {
        double kelvin, duv;
        int result;
        double tolerance; // against the nearest-point temperature
    };
    // A temperature lies on a line when 1e6 / T is a multiple of 10: 2,500 K gives 400 and 10,000
    // K gives 100. 1,563 K gives 639.8, next to the line at 640, while 9,300 K gives 107.5 and has
    // to be interpolated.
    const Case cases[] = {
        // On a line of the table (every 10 MK^-1) both methods agree, on and off the locus.
        {2500, 0.0, 0, 0.5},
        {5000, 0.015, 0, 0.5},
        {10000, -0.019, 0, 0.5},
        {1563, 0.0, 0, 0.5},
        // Between lines the interpolation differs by a few kelvin at most up to 10,000 K.
        {2856, 0.0, 0, 1.0},
        {6504, 0.003, 0, 2.0},
        {9300, 0.0, 0, 5.0},
        {9300, -0.015, 0, 5.0},
        // Outside the JIS domain while the general method still answers.
        {5000, 0.025, -1, 0},
        {5000, -0.03, -1, 0},
        {1500, 0.0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kelvin << " K, duv " << c.duv);
        const Xyz s = BruteForceLocus::Offset(c.kelvin, c.duv);
        const Call general = Invoke(Lib().tduv, s.X, s.Y, s.Z);
        // The general method has to accept the point, so that a refusal by the JIS method can come
        // only from its narrower domain.
        ASSERT_EQ(0, general.result);
        const Call r = Invoke(Lib().jis, s.X, s.Y, s.Z);
        ASSERT_EQ(c.result, r.result);
        if (c.result != 0) {
            EXPECT_EQ(Canary, r.out[0]);
            continue;
        }
        EXPECT_NEAR(general.out[0], r.out[0], c.tolerance);
        // Both methods must report the very same duv; they differ in the temperature alone.
        EXPECT_EQ(general.out[1], r.out[1]);
        EXPECT_EQ(Canary, r.out[2]);
    }
}

TEST(ColorLibrary, DominantWavelengthAndPurity) {
    // White point: E. A sample W + p (L - W) with L on the locus at a known wavelength.
    const double w = 1.0 / 3.0;
    struct Case {
        double nm;     // on the locus, linear between the 5 nm table points
        double purity; // fraction
    };
    const Case cases[] = {{520, 1.0},    {700, 1.0},   {450, 1.0},    {380, 1.0},  {521.5, 0.4},
                          {583.2, 0.75}, {497.0, 0.1}, {612.5, 0.02}, {470.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nm << " nm, purity " << c.purity);
        // For 521.5 nm low is 520 and f is 0.3, so L lies three tenths along the chord from 520 to
        // 525 nm.
        const int low = int(c.nm / 5) * 5;
        const double f = (c.nm - low) / 5;
        double x0, y0, x1 = 0, y1 = 0;
        SpectralXy(low, x0, y0);
        // On a table point the upper neighbour is not read; x1 and y1 stay 0 and are then
        // multiplied by f = 0.
        if (f > 0) SpectralXy(low + 5, x1, y1);
        const double lx = x0 + f * (x1 - x0), ly = y0 + f * (y1 - y0);
        // Moving the fraction p of the way from the white to L makes p the excitation purity by
        // definition, and the library reports it in percent: 0.4 must come back as 40.
        Xyz s = FromXy(w + c.purity * (lx - w), w + c.purity * (ly - w));
        if (c.purity == 1.0 && f == 0) {
            // A monochromatic stimulus as the table has it (Z is exactly 0 in the red).
            const int i = (low - 360) / 5;
            s = {float(zy::color::CmfX[i]), float(zy::color::CmfY[i]), float(zy::color::CmfZ[i])};
        }
        const Call r = Invoke(Lib().dominant, s.X, s.Y, s.Z);
        ASSERT_EQ(0, r.result);
        EXPECT_NEAR(c.nm, r.out[0], 0.2);
        EXPECT_NEAR(100.0 * c.purity, r.out[1], 0.05);
        // 1 marks a true dominant wavelength; the purples in the next test give -1.
        EXPECT_EQ(1.0f, r.out[2]);
        EXPECT_EQ(Canary, r.out[3]);
    }
}

TEST(ColorLibrary, ComplementaryWavelengthOfPurples) {
    const double w = 1.0 / 3.0;
    double vx, vy, rx, ry;
    SpectralXy(360, vx, vy);
    SpectralXy(700, rx, ry);
    struct Case {
        double along;  // position on the purple line from the violet end
        double purity; // fraction
    };
    const Case cases[] = {{0.5, 0.5}, {0.2, 0.9}, {0.8, 0.3}, {0.5, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "along " << c.along << ", purity " << c.purity);
        // A point on the straight line that joins the two ends of the locus. Purples have no
        // wavelength of their own, so their purity is measured against this line.
        const double qx = vx + c.along * (rx - vx), qy = vy + c.along * (ry - vy);
        const Xyz s = FromXy(w + c.purity * (qx - w), w + c.purity * (qy - w));
        // Reference: the opposite ray against every chord of the locus.
        double expected = 0;
        for (int nm = 360; nm < 700; nm += 5) {
            double ax, ay, bx, by;
            SpectralXy(nm, ax, ay);
            SpectralXy(nm + 5, bx, by);
            const double dx = w - qx, dy = w - qy; // from the white away from the purple
            const double ex = bx - ax, ey = by - ay;
            // Solves w + t * d = a + f * e by Cramer's rule, with d the ray and e the chord. t > 0
            // keeps the forward half of the ray and f within 0..1 keeps the crossing on this
            // chord, so the wavelength is nm + 5 * f.
            const double det = dx * -ey + ex * dy;
            // A chord parallel to the ray, or one of zero length, has no single crossing point.
            if (det == 0) continue;
            const double t = ((ax - w) * -ey + ex * (ay - w)) / det;
            const double f = (dx * (ay - w) - dy * (ax - w)) / det;
            if (t > 0 && f >= 0 && f <= 1) expected = nm + 5 * f;
        }
        // Makes sure the reference found a crossing before the library is measured against it.
        ASSERT_GT(expected, 0);
        const Call r = Invoke(Lib().dominant, s.X, s.Y, s.Z);
        ASSERT_EQ(0, r.result);
        EXPECT_NEAR(expected, r.out[0], 0.2);
        EXPECT_NEAR(100.0 * c.purity, r.out[1], 0.05);
        EXPECT_EQ(-1.0f, r.out[2]);
        EXPECT_EQ(Canary, r.out[3]);
    }
    // A magenta as the callers see it: negated by out[2].
    const Xyz magenta = FromXy(0.35, 0.20);
    const Call r = Invoke(Lib().dominant, magenta.X, magenta.Y, magenta.Z);
    ASSERT_EQ(0, r.result);
    EXPECT_EQ(-1.0f, r.out[2]);
    // The wavelength itself stays positive and the sign travels separately in out[2]. Wide bounds
    // are enough here, since the loop above checks the exact values.
    EXPECT_GT(r.out[0], 490.0f);
    EXPECT_LT(r.out[0], 570.0f);
}

TEST(ColorLibrary, Illuminance) {
    struct Case {
        int unit;
        float Y, factor;
        int result;
        float ev;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The expected value is pi * Y * 100 / factor: 100 with factor 100 gives 314.159, and factor
    // 50 doubles it. Unit 1 divides by 10.7639, the square feet in a square metre, which gives
    // 29.186. Zero light is valid, but a zero or negative factor, a NaN, an infinity or a product
    // beyond the float range is refused.
    const Case cases[] = {
        {0, 100.0f, 100.0f, 0, 314.15927f},
        {0, 100.0f, 50.0f, 0, 628.31854f},
        {1, 100.0f, 100.0f, 0, 29.186351f},
        {0, 0.0f, 100.0f, 0, 0.0f},
        {0, -0.1f, 100.0f, -1, 0},
        {0, 100.0f, 0.0f, -1, 0},
        {0, 100.0f, -5.0f, -1, 0},
        {0, nan, 100.0f, -1, 0},
        {0, 100.0f, nan, -1, 0},
        {0, inf, 100.0f, -1, 0},
        {0, FLT_MAX, 0.01f, -1, 0},
        {0, zy::ErrorValue, 100.0f, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " Y " << c.Y << " factor " << c.factor);
        // The unit is state inside the library, so each case sets its own before calculating.
        ASSERT_EQ(0, Lib().setUnit(c.unit));
        float out[4] = {Canary, Canary, Canary, Canary};
        EXPECT_EQ(c.result, Lib().ev(c.Y, out, c.factor));
        if (c.result == 0)
            EXPECT_FLOAT_EQ(c.ev, out[0]);
        else
            EXPECT_EQ(Canary, out[0]);
        EXPECT_EQ(Canary, out[1]);
    }
    // An unknown unit is refused and the last one stays.
    ASSERT_EQ(0, Lib().setUnit(1));
    EXPECT_EQ(-1, Lib().setUnit(2));
    float out[1] = {0};
    ASSERT_EQ(0, Lib().ev(100.0f, out, 100.0f));
    EXPECT_FLOAT_EQ(29.186351f, out[0]);
    // Put back to 0 because the library instance is shared with the other tests.
    ASSERT_EQ(0, Lib().setUnit(0));
}

TEST(ColorLibrary, DisplayColorIsRedInTheLowByte) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double xyz[3];
        int result;
        std::uint32_t color;
    };
    // Gives XYZ at Y = 1 from a chromaticity; the arguments below are the sRGB primaries.
    auto primary = [](double x, double y) { return std::array<double, 3>{x / y, 1.0, (1 - x - y) / y}; };
    const auto red = primary(0.64, 0.33), green = primary(0.30, 0.60), blue = primary(0.15, 0.06);
    // The white row has Y = 0.01 and still expects full codes, so the colour is scaled to its
    // brightest channel and shows hue, not luminance. Unlike the other functions, this one writes
    // a colour on failure too: black for no usable light, grey for a NaN.
    const Case cases[] = {
        {"sRGB red", {red[0], red[1], red[2]}, 0, 0x0000FF},
        {"sRGB green", {green[0], green[1], green[2]}, 0, 0x00FF00},
        {"sRGB blue", {blue[0], blue[1], blue[2]}, 0, 0xFF0000},
        {"D65 white, any brightness", {0.0095047, 0.01, 0.0108883}, 0, 0xFFFFFF},
        {"black", {0, 0, 0}, -1, 0x000000},
        {"dark noise", {-0.001, 0.01, 0.01}, -1, 0x000000},
        {"not a number", {nan, 1, 1}, -1, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second word guards the end of the single value the function may write.
        std::uint32_t color[2] = {0xDEADBEEF, 0xDEADBEEF};
        EXPECT_EQ(c.result, Lib().rgb(c.xyz, color));
        EXPECT_EQ(c.color, color[0]);
        EXPECT_EQ(0xDEADBEEFu, color[1]);
    }
}

TEST(ColorLibrary, TotalOnAnyInput) {
    // Every combination of awkward values: the result is 0 or -1, nothing is written on failure, nothing
    // past the three values ever, and what is written is finite.
    const float values[] = {0.0f,
                            -0.0f,
                            -1e-3f,
                            std::numeric_limits<float>::denorm_min(),
                            1e-30f,
                            1.0f,
                            1e30f,
                            FLT_MAX,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            zy::OverRangeValue,
                            zy::UnderRangeValue,
                            zy::ErrorValue,
                            zy::NoValue};
    // Five functions on 15 values per axis make 16,875 calls.
    const Zy2DCalc_CalculateYxy_Fn functions[] = {Lib().yxy, Lib().yuv, Lib().tduv, Lib().jis,
                                                  Lib().dominant};
    int failures = 0;
    for (int f = 0; f < 5; ++f)
        for (float X : values)
            for (float Y : values)
                for (float Z : values) {
                    const Call r = Invoke(functions[f], X, Y, Z);
                    // The negated comparison also catches NaN, for which >= is false, while -0.0
                    // passes as zero. Summing in double keeps three times FLT_MAX finite, so only
                    // true infinities and NaNs fail the second test.
                    const bool marked = !(X >= 0 && Y >= 0 && Z >= 0) || !std::isfinite(double(X) + Y + Z);
                    ASSERT_EQ(r.result, r.result == 0 ? 0 : -1);
                    // Checked in one direction only: marked or all-zero input must fail, but other
                    // input may fail as well, for example when it lies too far from the locus.
                    if (marked || (X == 0 && Y == 0 && Z == 0)) {
                        ASSERT_EQ(-1, r.result) << f << ": " << X << " " << Y << " " << Z;
                    }
                    ASSERT_EQ(Canary, r.out[3]);
                    if (r.result != 0) {
                        ++failures;
                        for (int i = 0; i < 3; ++i)
                            ASSERT_EQ(Canary, r.out[i]);
                        continue;
                    }
                    // Functions that fill two slots leave Canary in the third, which is finite and
                    // passes.
                    for (int i = 0; i < 3; ++i)
                        ASSERT_TRUE(std::isfinite(r.out[i])) << f << ": " << X << " " << Y << " " << Z;
                }
    EXPECT_GT(failures, 0);
    float out[3] = {Canary, Canary, Canary};
    // Null pointers for input or output are refused with -1, and the output of a refused call
    // keeps its marker.
    EXPECT_EQ(-1, Lib().yxy(nullptr, out));
    EXPECT_EQ(-1, Lib().dominant(nullptr, out));
    EXPECT_EQ(-1, Lib().ev(1.0f, nullptr, 100.0f));
    EXPECT_EQ(Canary, out[0]);
}
