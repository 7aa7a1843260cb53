/*
 * Checks gamut colour correction from single polygons up to whole image buffers. Chromaticities
 * are truncated to a lattice of 1/10000, polygons answer membership on that lattice, and a pixel
 * is scaled by the factors of the first gamut that holds it. The helpers build gamut records, join
 * them into sets and load them in the order the engine needs: clear, check, set, compute factors.
 * The later tests rebuild the result pixel by pixel from the engine's own chromaticity, polygon
 * and factor functions and compare it with the block-wise apply. The last test drives the engine
 * through its target adapter.
 */
#include "app/data/ColorGamutEngine.h"
#include "app/data/GamutEngineTarget.h"
#include "app/data/GamutPolygon.h"

#include "app/core/RecordHelpers.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

using zy::ColorGamutEngine;
using zy::ColorGamutSet;
using zy::GamutPolygon;
using zy::tagColorGamut;

namespace {

// Luminance Y with chromaticity x, y. X follows as lv * x / y and Z as lv * (1 - x - y) / y, which
// is why y = 0 or x + y = 1 matters in the factor tests.
struct Colour {
    double lv, x, y;
};

// The default colours give the factors 1.065625, 1.1 and 0.95390625. Tests that expect 33 from a Y
// of 30 rely on the 1.1.
tagColorGamut MakeGamut(std::initializer_list<tagPoint> points, Colour measured = {100, 0.3, 0.3},
                        Colour calibrated = {110, 0.31, 0.32}) {
    tagColorGamut gamut;
    zy::ClearColorGamut(&gamut);
    gamut.points = points;
    // The count has to equal the list's length, or CheckGamutSet answers -1600. Tests of that
    // refusal change the count after this helper has run.
    gamut.pointCount = static_cast<std::int16_t>(gamut.points.size());
    gamut.calibration.white.measured = {measured.lv, measured.x, measured.y};
    gamut.calibration.white.reference = {calibrated.lv, calibrated.x, calibrated.y};
    return gamut;
}

// The lattice square (1000, 1000) - (2000, 2000).
tagColorGamut Square(float left, float bottom, float side, Colour measured = {100, 0.3, 0.3},
                     Colour calibrated = {110, 0.31, 0.32}) {
    // The corners run round the square in order, since consecutive points form the edges.
    // Square(0.2f, 0.2f, 0.2f) covers lattice values 2000 to 3999 in both directions.
    return MakeGamut(
        {{left, bottom}, {left + side, bottom}, {left + side, bottom + side}, {left, bottom + side}},
        measured, calibrated);
}

// The order of the arguments is the order of precedence: where gamuts overlap, the earlier one
// calibrates the pixel.
ColorGamutSet SetOf(std::initializer_list<tagColorGamut> gamuts) {
    ColorGamutSet set;
    // An arbitrary mark that KeepsItsOwnCopyOfTheGamuts looks for again after clearing.
    set.version = 1000001;
    for (const tagColorGamut& g : gamuts)
        zy::AddColorGamut(&set, &g);
    return set;
}

// Returns the first code that is not success, or the result of the factor computation. A set that
// fails the check is never handed over, so the engine is then left cleared.
int Load(ColorGamutEngine& engine, const ColorGamutSet& set) {
    // Setting a set on an engine that already holds one makes a later apply fail with -1600, so
    // the old one has to go first.
    engine.ClearGamutSet();
    const int checked = ColorGamutEngine::CheckGamutSet(set);
    if (checked != ColorGamutEngine::kOk) return checked;
    engine.SetGamutSet(set);
    return engine.ComputeGamutFactors();
}

// An image in the planar layout apply expects: all X values, then all Y, then all Z. Pixel i
// therefore sits at i, N + i and 2N + i, with N = XyzPlaneValues. Copying a Buffer copies its
// values, which the comparison tests use to keep input and expected result apart.
class Buffer {
public:
    // Starts as all zeros, so a pixel no test sets is black, has no chromaticity and has to come
    // through apply unchanged.
    Buffer() : m_values(3 * zy::XyzPlaneValues, 0.0f) {}
    void Set(std::size_t i, float x, float y, float z) {
        m_values[i] = x;
        m_values[zy::XyzPlaneValues + i] = y;
        m_values[2 * zy::XyzPlaneValues + i] = z;
    }
    std::array<float, 3> Get(std::size_t i) const {
        return {m_values[i], m_values[zy::XyzPlaneValues + i], m_values[2 * zy::XyzPlaneValues + i]};
    }
    float* Data() { return m_values.data(); }
    const std::vector<float>& Values() const { return m_values; }

private:
    std::vector<float> m_values;
};

TEST(GamutPolygon, HalfOpenEvenOddMembership) {
    GamutPolygon square;
    // On the lattice this is 1000 to 2000 each way. The left and bottom edges belong and the right
    // and top do not, so two squares sharing an edge never both claim a point on it.
    const tagPoint points[] = {{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.2f}};
    ASSERT_TRUE(square.Build(points));
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {1000, 1000, true},  {1999, 1999, true},  {1000, 1500, true},  {1500, 1000, true}, // left and bottom
        {2000, 1500, false}, {1500, 2000, false}, {2000, 2000, false}, {999, 1500, false}, // right and top
        {1500, 999, false},  {1500, 1500, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, square.Contains(c.x, c.y)) << c.x << ", " << c.y;

    // Triangle with a horizontal bottom: its apex (the largest y) never belongs.
    GamutPolygon triangle;
    // On row 1999 the sides cross at x = 1999 and x = 2001, so 1999 is inside. On row 1000 the
    // span is 1000 up to but not including 3000.
    const tagPoint tri[] = {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.2f}};
    ASSERT_TRUE(triangle.Build(tri));
    EXPECT_TRUE(triangle.Contains(1000, 1000));
    EXPECT_FALSE(triangle.Contains(3000, 1000));
    EXPECT_FALSE(triangle.Contains(2000, 2000));
    EXPECT_TRUE(triangle.Contains(1999, 1999));
    // A lower apex without a horizontal edge does not belong either.
    GamutPolygon down;
    // On row 1000 both sides meet at x = 2000, which leaves an empty span. One row higher the span
    // is 1999 up to 2001 and holds 2000.
    const tagPoint v[] = {{0.1f, 0.2f}, {0.2f, 0.1f}, {0.3f, 0.2f}};
    ASSERT_TRUE(down.Build(v));
    EXPECT_FALSE(down.Contains(2000, 1000));
    EXPECT_TRUE(down.Contains(2000, 1001));

