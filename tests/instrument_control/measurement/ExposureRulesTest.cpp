// The pure rules of a measurement: the automatic exposure's row step, the multi-exposure plans and
// the expected acquisition time and the bound of a capture's wait.
#include "instrument_control/condition/ExposureTable.h"
#include "instrument_control/measurement/CaptureWait.h"
#include "instrument_control/measurement/ExpectedTime.h"
#include "instrument_control/measurement/ExposureAdjustment.h"
#include "instrument_control/measurement/MultiExposurePlan.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

using zy::ExposureAdjustment;
using zy::MultiExposurePlan;

// Levels above 10000 halve the row with integer division (19 becomes 9), and levels from 7801 take
// one row back. Below 2400 the chosen level is doubled until it reaches the range, one row per
// doubling: 1000, 2000, 4000 adds two rows. If all three levels are far too dark, five rows are
// added at once. Moves up stop at the last row, rowCount - 1.
TEST(ExposureAdjustment, RowStepFromTheLevels) {
    struct Case {
        const char* name;
        // The order is Y, X, Z. X counts only when strictly largest: with Y and X both 300 and Z
        // 219, Z is used, and its four doublings (219 to 3504) lead from row 3 to row 7.
        std::int32_t y, x, z;
        int row, rowCount;
        int result;
        bool changed;
        int newRow;
    } cases[] = {
        {"far too bright halves the row", 10001, 0, 0, 8, 20, zy::RESULT_OK, true, 4},
        {"far too bright at row 0", 10001, 0, 0, 0, 20, zy::ERR_EXPOSURE_TOO_BRIGHT, false, 0},
        {"bright takes one row back", 8000, 100, 100, 5, 20, zy::RESULT_OK, true, 4},
        {"bright at row 0", 7801, 0, 0, 0, 20, zy::ERR_EXPOSURE_TOO_BRIGHT, false, 0},
        {"7800 is not bright yet", 7800, 0, 0, 5, 20, zy::RESULT_OK, false, 5},
        {"2400 keeps the row", 2400, 0, 0, 7, 20, zy::RESULT_OK, false, 7},
        {"all far too dark adds five rows", 100, 100, 100, 3, 20, zy::RESULT_OK, true, 8},
        {"five rows are capped at the last", 100, 100, 100, 17, 20, zy::RESULT_OK, true, 19},
        {"Y 1000 doubles twice", 1000, 300, 300, 3, 20, zy::RESULT_OK, true, 5},
        {"Z larger than Y is taken", 300, 300, 1000, 3, 20, zy::RESULT_OK, true, 5},
        {"X strictly largest is taken", 300, 1800, 300, 3, 20, zy::RESULT_OK, true, 4},
        {"X tied with Y is not taken", 300, 300, 219, 3, 20, zy::RESULT_OK, true, 7},
        {"doublings are capped at the last row", 219, 0, 0, 17, 20, zy::RESULT_OK, true, 19},
        {"all below 200 on the last row", 150, 150, 150, 19, 20, zy::ERR_EXPOSURE_TOO_DARK, false, 19},
        {"one level of 200 on the last row is accepted", 250, 0, 0, 19, 20, zy::RESULT_OK, false, 19},
        {"far too bright on the last row still moves", 16383, 0, 0, 19, 20, zy::RESULT_OK, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExposureAdjustment::Step step =
            ExposureAdjustment::AdjustExposureRow(c.y, c.x, c.z, c.row, c.rowCount);
        EXPECT_EQ(step.result, c.result);
        EXPECT_EQ(step.changed, c.changed);
        // newRow is compared only when the row moved; in the other cases the column has no effect.
        if (c.changed) {
            EXPECT_EQ(step.row, c.newRow);
        }
    }
}

// Variant 0 has start rows 0 to 19 and its plans end at row 19; variant 1 has one row fewer and
// ends at 18. A plan begins at its start row and climbs to that last row, so a later start gives a
// shorter plan.
TEST(MultiExposurePlan, FreeRunningTablesOfBothVariants) {
    struct Case {
        int variant, lens, startRow;
        std::vector<int> rows;
    } cases[] = {
        {0, 0, 0, {0, 3, 6, 9, 11, 14, 17, 19}},
        {0, 4, 1, {1, 4, 7, 9, 11, 14, 17, 19}},
        {0, 0, 5, {5, 8, 10, 12, 14, 17, 19}},
        {0, 2, 7, {7, 9, 11, 13, 15, 17, 19}},
        {0, 0, 10, {10, 12, 14, 17, 19}},
        {0, 0, 16, {16, 18, 19}},
        {0, 0, 18, {18, 19}},
        {0, 0, 19, {19}},
        {1, 0, 0, {0, 3, 6, 9, 11, 14, 16, 18}},
        {1, 3, 7, {7, 9, 11, 13, 15, 17, 18}},
        {1, 0, 13, {13, 15, 17, 18}},
        {1, 0, 16, {16, 18}},
        {1, 0, 18, {18}},
        // Start rows and keys without an entry measure the start row alone.
        {1, 0, 19, {19}},
        {2, 0, 4, {4}},
        {0, 5, 4, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "variant " << c.variant << " lens " << c.lens << " start " << c.startRow);
        MultiExposurePlan plan;
        plan.Clear();
        // A nonzero value set after Clear shows whether Build resets the progress counter.
        plan.done = 3;
        plan.startRow = static_cast<std::int16_t>(c.startRow);
        plan.Build(c.variant, c.lens);
        ASSERT_EQ(plan.count, static_cast<int>(c.rows.size()));
        EXPECT_EQ(std::vector<int>(plan.rows, plan.rows + plan.count), c.rows);
        for (int i = plan.count; i < MultiExposurePlan::kMaxExposures; ++i)
            EXPECT_EQ(plan.rows[i], 0);
        EXPECT_EQ(plan.done, 3); // kept
    }
    // The caller supplies the array, and the return value is the number of entries for that
    // variant and lens, at most 20 in these checks. A lens without a table gives 0, which leads to
    // the plans of a single row above.
    zy::tagMULTI_EXPOSURE_TABLE table[20];
    EXPECT_EQ(MultiExposurePlan::GetMultiExposureTable(table, 0, 1), 20);
    EXPECT_EQ(MultiExposurePlan::GetMultiExposureTable(table, 1, 4), 19);
    EXPECT_EQ(MultiExposurePlan::GetMultiExposureTable(table, 1, 5), 0);
}

// The exposures are spread evenly from the start row to the last row, both included. The number of
// remaining rows sets the count, and the step is the distance divided by count - 1. For 13 rows
// from row 2, 11 remain, which gives 6 exposures and a step of 10 / 5 = 2.
TEST(MultiExposurePlan, SynchronisedPlans) {
    struct Case {
        int rowCount, startRow;
        std::vector<int> rows;
    } cases[] = {
        {13, 2, {2, 4, 6, 8, 10, 12}},
        {13, 12, {12}},
        // 17 / 6 as a single-precision step: the fourth row is 8.9999998, not 9.
        {18, 0, {0, 3, 6, 8, 11, 14, 17}},
        {18, 15, {15, 17}},
        {18, 14, {14, 16, 17}},
        {10, 3, {3, 5, 7, 9}},
        {10, 12, {12}}, // beyond the table: one exposure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowCount << " rows from " << c.startRow);
        MultiExposurePlan plan;
        plan.Clear();
        plan.startRow = static_cast<std::int16_t>(c.startRow);
        // Rows between the ends are rounded to the nearest: from 14 to 17 in three exposures the
        // step is 1.5, and 15.5 becomes 16.
        plan.BuildSync(c.rowCount);
        ASSERT_EQ(plan.count, static_cast<int>(c.rows.size()));
        EXPECT_EQ(std::vector<int>(plan.rows, plan.rows + plan.count), c.rows);
    }
    // The count table by the rows that remain.
    const int counts[] = {0, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 7, 7};
    // With no rows remaining the count is 0, although BuildSync still plans one exposure for a
    // start row beyond the table.
    for (int remaining = 0; remaining <= 18; ++remaining) {
        SCOPED_TRACE(remaining);
        EXPECT_EQ(MultiExposurePlan::SyncExposureCount(18, 18 - remaining), counts[remaining]);
    }
}

TEST(ExpectedTime, AcquisitionTimes) {
    std::vector<zy::tagExposureInfo> rows;
    zy::ExposureTable::BuildExposureTable(rows, 1, 0, -1.0);
    ASSERT_EQ(rows.size(), 19u);
    const zy::FrameList five = zy::FrameList::For(0, 0);
    // The default row: (2 x (15,625 + 30,000) + 3 x (31,250 + 30,000) + 5 x 300,000 + 1,000,000) / 1000.
    EXPECT_EQ(zy::ExpectedTime::Single(five, rows[11], 1), 2775);
    // Single filter pair 1 counts frames 0 and 1 (channel A), pair 0 frames 2 and 4 (channel B).
    EXPECT_EQ(zy::ExpectedTime::Single(zy::FrameList::For(1, 1), rows[11], 1),
              (2 * 45625 + 600000 + 1000000) / 1000);
    // Four reads multiply the exposure and its 30,000 us, but not the 300,000 us per frame: 8 x
    // 61,250 + 600,000 + 1,000,000 gives 2090 ms.
    EXPECT_EQ(zy::ExpectedTime::Single(zy::FrameList::For(1, 0), rows[11], 4),
              (8 * 61250 + 600000 + 1000000) / 1000);

    MultiExposurePlan plan;
    plan.Clear();
    plan.count = 2;
    plan.rows[0] = 11;
    plan.rows[1] = 12;
    // Row 12 doubles the exposures of row 11, so its frames take 1,900,000 us. Each exposure of
    // the plan carries its own 1,000,000 us, and 200,000 us are added once for the pair, which
    // makes 5875 ms.
    const std::uint64_t row12 = 2 * (31250 + 30000) + 3 * (62500 + 30000) + 1500000;
    EXPECT_EQ(zy::ExpectedTime::Plan(five, rows, plan, rows[11], 1),
              static_cast<std::int32_t>((2775000 + 200000 + row12 + 1000000) / 1000));
    // The longest plan with 256 reads does not wrap.
    plan.Build(1, 0);
    EXPECT_EQ(plan.count, 8);
    // Only a lower bound is checked. Above 2,000,000 ms the sum in microseconds exceeds
    // 2,000,000,000, at the edge of a signed 32-bit integer, so it needs a wider type until it is
    // divided.
    const std::int32_t longest = zy::ExpectedTime::Plan(five, rows, plan, rows[11], 256);
    EXPECT_GT(longest, 2000000);
}

// The factor of four is applied before rounding down to milliseconds: 1345.625 x 4 = 5382.5 gives
// 5382, whereas rounding first would give 5380. In the longest case the reads alone take
// 2,567,679,744 us, more than a signed 32-bit integer holds.
TEST(CaptureWait, BoundIsFourTimesTheCapturesExpectedTime) {
    struct Case {
        std::int32_t exposureUs;
        int accumulation;
        long long boundMs;
    } cases[] = {
        {15625, 1, 5382},         // 4 x (15.625 + 30 + 300 + 1000 ms)
        {1000, 0, 5324},          // no count still takes one read
        {-5, 1, 5320},            // a negative exposure counts as none
        {9999999, 256, 10275918}, // the longest row: 43 minutes, no wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exposureUs);
        EXPECT_EQ(zy::CaptureWait::Bound(c.exposureUs, c.accumulation).count(), c.boundMs);
    }
}
