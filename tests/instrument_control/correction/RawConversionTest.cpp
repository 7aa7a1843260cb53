/*
 * Checks three operations on raw image data: subtracting dark and smear from bright counts into a
 * float plane with a flag per pixel, replacing defective pixels from their neighbours, and mapping
 * values through a lookup table and a flat field. Small tables of cases pin the outcome for single
 * pixels. Larger tests fill whole rows or planes from seeded random numbers and compare the result
 * bit for bit, either with a plain loop written in the test or with a second route through the
 * code. Throughout, flag 0 means in range, 2 under and 4 over.
 */
#include "instrument_control/correction/RawConversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

using zy::RawConversion;

namespace {

// Row length in pixels. ConvertRows and the defect functions take no width argument, so buffers
// passed to them must be laid out in rows of this length.
constexpr int kSide = 1000;

// One pixel's inputs and expected result; the test repeats the inputs across a whole row.
struct ConvertCase {
    const char* name;
    int accumulation;
    std::int32_t bright, dark;
    float smear;
    float value;
    std::uint8_t flag;
};

} // namespace

// The limits scale with the accumulation: saturation is bright == accumulation * 16383, over is a
// difference of at least accumulation * 8000. With accumulation 4, 32199 - 200 = 31999 stays below
// 32000 and gets flag 0, while 65532 - 40000 = 25532 gets flag 4 because bright is saturated.
// Saturation is decided before the clamp to 0, so 16383 - 16383 - 1 stays -1 with flag 4 instead
// of becoming 0 with flag 2.
TEST(ConvertRows, ThresholdsAndFlags) {
    const ConvertCase cases[] = {
        {"in range", 1, 5200, 200, 0.0f, 5000.0f, 0},
        {"smear subtracted after the dark", 1, 5200, 200, 100.5f, 4899.5f, 0},
        {"bright below dark: 0, under", 1, 100, 200, 0.0f, 0.0f, 2},
        {"smear pushes below 0: 0, under", 1, 300, 200, 100.5f, 0.0f, 2},
        {"exactly 8000: over", 1, 8200, 200, 0.0f, 8000.0f, 4},
        {"7999.5: in range", 1, 8200, 200, 0.5f, 7999.5f, 0},
        {"saturated with a small difference: over, value kept", 1, 16383, 12000, 0.0f, 4383.0f, 4},
        {"saturated bright and dark: over before under", 1, 16383, 16383, 1.0f, -1.0f, 4},
        {"accumulation scales both limits", 4, 4 * 8000 + 199, 200, 0.0f, 31999.0f, 0},
        {"accumulation 4, 4 x 16383 is saturation", 4, 4 * 16383, 40000, 0.0f, 25532.0f, 4},
        {"one read of 16383 in an accumulation of 4 is not saturation", 4, 16383, 16000, 0.0f, 383.0f, 0},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> bright(kSide, c.bright), dark(kSide, c.dark);
        // No case expects -9 or flag 9, so a pixel that the conversion leaves unwritten fails the
        // checks below.
        std::vector<float> smear(kSide, c.smear), plane(kSide, -9.0f);
        std::vector<std::uint8_t> flags(kSide, 9);
        RawConversion::ConvertRows(bright.data(), dark.data(), smear.data(), c.accumulation, plane.data(),
                                   flags.data(), 0, 1);
        // Exact comparison works because the expected values are multiples of one half, small
        // enough for a float to hold without rounding.
        EXPECT_EQ(c.value, plane[500]);
        EXPECT_EQ(c.flag, flags[500]);
    }
}

