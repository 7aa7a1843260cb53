/*
 * Checks the measurement condition held by ConditionRecord and the exposure table that goes with
 * it. A candidate condition is validated field by field, and only an accepted one is stored; a
 * change of synchronisation also rebuilds the table, whose length in turn limits the row that may
 * be chosen. ApplyExposureRow then turns one table row into a fixed series of device commands,
 * which a fake records and answers. In the results 1 means success, and a refused call or failed
 * command gives its own code.
 */
#include "instrument_control/condition/ConditionRecord.h"

#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>

using zy::ConditionRecord;

namespace {

// Records the command lines and answers from a per-command queue (1 when empty).
class FakeCommands : public zy::ExposureCommands {
public:
    std::vector<std::string> sent;
    // Keyed by the three-letter command name without its arguments, so all FST calls draw on one
    // queue in the order they are sent.
    std::map<std::string, std::deque<int>> answers;

    int SendFin(int n) override { return Answer("FIN," + std::to_string(n)); }
    int SendFst(int a, int b) override {
        return Answer("FST," + std::to_string(a) + "," + std::to_string(b));
    }
    int SendSss(int exposure) override { return Answer("SSS," + std::to_string(exposure)); }
    int SendSag(int gainIndex) override { return Answer("SAG," + std::to_string(gainIndex)); }
    int SendSat(std::int16_t accumulation) override { return Answer("SAT," + std::to_string(accumulation)); }

private:
    // The line is recorded before the answer is chosen, so a command that fails still appears in
    // sent. With {-5010, 1} queued for FST, the first call fails, the second succeeds, and later
    // ones get the default 1.
    int Answer(const std::string& line) {
        sent.push_back(line);
        auto& queue = answers[line.substr(0, 3)];
        if (queue.empty()) return 1;
        const int result = queue.front();
        queue.pop_front();
        return result;
    }
};

} // namespace

TEST(ConditionRecord, Defaults) {
    ConditionRecord record;
    const InstrumentCondition& c = record.Condition();
    EXPECT_EQ(0, c.lens);
    EXPECT_EQ(0, c.focusIndex);
    EXPECT_EQ(1, c.exposureMode);
    EXPECT_EQ(0, c.syncMode);
    EXPECT_EQ(60.0, c.syncFrequency);
    EXPECT_EQ(11, c.exposureRow);
    EXPECT_EQ(1, c.accumulation);
    EXPECT_EQ(0, c.areaLeft);
    EXPECT_EQ(0, c.areaTop);
    EXPECT_EQ(979, c.areaRight);
    EXPECT_EQ(979, c.areaBottom);
    EXPECT_EQ(0, c.singleFilter);
    EXPECT_EQ(1, c.filterPair);
    EXPECT_EQ(0, c.smearMode);
    EXPECT_EQ(0, c.rotation);
    EXPECT_EQ(0, c.reserved);
    EXPECT_TRUE(record.RefreshDarkCount());
    EXPECT_EQ(0, record.ModelVariant());
    ASSERT_EQ(20, record.RowCount());
    // Row 11 is the default row, so these values belong to the condition a new record starts with.
    EXPECT_EQ(15625, record.Table()[11].exposureA);
    EXPECT_EQ(31250, record.Table()[11].exposureB);
    EXPECT_EQ(0, record.Table()[11].ndStep);
    EXPECT_EQ(1, record.ValidateCondition(c));
}

