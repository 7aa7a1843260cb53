/*
 * Checks how a status is worked out for each of five lenses from the calibration dates in the
 * instrument property and the times of the lens data files. The expected codes are 0 for usable
 * data, 1 for data that is absent or too old, and 2 for a lens without a valid calibration date or
 * beyond the lens table. Evaluate gets its file times handed in directly; Check is then run on
 * real files, found through a CalibrationDataManager. Both write into the property they are given,
 * so its status bytes start as 2 to show that a refused call left them alone.
 */
#include "instrument_control/calibration/LensCalibrationStatus.h"

#include "TestFolder.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/PinnedTimeZone.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

using zy::LensCalibrationStatus;
using FileTime = LensCalibrationStatus::FileTime;

namespace {

// The zone is pinned nine hours ahead of UTC while a test runs, so a file date taken in local time
// can land on another day and change the status, whatever zone the machine itself uses.
class LensCalibrationStatusTest : public ::testing::Test {
protected:
    PinnedTimeZone m_tz;
};

InstrumentDate Date(int year, int month, int day) {
    return {static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
            10, 30};
}
const InstrumentDate kUnreadable = {-1, 0xFF, 0xFF, 0xFF, 0xFF};

// The dates are not one per lens: dates[1] belongs to lens 0, dates[2] to lens 1, and dates[3] is
// shared by lenses 2 to 4.
InstrumentProperty Property(InstrumentDate lens0, InstrumentDate lens1, InstrumentDate lenses234) {
    InstrumentProperty p{};
    p.serialNumber = 21000001;
    p.modelVariant = 1;
    std::memset(p.lensStatus, 2, sizeof p.lensStatus);
    p.dates[0] = Date(2019, 4, 16);
    p.dates[1] = lens0;
    p.dates[2] = lens1;
    p.dates[3] = lenses234;
    p.dates[4] = p.dates[5] = kUnreadable;
    return p;
}

std::time_t Utc(int year, int month, int day, int hour) {
    return PinnedTimeZone::Utc(year, month, day, hour);
}

// The two pointers select the vector's range constructor, so this copies five status bytes as ints
// and does not build a list of two elements.
std::vector<int> Statuses(const InstrumentProperty& p) {
    return {p.lensStatus, p.lensStatus + 5};
}

} // namespace