// Bright is 700 and dark 200 in the image rows, so 500 must come out; a smear estimate taken from
// the 5000s in row 1000 would change that.
TEST(ConvertRows, WithoutSmearTheSmearRowsAreNotRead) {
    std::vector<std::int32_t> bright(1002 * kSide, 700), dark(1002 * kSide, 200);
    for (int c = 0; c < kSide; ++c)
        bright[std::size_t(1000) * kSide + c] = 5000; // smear rows that a mode-0 conversion ignores
    std::vector<float> plane(kSide * kSide);
    std::vector<std::uint8_t> flags(kSide * kSide);
    // A null smear pointer means no smear is subtracted. The raw buffers have 1002 rows but plane
    // and flags only 1000, so the end row must not go past kSide.
    RawConversion::ConvertRows(bright.data(), dark.data(), nullptr, 1, plane.data(), flags.data(), 0, kSide);
    EXPECT_EQ(500.0f, plane[0]);
    EXPECT_EQ(500.0f, plane[kSide * kSide - 1]);
}

namespace {

// A 3 x 3 neighbourhood around raw pixel (500, 500); the defect is in the centre.
struct DefectCase {
    const char* name;
    // Row by row: index 4 is the centre, 1, 3, 5 and 7 share an edge with it, and 0, 2, 6 and 8
    // are the diagonals.
    float values[9];
    std::uint8_t flags[9];
    bool defective[9];
    float value;
    std::uint8_t flag;
};

} // namespace

// Defective neighbours never count. If a usable neighbour has flag 0, only such neighbours are
// averaged and the result gets flag 0; otherwise the flagged ones are averaged and their flags
// combine, as 1 and 2 give 3. With no usable neighbour the result is 0 with flag 2. The mean is
// divided by the weights actually used: in the first case (20e + 20d) / (4e + 4d) = 5.
TEST(FillDefectPixel, Cases) {
    constexpr float e = RawConversion::kEdgeWeight, d = RawConversion::kDiagonalWeight;
    const DefectCase cases[] = {
        {"all good: weighted mean",
         {1, 2, 3, 4, 0, 6, 7, 8, 9},
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         ((((((((2 * e) + 8 * e) + 4 * e) + 6 * e) + 1 * d) + 3 * d) + 7 * d) + 9 * d) /
             (e + e + e + e + d + d + d + d),
         0},
        {"all under and 0: 0, under",
         {0, 0, 0, 0, 7, 0, 0, 0, 0},
         {2, 2, 2, 2, 0, 2, 2, 2, 2},
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         0.0f,
         2},
        {"one good, three over, the rest defective: the good one, in range",
         {50, 10, 99, 99, 0, 99, 9, 99, 9},
         {4, 0, 4, 4, 0, 4, 0, 4, 0},
         {1, 0, 1, 0, 1, 0, 1, 0, 1},
         10.0f,
         0},
        {"all over: their weighted mean, over",
         {10, 10, 10, 10, 0, 30, 10, 10, 10},
         {4, 4, 4, 4, 0, 4, 4, 4, 4},
         {0, 1, 0, 1, 1, 1, 0, 1, 0},
         ((10 * d + 10 * d) + 10 * d + 10 * d) / (d + d + d + d),
         4},
        {"under neighbours with values: their mean, their flag",
         {0, 3, 0, 3, 0, 3, 0, 3, 0},
         {1, 2, 1, 2, 0, 2, 1, 2, 1},
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         3.0f * (4 * e) / (4 * e + 4 * d),
         3},
        {"every neighbour defective: 0, under",
         {5, 5, 5, 5, 5, 5, 5, 5, 5},
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         0.0f,
         2},
    };
    for (const DefectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the fill writes its result into the plane and flags it
        // reads from.
        std::vector<float> plane(kSide * kSide, 0.0f);
        std::vector<std::uint8_t> flags(kSide * kSide, 0);
        std::vector<std::int32_t> map(kSide * kSide, 0);
        for (int k = 0; k < 9; ++k) {
            // Maps k to the 3 x 3 block: k = 0 is (499, 499), k = 4 the defect at (500, 500), k =
            // 5 is (500, 501).
            const std::size_t i = std::size_t(499 + k / 3) * kSide + (499 + k % 3);
            plane[i] = c.values[k];
            flags[i] = c.flags[k];
            map[i] = c.defective[k];
        }
        RawConversion::FillDefectPixel(map.data(), plane.data(), flags.data(), 500, 500);
        // Allows a few units in the last place, as the weighted sum may round differently from the
        // expression in the case.
        EXPECT_FLOAT_EQ(c.value, plane[500 * kSide + 500]);
        EXPECT_EQ(c.flag, flags[500 * kSide + 500]);
    }
}