    // Even-odd: the overlap of a self-crossing bow tie is outside.
    GamutPolygon bowTie;
    // On row 2000 the point x = 1500 has one crossing to its left (1000), an odd number, so it is
    // inside. On row 1500 the point x = 2000 has two (1000 and 1500), an even number, so it is
    // outside.
    const tagPoint bow[] = {{0.1f, 0.1f}, {0.3f, 0.3f}, {0.3f, 0.1f}, {0.1f, 0.3f}};
    ASSERT_TRUE(bowTie.Build(bow));
    EXPECT_TRUE(bowTie.Contains(1500, 2000));
    EXPECT_FALSE(bowTie.Contains(2000, 1500));

    // Degenerate polygons hold nothing; a vertex beyond any region cannot be built.
    GamutPolygon line;
    // Build accepts the shape, but on each row its edges cross at the same x, so no span has any
    // width.
    const tagPoint collinear[] = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
    ASSERT_TRUE(line.Build(collinear));
    EXPECT_FALSE(line.Contains(2000, 2000));
    GamutPolygon far;
    // Scaled by 10000 this vertex would be 1e34, far outside the integer range of the lattice, so
    // Build has to report failure.
    const tagPoint huge[] = {{0.1f, 0.1f}, {1e30f, 0.1f}, {0.2f, 0.2f}};
    EXPECT_FALSE(far.Build(huge));
}

