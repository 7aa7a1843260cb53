/*
 * Checks how the X, Y and Z planes of a record are turned into working planes: copied or reduced
 * to a smaller size, then optionally marked for invalid pixels and passed to an image corrector.
 * Small hand-made blocks pin the rules one by one, and the last test compares the reduction with a
 * plainly written version over whole planes of pseudo-random data. Sentinel values travel inside
 * the planes, so they have to be told apart from measurements at each stage.
 */
#include "app/core/WorkingPlanes.h"
#include "app/core/DataFile.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

using namespace zy;

namespace {

// Distance between the planes in a working buffer. It stays the same after a reduction: plane p
// starts at p * kSlot, and its rows are then packed size values apart.
constexpr std::size_t kSlot = DataRecord::kPlaneValues;
constexpr float V = 1.0f; // marks a valid pixel in the tables below

struct Pixel {
    float x, y, z;
};

// A record whose first block (rows and columns 0 .. edge-1) holds the pixels row by row.
DataRecord BlockRecord(int n, int edge, const std::vector<Pixel>& pixels) {
    DataRecord record;
    record.size = static_cast<std::int16_t>(n);
    for (int r = 0; r < edge; ++r)
        for (int c = 0; c < edge; ++c) {
            const Pixel& p = pixels[std::size_t(r * edge + c)];
            // Source rows lie 980 values apart whatever the record's size is, so n does not enter
            // the index.
            record.Plane(0)[r * 980 + c] = p.x;
            record.Plane(1)[r * 980 + c] = p.y;
            record.Plane(2)[r * 980 + c] = p.z;
        }
    return record;
}

} // namespace