// Pixel (0, 0) has three neighbours, all 8, so their mean is 8 whatever the weights. Dividing by
// the weight of all eight positions would give less, and including the pixel's own 1000 would give
// more.
TEST(FillDefectPixel, CornerUsesOnlyNeighboursInsideTheGrid) {
    std::vector<float> plane(kSide * kSide, 8.0f);
    std::vector<std::uint8_t> flags(kSide * kSide, 0);
    std::vector<std::int32_t> map(kSide * kSide, 0);
    map[0] = 1;
    plane[0] = 1000.0f;
    RawConversion::FillDefectPixel(map.data(), plane.data(), flags.data(), 0, 0);
    EXPECT_FLOAT_EQ(8.0f, plane[0]);
    EXPECT_EQ(0, flags[0]);
}

// The value is divided by the accumulation to give u, the table is interpolated at u, and the
// result is multiplied by the column's flat factor. Here table[100] = 300 and table[101] = 304, so
// u = 100.25 gives 301 and, with flat 0.5, 150.5; 401 at accumulation 4 has the same u. Negative
// values skip both the table and the flat field.
TEST(LinearizeRows, InterpolatesTheTableAndAppliesTheFlatField) {
    std::vector<float> table(16384);
    for (int k = 0; k < 16384; ++k)
        table[k] = 3.0f * k + (k % 2); // not linear between neighbours
    struct Case {
        const char* name;
        int accumulation;
        float value;
        float expected;
    } cases[] = {
        {"integer u reads one entry", 1, 100.0f, table[100] * 0.5f},
        {"u = 100.25 interpolates", 1, 100.25f, (table[100] + 0.25f * (table[101] - table[100])) * 0.5f},
        {"divided by the accumulation first", 4, 401.0f,
         (table[100] + 0.25f * (table[101] - table[100])) * 0.5f},
        {"u at 16383 and beyond clamps", 1, 20000.0f, table[16383] * 0.5f},
        {"negative values stay", 1, -3.0f, -3.0f},
    };
    std::vector<float> flat(kSide, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> plane(kSide, c.value);
        RawConversion::LinearizeRows(plane.data(), table.data(), flat.data(), c.accumulation, kSide, 0, 1);
        EXPECT_EQ(c.expected, plane[7]);
    }
}