TEST(ColorGamutEngine, FactorsAreCalibratedOverMeasured) {
    ColorGamutEngine engine;
    ASSERT_EQ(1, Load(engine, SetOf({Square(0.1f, 0.1f, 0.1f)})));
    const ColorGamutEngine::Factors f = engine.FactorsOf(0);
    // Measured white is X = 100, Y = 100, Z = 133.33; calibrated white is X = 110 * 0.31 / 0.32 =
    // 106.5625, Y = 110, Z = 110 * 0.37 / 0.32 = 127.1875. The quotients are the three expected
    // factors.
    EXPECT_FLOAT_EQ(1.065625f, f.x);
    EXPECT_FLOAT_EQ(1.1f, f.y);
    EXPECT_FLOAT_EQ(0.95390625f, f.z);

    // A factor needs positive values on both sides of the division. The last case shows that size
    // alone is no reason to refuse: its X factor is about 1.8e7 and is still accepted.
    struct Case {
        Colour measured, calibrated;
        int expected;
    } cases[] = {
        {{100, 0.3, 0.3}, {110, 0.6, 0.4}, -1301}, // calibrated x + y = 1: Z is 0
        {{100, 0.3, 0.3}, {110, 0.7, 0.4}, -1301}, // Z negative
        {{100, 0.3, 0.0}, {110, 0.3, 0.3}, -1301}, // measured y 0
        {{0.0, 0.3, 0.3}, {110, 0.3, 0.3}, -1301}, // measured Y 0
        {{100, 0.0, 0.3}, {110, 0.3, 0.3}, -1301}, // measured X 0
        {{0.05, 0.0001, 0.0001}, {100000, 0.9, 0.0999}, 1},
    };
    for (const Case& c : cases) {
        ColorGamutEngine e;
        EXPECT_EQ(c.expected, Load(e, SetOf({Square(0.1f, 0.1f, 0.1f, c.measured, c.calibrated)})))
            << c.calibrated.x << " " << c.calibrated.y;
    }
}

TEST(ColorGamutEngine, PixelLatticePointsTruncate) {
    ColorGamutEngine::PixelPoint p;
    ASSERT_TRUE(ColorGamutEngine::PixelChromaticity(30, 40, 30, p));
    EXPECT_EQ(3000, p.latticeX);
    EXPECT_EQ(4000, p.latticeY);
    // The sum is 100000, so x is 0.31239, or 3123.9 on the lattice. Rounding would give 3124.
    ASSERT_TRUE(ColorGamutEngine::PixelChromaticity(31239, 40000, 28761, p));
    EXPECT_EQ(3123, p.latticeX);
    // Negative noise and the error value count as 0; sentinels and black have no chromaticity.
    ASSERT_TRUE(ColorGamutEngine::PixelChromaticity(-0.5f, 40, 60, p));
    // The point's x is the pixel's X value after negatives are raised to 0, not the chromaticity.
    // The reference loops below multiply it by the factor directly.
    EXPECT_EQ(0.0f, p.x);
    EXPECT_EQ(0, p.latticeX);
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(zy::OverRangeValue, 40, 30, p));
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(30, zy::UnderRangeValue, 30, p));
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(0, 0, 0, p));
    // Each error value counts as 0, so the sum is 0 and the pixel is treated like black. An over-
    // or under-range value, by contrast, rules out the whole pixel by itself.
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(zy::ErrorValue, zy::ErrorValue, zy::ErrorValue, p));
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(std::numeric_limits<float>::quiet_NaN(), 1, 1, p));
    EXPECT_FALSE(ColorGamutEngine::PixelChromaticity(std::numeric_limits<float>::infinity(), 1, 1, p));
}