TEST(WorkingPlanes, ReductionTakesTheDominantCategoryWithOverUnderErrorValidTies) {
    // Each of these has its sentinel in one channel, and in a different one, to show that a single
    // bad channel decides the category of the whole pixel.
    const Pixel over{OverRangeValue, 1, 1};
    const Pixel under{2, UnderRangeValue, 2};
    const Pixel error{3, 3, ErrorValue};
    struct Case {
        const char* what;
        int edge;
        std::vector<Pixel> pixels;
        std::array<float, 3> expected;
    };
    // 12 valid, 7 under and 6 error pixels. The bad ones outnumber the valid 13 to 12 together,
    // but the categories are counted separately, so valid wins.
    std::vector<Pixel> twelveSevenSix;
    for (int i = 0; i < 25; ++i)
        twelveSevenSix.push_back(i < 12   ? Pixel{float(i), float(2 * i), float(3 * i)}
                                 : i < 19 ? under
                                          : error);
    // 66 / 12 = 5.5 for X, and so 11 for Y and 16.5 for Z.
    const float mean12 = (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11) / 12.0f;
    const Case cases[] = {
        {"two valid, two over: over wins the tie",
         2,
         {{V, V, V}, over, {V, V, V}, over},
         {OverRangeValue, OverRangeValue, OverRangeValue}},
        {"two under, two error: under wins",
         2,
         {under, error, error, under},
         {UnderRangeValue, UnderRangeValue, UnderRangeValue}},
        {"two error, two valid: error wins",
         2,
         {error, {V, V, V}, error, {V, V, V}},
         {ErrorValue, ErrorValue, ErrorValue}},
        {"one Y error, three valid: the mean of the three",
         2,
         {{2, 4, 6}, {9, ErrorValue, 9}, {4, 8, 12}, {6, 12, 18}},
         {4, 8, 12}},
        {"12 valid, 7 under, 6 error: the mean of the valid",
         5,
         twelveSevenSix,
         {mean12, 2 * mean12, 3 * mean12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // N = 980 reduced to 490 or 196 gives blocks of 2 x 2 and 5 x 5.
        const DataRecord record = BlockRecord(980, c.edge, c.pixels);
        // -7 is neither a sentinel nor an expected result, so a place that still holds it was not
        // written.
        std::vector<float> working(3 * kSlot, -7.0f);
        ReduceXyzPlanes(working.data(), record, 980 / c.edge);
        EXPECT_EQ(working[0], c.expected[0]);
        EXPECT_EQ(working[kSlot], c.expected[1]);
        EXPECT_FLOAT_EQ(working[2 * kSlot], c.expected[2]);
        EXPECT_EQ(working[1], 0.0f);              // the next block: zeros
        EXPECT_EQ(working[3 * kSlot - 1], -7.0f); // the slot past size x size is not written
    }
}

TEST(WorkingPlanes, ReductionOfAnUnevenStepReadsWholeSourcePixels) {
    // N 5 to size 2: step 2.5; the second block starts at y = 2.5 and so reads rows 2, 3 and 4.
    DataRecord record;
    // Just the Y plane is filled. The zeros left in X and Z count as valid, so they do not turn a
    // block into a sentinel.
    record.size = 5;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            record.Plane(1)[r * 980 + c] = float(r * 10 + c);
    std::vector<float> working(3 * kSlot, 0.0f);
    ReduceXyzPlanes(working.data(), record, 2);
    // Block 0 covers 0 to 2.5 and reads rows and columns 0 to 2, giving 99 / 9 = 11.
    EXPECT_FLOAT_EQ(working[kSlot + 0], (0 + 1 + 2 + 10 + 11 + 12 + 20 + 21 + 22) / 9.0f);
    // Index 3 is row 1, column 1 of the 2 x 2 result: 297 / 9 = 33. Pixel 22 belongs to both
    // blocks, since row and column 2 are cut by the border at 2.5.
    EXPECT_FLOAT_EQ(working[kSlot + 3], (22 + 23 + 24 + 32 + 33 + 34 + 42 + 43 + 44) / 9.0f);
}

TEST(WorkingPlanes, ExclusionMarksByThresholdOfTheChosenChannelAndLeavesSentinels) {
    struct Case {
        float percent;
        int channel;
        std::vector<int> marked; // indices that become UnderRangeValue
    };
    // Judged plane values: index 0 is a sentinel, the rest 10, 20, 30, 40, 50.
    const Case cases[] = {
        {0.0f, 0, {1}},        {100.0f, 0, {1, 2, 3, 4, 5}},
        {50.0f, 0, {1, 2, 3}}, {25.0f, 1, {4, 5}}, // X runs the other way
        {25.0f, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% channel " << c.channel);
        std::vector<float> planes(3 * kSlot, 0.0f);
        const float values[6] = {ErrorValue, 10, 20, 30, 40, 50};
        for (int i = 0; i < 6; ++i) {
            // X falls as Y and Z rise, so judging by X marks the other end of the row: its values
            // 20 and 10 sit at indices 4 and 5.
            planes[i] = 60 - values[i];
            planes[kSlot + i] = values[i];
            planes[2 * kSlot + i] = values[i];
        }
        // The loop stored 60 - ErrorValue here, which is no sentinel; this puts one back.
        planes[0] = ErrorValue;
        // The sizes 3 and 2 cover just the six filled pixels. The zeros behind them must stay out,
        // as a 0 would become the minimum and shift the limit.
        ASSERT_EQ(ExcludeInvalidPixels(planes.data(), 3, c.channel, 2, c.percent), 0);
        for (int i = 1; i < 6; ++i) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
            EXPECT_EQ(planes[kSlot + i] == UnderRangeValue, marked) << i;
            // The mark goes to X and Y alike, whichever plane was judged.
            EXPECT_EQ(planes[i] == UnderRangeValue, marked) << i;
        }
        // An error pixel stays an error and is not turned into an under-range one.
        EXPECT_EQ(planes[kSlot], ErrorValue);
    }
    // Without planes the function returns 4 instead of the 0 it gives on success.
    EXPECT_EQ(ExcludeInvalidPixels(nullptr, 3, 0, 3, 5.0f), 4);
}

TEST(WorkingPlanes, SettingsCopyReduceAndRefuseADataSizeAboveN) {
    DataRecord record;
    // Positive values from 1 to 977, so no sentinel can occur, and 977 does not divide the row
    // length of 980, so neighbouring rows differ.
    for (std::size_t i = 0; i < 3 * kSlot; ++i)
        record.xyz[i] = float(i % 977) + 1.0f;
    std::vector<float> working(3 * kSlot, 0.0f);
    ASSERT_EQ(ApplyDataSettingsToXyz(working.data(), &record), 1);
    EXPECT_TRUE(working == record.xyz);

    record.dataSettings.dataSize = 490;
    record.dataSettings.invalidPixelExclusion = 1;
    // At 100% the limit is the maximum itself, so the whole reduced plane is marked; its first and
    // last pixel are checked below.
    record.dataSettings.invalidPixelThreshold = 100.0f;
    ASSERT_EQ(ApplyDataSettingsToXyz(working.data(), &record), 1);
    EXPECT_EQ(working[0], UnderRangeValue);
    EXPECT_EQ(working[490 * 490 - 1], UnderRangeValue);
    // Still the value copied by the first call, as both calls use the same buffer.
    EXPECT_EQ(working[490 * 490], record.xyz[490 * 490]); // beyond the reduced plane: untouched

    DataRecord small;
    small.size = 490;
    // Reduction goes downwards only: 980 from a record of 490 is refused with 0, before the buffer
    // is written.
    small.dataSettings.dataSize = 980;
    std::vector<float> kept(3 * kSlot, 5.0f);
    EXPECT_EQ(ApplyDataSettingsToXyz(kept.data(), &small), 0);
    EXPECT_EQ(kept[0], 5.0f);
    EXPECT_EQ(ApplyDataSettingsToXyz(nullptr, &small), 0);
    EXPECT_EQ(ApplyDataSettingsToXyz(kept.data(), nullptr), 0);
}

TEST(WorkingPlanes, ImageCorrectionRunsOnlyWhenSwitchedOn) {
    struct Recorder : ImageCorrector {
        int calls = 0;
        int size = 0;
        void ApplyImageCorrection(float*, int s, const DataSettingsRecord&, const DataRecord&) override {
            ++calls;
            size = s;
        }
    } corrector;
    DataRecord record;
    record.dataSettings.dataSize = 196;
    std::vector<float> working(3 * kSlot, 0.0f);
    // Image correction is off in a fresh record, so passing a corrector is not enough to have it
    // run.
    ApplyDataSettingsToXyz(working.data(), &record, &corrector);
    EXPECT_EQ(corrector.calls, 0);
    record.dataSettings.imageCorrection = 1;
    ApplyDataSettingsToXyz(working.data(), &record, &corrector);
    EXPECT_EQ(corrector.calls, 1);
    // The corrector is given the reduced size, not the record's own.
    EXPECT_EQ(corrector.size, 196);
}

TEST(WorkingPlanes, ReductionEqualsThePlainBlockRuleBitForBit) {
    // Random planes with scattered sentinels and NaNs against the rule written out plainly.
    DataRecord record;
    // A fixed seed gives the same planes on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits, which is well defined.
    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (std::size_t i = 0; i < 3 * kSlot; ++i) {
        const std::uint32_t r = next();
        record.xyz[i] = (r % 101 == 0)   ? OverRangeValue
                        : (r % 103 == 0) ? UnderRangeValue
                        : (r % 107 == 0) ? ErrorValue
                        : (r % 997 == 0) ? std::numeric_limits<float>::quiet_NaN()
                                         : float(r % 100000) * 0.0137f;
    }
    // Both sizes divide 980 evenly, into steps of 2 and 5, so the integer step is exact and the
    // blocks do not overlap.
    for (int size : {490, 196}) {
        SCOPED_TRACE(size);
        const int step = 980 / size;
        std::vector<float> working(3 * kSlot, 0.0f);
        ReduceXyzPlanes(working.data(), record, size);
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                int counts[4] = {0, 0, 0, 0};
                float sum[3] = {0, 0, 0};
                for (int y = j * step; y < (j + 1) * step; ++y)
                    for (int x = i * step; x < (i + 1) * step; ++x) {
                        float v[3];
                        for (int p = 0; p < 3; ++p)
                            v[p] = record.Plane(p)[y * 980 + x];
                        const auto any = [&](float limit) {
                            return v[0] <= limit || v[1] <= limit || v[2] <= limit;
                        };
                        // The order of the tests matters: the limits rise from over to under to
                        // error, so an over-range value would also satisfy the later ones. NaN
                        // fails each comparison, counts as valid and makes the mean of its block
                        // NaN.
                        const int c = any(OverRangeValue)    ? 0
                                      : any(UnderRangeValue) ? 1
                                      : any(ErrorValue)      ? 2
                                                             : 3;
                        ++counts[c];
                        if (c == 3)
                            for (int p = 0; p < 3; ++p)
                                sum[p] += v[p];
                    }
                // Strictly greater keeps the earlier category on a tie, which gives the order
                // over, under, error, valid. With 2 over and 2 valid, the block becomes
                // over-range.
                int best = 0;
                for (int c = 1; c < 4; ++c)
                    if (counts[c] > counts[best]) best = c;
                const float sentinels[3] = {OverRangeValue, UnderRangeValue, ErrorValue};
                for (int p = 0; p < 3; ++p) {
                    // The sum is built in float, row by row. Another order of adding could differ
                    // in the last bit and fail the comparison.
                    const float expected = best == 3 ? sum[p] / float(counts[3]) : sentinels[best];
                    const float got = working[p * kSlot + std::size_t(j) * size + i];
                    // Compared as bytes because NaN is not equal to itself. ASSERT stops at the
                    // first difference instead of reporting hundreds of thousands.
                    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << j << " " << i << " " << p;
                }
            }
    }
}
