/*
 * Drives the exported Zy2D functions against a simulated instrument and checks three things: the
 * returned code, the data handed back and the commands that reached the device. The zy5ksim calls
 * work on the simulator's side, where they inject faults, read settings and clear the transcript.
 * A test connects first and clears the transcript just before the call it examines, so that
 * connection traffic does not count. The stored condition lasts from call to call, and its
 * reserved word even outlives a disconnect.
 */
#include "SimulatedCalibration.h"
#include "instrument_control/calibration/PinnedTimeZone.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace zy;
using fake::Transcript;

namespace {

using ConditionExportsTest = fake::SimulatedExports;

// Reads the condition into a buffer with a fixed fill. Bytes the getter does not write are then
// equal in each result, which the byte comparison in Same relies on, and a field left unwritten is
// not mistaken for 0.
InstrumentCondition Stored() {
    InstrumentCondition c;
    std::memset(&c, 0xA5, sizeof c);
    EXPECT_EQ(Zy2D_GetInstrumentCondition(&c), RESULT_OK);
    return c;
}

// Compares raw bytes, so new fields are covered without a change here, and padding takes part too.
bool Same(const InstrumentCondition& a, const InstrumentCondition& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The value stays -1 when the lookup fails, so a caller's own check fails as well.
long long Setting(const char* name) {
    long long value = -1;
    EXPECT_EQ(zy5ksim_get_setting(21000001, name, &value), 1);
    return value;
}

} // namespace

// The default instrument is model variant 1: 19 free-running rows, 12 rows synchronised to 60 Hz.
TEST_F(ConditionExportsTest, ConditionIsValidatedStoredAndReadBack) {
    Connect();
    const InstrumentCondition defaults = Stored();
    EXPECT_EQ(defaults.exposureRow, 11);
    EXPECT_EQ(defaults.syncFrequency, 60.0);
    // Limits are tested from both sides, such as row 18 accepted and 19 refused when free-running,
    // or 11 and 12 at 60 Hz. The lens case also sets focus index 99, which shows that the lens is
    // checked before the focus. The frequency cases choose row 0 because the number of permitted
    // rows depends on the synchronisation, and the default row 11 could fail for that reason
    // instead.
    struct Case {
        const char* name;
        std::function<void(InstrumentCondition&)> change;
        int result;
    } cases[] = {
        {"lens 5", [](auto& c) { c.lens = 5, c.focusIndex = 99; }, ERR_CONDITION_MODE},
        {"focus 9 on lens 0", [](auto& c) { c.focusIndex = 9; }, -1621},
        {"focus 11 on lens 2", [](auto& c) { c.lens = 2, c.focusIndex = 11; }, RESULT_OK},
        {"exposure mode 3", [](auto& c) { c.exposureMode = 3; }, -1622},
        {"sync mode 2", [](auto& c) { c.syncMode = 2; }, -1625},
        {"3.9 Hz", [](auto& c) { c.syncMode = 1, c.syncFrequency = 3.9, c.exposureRow = 0; }, -1626},
        {"4 Hz", [](auto& c) { c.syncMode = 1, c.syncFrequency = 4.0, c.exposureRow = 0; }, RESULT_OK},
        {"2000 Hz", [](auto& c) { c.syncMode = 1, c.syncFrequency = 2000.0, c.exposureRow = 0; }, RESULT_OK},
        {"last free-running row", [](auto& c) { c.exposureRow = 18; }, RESULT_OK},
        {"beyond the free-running rows", [](auto& c) { c.exposureRow = 19; }, -1623},
        {"last row at 60 Hz", [](auto& c) { c.syncMode = 1, c.exposureRow = 11; }, RESULT_OK},
        {"beyond the rows at 60 Hz", [](auto& c) { c.syncMode = 1, c.exposureRow = 12; }, -1623},
        {"negative row", [](auto& c) { c.exposureRow = -1; }, -1623},
        {"accumulation 0", [](auto& c) { c.accumulation = 0; }, -1627},
        {"accumulation 257", [](auto& c) { c.accumulation = 257; }, -1627},
        {"accumulation 256", [](auto& c) { c.accumulation = 256; }, RESULT_OK},
        {"empty area", [](auto& c) { c.areaLeft = 979, c.areaRight = 979; }, -1624},
        {"right 980", [](auto& c) { c.areaRight = 980; }, -1624},
        {"left -1", [](auto& c) { c.areaLeft = -1; }, -1624},
        {"single filter 2", [](auto& c) { c.singleFilter = 2; }, -1628},
        {"filter pair 3", [](auto& c) { c.filterPair = 3; }, -1629},
        {"smear 3", [](auto& c) { c.smearMode = 3; }, -1630},
        {"user calibration 2", [](auto& c) { c.userCalibration = 2; }, -1631},
        {"rotation 4", [](auto& c) { c.rotation = 4; }, ERR_CONDITION_ROTATION},
        {"rotation 3", [](auto& c) { c.rotation = 3; }, RESULT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, since an accepted case replaces the stored condition.
        const InstrumentCondition before = Stored();
        // Starts from the defaults and not from the stored condition, so a change accepted earlier
        // cannot influence this case.
        InstrumentCondition candidate = defaults;
        c.change(candidate);
        EXPECT_EQ(Zy2D_SetInstrumentCondition(&candidate), c.result);
        // A refused condition must leave the whole stored one as it was, not just the field in
        // error.
        EXPECT_TRUE(Same(Stored(), c.result == RESULT_OK ? candidate : before));
    }
}

TEST_F(ConditionExportsTest, ConditionChangeSendsTheRowAndFlagsTheDarkCounts) {
    Connect();
    InstrumentCondition c = Stored();
    c.syncMode = 1;
    c.syncFrequency = 60.0;
    c.exposureRow = 0;
    c.accumulation = 12;
    zy5ksim_clear_transcript();
    // Two periods are 2 / 60 s = 33333.3 microseconds, cut to 33333 and sent with seven digits.
    // The accumulation of 12 goes out as three digits.
    ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
    // Two sync periods at 60 Hz behind the strongest ND step.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{"FST,1,6", "SSS,0033333", "SAG,0", "SAT,012"}));
    EXPECT_EQ(Setting("nd"), 6);
    EXPECT_EQ(Setting("exposure_us"), 33333);
    EXPECT_EQ(Setting("accumulation"), 12);
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 1);

    // A failing command of the row is returned; the condition is already stored.
    ASSERT_EQ(zy5ksim_add_fault("match=SSS action=status:10"), 1);
    // A row other than the stored 0, so the read-back can tell the new condition from the previous
    // one.
    c.exposureRow = 3;
    EXPECT_EQ(Zy2D_SetInstrumentCondition(&c), ERR_DEVICE_SSS);
    EXPECT_TRUE(Same(Stored(), c));

    // Disable writes the defaults and keeps the reserved word.
    zy5ksim_clear_faults();
    // Any non-zero value will do: it has to come back after the reconnect, while sync mode 1 and
    // row 3 return to their defaults.
    c.reserved = 9;
    ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
    Zy2D_Disable();
    Connect();
    InstrumentCondition defaults = Stored();
    EXPECT_EQ(defaults.syncMode, 0);
    EXPECT_EQ(defaults.exposureRow, 11);
    EXPECT_EQ(defaults.reserved, 9);
}

TEST_F(ConditionExportsTest, PeriodicCalibrationIsCheckedAndRepairedOnTheInstrument) {
    // Must live through the whole test, because today's date is worked out here with localtime_r
    // and compared with dates from the code under test.
    PinnedTimeZone zone;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const int year = today.tm_year + 1900;
    // The first of January next year lies ahead on whatever day the test runs.
    const std::string future = "periodic = " + std::to_string(year + 1) + ",1,1,12\n";
    struct Case {
        const char* name;
        // Lines added to the simulator's device section. An empty string keeps the default
        // instrument.
        std::string device;
        const char* fault;
        int result;
        // The date is filled in even when calibration is due: 16 April 2019 plus 12 months ended
        // in April 2020. Month 13 with day 0 counts as no reference held. Variant 0 yields zeros,
        // and only the failed pdr read leaves the -7 filler.
        PeriodicCalibrationInfo info;
        bool written; // "pds" sent with the new reference
    } cases[] = {
        {"reference plus 12 months passed",
         "periodic = 2019,4,16,12\n",
         nullptr,
         ERR_PERIODIC_CALIBRATION_DUE,
         {2019, 4, 16, 12},
         false},
        {"reference in the future", future, nullptr, RESULT_OK, {year + 1, 1, 1, 12}, false},
        {"none held: the instrument date with 14 months",
         "periodic = 0,0,0,0\ndate0 = 2019/04/16 10:30\n",
         nullptr,
         ERR_PERIODIC_CALIBRATION_DUE,
         {2019, 4, 16, 14},
         true},
        {"none held, instrument date ahead: today with 12 months",
         "periodic = 1999,13,0,12\ndate0 = 2099/01/10 00:00\n",
         nullptr,
         RESULT_OK,
         {year, today.tm_mon + 1, today.tm_mday, 12},
         true},
        {"the default instrument, calibrated today",
         "",
         nullptr,
         RESULT_OK,
         {year, today.tm_mon + 1, today.tm_mday, 12},
         false},
        {"model variant 0", "variant = 0\n", nullptr, RESULT_OK, {0, 0, 0, 0}, false},
        {"pdr fails", "", "match=pdr action=status:10", ERR_DEVICE_COMM, {-7, -7, -7, -7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Disconnects before the simulator is reset, so each case connects to a fresh instrument
        // with its own settings.
        Zy2D_Disable();
        zy5ksim_reset();
        Connect(("[device]\nserial = 21000001\n" + c.device).c_str());
        // Added after connecting, so the fault can only hit the commands of the check.
        if (c.fault != nullptr) {
            ASSERT_EQ(zy5ksim_add_fault(c.fault), 1);
        }
        zy5ksim_clear_transcript();
        PeriodicCalibrationInfo info{-7, -7, -7, -7};
        EXPECT_EQ(Zy2D_CheckPeriodicalCalibration(&info), c.result);
        EXPECT_EQ(info.year, c.info.year);
        EXPECT_EQ(info.month, c.info.month);
        EXPECT_EQ(info.day, c.info.day);
        EXPECT_EQ(info.intervalMonths, c.info.intervalMonths);
        const std::vector<std::string> lines = Transcript();
        // A repair shows as exactly two commands, the second beginning with "pds,". Comparing with
        // the flag also catches such a write where none is expected.
        EXPECT_EQ(lines.size() == 2 && lines[1].rfind("pds,", 0) == 0, c.written);
        // The simulator's own settings confirm that the date arrived, not merely that a command
        // was sent.
        if (c.written) {
            EXPECT_EQ(Setting("periodic_year"), c.info.year);
            EXPECT_EQ(Setting("periodic_month"), c.info.month);
            EXPECT_EQ(Setting("periodic_day"), c.info.day);
            EXPECT_EQ(Setting("periodic_interval"), c.info.intervalMonths);
        }
    }
}

TEST_F(ConditionExportsTest, MaintenanceCountersAndDiagnosisDate) {
    // The diagnosis date is a local date, so the expected day depends on this zone.
    PinnedTimeZone zone;
    Connect();
    int counters[2] = {-1, -1};
    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_GetMaintenanceInformation(counters), RESULT_OK);
    // Each counter takes a gau command with its index, followed by a gdt command.
    EXPECT_EQ(Transcript(), (std::vector<std::string>{"gau,0", "gdt,0,1", "gau,1", "gdt,1,2"}));
    EXPECT_EQ(counters[0], 1200);
    EXPECT_EQ(counters[1], 350);

    // Starts at -1 so that the zeros expected for an absent map must really have been written.
    DiagnosisDate date{-1, -1, -1};
    const std::string map = fake::SimulatedCalibration().InstrumentPrefix(21000001) + "_UDMap.Cal";
    std::filesystem::remove(map);
    EXPECT_EQ(Zy2D_GetDiagnosisDate(&date), RESULT_OK);
    EXPECT_EQ(date.year, 0);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.day, 0);
    // Written at 20:00 UTC on 4 March 2021, which is already the 5th in Japan.
    TestFolder::WriteBytes(map, std::string(1000000, '\0').data(), 1000000);
    // 20:00 UTC is 05:00 the next morning at nine hours ahead, so a date taken in UTC would give
    // day 4.
    const std::time_t written = PinnedTimeZone::Utc(2021, 3, 4, 20);
    const struct timespec times[2] = {{written, 0}, {written, 0}};
    // Has to follow the writing of the file, which sets the modification time to the present.
    ASSERT_EQ(::utimensat(AT_FDCWD, map.c_str(), times, 0), 0);
    EXPECT_EQ(Zy2D_GetDiagnosisDate(&date), RESULT_OK);
    EXPECT_EQ(date.year, 2021);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 5);
    std::filesystem::remove(map);
}
