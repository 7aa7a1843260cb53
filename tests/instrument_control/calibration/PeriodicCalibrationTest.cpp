/*
 * Checks when an instrument's periodic calibration counts as due, how an invalid stored date is
 * replaced, and how the date of a defect map file is read. A fake device supplies the stored date
 * and records what is written back, and a fixed clock is passed to PeriodicCalibration, so each
 * case runs at an exact local minute. CheckPeriodicCalibration reads the stored values, repairs
 * and writes them if the date is invalid, and then compares the due date with now. The result is 1
 * when nothing is due, -1350 when it is, or the code of a device command that failed.
 */
#include "instrument_control/calibration/PeriodicCalibration.h"

#include "TestFolder.h"
#include "instrument_control/calibration/PinnedTimeZone.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>

using zy::PeriodicCalibration;

namespace {

// Writes are recorded but never change stored, so a repaired date can be seen only in the caller's
// structure and in pdsSent.
class FakeDevice : public zy::PeriodicCalibrationCommands {
public:
    int pdrResult = 1;
    PeriodicCalibrationInfo stored{};
    int pdsResult = 1;
    std::vector<std::vector<int>> pdsSent;
    int counterCalls = 0;

    // On failure the output is left alone, which lets a test see that the caller's values survive
    // a failed read.
    int ReadPeriodicCalibration(PeriodicCalibrationInfo& out) override {
        if (pdrResult == 1) out = stored;
        return pdrResult;
    }
    int WritePeriodicCalibration(int year, int month, int day, int interval) override {
        pdsSent.push_back({year, month, day, interval});
        return pdsResult;
    }
    int ReadMaintenanceCounters(int out[2]) override {
        ++counterCalls;
        out[0] = 11;
        out[1] = 22;
        return 1;
    }
};

// Only dates[0] is filled in, as it is the date the repair falls back on.
InstrumentProperty Variant(int variant, int year, int month, int day) {
    InstrumentProperty p{};
    p.modelVariant = variant;
    p.dates[0] = {static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                  static_cast<std::uint8_t>(day), 10, 30};
    return p;
}

std::vector<int> Fields(const PeriodicCalibrationInfo& i) {
    return {i.year, i.month, i.day, i.intervalMonths};
}

} // namespace

