#include "extlibs/Zy2DCalculateColor/ColorCalculator.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

// The display colour takes its channel codes from a table; the curve with pow is the plain form
// every code must match.
namespace {

using zy::color::ColorCalculator;

TEST(DisplayColorTable, EveryCodeBoundaryMatchesTheCurveToTheLastBit) {
    // Walk [0, 1] in fine steps; where the curve's code changes, find the boundary by bisection of the
    // bit patterns and compare every value within 300 steps of a bit on both sides.
    constexpr int steps = 1 << 16;
    int boundaries = 0;
    int before = ColorCalculator::ChannelCodeByCurve(0.0);
    for (int i = 1; i <= steps; ++i) {
        const double at = double(i) / steps;
        const int code = ColorCalculator::ChannelCodeByCurve(at);
        ASSERT_EQ(ColorCalculator::ChannelCode(at), code) << at;
        if (code == before) continue;
        std::uint64_t low = std::bit_cast<std::uint64_t>(double(i - 1) / steps);
        std::uint64_t high = std::bit_cast<std::uint64_t>(at);
        while (high - low > 1) {
            const std::uint64_t middle = low + (high - low) / 2;
            (ColorCalculator::ChannelCodeByCurve(std::bit_cast<double>(middle)) == before ? low : high) =
                middle;
        }
        for (std::uint64_t bits = high - 300; bits <= high + 300; ++bits) {
            const double v = std::bit_cast<double>(bits);
            ASSERT_EQ(ColorCalculator::ChannelCode(v), ColorCalculator::ChannelCodeByCurve(v)) << v;
        }
        ++boundaries;
        before = code;
    }
    EXPECT_EQ(boundaries, 255);
    // The ends, the curve's joint, and values the table does not cover.
    const double joint = 0.0031308;
    for (double v : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), 1e-300, std::nextafter(joint, 0.0),
                     joint, std::nextafter(joint, 1.0), std::nextafter(1.0, 0.0), 1.0, 1.5, -0.25,
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ColorCalculator::ChannelCode(v), ColorCalculator::ChannelCodeByCurve(v)) << v;
}

TEST(DisplayColorTable, ColoursMatchThePlainFormOverRandomAndAwkwardTriples) {
    std::mt19937_64 random(55);
    std::uniform_real_distribution<float> any(-5.0f, 200.0f), near(0.0f, 1.0f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto same = [](double x, double y, double z) {
        std::uint32_t table = 0xDEADBEEF, curve = 0xDEADBEEF;
        const bool a = ColorCalculator::Rgb(x, y, z, table);
        const bool b = ColorCalculator::RgbByCurve(x, y, z, curve);
        return a == b && table == curve;
    };
    for (int i = 0; i < 1000000; ++i) {
        // Widened floats as the renderer passes them; some near grey, some saturated, some dark.
        const float x = any(random), y = any(random), z = any(random);
        ASSERT_TRUE(same(x, y, z)) << x << " " << y << " " << z;
        const float s = near(random);
        ASSERT_TRUE(same(0.95f * s, s, 1.08f * s)) << s;
    }
    for (const auto& t : {std::array<double, 3>{0, 0, 0},
                          {0, 1, 0},
                          {1e-30, 1e-30, 1e-30},
                          {3e38, 3e38, 3e38},
                          {nan, 1, 1},
                          {-1, 1, 1},
                          {1, 0, 0},
                          {0, 0, 1}})
        EXPECT_TRUE(same(t[0], t[1], t[2])) << t[0] << " " << t[1] << " " << t[2];
}

} // namespace