TEST_F(LensCalibrationStatusTest, StatusPerLensFromDatesAndFiles) {
    const auto d = Date(2019, 4, 16);
    const FileTime none;
    const FileTime dayBefore = Utc(2019, 4, 15, 12);
    const FileTime twoDaysBefore = Utc(2019, 4, 14, 2);
    const FileTime after = Utc(2020, 1, 1, 0);
    // 20:00 UTC on the 14th is the 15th in Japan: the UTC date decides.
    const FileTime utcDateTwoDaysBefore = Utc(2019, 4, 14, 20);
    // Entry i of files is the time for lens i, and an empty entry stands for no file. The limit is
    // one day: against 16 April a file of 15 April gives 0 and one of 14 April gives 1. In a table
    // of five, lenses 2 to 4 all follow entry 3, so an old entry 3 turns all three to 1.
    struct Case {
        const char* name;
        InstrumentProperty property;
        int lensCount;
        std::vector<FileTime> files;
        std::vector<int> expected;
    } cases[] = {
        {"all usable", Property(d, d, d), 5, {dayBefore, after, after, after, after}, {0, 0, 0, 0, 0}},
        {"missing lens 1 data", Property(d, d, d), 5, {after, none, after, after, after}, {0, 1, 0, 0, 0}},
        {"two days older",
         Property(d, d, d),
         5,
         {twoDaysBefore, after, after, after, after},
         {1, 0, 0, 0, 0}},
        {"UTC date of the file",
         Property(d, d, d),
         5,
         {utcDateTwoDaysBefore, after, after, after, after},
         {1, 0, 0, 0, 0}},
        {"lens not calibrated",
         Property(kUnreadable, Date(2019, 13, 1), d),
         5,
         {after, after, after, after, after},
         {2, 2, 0, 0, 0}},
        {"year zero is not calibrated",
         Property(Date(0, 1, 1), d, d),
         5,
         {after, after, after, after, after},
         {2, 0, 0, 0, 0}},
        {"lens 3 data serves lenses 2 and 4",
         Property(d, d, d),
         5,
         {after, after, none, after, none},
         {0, 0, 0, 0, 0}},
        {"no data for lenses 2-4",
         Property(d, d, d),
         5,
         {after, after, none, twoDaysBefore, none},
         {0, 0, 1, 1, 1}},
        {"short lens table", Property(d, d, d), 3, {after, after, after}, {0, 0, 0, 2, 2}},
        {"long lens table",
         Property(d, d, d),
         7,
         {after, after, after, after, after, after, after},
         {0, 0, 0, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Evaluate writes its result into the property itself, so the old bytes have to be copied
        // before the call to be compared afterwards.
        const InstrumentProperty before = c.property;
        EXPECT_EQ(zy::RESULT_OK, LensCalibrationStatus::Evaluate(c.property, c.lensCount, c.files));
        EXPECT_EQ(c.expected, Statuses(c.property));
        // Nothing beyond the five status bytes is touched.
        EXPECT_EQ(0, std::memcmp(&before.zero, &c.property.zero, sizeof(InstrumentProperty) - 13));
    }
}

TEST_F(LensCalibrationStatusTest, MissingLensTableLeavesTheStatusBytes) {
    for (int count : {0, -1}) {
        auto p = Property(Date(2019, 4, 16), Date(2019, 4, 16), Date(2019, 4, 16));
        EXPECT_EQ(zy::ERR_LENS_TABLE, LensCalibrationStatus::Evaluate(p, count, {}));
        EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2}), Statuses(p));
    }
}

TEST_F(LensCalibrationStatusTest, CheckLooksAtTheTemperatureFileOfEachLens) {
    TestFolder folder;
    zy::CalibrationDataManager manager;
    manager.SetProgramFolder(folder.Str());
    ASSERT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    auto p = Property(Date(2019, 4, 16), Date(2019, 4, 16), Date(2019, 4, 16));
    EXPECT_EQ(zy::ERR_LENS_TABLE, LensCalibrationStatus::Check(manager, 21000001, p));
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2, 2}), Statuses(p));

    // The manager is not reloaded between the two Check calls, so the second one has to pick up
    // this new table by itself. The second column becomes the two digits after "LS" in the file
    // names.
    TestFolder::WriteText(folder.Path() / "LenzType_Table.ini", "A,00,1\nB,01,1\nC,02,1\nD,03,1\nE,04,1\n");
    const auto stem = folder.Path() / "21000001" / "21000001_LS";
    TestFolder::WriteText(stem.string() + "00_ND6_Temp.CAL", "x");
    TestFolder::WriteText(stem.string() + "02_ND6_Temp.CAL", "x");
    TestFolder::WriteText(stem.string() + "01_ND5_Temp.CAL", "x"); // the wrong step does not count
    const std::string stale = stem.string() + "02_ND6_Temp.CAL";
    // The array holds the access time and then the modification time; both are six days before the
    // calibration date, well past the one-day limit.
    const timespec times[2] = {{Utc(2019, 4, 10, 0), 0}, {Utc(2019, 4, 10, 0), 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, stale.c_str(), times, 0));

    EXPECT_EQ(zy::RESULT_OK, LensCalibrationStatus::Check(manager, 21000001, p));
    // Lens 0 has a file written just now. Lens 1 has only the ND5 file, lens 2 an old one, and
    // lenses 3 and 4 have none, so all four get 1.
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 1}), Statuses(p));
    EXPECT_EQ(folder.Str() + "/21000001/21000001", manager.GetFilePrefix());
}