TEST(ColorGamutEngine, ApplyCalibratesEachPixelByTheFirstGamutHoldingIt) {
    // Gamut 0: x, y in [0.2, 0.4); gamut 1: [0.3, 0.5), overlapping it, with its own factors.
    ColorGamutEngine engine;
    // The second gamut's white goes from Y = 100 to 50 at the same chromaticity, so its three
    // factors are all 0.5.
    const ColorGamutSet set =
        SetOf({Square(0.2f, 0.2f, 0.2f), Square(0.3f, 0.3f, 0.2f, {100, 0.3, 0.3}, {50, 0.3, 0.3})});
    ASSERT_EQ(1, Load(engine, set));
    Buffer buffer;
    buffer.Set(0, 30, 30, 40);    // (0.3, 0.3): both gamuts, the first wins
    buffer.Set(1, 45, 45, 10);    // (0.45, 0.45): only the second
    buffer.Set(2, 60, 20, 20);    // (0.6, 0.2): none
    buffer.Set(3, -0.5f, 30, 70); // X counts as 0: (0, 0.3) lies outside, so -0.5 stays
    buffer.Set(4, zy::OverRangeValue, 30, 40);
    buffer.Set(5, 30, zy::UnderRangeValue, 40);
    buffer.Set(6, 0, 0, 0); // black: left alone, the others still calibrated
    buffer.Set(7, zy::ErrorValue, zy::ErrorValue, zy::ErrorValue);
    ASSERT_EQ(1, engine.ApplyGamutCalibration(buffer.Data()));
    const ColorGamutEngine::Factors f0 = engine.FactorsOf(0);
    // The product is formed in double and narrowed once, as apply does it; the comparison is
    // exact, so multiplying in float could differ in the last bit.
    EXPECT_EQ(
        (std::array<float, 3>{float(double(f0.x) * 30), float(double(f0.y) * 30), float(double(f0.z) * 40)}),
        buffer.Get(0));
    // 45 * 0.5 = 22.5 and 10 * 0.5 = 5.
    EXPECT_EQ((std::array<float, 3>{22.5f, 22.5f, 5.0f}), buffer.Get(1));
    EXPECT_EQ((std::array<float, 3>{60, 20, 20}), buffer.Get(2));
    EXPECT_EQ((std::array<float, 3>{-0.5f, 30, 70}), buffer.Get(3));
    EXPECT_EQ((std::array<float, 3>{zy::OverRangeValue, 30, 40}), buffer.Get(4));
    EXPECT_EQ((std::array<float, 3>{30, zy::UnderRangeValue, 40}), buffer.Get(5));
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), buffer.Get(6));
    EXPECT_EQ((std::array<float, 3>{zy::ErrorValue, zy::ErrorValue, zy::ErrorValue}), buffer.Get(7));
}

TEST(ColorGamutEngine, NegativeNoiseInsideAGamutBecomesZero) {
    ColorGamutEngine engine;
    // A gamut along the y axis: x in [0, 0.1), y in [0.2, 0.4).
    ASSERT_EQ(1, Load(engine, SetOf({MakeGamut({{0.0f, 0.2f}, {0.1f, 0.2f}, {0.1f, 0.4f}, {0.0f, 0.4f}})})));
    Buffer buffer;
    // With X counted as 0 the chromaticity is (0, 0.3), exactly on the left edge, which belongs to
    // the gamut. Unlike the same pixel outside every gamut, this one is rewritten, so the noise
    // itself is replaced by 0.
    buffer.Set(10, -0.5f, 30, 70);
    ASSERT_EQ(1, engine.ApplyGamutCalibration(buffer.Data()));
    EXPECT_EQ(0.0f, buffer.Get(10)[0]);
    EXPECT_FLOAT_EQ(33.0f, buffer.Get(10)[1]);
}

TEST(ColorGamutEngine, RefusedOrEmptySetsLeaveTheBufferAlone) {
    Buffer buffer;
    buffer.Set(0, 30, 30, 40);
    const std::vector<float> before = buffer.Values();

    ColorGamutEngine none; // nothing loaded
    // Having no gamuts is a success that changes nothing, not an error.
    EXPECT_EQ(1, none.ApplyGamutCalibration(buffer.Data()));
    EXPECT_EQ(1, Load(none, ColorGamutSet{}));
    EXPECT_EQ(1, none.ApplyGamutCalibration(buffer.Data()));
    EXPECT_EQ(before, buffer.Values());

    ColorGamutSet many;
    // 21 gamuts are one too many; 20 are accepted below, once list and count have both been
    // shortened.
    for (int i = 0; i < 21; ++i) {
        const tagColorGamut g = Square(0.2f, 0.2f, 0.2f);
        zy::AddColorGamut(&many, &g);
    }
    EXPECT_EQ(-1600, ColorGamutEngine::CheckGamutSet(many));
    many.gamuts.pop_back();
    many.gamutCount = 20;
    EXPECT_EQ(1, ColorGamutEngine::CheckGamutSet(many));
    ColorGamutSet eleven = SetOf({Square(0.2f, 0.2f, 0.2f)});
    for (int i = 0; i < 7; ++i)
        eleven.gamuts[0].points.push_back({0.3f, 0.3f});
    // The count matches the 4 + 7 points, so the refusal comes from the number of points and not
    // from a mismatch.
    eleven.gamuts[0].pointCount = 11;
    EXPECT_EQ(-1600, ColorGamutEngine::CheckGamutSet(eleven));
    ColorGamutSet mismatch = SetOf({Square(0.2f, 0.2f, 0.2f)});
    mismatch.gamuts[0].pointCount = 3;
    EXPECT_EQ(-1600, ColorGamutEngine::CheckGamutSet(mismatch));
    mismatch = SetOf({Square(0.2f, 0.2f, 0.2f)});
    mismatch.gamutCount = -1;
    EXPECT_EQ(-1600, ColorGamutEngine::CheckGamutSet(mismatch));

    // A second load without clearing: the list outgrows the count and apply refuses it.
    ColorGamutEngine twice;
    const ColorGamutSet set = SetOf({Square(0.2f, 0.2f, 0.2f)});
    ASSERT_EQ(1, Load(twice, set));
    twice.SetGamutSet(set);
    EXPECT_EQ(-1600, twice.ApplyGamutCalibration(buffer.Data()));
    EXPECT_EQ(before, buffer.Values());
    // A vertex beyond any region: -1301 and nothing changed.
    ColorGamutEngine farOut;
    ASSERT_EQ(1,
              Load(farOut, SetOf({Square(0.2f, 0.2f, 0.2f), MakeGamut({{0.1f, 0.1f}, {1e30f, 0}, {0, 1}})})));
    // Loading succeeded, so the bad vertex is noticed only here. The first gamut is valid and
    // holds pixel 0, yet that pixel stays as it was: the refusal comes before any value is
    // written.
    EXPECT_EQ(-1301, farOut.ApplyGamutCalibration(buffer.Data()));
    EXPECT_EQ(before, buffer.Values());
}