TEST(LinearizeRows, MatchesThePlainDivisionBitForBit) {
    std::vector<float> table(16384);
    for (int k = 0; k < 16384; ++k)
        table[k] = 0.37f * k + 0.01f * (k % 7);
    // An entry read alone must not meet its neighbour: -0 next to infinity shows the difference.
    table[100] = -0.0f;
    // At u = 100 exactly, interpolating would compute 0 * infinity, which is NaN, where reading
    // the entry alone gives -0.
    table[101] = std::numeric_limits<float>::infinity();
    std::vector<float> flat(kSide);
    for (int c = 0; c < kSide; ++c)
        flat[c] = 0.8f + 0.0003f * c;
    std::mt19937 random(3);
    // Powers of two have exact reciprocals; 3, 5, 1000 and 65535 do not, so multiplying by a
    // rounded reciprocal can differ from dividing in the last bit.
    const int counts[] = {1, 2, 3, 4, 5, 8, 64, 1000, 1024, 32768, 65535};
    for (const int accumulation : counts) {
        SCOPED_TRACE(accumulation);
        const float sat = static_cast<float>(accumulation);
        std::vector<float> plane(kSide);
        // The range reaches all branches: negatives, the table, and the clamp from 16383 * sat
        // upwards.
        for (int c = 0; c < kSide; ++c)
            plane[c] = std::uniform_real_distribution<float>(-10.0f, 17000.0f * sat)(random);
        // Values where a careless reciprocal would round differently: subnormal, huge, tiny fractions.
        const float special[] = {0.0f,           1e-40f,           1e-45f,      3e38f,
                                 16383.0f * sat, 16382.999f * sat, 1.0f / 3.0f, 100.0f * sat};
        for (std::size_t k = 0; k < std::size(special); ++k)
            plane[k] = special[k];
        // A width that is not a multiple of four leaves a tail after the last group of four.
        const int width = accumulation == 3 ? kSide - 1 : kSide;
        // Starting from a copy keeps the input in negative pixels and in the column beyond a width
        // of 999, which must stay untouched.
        std::vector<float> expected = plane;
        for (int c = 0; c < width; ++c) {
            const float v = expected[c];
            if (v < 0.0f) continue;
            const float u = v / sat;
            // Must come before the conversion to int: 3e38 does not fit one, and from 16383 on,
            // table[l + 1] would lie past the end.
            if (u >= 16383.0f) {
                expected[c] = table[16383] * flat[c];
                continue;
            }
            const int l = static_cast<int>(u);
            const float f = u - static_cast<float>(l);
            expected[c] =
                f == 0.0f ? table[l] * flat[c] : (table[l] + f * (table[l + 1] - table[l])) * flat[c];
        }
        // The plain form, four lanes and eight: the same bits.
        for (const int lanes : {1, 4, 8}) {
            SCOPED_TRACE(lanes);
            std::vector<float> result = plane;
            RawConversion::LinearizeRowsWith(lanes, result.data(), table.data(), flat.data(), accumulation,
                                             width, 0, 1);
            // Comparing bytes tells -0 from +0 and accepts identical NaNs, which u between 101 and
            // 102 produces as infinity minus infinity; == does neither.
            EXPECT_EQ(0, std::memcmp(expected.data(), result.data(), kSide * sizeof(float)));
        }
    }
}

