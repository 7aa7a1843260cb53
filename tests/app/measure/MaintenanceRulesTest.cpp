/*
 * Checks the date rules for diagnosis and calibration notices, the five-minute countdown, the
 * mapping of result codes to messages, and the two models that join these with settings and a
 * scripted instrument. The rule tests are tables that pass the current time in directly. The model
 * tests hand over two callbacks instead, one collecting error codes and one returning the
 * fixture's clock, so a test can move time or make a call fail between two steps. Dates are built
 * with mktime, so the time zone is pinned before any of them is computed.
 */
#include "app/core/ApplicationSettings.h"
#include "app/measure/CalibrationNoticeModel.h"
#include "app/measure/DiagnosisCountdown.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MaintenanceInfoModel.h"
#include "app/measure/MaintenanceSchedule.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/measure/SelfDiagnosisRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using zy::CalendarDate;
using zy::MaintenanceSchedule;
using zy::test::ScriptedInstrumentSdk;

// Central European time with its daylight-saving rule, written out so that no zone files are needed.
class PinnedZone {
public:
    // Changes TZ for the whole process. The old value is copied into a string because the pointer
    // from getenv may not survive the setenv that follows, and tzset makes the C library take up
    // the new zone.
    explicit PinnedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the former state exactly: a variable that was not set is removed again, which is
    // not the same as setting it to an empty text.
    ~PinnedZone() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all.
    std::optional<std::string> m_old;
};

// POSIX notation counts westwards, so -1 means one hour ahead of UTC. Summer time starts on the
// last Sunday of March and ends on the last Sunday of October at 3:00; in 2025 the first change
// falls on 30 March.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Turns a local calendar time into a time_t under the zone in force at the moment of the call, so
// a PinnedZone must already exist. Month and day are given as people write them: 2025, 3, 31
// becomes tm_year 125, tm_mon 2, tm_mday 31.
std::time_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime decide whether summer time applies; a fixed 0 would shift summer dates such as 1
    // June by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The member is constructed before the test body runs, so the Local calls inside the tables
// already use the pinned zone.
struct ScheduleTest : ::testing::Test {
    PinnedZone zone{kCentralEurope};
};

// The due day is the last diagnosis plus the interval, carried over month ends. 31 January + 30 is
// "61 January": less 31 that is 30 February, which is 2 March in 2025 and 1 March in the leap year
// 2024. An all-zero date is due at once.
TEST_F(ScheduleTest, DiagnosisIsDueFromTheStartOfTheDayAfterTheInterval) {
    // For the daylight-saving rows, 28 February + 30 is 30 March 2025, a day of only 23 hours.
    // Going back 24 hours from the midnight that ends it gives 23:00 on 29 March, the moment these
    // rows expect.
    struct Row {
        const char* what;
        DiagnosisDate last;
        int interval;
        std::time_t now;
        bool due;
    } rows[] = {
        {"1 March + 30, last second before", {2025, 3, 1}, 30, Local(2025, 3, 30, 23, 59, 59), false},
        {"1 March + 30, first second", {2025, 3, 1}, 30, Local(2025, 3, 31), true},
        {"1 March + 30, long after", {2025, 3, 1}, 30, Local(2025, 6, 1), true},
        {"31 January + 30 rolls into 2 March", {2025, 1, 31}, 30, Local(2025, 3, 1, 23, 59, 59), false},
        {"31 January + 30 due on 2 March", {2025, 1, 31}, 30, Local(2025, 3, 2), true},
        {"leap year: 1 March, before", {2024, 1, 31}, 30, Local(2024, 2, 29, 23, 59, 59), false},
        {"leap year: 1 March", {2024, 1, 31}, 30, Local(2024, 3, 1), true},
        {"90 days", {2025, 1, 1}, 90, Local(2025, 3, 31, 12), false},
        {"90 days reached", {2025, 1, 1}, 90, Local(2025, 4, 1), true},
        {"all-zero date (unreadable defect map)", {0, 0, 0}, 30, Local(2025, 3, 1), true},
        // The due day is the day clocks go forward: the whole-day rule moves the moment an hour early.
        {"daylight saving day, an hour early: not yet",
         {2025, 2, 28},
         30,
         Local(2025, 3, 29, 22, 59, 59),
         false},
        {"daylight saving day, an hour early", {2025, 2, 28}, 30, Local(2025, 3, 29, 23), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.due, MaintenanceSchedule::IsDiagnosisDue(row.last, row.interval, row.now));
    }
}