// The lanes of apply against the one-pixel form: random values, noise and sentinels included.
TEST(ColorGamutEngine, ApplyMatchesThePixelByPixelForm) {
    ColorGamutEngine engine;
    const ColorGamutSet set =
        SetOf({MakeGamut({{0.0f, 0.0f}, {0.7f, 0.0f}, {0.0f, 0.7f}}),
               MakeGamut({{0.2f, 0.2f}, {0.9f, 0.2f}, {0.2f, 0.9f}}, {50, 0.4, 0.4}, {60, 0.41, 0.38})});
    ASSERT_EQ(1, Load(engine, set));
    Buffer buffer;
    // A fixed seed gives the same pixels on each run, so a failing index can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps (the lowest simply
        // alternates), which would spoil the small remainders taken below. The shift drops them.
        return seed >> 8;
    };
    const float specials[] = {zy::OverRangeValue, zy::UnderRangeValue, zy::ErrorValue, 0.0f, -0.25f, 1e-30f};
    // Pixels between the steps stay black. As 7 shares no factor with 4 or 8, the filled pixels
    // fall on each lane position in turn.
    for (std::size_t i = 0; i < zy::XyzPlaneValues; i += 7) {
        float v[3];
        for (float& f : v)
            f = next() % 16 == 0 ? specials[next() % 6] : float(next() % 100000) / 100.0f;
        buffer.Set(i, v[0], v[1], v[2]);
    }
    Buffer expected = buffer;
    GamutPolygon polygons[2];
    ASSERT_TRUE(polygons[0].Build(set.gamuts[0].points));
    ASSERT_TRUE(polygons[1].Build(set.gamuts[1].points));
    for (std::size_t i = 0; i < zy::XyzPlaneValues; ++i) {
        const auto v = expected.Get(i);
        ColorGamutEngine::PixelPoint p;
        if (!ColorGamutEngine::PixelChromaticity(v[0], v[1], v[2], p)) continue;
        for (int g = 0; g < 2; ++g) {
            if (!polygons[g].Contains(p.latticeX, p.latticeY)) continue;
            const ColorGamutEngine::Factors f = engine.FactorsOf(g);
            expected.Set(i, float(double(f.x) * p.x), float(double(f.y) * p.y), float(double(f.z) * p.z));
            // Only the first gamut that holds the pixel may scale it; going on would calibrate
            // overlaps twice.
            break;
        }
        if (i > 20000) break; // enough pixels for the reference; the rest compare whole below
    }
    ASSERT_EQ(1, engine.ApplyGamutCalibration(buffer.Data()));
    // The reference loop cannot stop before it has handled pixel 20001, so the expected values are
    // final up to that index.
    for (std::size_t i = 0; i <= 20001; ++i)
        ASSERT_EQ(expected.Get(i), buffer.Get(i)) << i;
}

