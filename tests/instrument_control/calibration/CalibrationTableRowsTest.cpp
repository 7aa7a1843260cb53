#include "instrument_control/calibration/CalibrationTableRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using zy::CalibrationTableRows;

constexpr std::size_t kRunValues = 2 * 980 + 40;
constexpr float kUntouched = -12345.0f;

// Values around every edge of the clamp and of the float range, then ordinary coordinates.
std::vector<float> Values(unsigned seed, const std::vector<float>& special, float low, float high) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> ordinary(low, high);
    std::vector<float> values(kRunValues);
    for (float& v : values)
        v = random() % 3 == 0 ? special[random() % special.size()] : ordinary(random);
    return values;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float Clamp(float v) {
    return !(v >= 0.0f) ? 0.0f : v >= 1000.0f ? 999.0f : v;
}

// Every start (so every alignment of the output) and lengths with and without a short tail; the
// values beside the run must stay as they were. Counts wrong values.
template <class Run, class Expected> int WrongValues(int lanes, Run run, Expected expected) {
    int wrong = 0;
    std::vector<float> out(kRunValues + 16);
    for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 23u, 980u, 979u, 1960u})
        for (std::size_t start = 0; start < 9; ++start) {
            std::fill(out.begin(), out.end(), kUntouched);
            run(lanes, start, out.data() + start, count);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool inside = i >= start && i < start + count;
                wrong += !SameBits(out[i], inside ? expected(start, i - start) : kUntouched);
            }
        }
    return wrong;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
const float kDenormal = std::numeric_limits<float>::denorm_min();

} // namespace

TEST(CalibrationTableRows, ClampPinsToTheRawGrid) {
    const std::pair<float, float> cases[] = {{kNaN, 0.0f},       {-kNaN, 0.0f},      {-kInfinity, 0.0f},
                                             {-1.0f, 0.0f},      {-kDenormal, 0.0f}, {kDenormal, kDenormal},
                                             {998.75f, 998.75f}, {999.99f, 999.99f}, {1000.0f, 999.0f},
                                             {kInfinity, 999.0f}};
    for (const auto& [in, out] : cases)
        EXPECT_TRUE(SameBits(out, CalibrationTableRows::ClampToRawGrid(in))) << in;
    // -0 passes the first test as the plain comparison lets it.
    EXPECT_TRUE(SameBits(-0.0f, CalibrationTableRows::ClampToRawGrid(-0.0f)));
}

// The coordinate forms against their definition, with NaN, infinities, negative values, -0, values
// at and beyond 1000 and denormals in both the base (the ND map) and the channel's own map.
TEST(CalibrationTableRows, CoordinatesMatchThePlainFormBitForBit) {
    const std::vector<float> special = {kNaN,      -kNaN,      kInfinity, -kInfinity, -0.0f, 0.0f,
                                        kDenormal, -kDenormal, -3.0f,     14.0f,      2.0f,  13.999999f,
                                        1000.0f,   1013.9999f, 1014.0f,   999.0f,     1e30f, -1e30f};
    const std::vector<float> base = Values(1, special, -20.0f, 20.0f);
    const std::vector<float> map = Values(2, special, -10.0f, 1030.0f);
    for (const int lanes : {1, 8}) {
        SCOPED_TRACE(testing::Message() << lanes << " lanes");
        for (const bool withBase : {true, false}) {
            SCOPED_TRACE(withBase ? "with a base" : "without a base");
            const auto b = [&](std::size_t start, std::size_t i) {
                return withBase ? base[start + i] : 0.0f;
            };
            const float* basePtr = withBase ? base.data() : nullptr;
            EXPECT_EQ(0,
                      WrongValues(
                          lanes,
                          [&](int l, std::size_t start, float* out, std::size_t count) {
                              CalibrationTableRows::OffsetCoordinates(l, basePtr ? basePtr + start : nullptr,
                                                                      map.data() + start, 14.0f, out, count);
                          },
                          [&](std::size_t start, std::size_t i) {
                              return Clamp(b(start, i) + (map[start + i] - 14.0f));
                          }));
            EXPECT_EQ(0, WrongValues(
                             lanes,
                             [&](int l, std::size_t start, float* out, std::size_t count) {
                                 CalibrationTableRows::ColumnCoordinates(
                                     l, basePtr ? basePtr + start : nullptr, 10, out, count);
                             },
                             [&](std::size_t start, std::size_t i) {
                                 return Clamp(b(start, i) + static_cast<float>(static_cast<int>(i) + 10));
                             }));
            for (const float row : {10.0f, 989.0f})
                EXPECT_EQ(0, WrongValues(
                                 lanes,
                                 [&](int l, std::size_t start, float* out, std::size_t count) {
                                     CalibrationTableRows::RowCoordinates(
                                         l, basePtr ? basePtr + start : nullptr, row, out, count);
                                 },
                                 [&](std::size_t start, std::size_t i) { return Clamp(b(start, i) + row); }));
        }
    }
}

// The nine coefficients of every pixel in memory order. NaN here is the processor's own default NaN
// (sign set), which every product of a NaN and of infinity by 0 gives too, so the result's bits do not
// depend on which operand a compiler puts first.
TEST(CalibrationTableRows, MatrixCoefficientsMatchThePlainFormBitForBit) {
    const float defaultNaN = -kNaN;
    const std::vector<float> special = {defaultNaN, kInfinity, -kInfinity, -0.0f, 0.0f, kDenormal,
                                        -kDenormal, 1e-30f,    3e38f,      -2.5f, 1.0f};
    std::vector<std::vector<float>> planes;
    for (unsigned k = 0; k < 10; ++k)
        planes.push_back(Values(10 + k, special, -4.0f, 4.0f));
    const float* elements[9];
    for (int e = 0; e < 9; ++e)
        elements[e] = planes[1 + e].data();
    std::vector<float> out;
    for (const std::array<float, 3>& factors :
         {std::array<float, 3>{1.0f, 0.98f, 1.02f}, std::array<float, 3>{0.0f, 1e-20f, -3.0f}})
        for (const int lanes : {1, 8}) {
            SCOPED_TRACE(testing::Message() << lanes << " lanes, factor " << factors[1]);
            int wrong = 0;
            // Every start of the output (so every alignment) and lengths with and without a short
            // tail; the values beside the run must stay as they were.
            for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 23u, 980u, 1961u})
                for (std::size_t start = 0; start < 9; ++start) {
                    out.assign(9 * count + 16, kUntouched);
                    CalibrationTableRows::MatrixCoefficients(lanes, planes[0].data(), elements, factors,
                                                             out.data() + start, count);
                    for (std::size_t i = 0; i < out.size(); ++i) {
                        float want = kUntouched;
                        if (i >= start && i < start + 9 * count) {
                            const std::size_t j = (i - start) / 9, e = (i - start) % 9;
                            want = planes[1 + e][j] * factors[e % 3] * planes[0][j];
                        }
                        wrong += !SameBits(want, out[i]);
                    }
                }
            EXPECT_EQ(0, wrong);
        }
}