TEST(ConditionRecord, ValidationCodePerField) {
    using Edit = std::function<void(InstrumentCondition&)>;
    // Each edit is applied to a fresh default condition, which is valid, so the expected code
    // comes from the fields the case changes.
    struct Case {
        const char* name;
        Edit edit;
        int expected;
    } cases[] = {
        {"lens 5 before everything else",
         [](auto& c) {
             // Four fields are wrong at once and the lens code is expected, which fixes that the
             // lens is checked before the other three.
             c.lens = 5;
             c.focusIndex = 99;
             c.rotation = 9;
             c.accumulation = 0;
         },
         -1620},
        {"focus 9 on lens 0", [](auto& c) { c.focusIndex = 9; }, -1621},
        {"focus 11 on lens 2",
         [](auto& c) {
             // The focus limit depends on the lens: index 9 is refused on lens 0, 11 is accepted
             // on lens 2, and lens 3 refuses even 1.
             c.lens = 2;
             c.focusIndex = 11;
         },
         1},
        {"focus 1 on lens 3",
         [](auto& c) {
             c.lens = 3;
             c.focusIndex = 1;
         },
         -1621},
        {"focus -1", [](auto& c) { c.focusIndex = -1; }, -1621},
        {"exposure mode 3", [](auto& c) { c.exposureMode = 3; }, -1622},
        {"exposure mode -1", [](auto& c) { c.exposureMode = -1; }, -1622},
        {"sync mode 2", [](auto& c) { c.syncMode = 2; }, -1625},
        {"3.9 Hz",
         [](auto& c) {
             c.syncMode = 1;
             c.syncFrequency = 3.9;
             // The number of rows depends on the frequency, so row 0 is chosen to keep the row
             // check from deciding the result.
             c.exposureRow = 0;
         },
         -1626},
        {"4 Hz",
         [](auto& c) {
             c.syncMode = 1;
             c.syncFrequency = 4.0;
             c.exposureRow = 0;
         },
         1},
        {"2000 Hz",
         [](auto& c) {
             c.syncMode = 1;
             c.syncFrequency = 2000.0;
             c.exposureRow = 0;
         },
         1},
        {"2000.1 Hz",
         [](auto& c) {
             c.syncMode = 1;
             c.syncFrequency = 2000.1;
             c.exposureRow = 0;
         },
         -1626},
        {"NaN Hz",
         [](auto& c) {
             c.syncMode = 1;
             // NaN compares false with both limits, so a check that only looks for values below 4
             // or above 2000 would let it through.
             c.syncFrequency = std::nan("");
             c.exposureRow = 0;
         },
         -1626},
        {"free-running ignores the frequency", [](auto& c) { c.syncFrequency = 0.5; }, 1},
        {"row 19 free-running", [](auto& c) { c.exposureRow = 19; }, 1},
        {"row 20 free-running", [](auto& c) { c.exposureRow = 20; }, -1623},
        {"row -1", [](auto& c) { c.exposureRow = -1; }, -1623},
        {"row 13 at 60 Hz",
         [](auto& c) {
             c.syncMode = 1;
             // The table for 60 Hz has 13 rows, 0 to 12. The record itself still holds the
             // free-running table of 20, so the row has to be checked against the table the
             // candidate would bring, not the current one.
             c.exposureRow = 13;
         },
         -1623},
        {"row 12 at 60 Hz",
         [](auto& c) {
             c.syncMode = 1;
             c.exposureRow = 12;
         },
         1},
        {"accumulation 0", [](auto& c) { c.accumulation = 0; }, -1627},
        {"accumulation 256", [](auto& c) { c.accumulation = 256; }, 1},
        {"accumulation 257", [](auto& c) { c.accumulation = 257; }, -1627},
        {"left 979 right 979",
         [](auto& c) {
             // The left edge must lie strictly before the right one, so an area of a single column
             // is refused even at the last valid coordinate.
             c.areaLeft = 979;
             c.areaRight = 979;
         },
         -1624},
        {"right 980", [](auto& c) { c.areaRight = 980; }, -1624},
        {"left -1", [](auto& c) { c.areaLeft = -1; }, -1624},
        {"top equals bottom",
         [](auto& c) {
             c.areaTop = 5;
             c.areaBottom = 5;
         },
         -1624},
        {"single-filter 2", [](auto& c) { c.singleFilter = 2; }, -1628},
        {"filter pair 3", [](auto& c) { c.filterPair = 3; }, -1629},
        {"smear 3", [](auto& c) { c.smearMode = 3; }, -1630},
        {"user calibration 2", [](auto& c) { c.userCalibration = 2; }, -1631},
        {"rotation 4", [](auto& c) { c.rotation = 4; }, -1632},
        {"rotation 3", [](auto& c) { c.rotation = 3; }, 1},
    };
    // One record serves all cases because candidates are only validated, never applied, so it
    // stays free-running with its default table.
    ConditionRecord record;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentCondition candidate = ConditionRecord::DefaultCondition();
        c.edit(candidate);
        EXPECT_EQ(c.expected, record.ValidateCondition(candidate));
    }
}