// Chromaticities a few float steps either side of lattice lines (where an estimated quotient could
// truncate the other way), sums from the threshold to beyond float range, signed zeros and
// sentinels: every pixel of the buffer as the one-pixel form gives it.
TEST(ColorGamutEngine, ApplyMatchesThePixelByPixelFormOnLatticeLines) {
    ColorGamutEngine engine;
    // The second polygon is concave: its notch reaches in to x = 3000 on row 3000. The third
    // covers the non-negative chromaticities with x + y below 1 and so catches pixels the others
    // miss. Its factors are 1e28, which drives products past the float range.
    const ColorGamutSet set =
        SetOf({Square(0.25f, 0.25f, 0.25f), // edges on lattice lines
               MakeGamut({{0.1f, 0.1f}, {0.6f, 0.1f}, {0.3f, 0.3f}, {0.6f, 0.6f}, {0.1f, 0.6f}},
                         {50, 0.4, 0.4}, {60, 0.41, 0.38}),
               MakeGamut({{-0.5f, -0.5f}, {1.5f, -0.5f}, {-0.5f, 1.5f}}, {100, 0.3, 0.3}, {1e30, 0.3, 0.3})});
    ASSERT_EQ(1, Load(engine, set));
    Buffer buffer;
    std::uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // The last sum is above the float maximum of about 3.4e38. Split into three parts of 3e38,
    // each value is still finite while their sum in float is not.
    const double sums[] = {1e-19,  1.0000001e-19, 0.9999999e-19, 3e-10, 1.0,  100.0,
                           4096.0, 1e20,          1e37,          2e37,  3e38, 9e38};
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {-0.0f,
                              0.0f,
                              -1e-30f,
                              1e-45f,
                              inf,
                              std::numeric_limits<float>::quiet_NaN(),
                              zy::ErrorValue,
                              zy::UnderRangeValue,
                              std::numeric_limits<float>::max()};
    // Pixels 0 to 7 are of the first kind, 8 to 15 of the second, 16 to 23 of the third, then it
    // starts again. Eight is the wider of the two lane counts run below.
    for (std::size_t i = 0; i < zy::XyzPlaneValues; ++i) {
        // runs of eight alike: any sums with x and y on lattice lines (quarters and tenths too) and
        // sentinels among them; or x and y between lattice lines with ordinary sums or sums at the
        // threshold
        const std::size_t run = (i / 8) % 3;
        float v[3];
        if (run == 0 && next() % 16 == 0) {
            for (float& f : v)
                f = next() % 2 == 0 ? specials[next() % 9] : float(next() % 1000);
        } else {
            // Either 0, exactly on a lattice line, or from 0.05 to just under 0.95, which keeps
            // clear of the lines on both sides.
            const double between = run == 0 ? 0.0 : 0.05 + 0.9 * (next() % 1000) / 1000.0;
            // About one pixel in four gets 0, 2500 or 5000, the last two being the edges of the
            // first square.
            const double lx = (next() % 4 == 0 ? 2500 * (next() % 3) : double(next() % 10000)) + between;
            // lx stays below 10000, so the divisor is at least 1. For lx = 9999 it is 1 and the
            // whole part of ly is 0.
            const double ly = double(next() % (10000 - int(lx))) + between;
            const double sum = run == 0   ? sums[next() % 12]
                               : run == 1 ? sums[3 + next() % 4]
                                          : sums[next() % 3];
            v[0] = float(sum * lx / 10000);
            v[1] = float(sum * ly / 10000);
            // The two fractions can carry x + y past 1: lx = 9999.9 and ly = 0.9 make 10000.8. Z
            // would then be negative, so it is held at 0.
            v[2] = float(std::max(0.0, sum - double(v[0]) - double(v[1])));
            // a few float steps either way
            for (float& f : v)
                for (int k = int(next() % 5) - 2; k != 0; k += k > 0 ? -1 : 1)
                    f = std::nextafter(f, k > 0 ? inf : -inf);
        }
        buffer.Set(i, v[0], v[1], v[2]);
    }
    Buffer expected = buffer;
    GamutPolygon polygons[3];
    for (int g = 0; g < 3; ++g)
        ASSERT_TRUE(polygons[g].Build(set.gamuts[std::size_t(g)].points));
    // Anything not above zero becomes plain +0, a negative zero included, because the comparison
    // at the end is bit by bit and tells the two zeros apart.
    auto scaled = [](float factor, float value) {
        const double product = double(factor) * double(value);
        return product > 0.0 ? float(product) : 0.0f;
    };
    for (std::size_t i = 0; i < zy::XyzPlaneValues; ++i) {
        const auto v = expected.Get(i);
        ColorGamutEngine::PixelPoint p;
        // A pixel without chromaticity keeps its input bits in the expected buffer, NaNs and
        // sentinels included.
        if (!ColorGamutEngine::PixelChromaticity(v[0], v[1], v[2], p)) continue;
        for (int g = 0; g < 3; ++g) {
            if (!polygons[g].Contains(p.latticeX, p.latticeY)) continue;
            const ColorGamutEngine::Factors f = engine.FactorsOf(g);
            expected.Set(i, scaled(f.x, p.x), scaled(f.y, p.y), scaled(f.z, p.z));
            break;
        }
    }
    // The AVX2 path where the processor has it, and the SSE2 path, which only processors
    // without AVX2 would take otherwise.
    for (const int lanes : {8, 4}) {
        // Apply works in place, so each lane count needs a fresh copy of the raw values.
        Buffer calibrated = buffer;
        ASSERT_EQ(1, engine.ApplyGamutCalibrationWith(lanes, calibrated.Data()));
        for (std::size_t i = 0; i < zy::XyzPlaneValues; ++i) {
            const auto a = calibrated.Get(i), b = expected.Get(i);
            // Comparing bytes lets an untouched NaN equal itself, which == would not, and also
            // catches a zero with the wrong sign.
            ASSERT_EQ(0, std::memcmp(a.data(), b.data(), sizeof a)) << lanes << " lanes, pixel " << i;
        }
    }
}

