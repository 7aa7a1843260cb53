#include "instrument_control/correction/ResultPlanes.h"

#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using zy::ResultPlanes;

namespace {

constexpr int kRaw = 1000;
constexpr int kResult = 980;

// Resamples result pixel 0 from one raw plane at position (x, y).
struct Resampled {
    float value;
    std::uint8_t flag;
};
Resampled ResampleAt(float x, float y, const std::vector<float>& raw,
                     const std::vector<std::uint8_t>& flags) {
    std::vector<float> columns(kResult * kResult, 0.0f), rows(kResult * kResult, 0.0f);
    columns[0] = x;
    rows[0] = y;
    std::vector<float> result(kResult * kResult, -1.0f);
    std::vector<std::uint8_t> resultFlags(kResult * kResult, 9);
    ResultPlanes::ResampleRows(raw.data(), flags.data(), columns.data(), rows.data(), result.data(),
                               resultFlags.data(), 0, 1);
    return {result[0], resultFlags[0]};
}

// Four lanes and eight, run over the given bands of rows, against the one-pixel form: the same bits
// and flags.
void ExpectResamplingLanesMatchThePlainForm(const std::vector<float>& raw,
                                            const std::vector<std::uint8_t>& flags,
                                            const std::vector<float>& columns, const std::vector<float>& rows,
                                            std::initializer_list<std::pair<int, int>> bands) {
    std::vector<float> expected(kResult * kResult);
    std::vector<std::uint8_t> expectedFlags(kResult * kResult);
    for (int i = 0; i < kResult * kResult; ++i)
        ResultPlanes::ResamplePixel(raw.data(), flags.data(), columns.data(), rows.data(), expected.data(),
                                    expectedFlags.data(), i);
    for (const int lanes : {4, 8}) {
        SCOPED_TRACE(lanes);
        std::vector<float> result(kResult * kResult, -1.0f);
        std::vector<std::uint8_t> resultFlags(kResult * kResult, 9);
        for (const auto& [begin, end] : bands)
            ResultPlanes::ResampleRowsWith(lanes, raw.data(), flags.data(), columns.data(), rows.data(),
                                           result.data(), resultFlags.data(), begin, end);
        EXPECT_EQ(0, std::memcmp(expected.data(), result.data(), result.size() * sizeof(float)));
        EXPECT_EQ(expectedFlags, resultFlags);
    }
}

} // namespace

TEST(ResampleRows, BilinearCases) {
    std::vector<float> raw(kRaw * kRaw);
    for (int r = 0; r < kRaw; ++r)
        for (int c = 0; c < kRaw; ++c)
            raw[r * kRaw + c] = float(r * 1000 + c);
    struct Case {
        const char* name;
        float x, y;
        std::vector<std::pair<int, std::uint8_t>> flags; // raw index, flag
        float value;
        std::uint8_t flag;
    } cases[] = {
        {"integer position copies the pixel", 10.0f, 10.0f, {}, 10010.0f, 0},
        {"a flagged pixel at an integer position gives 0", 10.0f, 10.0f, {{10 * kRaw + 10, 2}}, 0.0f, 2},
        {"half a column averages two columns", 10.5f, 10.0f, {}, 10010.5f, 0},
        {"half a row averages two rows", 10.0f, 10.5f, {}, 10510.0f, 0},
        {"column 999.5 uses column 999 only", 999.5f, 20.0f, {}, 20999.0f, 0},
        {"row and column 999: A only", 999.0f, 999.0f, {}, 999999.0f, 0},
        {"the first flagged neighbour loses its weight; the next flagged one keeps it",
         10.5f,
         10.0f,
         {{10 * kRaw + 10, 4}, {10 * kRaw + 11, 4}},
         10011.0f,
         4},
        {"a zero-weight neighbour still gives its flag", 10.0f, 10.0f, {{11 * kRaw + 11, 4}}, 10010.0f, 4},
        {"flags are ORed",
         10.5f,
         10.5f,
         {{10 * kRaw + 11, 2}, {11 * kRaw + 10, 4}},
         (10010.0f * 0.25f + 11010.0f * 0.25f + 11011.0f * 0.25f) / 0.75f,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> flags(kRaw * kRaw, 0);
        for (auto [i, f] : c.flags)
            flags[i] = f;
        const Resampled out = ResampleAt(c.x, c.y, raw, flags);
        EXPECT_FLOAT_EQ(c.value, out.value);
        EXPECT_EQ(c.flag, out.flag);
    }
}

TEST(ResampleRows, NegativeResultsBecomeZero) {
    std::vector<float> raw(kRaw * kRaw, -5.0f);
    std::vector<std::uint8_t> flags(kRaw * kRaw, 0);
    EXPECT_EQ(0.0f, ResampleAt(3.25f, 4.75f, raw, flags).value);
}

TEST(SentinelOf, Table) {
    struct Case {
        std::uint8_t fx, fy, fz;
        bool marked;
        float sentinel;
    } cases[] = {
        {0, 0, 0, false, 0.0f},
        {2, 2, 0, false, 0.0f},
        {2, 2, 2, true, zy::UnderRangeValue},
        {1, 1, 1, true, zy::UnderRangeValue},
        {1, 2, 3, false, 0.0f},
        {0, 4, 0, true, zy::OverRangeValue},
        {2, 2, 4, true, zy::OverRangeValue},
        {6, 6, 6, true, zy::UnderRangeValue}, // under is tested first
        {5, 1, 1, true, zy::UnderRangeValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fx) << "," << int(c.fy) << "," << int(c.fz));
        float sentinel = 0.0f;
        EXPECT_EQ(c.marked, ResultPlanes::SentinelOf(c.fx, c.fy, c.fz, sentinel));
        EXPECT_EQ(c.sentinel, sentinel);
    }
}