TEST(ConditionRecord, RowValidityFollowsTheModelVariant) {
    ConditionRecord record;
    InstrumentCondition candidate = ConditionRecord::DefaultCondition();
    candidate.exposureRow = 19;
    EXPECT_EQ(1, record.ValidateCondition(candidate));
    // Variant 1 has one row fewer, so row 19, the last of 20, is now just past the end. The
    // refused apply must leave the stored row at 11.
    record.SetModelVariant(1);
    EXPECT_EQ(19, record.RowCount());
    EXPECT_EQ(-1623, record.ValidateCondition(candidate));
    EXPECT_EQ(-1623, record.ApplyCondition(candidate));
    EXPECT_EQ(11, record.Condition().exposureRow);
}

TEST(ConditionRecord, LensAvailabilityFromTheStatusByte) {
    InstrumentProperty property{};
    // Only 1 and 2 block a lens: 1 gives -1501 and 2 gives -1620. Another value such as 7 counts
    // as available, and lens 5, which has no status byte, gets the same -1620 as an uncalibrated
    // lens.
    const std::uint8_t statuses[5] = {0, 1, 2, 7, 0};
    std::memcpy(property.lensStatus, statuses, 5);
    const int expected[] = {1, -1501, -1620, 1, 1, -1620};
    for (int lens = 0; lens < 6; ++lens) {
        SCOPED_TRACE(lens);
        InstrumentCondition candidate = ConditionRecord::DefaultCondition();
        candidate.lens = static_cast<std::uint16_t>(lens);
        EXPECT_EQ(expected[lens], ConditionRecord::CheckLensAvailable(property, candidate));
    }
}

TEST(ConditionRecord, ChangingSynchronisationRebuildsTheTableAndClampsTheRow) {
    ConditionRecord record;
    InstrumentCondition c = ConditionRecord::DefaultCondition();
    c.exposureRow = 19;
    ASSERT_EQ(1, record.ApplyCondition(c));
    // The flag starts as true, so it has to be cleared before each step that is meant to show
    // whether the step sets it.
    record.SetRefreshDarkCount(false);
    // The candidate's row must fit the new table, so switching with row 19 is refused first ...
    c.syncMode = 1;
    EXPECT_EQ(-1623, record.ApplyCondition(c));
    EXPECT_FALSE(record.RefreshDarkCount());
    EXPECT_EQ(20, record.RowCount());

    // ... while a stored row beyond a rebuilt table's end is pulled back to its last row.
    record.Condition().syncMode = 1;
    // Writing through the reference bypasses validation, the only way here to get a row that does
    // not fit the coming table.
    record.Condition().exposureRow = 19;
    EXPECT_EQ(1, record.RebuildExposureTable());
    EXPECT_EQ(13, record.RowCount());
    EXPECT_EQ(12, record.Condition().exposureRow);

    ConditionRecord fresh;
    // The candidate still carries the synchronised mode set above, so 12 is the last row that fits
    // its 13-row table.
    c.exposureRow = 12;
    ASSERT_EQ(1, fresh.ApplyCondition(c));
    EXPECT_EQ(13, fresh.RowCount());
    EXPECT_TRUE(fresh.RefreshDarkCount());

    fresh.SetRefreshDarkCount(false);
    c.focusIndex = 3; // the same frequency again: nothing to rebuild
    ASSERT_EQ(1, fresh.ApplyCondition(c));
    EXPECT_FALSE(fresh.RefreshDarkCount());
    EXPECT_EQ(3, fresh.Condition().focusIndex);

    // A new frequency is enough to rebuild the table, even though the mode stays the same.
    c.syncFrequency = 50.0;
    ASSERT_EQ(1, fresh.ApplyCondition(c));
    EXPECT_TRUE(fresh.RefreshDarkCount());
    EXPECT_EQ(40000, fresh.Table()[0].exposureA);
}

