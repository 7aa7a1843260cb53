/*
 * Pins down the rows that BuildExposureTable produces for variants 0 and 1, first as bare row
 * counts over many inputs, then as values in chosen rows. A frequency of -1 asks for the
 * free-running table, a positive one for a table synchronised to it. Count builds into a throwaway
 * vector, while the other tests keep the vector and read exposures, factors, gain indices and ND
 * steps from it.
 */
#include "instrument_control/condition/ExposureTable.h"

#include <gtest/gtest.h>

using zy::ExposureTable;
using zy::tagExposureInfo;

namespace {
int Count(int variant, int lens, double frequency) {
    std::vector<tagExposureInfo> rows;
    return ExposureTable::BuildExposureTable(rows, variant, lens, frequency);
}
} // namespace

TEST(ExposureTable, RowCounts) {
    // Lens 5, variant 2 and a frequency of 0 give no rows. Where both variants yield rows for the
    // same frequency, variant 1 has one fewer, such as 12 against 13 at 60 Hz.
    struct Case {
        int variant, lens;
        double frequency;
        int rows;
    } cases[] = {
        {0, 0, -1.0, 20}, {0, 4, -1.0, 20},   {1, 0, -1.0, 19},   {1, 3, -1.0, 19}, {0, 5, -1.0, 0},
        {2, 0, -1.0, 0},  {0, 0, 0.0, 0},     {1, 0, 0.0, 0},     {0, 0, 4.0, 10},  {0, 0, 50.0, 13},
        {0, 0, 60.0, 13}, {0, 0, 1000.0, 17}, {0, 0, 2000.0, 18}, {1, 0, 4.0, 9},   {1, 0, 50.0, 12},
        {1, 0, 60.0, 12}, {1, 0, 1000.0, 16}, {1, 0, 2000.0, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "variant " << c.variant << " lens " << c.lens << " f " << c.frequency);
        EXPECT_EQ(c.rows, Count(c.variant, c.lens, c.frequency));
    }
}

TEST(ExposureTable, FreeRunningRowsOfBothVariants) {
    std::vector<tagExposureInfo> rows;
    ExposureTable::BuildExposureTable(rows, 0, 0, -1.0);
    EXPECT_EQ(488, rows[0].exposureA);
    // Free-running factors are 15625 divided by the whole-number exposure: 15625 / 488 = 32.018444
    // and 15625 / 977 = 15.992835.
    EXPECT_FLOAT_EQ(32.018444f, rows[0].exposureFactorA);
    EXPECT_EQ(977, rows[0].exposureB);
    EXPECT_FLOAT_EQ(15.992835f, rows[0].exposureFactorB);
    EXPECT_EQ(6, rows[0].ndStep);
    const int ndOfRows5to11[] = {6, 5, 4, 3, 2, 1, 0};
    for (int r = 5; r <= 11; ++r) {
        EXPECT_EQ(15625, rows[r].exposureA);
        EXPECT_EQ(31250, rows[r].exposureB);
        EXPECT_EQ(ndOfRows5to11[r - 5], rows[r].ndStep);
    }
    EXPECT_EQ(500000, rows[16].exposureA);
    EXPECT_FLOAT_EQ(0.015625f, rows[16].exposureFactorB);
    // The last three rows hold both exposures at 1000000 and change the gain index instead; index
    // 0 has factor 1.0, 1 has 0.5 and 2 has 0.25.
    const int gains[3][2] = {{0, 1}, {1, 2}, {2, 2}};
    const float factors[3][2] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.25f, 0.25f}};
    for (int r = 17; r < 20; ++r) {
        EXPECT_EQ(1000000, rows[r].exposureA);
        EXPECT_EQ(1000000, rows[r].exposureB);
        EXPECT_EQ(gains[r - 17][0], rows[r].gainIndexA);
        EXPECT_EQ(gains[r - 17][1], rows[r].gainIndexB);
        EXPECT_EQ(factors[r - 17][0], rows[r].gainFactorA);
        EXPECT_EQ(factors[r - 17][1], rows[r].gainFactorB);
    }
    // The vector still holds the 20 rows of variant 0, so these checks also need the builder to
    // replace old rows.
    ExposureTable::BuildExposureTable(rows, 1, 2, -1.0);
    EXPECT_EQ(1000000, rows[17].exposureA);
    EXPECT_EQ(2000000, rows[17].exposureB);
    EXPECT_FLOAT_EQ(0.0078125f, rows[17].exposureFactorB);
    EXPECT_EQ(2000000, rows[18].exposureA);
    EXPECT_EQ(0, rows[18].gainIndexB);
}