TEST_F(ScheduleTest, PostponementDatesNormaliseLikeTheCLibrary) {
    // Choices 0 to 4 stand for 1, 7 and 30 days, 6 months and 1 year. Months are added to the
    // month field and an impossible day rolls over: 31 August 2024 + 6 months is 31 February 2025,
    // hence 3 March. In a leap year the same sum ends on 2 March.
    struct Row {
        const char* what;
        std::time_t today;
        int choice;
        CalendarDate next;
    } rows[] = {
        {"1 day", Local(2025, 5, 10, 15), 0, {2025, 5, 11}},
        {"7 days over a month end", Local(2025, 4, 28, 9), 1, {2025, 5, 5}},
        {"30 days from 30 January", Local(2025, 1, 30, 12), 2, {2025, 3, 1}},
        {"30 days from 30 January, leap year", Local(2024, 1, 30, 12), 2, {2024, 2, 29}},
        {"6 months from 31 August", Local(2024, 8, 31, 12), 3, {2025, 3, 3}},
        {"6 months from 31 August into a leap year", Local(2023, 8, 31, 12), 3, {2024, 3, 2}},
        {"1 year from 29 February", Local(2024, 2, 29, 12), 4, {2025, 3, 1}},
        {"a choice out of range counts as 1 day", Local(2025, 12, 31, 8), 9, {2026, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.next, MaintenanceSchedule::PostponedNoticeDate(row.today, row.choice));
    }
}

TEST_F(ScheduleTest, PostponementEndsAtMidnightOfTheStoredDay) {
    // A stored date that is not a real day counts as no postponement. The invalid rows use 2099
    // because rolling them over like the dates above would give a day far ahead, such as 2 March
    // 2099, and the result would be false instead of true.
    struct Row {
        const char* what;
        CalendarDate stored;
        std::time_t now;
        bool over;
    } rows[] = {
        {"same day, late evening", {2025, 5, 11}, Local(2025, 5, 10, 23, 59), false},
        {"midnight of the stored day", {2025, 5, 11}, Local(2025, 5, 11), true},
        {"after the stored day", {2025, 5, 11}, Local(2025, 7, 1), true},
        {"no postponement", {0, 0, 0}, Local(2025, 5, 10), true},
        {"30 February is no date", {2099, 2, 30}, Local(2025, 5, 10), true},
        {"month 13 is no date", {2099, 13, 1}, Local(2025, 5, 10), true},
        {"negative fields are no date", {2099, -1, 5}, Local(2025, 5, 10), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.over, MaintenanceSchedule::PostponementOver(row.stored, row.now));
    }
}

// Tick returns whether the timer should go on. After 90 ticks 210 seconds are left, shown as
// 03:30.
TEST(DiagnosisCountdownTest, CountsFiveMinutesDownAndRestsAtZero) {
    zy::DiagnosisCountdown countdown;
    EXPECT_EQ("05:00", countdown.Remaining());
    for (int i = 0; i < 90; ++i)
        EXPECT_TRUE(countdown.Tick());
    EXPECT_EQ(90, countdown.Elapsed());
    EXPECT_EQ("03:30", countdown.Remaining());
    // Brings the count to 299, so that the next tick is the one that ends the countdown.
    for (int i = 90; i < 299; ++i)
        countdown.Tick();
    EXPECT_FALSE(countdown.Tick()); // the 300th second stops the timer
    EXPECT_EQ("00:00", countdown.Remaining());
    // A late tick must neither push the elapsed time past 300 nor make the remaining time
    // negative.
    countdown.Tick();
    EXPECT_EQ(300, countdown.Elapsed());
    EXPECT_EQ("00:00", countdown.Remaining());
}

// Only a result of 1 starts the count. Three codes have a message of their own, two of them
// sharing text 5009 and differing only in the icon; the other failures in the table go to the
// general instrument error with string id 0.
TEST(SelfDiagnosisRulesTest, StartAnswers) {
    using A = zy::SelfDiagnosisRules::StartAnswer::Action;
    struct Row {
        int result;
        A action;
        int stringId;
        zy::MessageIcon icon;
    } rows[] = {
        {1, A::Count, 0, zy::MessageIcon::None},
        {-1402, A::Message, 5008, zy::MessageIcon::Information},
        {-1403, A::Message, 5009, zy::MessageIcon::Warning},
        {-1401, A::Message, 5009, zy::MessageIcon::Error},
        {-1503, A::InstrumentError, 0, zy::MessageIcon::Error},
        // refused starts show their error instead of a countdown that never runs
        {-1610, A::InstrumentError, 0, zy::MessageIcon::Error},
        {-1001, A::InstrumentError, 0, zy::MessageIcon::Error},
        {-1, A::InstrumentError, 0, zy::MessageIcon::Error},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        const auto answer = zy::SelfDiagnosisRules::AnswerStart(row.result);
        EXPECT_EQ(row.action, answer.action);
        EXPECT_EQ(row.stringId, answer.stringId);
        EXPECT_EQ(row.icon, answer.icon);
    }
}

TEST(SelfDiagnosisRulesTest, OutcomesAndResultContents) {
    using A = zy::SelfDiagnosisRules::Outcome::Action;
    using R = zy::SelfDiagnosisRules;
    // A failed progress window is split by its code: -1401, -1402 and -1403 still lead to the
    // result page, while -1004 goes to the instrument error. The start result is kIdOk for the
    // successful row alone and kIdCancel for the rest.
    struct Row {
        int progress;
        int code;
        A action;
        bool success;
        int startResult;
    } rows[] = {
        {R::kIdOk, 1, A::Result, true, R::kIdOk},
        {R::kResultError, -1402, A::Result, false, R::kIdCancel},
        {R::kResultError, -1403, A::Result, false, R::kIdCancel},
        {R::kResultError, -1401, A::Result, false, R::kIdCancel},
        {R::kResultError, -1004, A::InstrumentError, false, R::kIdCancel},
        {R::kIdCancel, 1, A::Nothing, false, R::kIdCancel},
        {-1, 1, A::CreateFailed, false, R::kIdCancel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const auto outcome = R::AfterProgress(row.progress, row.code);
        EXPECT_EQ(row.action, outcome.action);
        EXPECT_EQ(row.success, outcome.success);
        EXPECT_EQ(row.startResult, outcome.startResult);
    }
    // Success has a headline and no detail text, so its detail is 0. The two failures differ in
    // headline and detail.
    EXPECT_EQ(797, R::Content(true, 1).headline);
    EXPECT_EQ(0, R::Content(true, 1).detail);
    EXPECT_EQ(3289u, R::Content(true, 1).animation);
    EXPECT_EQ(799, R::Content(false, -1402).headline);
    EXPECT_EQ(5008, R::Content(false, -1402).detail);
    EXPECT_EQ(3290u, R::Content(false, -1402).animation);
    EXPECT_EQ(798, R::Content(false, -1403).headline);
    EXPECT_EQ(5009, R::Content(false, -1403).detail);
    // Zero and negative serials are replaced by 1001050; a real serial passes through unchanged.
    EXPECT_EQ(1001050, R::ExplanationSerial(0));
    EXPECT_EQ(1001050, R::ExplanationSerial(-1000));
    EXPECT_EQ(12345678, R::ExplanationSerial(12345678));
}

// Makes a list entry whose four dates all differ, so a date shown in the wrong cell is noticed:
// index 0 is 10 January 2020, index 1 is 11 February 2021.
InstrumentProperty Instrument(int serial, std::array<std::uint8_t, 5> status) {
    InstrumentProperty p{};
    p.serialNumber = serial;
    p.modelVariant = 1;
    p.firmwareVersion = 1210003;
    for (int i = 0; i < 5; ++i)
        p.lensStatus[i] = status[std::size_t(i)];
    for (int i = 0; i < 4; ++i)
        p.dates[i] = {std::int16_t(2020 + i), std::uint8_t(i + 1), std::uint8_t(10 + i), 0, 0};
    return p;
}

// Member order matters: zone comes before now, whose initialiser calls Local, and sdk comes before
// the facade built on it. Both models get callbacks that capture the fixture and read now when
// called, so a test may change the clock after it has created the model.
struct UpkeepFixture : ::testing::Test {
    PinnedZone zone{kCentralEurope};
    ScriptedInstrumentSdk sdk;
    zy::InstrumentFacade facade{sdk, std::make_unique<zy::InstrumentParameterLists>(
                                         [](int) -> std::optional<std::string> { return "t"; })};
    zy::ApplicationSettings settings;
    std::vector<int> errors;
    std::time_t now = Local(2025, 3, 31);

    UpkeepFixture() { settings.MaintenanceInterval = 30; }
    zy::MaintenanceInfoModel Info() {
        return zy::MaintenanceInfoModel(
            facade, settings, {[this](int code) { errors.push_back(code); }, [this] { return now; }});
    }
    zy::CalibrationNoticeModel Notice() {
        return zy::CalibrationNoticeModel(
            sdk, settings, {[this](int code) { errors.push_back(code); }, [this] { return now; }});
    }
};

TEST_F(UpkeepFixture, ConnectedInstrumentShowsItsDatesAndMissingLenses) {
    // The connected serial is the second entry, so a model that simply took the first one would
    // fail.
    sdk.instruments = {Instrument(111, {0, 0, 0, 0, 0}), Instrument(12345678, {0, 2, 0, 2, 2})};
    ASSERT_EQ(1, facade.UpdateInstrumentList());
    sdk.connectedSerial = 12345678;
    auto model = Info();
    const auto view = model.ReadInstrument();
    using K = zy::MaintenanceInfoModel::DateCell::Kind;
    EXPECT_EQ(12345678, view.serial);
    EXPECT_EQ(136, view.modelTextId);
    // 1210003 splits into 1, 21 and a four-digit 0003, which keeps its leading zeros.
    EXPECT_EQ("1.21.0003", view.firmware);
    EXPECT_EQ(K::Date, view.dates[0].kind);
    EXPECT_EQ((CalendarDate{2020, 1, 10}), view.dates[0].date);
    EXPECT_EQ(K::Date, view.dates[1].kind);
    EXPECT_EQ((CalendarDate{2021, 2, 11}), view.dates[1].date);
    // A date cell does not use the lens status of its own index: status 2 stands at 1, 3 and 4,
    // yet cell 2 is the missing one while cells 1 and 3 show dates.
    EXPECT_EQ(K::Missing, view.dates[2].kind); // lens status 2: string 148
    EXPECT_EQ(K::Date, view.dates[3].kind);

    // A library without a diagnosis date falls back to the overall calibration date.
    sdk.diagnosisDate = {0, 0, 0};
    EXPECT_EQ((CalendarDate{2020, 1, 10}), model.LastDiagnosisDate());
    // The same model object sees the new date, so the date is read from the library at each call
    // and not kept from the first one.
    sdk.diagnosisDate = {2025, 2, 14};
    EXPECT_EQ((CalendarDate{2025, 2, 14}), model.LastDiagnosisDate());
}

TEST_F(UpkeepFixture, NotConnectedShowsTheLiteralForEveryDate) {
    sdk.instruments = {Instrument(111, {0, 0, 0, 0, 0})};
    ASSERT_EQ(1, facade.UpdateInstrumentList());
    sdk.connectedSerial = 0;
    const auto view = Info().ReadInstrument();
    EXPECT_EQ(0, view.serial);
    EXPECT_EQ(135, view.modelTextId);
    for (const auto& cell : view.dates)
        EXPECT_EQ(zy::MaintenanceInfoModel::DateCell::Kind::NotConnected, cell.kind);
    // A listed serial but a count of 0: still not connected.
    sdk.connectedSerial = 111;
    // Overrides the count alone; the serial still matches a listed instrument, so the serial by
    // itself must not be enough.
    sdk.SetResult("GetInstrumentCount", 0);
    EXPECT_EQ(zy::MaintenanceInfoModel::DateCell::Kind::NotConnected, Info().ReadInstrument().dates[0].kind);
}

TEST_F(UpkeepFixture, DueRuleReadsTheLibraryAndARefusedReadIsNotDue) {
    auto model = Info();
    sdk.diagnosisDate = {2025, 3, 1};
    now = Local(2025, 3, 30, 23, 59, 59);
    EXPECT_FALSE(model.IsDiagnosisDue());
    now = Local(2025, 3, 31);
    EXPECT_TRUE(model.IsDiagnosisDue());
    EXPECT_TRUE(errors.empty());
    // A failed read differs from an all-zero date: zero means due, a failure means not due plus
    // one reported error.
    sdk.SetResult("GetDiagnosisDate", -1102);
    EXPECT_FALSE(model.IsDiagnosisDue());
    // Compared before LastDiagnosisDate is called, so this list holds only what IsDiagnosisDue
    // reported.
    EXPECT_EQ((std::vector<int>{-1102}), errors);
    EXPECT_EQ(std::nullopt, model.LastDiagnosisDate()); // the line keeps its text
}

TEST_F(UpkeepFixture, IntervalSelectionIsWrittenAtOnce) {
    auto model = Info();
    // Position 0 stands for 30 days and position 1 for 90. Any other stored value, such as 45, has
    // no position and gives -1.
    EXPECT_EQ(0, model.IntervalSelection());
    model.SelectInterval(1);
    EXPECT_EQ(90, settings.MaintenanceInterval);
    EXPECT_EQ(1, model.IntervalSelection());
    settings.MaintenanceInterval = 45;
    EXPECT_EQ(-1, model.IntervalSelection());
}

// Finish stores 0 when notices are wanted and -1 when they are not, so an earlier choice such as 3
// is lost. It returns true only with notices on and automatic mode set.
TEST_F(UpkeepFixture, EndOfTheWindowWritesNoticesAndAsksForTheNoticeOnlyInAutomaticMode) {
    struct Row {
        const char* what;
        std::int16_t stored;
        std::optional<int> exchanged; // set by OK's data exchange
        int autoCheck;
        std::int16_t written;
        bool posted;
    } rows[] = {
        {"automatic, notices on", 3, std::nullopt, 1, 0, true},
        {"automatic, notices off", -1, std::nullopt, 1, -1, false},
        {"manual never posts", 0, std::nullopt, 0, 0, false},
        {"unticked and Close", 0, 0, 0, -1, false},
        {"unticked and Escape keeps the constructor's value", 4, std::nullopt, 0, 0, false},
        {"ticked and Close from off", -1, 1, 1, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        settings.NoticeInterval = row.stored;
        // Built after the stored interval is set, because without a data exchange the tick state
        // is the one the constructor derived from it.
        auto model = Info();
        if (row.exchanged) model.SetNoticeChecked(*row.exchanged);
        // Finish takes the flag by reference and clears it when it asks for the notice, so each
        // row works on a copy and the original stays available for the comparison.
        int autoCheck = row.autoCheck;
        EXPECT_EQ(row.posted, model.Finish(autoCheck));
        EXPECT_EQ(row.written, settings.NoticeInterval);
        EXPECT_EQ(row.posted ? 0 : row.autoCheck, autoCheck);
    }
    // Only the pair of a false first argument and automatic mode closes the window unshown.
    EXPECT_TRUE(zy::MaintenanceInfoModel::CloseUnshown(false, 1));
    EXPECT_FALSE(zy::MaintenanceInfoModel::CloseUnshown(true, 1));
    EXPECT_FALSE(zy::MaintenanceInfoModel::CloseUnshown(false, 0));
}

TEST_F(UpkeepFixture, CalibrationNoticeShowsWhenDueAndNotPostponed) {
    auto model = Notice();
    // Code -1350 is the answer for a calibration that is due. It is not treated as a failure,
    // which is why the error list is still empty further down.
    sdk.SetResult("CheckPeriodicalCalibration", -1350);
    EXPECT_TRUE(model.ShouldShowCalibrationNotice());

    now = Local(2025, 5, 10, 15);
    // Postponing writes the new date into the three settings fields and the chosen index into
    // NoticeInterval. The notice stays away until midnight of 11 May.
    EXPECT_EQ((CalendarDate{2025, 5, 11}), model.Postpone(0));
    EXPECT_EQ(2025, settings.NotifyYear);
    EXPECT_EQ(5, settings.NotifyMonth);
    EXPECT_EQ(11, settings.NotifyDay);
    EXPECT_EQ(0, settings.NoticeInterval);
    now = Local(2025, 5, 10, 23, 59);
    EXPECT_FALSE(model.ShouldShowCalibrationNotice());
    now = Local(2025, 5, 11);
    EXPECT_TRUE(model.ShouldShowCalibrationNotice());

    // Choice 3 is six months: the clock stands at 11 May, so the month becomes 11.
    model.Postpone(3);
    EXPECT_EQ(3, settings.NoticeInterval);
    EXPECT_EQ(11, settings.NotifyMonth);

    // not due: no notice, whatever the stored date
    settings.NotifyYear = settings.NotifyMonth = settings.NotifyDay = 0;
    sdk.SetResult("CheckPeriodicalCalibration", 1);
    EXPECT_FALSE(model.ShouldShowCalibrationNotice());
    EXPECT_TRUE(errors.empty());
    // a refused check shows its message and no notice
    sdk.SetResult("CheckPeriodicalCalibration", -1001);
    EXPECT_FALSE(model.ShouldShowCalibrationNotice());
    EXPECT_EQ((std::vector<int>{-1001}), errors);
}

} // namespace