TEST(ConditionRecord, ResetKeepsTheReservedWordAndTheTable) {
    ConditionRecord record;
    InstrumentCondition c = ConditionRecord::DefaultCondition();
    c.syncMode = 1;
    c.exposureRow = 3;
    c.reserved = 7;
    ASSERT_EQ(1, record.ApplyCondition(c));
    // Only the condition goes back to its defaults. The table keeps the 13 rows built for 60 Hz
    // although the mode is free-running again, so the two do not match until the table is rebuilt.
    record.ResetToDefaults();
    InstrumentCondition expected = ConditionRecord::DefaultCondition();
    expected.reserved = 7;
    EXPECT_EQ(0, std::memcmp(&expected, &record.Condition(), sizeof expected));
    EXPECT_EQ(13, record.RowCount());
}

TEST(ConditionRecord, ApplyExposureRowSendsTheRowInOrder) {
    ConditionRecord record;
    InstrumentCondition c = ConditionRecord::DefaultCondition();
    // The accumulation comes from the stored condition, not from the table, so 16 appears in each
    // SAT line whichever row is applied.
    c.accumulation = 16;
    ASSERT_EQ(1, record.ApplyCondition(c));
    struct Case {
        const char* name;
        // A row of -1 means the row of the stored condition, here 11, which is why the first case
        // sends the same exposure as the default row.
        int row;
        std::map<std::string, std::deque<int>> answers;
        int result;
        // The first answer other than 1 ends the series, even a positive one such as 2. Only FST
        // to ND step 1 with -5010 is tried again: FIN,0 and FIN,1 are sent, then the same FST once
        // more. If either FIN fails, the result is still the -5010 of the FST, not the code of the
        // FIN.
        std::vector<std::string> sent;
    } cases[] = {
        {"condition row", -1, {}, 1, {"FST,1,0", "SSS,15625", "SAG,0", "SAT,16"}},
        {"row 18", 18, {}, 1, {"FST,1,0", "SSS,1000000", "SAG,1", "SAT,16"}},
        {"ND 1 recovers after the reset pair",
         10,
         {{"FST", {-5010, 1}}},
         1,
         {"FST,1,1", "FIN,0", "FIN,1", "FST,1,1", "SSS,15625", "SAG,0", "SAT,16"}},
        {"ND 1 retried once", 10, {{"FST", {-5010, -5010}}}, -5010, {"FST,1,1", "FIN,0", "FIN,1", "FST,1,1"}},
        {"ND 1 reset pair fails",
         10,
         {{"FST", {-5010}}, {"FIN", {1, -5000}}},
         -5010,
         {"FST,1,1", "FIN,0", "FIN,1"}},
        {"ND 1 first reset fails", 10, {{"FST", {-5010}}, {"FIN", {-5010}}}, -5010, {"FST,1,1", "FIN,0"}},
        {"ND 2 not retried", 9, {{"FST", {-5010}}}, -5010, {"FST,1,2"}},
        {"wheel busy", 0, {{"FST", {2}}}, 2, {"FST,1,6"}},
        {"exposure fails", 0, {{"SSS", {-5050}}}, -5050, {"FST,1,6", "SSS,488"}},
        {"gain fails", 0, {{"SAG", {-5060}}}, -5060, {"FST,1,6", "SSS,488", "SAG,0"}},
        {"accumulation fails", 0, {{"SAT", {-5070}}}, -5070, {"FST,1,6", "SSS,488", "SAG,0", "SAT,16"}},
        {"row beyond the table", 20, {}, -1600, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case keeps unused answers and recorded lines from running into the
        // next one.
        FakeCommands commands;
        commands.answers = c.answers;
        EXPECT_EQ(c.result, record.ApplyExposureRow(c.row, commands));
        EXPECT_EQ(c.sent, commands.sent);
    }
}