TEST(ExposureTable, SynchronisedAt60Hz) {
    std::vector<tagExposureInfo> rows;
    ASSERT_EQ(13, ExposureTable::BuildExposureTable(rows, 0, 0, 60.0));
    // Channel A runs 2, 4, 8, 16 and 32 periods of 1/60 s: 2 / 60 s is 33333 us, 32 / 60 s is
    // 533333 us. B is twice A until it meets the same limit, after which the gain indices rise.
    struct Expected {
        int a, b, gainA, gainB, nd;
    } expected[] = {
        {33333, 66667, 0, 0, 6},   {33333, 66667, 0, 0, 5},   {33333, 66667, 0, 0, 4},
        {33333, 66667, 0, 0, 3},   {33333, 66667, 0, 0, 2},   {33333, 66667, 0, 0, 1},
        {33333, 66667, 0, 0, 0},   {66667, 133333, 0, 0, 0},  {133333, 266667, 0, 0, 0},
        {266667, 533333, 0, 0, 0}, {533333, 533333, 0, 1, 0}, {533333, 533333, 1, 2, 0},
        {533333, 533333, 2, 2, 0},
    };
    for (int r = 0; r < 13; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(expected[r].a, rows[r].exposureA);
        EXPECT_EQ(expected[r].b, rows[r].exposureB);
        EXPECT_EQ(expected[r].gainA, rows[r].gainIndexA);
        EXPECT_EQ(expected[r].gainB, rows[r].gainIndexB);
        EXPECT_EQ(expected[r].nd, rows[r].ndStep);
    }
    // Factors come from the unrounded single-precision quotients.
    EXPECT_FLOAT_EQ(15625.0f / (1000000.0f / 30.0f), rows[0].exposureFactorA);
    EXPECT_FLOAT_EQ(15625.0f / (2000000.0f / 3.75f), rows[12].exposureFactorB);
    EXPECT_EQ(0.25f, rows[12].gainFactorA);

    ASSERT_EQ(12, ExposureTable::BuildExposureTable(rows, 1, 0, 60.0));
    // Variant 1 goes one doubling further, to 64 periods or 1066667 us, before A catches up with
    // B.
    EXPECT_EQ(533333, rows[10].exposureA);
    EXPECT_EQ(1066667, rows[10].exposureB);
    EXPECT_EQ(1066667, rows[11].exposureA);
    EXPECT_EQ(1066667, rows[11].exposureB);
    for (int r = 1; r < 12; ++r)
        EXPECT_GE(rows[r].exposureA, rows[r - 1].exposureA);
}

TEST(ExposureTable, SynchronisedAt1000HzStartsWithShortRows) {
    std::vector<tagExposureInfo> rows;
    ASSERT_EQ(17, ExposureTable::BuildExposureTable(rows, 0, 0, 1000.0));
    // With periods of 1 ms these are 2, 4 and 8 periods. They stay at ND 6; the ND step falls only
    // once A has reached 16000.
    const int shortA[] = {2000, 4000, 8000};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(shortA[r], rows[r].exposureA);
        EXPECT_EQ(2 * shortA[r], rows[r].exposureB);
        EXPECT_EQ(6, rows[r].ndStep);
    }
    for (int r = 3; r < 9; ++r) {
        EXPECT_EQ(16000, rows[r].exposureA);
        EXPECT_EQ(32000, rows[r].exposureB);
        EXPECT_EQ(9 - r, rows[r].ndStep);
    }
}