TEST(ColorGamutEngine, KeepsItsOwnCopyOfTheGamuts) {
    ColorGamutEngine engine;
    auto set = std::make_unique<ColorGamutSet>(SetOf({Square(0.2f, 0.2f, 0.2f)}));
    ASSERT_EQ(1, Load(engine, *set));
    set.reset(); // the dialog's working set is gone
    Buffer buffer;
    buffer.Set(0, 30, 30, 40);
    // Factors and polygons have to come from the engine's own data here, since the set it was
    // loaded from has been destroyed.
    ASSERT_EQ(1, engine.ApplyGamutCalibration(buffer.Data()));
    EXPECT_FLOAT_EQ(33.0f, buffer.Get(0)[1]);
    // Clearing keeps name and version but drops gamuts and factors.
    engine.ClearGamutSet();
    EXPECT_EQ(0, engine.LoadedSet().gamutCount);
    EXPECT_TRUE(engine.LoadedSet().gamuts.empty());
    EXPECT_EQ(1000001, engine.LoadedSet().version);
    // Asking for a gamut that is no longer loaded yields default factors.
    EXPECT_EQ(ColorGamutEngine::Factors{}, engine.FactorsOf(0));
}

TEST(GamutEngineTarget, LoadsTheEngineAndPassesMatricesOn) {
    ColorGamutEngine engine;
    int matrices = 0;
    // The callback stands in for the matrix calibration: it counts its calls and returns 1, the
    // engine's success code. The functions called through the target report success as 0 instead.
    zy::GamutEngineTarget target(engine, [&](const UserCalibrationData&) {
        ++matrices;
        return 1;
    });
    const ColorGamutSet set = SetOf({Square(0.2f, 0.2f, 0.2f)});
    EXPECT_EQ(0, zy::ApplyColorGamutSet(&set, target));
    // Has to be checked before the matrix calibration below, which empties the engine again.
    EXPECT_EQ(1, engine.LoadedSet().gamutCount);
    zy::UserCalibData data;
    EXPECT_EQ(0, zy::ApplyUserCalibData(&data, target));
    EXPECT_EQ(1, matrices);
    EXPECT_EQ(0, engine.LoadedSet().gamutCount); // a matrix calibration unloads the gamuts
    ColorGamutSet bad = set;
    // The set still holds one gamut, so its count no longer matches. Through the target the
    // refusal arrives as 7, not as the engine's own -1600.
    bad.gamutCount = 2;
    EXPECT_EQ(7, zy::ApplyColorGamutSet(&bad, target));
}

} // namespace