TEST(ColorRows, ClampsInputsAndOutputsAndMarksSentinels) {
    const int n = kResult * kResult;
    std::vector<float> x(n, 2.0f), y(n, 3.0f), z(n, -4.0f), matrices(9 * std::size_t(n));
    const float m[9] = {1.0f, 0.5f, 7.0f, -1.0f, 0.25f, 0.0f, 0.0f, 0.0f, 2.0f};
    for (int p = 0; p < n; ++p)
        std::copy(m, m + 9, matrices.begin() + 9 * std::size_t(p));
    std::vector<std::uint8_t> fx(n, 0), fy(n, 0), fz(n, 0);
    fy[1] = 4;
    fx[2] = fy[2] = fz[2] = 2;
    const float* in[3] = {x.data(), y.data(), z.data()};
    float* const out[3] = {x.data(), y.data(), z.data()};
    const std::uint8_t* const flags[3] = {fx.data(), fy.data(), fz.data()};
    ResultPlanes::ColorRows(in, matrices.data(), flags, out, 0, 1);
    EXPECT_EQ(2.0f + 1.5f, x[0]); // Z input clamped to 0
    EXPECT_EQ(0.0f, y[0]);        // -2 + 0.75 clamped
    EXPECT_EQ(0.0f, z[0]);
    EXPECT_EQ(zy::OverRangeValue, x[1]);
    EXPECT_EQ(zy::OverRangeValue, z[1]);
    EXPECT_EQ(zy::UnderRangeValue, y[2]);
    EXPECT_EQ(2.0f, x[kResult]); // outside the band: untouched
}

TEST(FillUserDefectRows, Cases) {
    struct Case {
        const char* name;
        std::vector<int> defects; // result indices marked in the user map
        std::vector<std::pair<int, std::uint8_t>> flags;
        int pixel;
        float value;
        std::uint8_t flag;
    } cases[] = {
        {"3 x 3 mean of the good pixels",
         {500 * kResult + 500},
         {},
         500 * kResult + 500,
         500 * 10.0f + 500,
         0},
        {"corner: the pixels inside the grid", {0}, {}, 0, (1.0f + 10.0f + 11.0f) / 3.0f, 0},
        {"all good neighbours over: over",
         {981},
         {{0, 4}, {1, 4}, {2, 4}, {980, 4}, {982, 4}, {1960, 4}, {1961, 4}, {1962, 4}},
         981,
         (0 + 1 + 2 + 980 + 982 + 1960 + 1961 + 1962) / 8.0f,
         4},
        {"all flagged 1: 1",
         {981},
         {{0, 1}, {1, 1}, {2, 1}, {980, 1}, {982, 1}, {1960, 1}, {1961, 1}, {1962, 1}},
         981,
         981.0f,
         1},
        {"a mix of 1 and 4: 4",
         {981},
         {{0, 1}, {1, 4}, {2, 1}, {980, 1}, {982, 1}, {1960, 1}, {1961, 1}, {1962, 1}},
         981,
         981.0f,
         4},
        {"one good neighbour of flag 0 keeps 0",
         {981},
         {{0, 1}, {1, 4}, {2, 1}, {980, 1}, {982, 1}, {1960, 1}, {1961, 1}},
         981,
         981.0f,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> source(kResult * kResult);
        for (int i = 0; i < kResult * kResult; ++i)
            source[i] = float((i / kResult) * 10 + i % kResult);
        if (c.pixel == 981) // flat index values around (1, 1)
            for (int i : {0, 1, 2, 980, 981, 982, 1960, 1961, 1962})
                source[i] = float(i);
        std::vector<std::uint8_t> map(kResult * kResult, 0), flags(kResult * kResult, 0);
        for (int i : c.defects)
            map[i] = 1;
        for (auto [i, f] : c.flags)
            flags[i] = f;
        std::vector<float> result = source;
        std::vector<std::uint8_t> resultFlags = flags;
        ResultPlanes::FillUserDefectRows(map.data(), source.data(), flags.data(), result.data(),
                                         resultFlags.data(), 0, kResult);
        EXPECT_FLOAT_EQ(c.value, result[c.pixel]);
        EXPECT_EQ(c.flag, resultFlags[c.pixel]);
    }
}

TEST(FillUserDefectRows, FallsBackTo5x5ThenToOverRange) {
    std::vector<float> source(kResult * kResult, 6.0f);
    std::vector<std::uint8_t> map(kResult * kResult, 0), flags(kResult * kResult, 0);
    for (int r = 99; r <= 101; ++r)
        for (int c = 99; c <= 101; ++c)
            map[r * kResult + c] = 1;
    source[98 * kResult + 98] = 30.0f; // part of the 5 x 5 ring around (100, 100)
    std::vector<float> result = source;
    std::vector<std::uint8_t> resultFlags = flags;
    ResultPlanes::FillUserDefectRows(map.data(), source.data(), flags.data(), result.data(),
                                     resultFlags.data(), 0, kResult);
    EXPECT_FLOAT_EQ((15 * 6.0f + 30.0f) / 16.0f, result[100 * kResult + 100]);
    EXPECT_EQ(0, resultFlags[100 * kResult + 100]);

    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 4; ++c)
            map[r * kResult + c] = 1;
    result = source;
    ResultPlanes::FillUserDefectRows(map.data(), source.data(), flags.data(), result.data(),
                                     resultFlags.data(), 0, kResult);
    EXPECT_EQ(0.0f, result[2 * kResult + 2]);
    EXPECT_EQ(4, resultFlags[2 * kResult + 2]);
}