TEST(PeriodicCalibration, DueDateAgainstNowAndDateRepair) {
    PinnedTimeZone tz;
    using L = PinnedTimeZone;
    // The due date is the stored date plus the interval in months, from local midnight: 2019-04-16
    // plus 14 gives 2020-06-16. A day the month lacks becomes the 1st of the next month, so
    // 2019-01-31 plus 1 is due on 2019-03-01, not on 3 March as mktime would make it. An invalid
    // date is replaced according to a candidate two months after the instrument date. For
    // 2018-01-10 that is 2018-03-10: before it, today is stored with 12 months; from that day on,
    // the instrument date with 14.
    struct Case {
        const char* name;
        PeriodicCalibrationInfo stored;
        std::array<int, 3> instrumentDate;
        std::time_t now;
        int result;
        std::vector<int> out;
        std::vector<std::vector<int>> pds;
    } cases[] = {
        {"not yet due",
         {2019, 4, 16, 14},
         {2018, 1, 10},
         L::Local(2020, 6, 15, 23, 59),
         1,
         {2019, 4, 16, 14},
         {}},
        {"due from midnight",
         {2019, 4, 16, 14},
         {2018, 1, 10},
         L::Local(2020, 6, 16, 0, 0),
         -1350,
         {2019, 4, 16, 14},
         {}},
        {"missing day rolls over",
         {2019, 1, 31, 1},
         {2018, 1, 10},
         L::Local(2019, 2, 28, 23),
         1,
         {2019, 1, 31, 1},
         {}},
        {"rolled-over due date",
         {2019, 1, 31, 1},
         {2018, 1, 10},
         L::Local(2019, 3, 1, 0),
         -1350,
         {2019, 1, 31, 1},
         {}},
        {"year 0: today with 12",
         {0, 4, 16, 3},
         {2018, 1, 10},
         L::Local(2018, 2, 1, 9),
         1,
         {2018, 2, 1, 12},
         {{2018, 2, 1, 12}}},
        {"year 1999: instrument date with 14",
         {1999, 4, 16, 3},
         {2018, 1, 10},
         L::Local(2018, 4, 1, 9),
         1,
         {2018, 1, 10, 14},
         {{2018, 1, 10, 14}}},
        {"month 13",
         {2019, 13, 1, 3},
         {2018, 1, 10},
         L::Local(2018, 3, 10, 0),
         1,
         {2018, 1, 10, 14},
         {{2018, 1, 10, 14}}},
        {"day 0, candidate 2019-03-01 reached",
         {2019, 1, 0, 3},
         {2018, 12, 31},
         L::Local(2019, 3, 1, 0),
         1,
         {2018, 12, 31, 14},
         {{2018, 12, 31, 14}}},
        {"candidate 2019-03-01 ahead",
         {2019, 1, 0, 3},
         {2018, 12, 31},
         L::Local(2019, 2, 28, 23),
         1,
         {2019, 2, 28, 12},
         {{2019, 2, 28, 12}}},
        {"repaired date already due",
         {0, 0, 0, 0},
         {2010, 5, 5},
         L::Local(2018, 1, 1, 0),
         -1350,
         {2010, 5, 5, 14},
         {{2010, 5, 5, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice device;
        device.stored = c.stored;
        PeriodicCalibration periodic([&] { return c.now; });
        // The -7 values occur in no expected result, so a field that was not filled in shows up in
        // the comparison.
        PeriodicCalibrationInfo out{-7, -7, -7, -7};
        const auto property = Variant(1, c.instrumentDate[0], c.instrumentDate[1], c.instrumentDate[2]);
        EXPECT_EQ(c.result, periodic.CheckPeriodicCalibration(property, out, device));
        EXPECT_EQ(c.out, Fields(out));
        // An empty list proves that a valid date is not written back. In the last case the repair
        // is written even though the repaired date is itself already due.
        EXPECT_EQ(c.pds, device.pdsSent);
    }
}

TEST(PeriodicCalibration, FailuresAndOtherVariants) {
    PinnedTimeZone tz;
    PeriodicCalibration periodic([] { return PinnedTimeZone::Local(2018, 2, 1, 9); });
    FakeDevice device;
    device.stored = {0, 0, 0, 0};
    PeriodicCalibrationInfo out{-7, -7, -7, -7};

    // A failed read ends the check at once: its code is passed on, the output keeps its -7 values
    // and no repair is sent.
    device.pdrResult = -5000;
    EXPECT_EQ(-5000, periodic.CheckPeriodicCalibration(Variant(1, 2018, 1, 10), out, device));
    EXPECT_EQ((std::vector<int>{-7, -7, -7, -7}), Fields(out));
    EXPECT_TRUE(device.pdsSent.empty());

    device.pdrResult = 1;
    // The date of zeros needs a repair, and here the write is answered with 3. That code is
    // returned, and the output must not show a date the instrument did not accept.
    device.pdsResult = 3;
    EXPECT_EQ(3, periodic.CheckPeriodicCalibration(Variant(1, 2018, 1, 10), out, device));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Fields(out)); // the values the instrument gave

    out = {-7, -7, -7, -7};
    device.pdsSent.clear();
    // With variant 0 the same invalid date is neither repaired nor reported. The list was cleared
    // just above because the failed write had been recorded in it.
    EXPECT_EQ(1, periodic.CheckPeriodicCalibration(Variant(0, 2018, 1, 10), out, device));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Fields(out));
    EXPECT_TRUE(device.pdsSent.empty());

    int counters[2] = {-7, -7};
    // Variant 0 has to succeed without asking the device, so the counters keep what the caller had
    // in them.
    EXPECT_EQ(1, PeriodicCalibration::ReadMaintenanceCounters(Variant(0, 2018, 1, 10), counters, device));
    EXPECT_EQ(-7, counters[0]);
    EXPECT_EQ(0, device.counterCalls);
    EXPECT_EQ(1, PeriodicCalibration::ReadMaintenanceCounters(Variant(1, 2018, 1, 10), counters, device));
    EXPECT_EQ(22, counters[1]);
}

TEST(PeriodicCalibration, DiagnosisDateIsTheLocalDateOfTheUserDefectMap) {
    PinnedTimeZone tz;
    TestFolder folder;
    const std::string prefix = folder.Str() + "/77/77";
    // Starting from -1 shows that a missing file still succeeds and sets the date to zeros, rather
    // than leaving it as it was.
    DiagnosisDate date{-1, -1, -1};
    EXPECT_EQ(1, PeriodicCalibration::ReadDiagnosisDate(prefix, date));
    EXPECT_EQ(0, date.year);
    EXPECT_EQ(0, date.month);
    EXPECT_EQ(0, date.day);

    TestFolder::WriteText(prefix + "_UDMap.Cal", "x");
    // 20:00 UTC on the 14th is already the 15th in Japan.
    const timespec times[2] = {{PinnedTimeZone::Utc(2019, 4, 14, 20), 0},
                               {PinnedTimeZone::Utc(2019, 4, 14, 20), 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, (prefix + "_UDMap.Cal").c_str(), times, 0));
    // The local date counts here, unlike in the lens status check, which goes by the UTC date of
    // its files.
    EXPECT_EQ(1, PeriodicCalibration::ReadDiagnosisDate(prefix, date));
    EXPECT_EQ(2019, date.year);
    EXPECT_EQ(4, date.month);
    EXPECT_EQ(15, date.day);
}