// The list of a map's defects, filled in bands as threads would, gives what the scan of the map gives.
TEST(FillDefectList, MatchesTheScanOfTheMap) {
    std::mt19937 random(5);
    std::vector<std::int32_t> map(kSide * kSide, 0);
    // Positions can repeat, so there may be fewer than 20000 defects. Values 1 to 3 check that any
    // of them marks a defect, not just 1.
    for (int k = 0; k < 20000; ++k)
        map[random() % map.size()] = 1 + k % 3;
    // Defects inside the cluster have eight defective neighbours, which reaches the case with
    // nothing to average.
    for (int r = 300; r < 304; ++r) // a cluster: defects next to defects
        for (int c = 600; c < 607; ++c)
            map[r * kSide + c] = 1;
    // The four grid corners, where some neighbours fall outside the grid.
    map[0] = map[kSide - 1] = map[(kSide - 1) * kSide] = map[kSide * kSide - 1] = 1;
    std::vector<float> planes[3];
    std::vector<std::uint8_t> flags[3];
    // Picked uniformly, so about two thirds of the pixels are in range, one sixth under and one
    // sixth over.
    const std::uint8_t kinds[] = {0, 0, 0, 0, 2, 4};
    for (int p = 0; p < 3; ++p) {
        planes[p].resize(kSide * kSide);
        flags[p].resize(kSide * kSide);
        for (std::size_t i = 0; i < planes[p].size(); ++i) {
            planes[p][i] = std::uniform_real_distribution<float>(0.0f, 9000.0f)(random);
            flags[p][i] = kinds[random() % std::size(kinds)];
        }
    }
    // The copies must be taken before the scan below, which fills the planes in place.
    auto listPlanes = planes;
    auto listFlags = flags;
    float* const scanned[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    std::uint8_t* const scannedFlags[3] = {flags[0].data(), flags[1].data(), flags[2].data()};
    RawConversion::FillDefectRows(map.data(), scanned, scannedFlags, 0, kSide);
    std::vector<std::int32_t> defects;
    // A list entry is the flat index row * kSide + column, the same index the map uses.
    for (int i = 0; i < kSide * kSide; ++i)
        if (map[i] != 0) defects.push_back(i);
    float* const listed[3] = {listPlanes[0].data(), listPlanes[1].data(), listPlanes[2].data()};
    std::uint8_t* const listedFlags[3] = {listFlags[0].data(), listFlags[1].data(), listFlags[2].data()};
    const int count = static_cast<int>(defects.size());
    // The bounds count * band / 3 meet without gap or overlap: 10 defects split into 0-3, 3-6 and
    // 6-10. Order does not matter because a fill reads only pixels that are not defective, so no
    // fill depends on another's result.
    for (const int band : {2, 0, 1}) // out of order, as free threads take them
        RawConversion::FillDefectList(map.data(), defects.data(), listed, listedFlags, count * band / 3,
                                      count * (band + 1) / 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(0, std::memcmp(planes[p].data(), listPlanes[p].data(), planes[p].size() * sizeof(float)));
        EXPECT_EQ(flags[p], listFlags[p]);
    }
}

// Whole rows of mixed pixels: every flag next to every other, differences beyond 32 bits, with
// and without smear.
TEST(ConvertRows, MixedRowsMatchThePlainFormBitForBit) {
    std::mt19937 random(13);
    // Includes the saturation values for both accumulations tested, 16383 and 3 * 16383, which
    // random draws would seldom hit.
    const std::int32_t extremes[] = {INT32_MIN, INT32_MAX, -1, 0, 16383, 3 * 16383};
    for (const int accumulation : {1, 3}) {
        for (const bool withSmear : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << accumulation << (withSmear ? " with smear" : " without smear"));
            constexpr int kRows = 4;
            std::vector<std::int32_t> bright(kRows * kSide), dark(kRows * kSide);
            std::vector<float> smear(kSide);
            for (int i = 0; i < kRows * kSide; ++i) {
                // Reaches up to just under 17000 per accumulation, beyond saturation. The cast
                // gives both returns the same type, which the lambda's return type deduction
                // requires.
                const auto pick = [&] {
                    const unsigned kind = random() % 10;
                    if (kind == 0) return extremes[random() % std::size(extremes)];
                    return static_cast<std::int32_t>(random() % (accumulation * 17000));
                };
                bright[i] = pick();
                // Mostly small dark values, with a third drawn like bright so that bright below
                // dark also occurs.
                dark[i] = random() % 3 == 0 ? pick() : static_cast<std::int32_t>(random() % 400);
            }
            for (float& s : smear)
                s = std::uniform_real_distribution<float>(-20.0f, 80.0f)(random);
            const float* smearOrNone = withSmear ? smear.data() : nullptr;
            std::vector<float> plane(kRows * kSide, -9.0f), expected(kRows * kSide);
            std::vector<std::uint8_t> flags(kRows * kSide, 9), expectedFlags(kRows * kSide);
            for (int i = 0; i < kRows * kSide; ++i) {
                // Subtracted in 64 bits: INT32_MAX - INT32_MIN is 4294967295, which would overflow
                // 32. The smear then comes off the rounded float, one value per column shared by
                // all rows.
                float v = static_cast<float>(std::int64_t(bright[i]) - dark[i]);
                if (smearOrNone) v -= smear[i % kSide];
                std::uint8_t flag = 0;
                if (bright[i] == accumulation * 16383)
                    flag = 4;
                else if (v < 0.0f)
                    v = 0.0f, flag = 2;
                else if (v >= static_cast<float>(accumulation * 8000))
                    flag = 4;
                expected[i] = v;
                expectedFlags[i] = flag;
            }
            for (const int lanes : {1, 4, 8}) {
                SCOPED_TRACE(lanes);
                // Reset for each lane count, so that results left by the previous one cannot hide
                // a pixel that was not written.
                std::fill(plane.begin(), plane.end(), -9.0f);
                std::fill(flags.begin(), flags.end(), 9);
                RawConversion::ConvertRowsWith(lanes, bright.data(), dark.data(), smearOrNone, accumulation,
                                               plane.data(), flags.data(), 0, kRows);
                EXPECT_EQ(0, std::memcmp(expected.data(), plane.data(), plane.size() * sizeof(float)));
                EXPECT_EQ(expectedFlags, flags);
            }
        }
    }
}