TEST(Usable, StoredExposureRules) {
    EXPECT_TRUE(ResultPlanes::Usable(0, 0, 0));
    EXPECT_TRUE(ResultPlanes::Usable(2, 2, 0));
    EXPECT_FALSE(ResultPlanes::Usable(2, 2, 2));
    EXPECT_FALSE(ResultPlanes::Usable(1, 1, 1));
    EXPECT_FALSE(ResultPlanes::Usable(0, 0, 4));
}

// Four pixels at a time, the interior ones in vector lanes, give the plain form's bits: every flag
// pattern, integer and fractional positions, the last row and column, negative and zero sums.
TEST(ResampleRows, MatchesThePlainFormBitForBit) {
    std::mt19937 random(11);
    std::vector<float> raw(kRaw * kRaw);
    std::vector<std::uint8_t> flags(kRaw * kRaw);
    const std::uint8_t kinds[] = {0, 0, 0, 1, 2, 4, 6};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] =
            std::uniform_real_distribution<float>(-3000.0f, 5000.0f)(random); // all four below 0: a -0 sum
        flags[i] = kinds[random() % std::size(kinds)];
    }
    std::vector<float> columns(kResult * kResult), rows(kResult * kResult);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto position = [&] {
            switch (random() % 6) {
            case 0:
                return static_cast<float>(random() % kRaw); // integer, 999 included
            case 1:
                return 999.0f - std::uniform_real_distribution<float>(0.0f, 1.5f)(random);
            default:
                return std::uniform_real_distribution<float>(0.0f, 999.0f)(random);
            }
        };
        columns[i] = position();
        rows[i] = position();
    }
    // The first rows at whole and half positions: weights that add up to exactly 1 in all four lanes.
    for (int i = 0; i < 10 * kResult; ++i) {
        columns[i] = static_cast<float>(random() % 998) + (i / kResult % 2 ? 0.5f : 0.0f);
        rows[i] = static_cast<float>(random() % 998) + (i / kResult % 4 > 1 ? 0.5f : 0.0f);
    }
    // Bands of 980 pixels leave a tail of four after the groups of eight.
    ExpectResamplingLanesMatchThePlainForm(raw, flags, columns, rows, {{0, 1}, {1, 491}, {491, kResult}});
}

// Maps as a lens gives them (scaled, turned, shifted), where most groups of eight read one raw row
// pair close together and some straddle two rows, spread wide or reach the grid's right and lower
// edges: every lane width gives the plain form's bits.
TEST(ResampleRows, SmoothMapsMatchThePlainFormBitForBit) {
    std::mt19937 random(5);
    std::vector<float> raw(kRaw * kRaw);
    std::vector<std::uint8_t> flags(kRaw * kRaw);
    const std::uint8_t kinds[] = {0, 0, 0, 0, 0, 1, 2, 4};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = std::uniform_real_distribution<float>(-100.0f, 5000.0f)(random);
        flags[i] = kinds[random() % std::size(kinds)];
    }
    std::vector<float> columns(kResult * kResult), rows(kResult * kResult);
    for (int r = 0; r < kResult; ++r)
        for (int c = 0; c < kResult; ++c) {
            // Rows 0-99 spread wide (2.1 raw columns a pixel); the rest scaled by 1.0204 and turned
            // by half a degree, shifted so that the last columns and rows reach 999.
            const float scale = r < 100 ? 2.1f : 1.0204f;
            const float x = 3.0f + scale * c + 0.0087f * r, y = 12.0f + 1.0204f * r - 0.0087f * c;
            columns[r * kResult + c] = std::clamp(x, 0.0f, 999.0f);
            rows[r * kResult + c] = std::clamp(y, 0.0f, 999.0f);
        }
    ExpectResamplingLanesMatchThePlainForm(raw, flags, columns, rows, {{0, 3}, {3, 500}, {500, kResult}});
}

// Eight pixels at a time in AVX2 lanes give the plain form's bits: negative, zero, -0, huge (sums
// that overflow), tiny, not-a-number inputs and coefficients, every flag pattern, bands whose
// pixel count leaves a tail of four, output planes aligned alike (streamed) and not, and the
// output written over the input.
TEST(ColorRows, AvxLanesMatchThePlainFormBitForBit) {
    if (!ResultPlanes::HasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    constexpr std::size_t n = std::size_t(kResult) * kResult;
    std::mt19937 random(23);
    const float specials[] = {
        0.0f, -0.0f, -1.0f, 3.0e38f, -3.0e38f, 1.0e-40f, std::nanf(""), zy::OverRangeValue, 1.0f, 0.5f};
    const auto value = [&](float low, float high) {
        return random() % 8 == 0 ? specials[random() % std::size(specials)]
                                 : std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<float> planes(3 * n), matrices(9 * n);
    for (float& v : planes)
        v = value(-100.0f, 5000.0f);
    for (float& m : matrices)
        m = value(-2.0f, 2.0f);
    std::vector<std::uint8_t> flagPlanes(3 * n);
    for (auto& f : flagPlanes)
        f = random() % 3 == 0 ? static_cast<std::uint8_t>(random() % 8) : 0;
    const float* in[3] = {planes.data(), planes.data() + n, planes.data() + 2 * n};
    const std::uint8_t* flags[3] = {flagPlanes.data(), flagPlanes.data() + n, flagPlanes.data() + 2 * n};

    std::vector<float> expected(3 * n, 7.0f), lanes(3 * n, 7.0f);
    float* expectedOut[3] = {expected.data(), expected.data() + n, expected.data() + 2 * n};
    float* lanesOut[3] = {lanes.data(), lanes.data() + n, lanes.data() + 2 * n};
    ResultPlanes::ColorRowsWith(1, in, matrices.data(), flags, expectedOut, 0, kResult);
    for (const auto& [begin, end] : {std::pair{0, 1}, {1, 4}, {4, 491}, {491, kResult}})
        ResultPlanes::ColorRowsWith(8, in, matrices.data(), flags, lanesOut, begin, end);
    // Which operand's NaN payload survives depends on the operand order the compiler picks for each
    // build; every other bit must match.
    const auto sameNan = [](std::vector<float>& values) {
        for (float& v : values)
            if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
    };
    sameNan(expected);
    sameNan(lanes);
    EXPECT_EQ(0, std::memcmp(expected.data(), lanes.data(), lanes.size() * sizeof(float)));

    // Output planes aligned differently from each other (no streamed stores then).
    std::vector<float> skewed(3 * n + 2, 7.0f);
    float* skewedOut[3] = {skewed.data(), skewed.data() + n + 1, skewed.data() + 2 * n + 2};
    ResultPlanes::ColorRowsWith(8, in, matrices.data(), flags, skewedOut, 0, kResult);
    std::vector<float> unskewed(3 * n);
    for (int p = 0; p < 3; ++p)
        std::memcpy(unskewed.data() + p * n, skewedOut[p], n * sizeof(float));
    sameNan(unskewed);
    EXPECT_EQ(0, std::memcmp(expected.data(), unskewed.data(), unskewed.size() * sizeof(float)));

    // In place, as the finish step runs it without user defects.
    std::vector<float> inPlace = planes;
    float* same[3] = {inPlace.data(), inPlace.data() + n, inPlace.data() + 2 * n};
    const float* sameIn[3] = {same[0], same[1], same[2]};
    ResultPlanes::ColorRows(sameIn, matrices.data(), flags, same, 0, kResult);
    sameNan(inPlace);
    EXPECT_EQ(0, std::memcmp(expected.data(), inPlace.data(), inPlace.size() * sizeof(float)));
}
