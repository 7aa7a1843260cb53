/*
 * Drives the models behind the measuring dialogs directly, without a window: typed text or
 * notification codes go in, and the reactions and getters are compared with fixed numbers. The
 * synchronisation tests share a fixture whose condition is the starting point, and each builds its
 * own model from it. The progress tests pass a PollingStatus whose third member is the expected
 * time and whose fourth is the elapsed time, from which a percentage is worked out. An empty
 * optional in a reaction leaves the display as it is. The last test creates a real file in a
 * scratch folder.
 */
#include "TestFolder.h"
#include "app/core/MeasureCondition.h"
#include "app/measure/CheckProgressModel.h"
#include "app/measure/LocaleNumber.h"
#include "app/measure/MeasurementProgressModel.h"
#include "app/measure/SyncFrequencyModel.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace zy {
namespace {

// ---- synchronisation frequency

struct SyncFrequency : ::testing::Test {
    // The "C" locale fixes '.' as the decimal sign, so the literals below hold whatever locale the
    // machine uses.
    LocaleNumber numbers{"C"};
    MeasureCondition condition;
    SyncFrequency() {
        // Synchronisation starts switched on at 60, the pair that Cancel has to bring back.
        condition.syncMode = 1;
        condition.syncFrequency = 60.0;
    }
};

// The permitted range is 4 to 2000. "2500" makes the first Ok refuse to close, ask for the range
// message and return "2000.0000"; the second Ok gets that text and closes with 2000.0.
TEST_F(SyncFrequency, OutOfRangeShowsTheLimitAndStaysOpenUntilConfirmed) {
    struct Case {
        const char* typed;
        const char* shown;
        double returned;
    };
    for (const Case& c : {Case{"2500", "2000.0000", 2000.0}, Case{"3.5", "4.0000", 4.0}}) {
        SyncFrequencyModel model(condition, numbers);
        model.TextChanged(c.typed);
        auto first = model.Ok(c.typed);
        EXPECT_FALSE(first.close) << c.typed;
        EXPECT_TRUE(first.rangeMessage);
        EXPECT_EQ(first.boxText, c.shown);
        // The corrected text is handed back as if the user confirmed it unchanged. It has to parse
        // to a value inside the range, or the dialog could never be closed.
        auto second = model.Ok(first.boxText);
        EXPECT_TRUE(second.close);
        EXPECT_FALSE(second.rangeMessage);
        EXPECT_EQ(model.Frequency(), c.returned);
        EXPECT_EQ(model.Flag(), 1);
    }
}

TEST_F(SyncFrequency, OffKeepsTheFrequencyAndCancelRestores) {
    SyncFrequencyModel model(condition, numbers);
    model.TextChanged("123");
    model.SwitchOff();
    // 9999 would be refused with synchronisation on. Here it is ignored, and the 123 typed before
    // switching off survives.
    auto result = model.Ok("9999"); // the disabled box is not read
    EXPECT_TRUE(result.close);
    EXPECT_EQ(model.Flag(), 0);
    EXPECT_EQ(model.Frequency(), 123.0);

    // A second model starts again from the untouched condition. Cancel must undo both the switch
    // and the 700, although the text changed after switching off.
    SyncFrequencyModel typed(condition, numbers);
    typed.SwitchOff();
    typed.TextChanged("700");
    typed.Cancel();
    EXPECT_EQ(typed.Flag(), 1);
    EXPECT_EQ(typed.Frequency(), 60.0);
    EXPECT_EQ(condition.syncFrequency, 60.0) << "the dialog never writes the condition";
}

TEST_F(SyncFrequency, LeavingTheBoxRewritesItsText) {
    SyncFrequencyModel model(condition, numbers);
    EXPECT_EQ(model.BoxText(), "60.0000");
    // Parsing stops at the first character that cannot belong to the number, and the value is
    // written back with four decimals. Text without a leading number counts as 0.
    EXPECT_EQ(model.TextLeft("12.5abc"), "12.5000");
    EXPECT_EQ(model.TextLeft("abc"), "0.0000");
    // Leaving the box stores the parsed value without clamping it: 0 is below the minimum of 4.
    // The limits are applied by Ok.
    EXPECT_EQ(model.Frequency(), 0.0);
}

TEST_F(SyncFrequency, OnlyAFrequencyOutOfRangeKeepsTheFocusInTheBox) {
    SyncFrequencyModel model(condition, numbers);
    // The element type is deduced from the one entry that spells out std::pair. Both limits are
    // inclusive, so 4 and 2000 release the focus while 3.9999 and 2000.0001 hold it.
    for (const auto& [text, keeps] : {std::pair{"4", false},
                                      {"2000", false},
                                      {"60.5", false},
                                      {"3.9999", true},
                                      {"2000.0001", true},
                                      {"", true}}) {
        model.TextLeft(text);
        EXPECT_EQ(keeps, model.KeepsFocus()) << text;
    }
    // The last text left the focus held, so the change to false can only come from switching off.
    model.SwitchOff();
    EXPECT_FALSE(model.KeepsFocus()) << "the box is disabled with synchronisation off";
}

TEST(LocaleNumberTest, UsesTheLocalesDecimalSign) {
    LocaleNumber german("de_DE.UTF-8");
    // An unknown locale name falls back to '.', as the end of this test shows, so the sign tells
    // whether the German locale is really installed.
    if (german.DecimalSign() != ',') GTEST_SKIP() << "de_DE.UTF-8 is not generated here";
    EXPECT_EQ(german.Parse("60,5"), 60.5);
    EXPECT_EQ(german.Parse("60.5"), 60.0) << "'.' ends the number under a ',' locale";
    // No thousands separator is inserted, though German number formatting has one.
    EXPECT_EQ(german.Format4(2000), "2000,0000");
    LocaleNumber c("C");
    EXPECT_EQ(c.Parse("60,5"), 60.0);
    EXPECT_EQ(c.Parse(" 7.25Hz"), 7.25);
    LocaleNumber unknown("xx_NOWHERE");
    EXPECT_EQ(unknown.DecimalSign(), '.');
}

// ---- exposure-check and dark-count progress

TEST(CheckProgress, DarkCountPercentage) {
    // The value packs two numbers: the hundreds are the total rows and the last two digits the
    // rows done. 2005 is 5 of 20, so 25; 301 is 1 of 3, cut down to 33.
    EXPECT_EQ(CheckProgressModel::DarkCountPercent(2005), 25);
    EXPECT_EQ(CheckProgressModel::DarkCountPercent(2020), 100);
    EXPECT_EQ(CheckProgressModel::DarkCountPercent(3), 0) << "no rows: 0, not a division by zero";
    EXPECT_EQ(CheckProgressModel::DarkCountPercent(0), 0);
    EXPECT_EQ(CheckProgressModel::DarkCountPercent(301), 33);

    CheckProgressModel model(CheckProgressModel::Mode::DarkCount, "Dark count");
    EXPECT_EQ(model.InitialLine(), "Dark count (20)");
    auto r = model.OnEvent(NOTIFY_DARKCOUNT_PROGRESS, 2005, {});
    EXPECT_EQ(r.bar, 25);
    EXPECT_EQ(r.line, "Dark count (25%)");
    EXPECT_EQ(model.OnEvent(NOTIFY_DARKCOUNT_START, 0, {}).bar, 0);
}

TEST(CheckProgress, EventTable) {
    CheckProgressModel model(CheckProgressModel::Mode::ExposureCheck, "Checking");
    EXPECT_EQ(model.InitialLine(), "Checking");
    // 500 elapsed of 2000 expected gives 25 percent. With an expected time of 0 there is nothing
    // to divide by, so the bar is left alone.
    const PollingStatus timed{0, 0, 2000, 500};
    const PollingStatus untimed{0, 0, 0, 500};
    EXPECT_EQ(model.OnEvent(NOTIFY_MEASURE_FILTER, 2, timed).bar, 25);
    EXPECT_EQ(model.OnEvent(NOTIFY_MEASURE_FILTER, 2, untimed).bar, std::nullopt) << "the bar stays";
    // 900 elapsed of 100 expected would be 900 percent, but the bar ends at 100.
    EXPECT_EQ(model.OnEvent(NOTIFY_MEASURE_COMPUTING, 0, PollingStatus{0, 0, 100, 900}).bar, 100);
    EXPECT_EQ(model.OnEvent(NOTIFY_MEASURE_FILTER, 7, timed).bar, std::nullopt);
    for (std::int32_t end : {NOTIFY_DARKCOUNT_DONE, NOTIFY_FINDER_STOPPED, NOTIFY_EXPOSURECHECK_ERROR,
                             NOTIFY_EXPOSURECHECK_DONE})
        EXPECT_TRUE(model.OnEvent(end, 0, {}).finish) << end;
    // This model does not finish on a measurement error, only on codes such as the four above.
    auto other = model.OnEvent(NOTIFY_MEASURE_ERROR, -1, timed);
    EXPECT_FALSE(other.finish);
    EXPECT_FALSE(other.bar);
}

// The return code decides which half of the result survives: -1201 keeps the value and drops the
// row to -1, -1200 keeps both, and -1003 replaces the value by -1 but keeps the row.
TEST(CheckProgress, ExposureCheckResults) {
    using R = CheckProgressModel::ExposureCheckResult;
    R tooBright{1234, 7};
    CheckProgressModel::AdjustResult(-1201, tooBright);
    EXPECT_EQ(tooBright.value, 1234) << "kept as the library set it";
    EXPECT_EQ(tooBright.Row(), -1);
    R dark{55, 3};
    CheckProgressModel::AdjustResult(-1200, dark);
    EXPECT_EQ(dark.value, 55);
    EXPECT_EQ(dark.Row(), 3);
    R failed{55, 3};
    CheckProgressModel::AdjustResult(-1003, failed);
    EXPECT_EQ(failed.value, -1);
    EXPECT_EQ(failed.Row(), 3);
}

} // namespace
} // namespace zy

namespace zy {
namespace {

using M = MeasurementProgressModel;

// Each row is independent, as OnEvent is called without an object. The bar climbs from 60 at the
// start through 63, 67, 70, 73 and 77 for filters 0 to 4, then 80 while computing and 100 when
// done. Filter 5 is out of range: it shows text 709 and kills the timer, yet asks for no action.
TEST(MeasurementProgress, EventTable) {
    struct Case {
        std::int32_t event;
        std::int64_t value;
        std::optional<int> progress;
        int text;
        bool kill;
        M::Action action;
    };
    const Case cases[] = {
        {NOTIFY_MEASURE_START, 0, 60, 703, false, M::Action::StartTimer},
        {NOTIFY_MEASURE_FILTER, 0, 63, 869, false, M::Action::None},
        {NOTIFY_MEASURE_FILTER, 1, 67, 870, false, M::Action::None},
        {NOTIFY_MEASURE_FILTER, 2, 70, 101, false, M::Action::None},
        {NOTIFY_MEASURE_FILTER, 3, 73, 102, false, M::Action::None},
        {NOTIFY_MEASURE_FILTER, 4, 77, 870, false, M::Action::None},
        {NOTIFY_MEASURE_FILTER, 5, std::nullopt, 709, true, M::Action::None},
        {NOTIFY_MEASURE_DONE, 0, 100, 706, true, M::Action::Finish},
        {NOTIFY_MEASURE_ERROR, -1003, std::nullopt, 709, true, M::Action::ErrorStop},
        {NOTIFY_MEASURE_STOPPED, 0, std::nullopt, 710, true, M::Action::Stop},
        {NOTIFY_MEASURE_COMPUTING, 0, 80, 705, false, M::Action::None},
        {NOTIFY_EXPOSURE_START, 0, std::nullopt, 700, false, M::Action::None},
        {NOTIFY_EXPOSURE_STEP, 3, std::nullopt, 701, false, M::Action::None},
        {NOTIFY_EXPOSURE_READY, 0, std::nullopt, 702, false, M::Action::None},
        {NOTIFY_EXPOSURE_ERROR, 0, std::nullopt, 707, false, M::Action::None},
        {NOTIFY_EXPOSURE_STOPPED, 0, std::nullopt, 708, true, M::Action::Stop},
        {NOTIFY_DARKCOUNT_DONE, 0, std::nullopt, 709, true, M::Action::Stop},
    };
    for (const Case& c : cases) {
        const M::Reaction r = M::OnEvent(c.event, c.value);
        EXPECT_EQ(r.progress, c.progress) << std::hex << c.event << " " << c.value;
        EXPECT_EQ(r.stringId, c.text) << std::hex << c.event;
        EXPECT_EQ(r.killTimer, c.kill) << std::hex << c.event;
        EXPECT_EQ(r.action, c.action) << std::hex << c.event;
    }
}

// The first argument is the fixed value from the event table. A known expected time overrides it,
// so 50 becomes 1000 of 4000, or 25. A fixed value of 100 is final and does not fall back.
TEST(MeasurementProgress, BarFollowsTheExpectedTimeOnlyWhenThereIsOne) {
    EXPECT_EQ(M::UpdateProgress(50, PollingStatus{0, 0, 0, 1234}).bar, 50) << "T 0: the fixed value";
    EXPECT_EQ(M::UpdateProgress(50, PollingStatus{0, 0, 0, 1234}).seconds, 1);
    const auto timed = M::UpdateProgress(50, PollingStatus{0, 0, 4000, 1000});
    EXPECT_EQ(timed.bar, 25);
    // The seconds are not the elapsed time alone: 4000 and 1000 together give 5, while 0 and 1234
    // give 1.
    EXPECT_EQ(timed.seconds, 5);
    EXPECT_EQ(M::UpdateProgress(60, PollingStatus{0, 0, 100, 5000}).bar, 100);
    EXPECT_EQ(M::UpdateProgress(100, PollingStatus{0, 0, 4000, 1000}).bar, 100);
    // At progress 0 there is no seconds value to show, even when the expected time is known.
    EXPECT_FALSE(M::UpdateProgress(0, PollingStatus{0, 0, 4000, 1000}).seconds);
}

TEST(MeasurementProgress, CounterAndImageCorrection) {
    // The counter has four digits and wraps from 9999 to 0. It moves only when the pattern
    // contains "$N"; the return value says whether it did.
    std::int16_t counter = 9999;
    EXPECT_TRUE(M::AdvanceCounter("DATA$N", counter));
    EXPECT_EQ(counter, 0);
    counter = 1;
    EXPECT_TRUE(M::AdvanceCounter("x$N", counter));
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(M::AdvanceCounter("$Y-$M-$D_$h-$m-$s", counter));
    EXPECT_EQ(counter, 2);

    // The limit on the second argument depends on the first: 2 accepts 10 but not 11, and 4
    // accepts 0 but not 1. The first arguments -1 and 5 are refused even with 0.
    EXPECT_FALSE(M::ImageCorrectionAllowed(2, 11));
    EXPECT_TRUE(M::ImageCorrectionAllowed(2, 10));
    EXPECT_FALSE(M::ImageCorrectionAllowed(0, 8));
    EXPECT_FALSE(M::ImageCorrectionAllowed(1, 5));
    EXPECT_FALSE(M::ImageCorrectionAllowed(3, 1));
    EXPECT_FALSE(M::ImageCorrectionAllowed(4, 1));
    EXPECT_TRUE(M::ImageCorrectionAllowed(4, 0));
    EXPECT_FALSE(M::ImageCorrectionAllowed(5, 0));
    EXPECT_FALSE(M::ImageCorrectionAllowed(-1, 0));
}

TEST(MeasurementProgress, DataPathExpandsOnlyThePattern) {
    // a folder name holding the pattern's "$N", which only the file name expands
    const TestFolder scratch("zy-27-");
    const auto folder = scratch.Path() / "$N-folder";
    std::filesystem::create_directories(folder);
    auto path = M::BuildDataPath(folder.string(), "DATA$N", 0, 9999);
    EXPECT_EQ(path.path, folder.string() + "/DATA9999.dzy");
    EXPECT_FALSE(path.exists);
    // An empty file under exactly this name is enough to turn the exists flag on.
    std::FILE* f = std::fopen(path.path.c_str(), "w");
    // ASSERT ends the test here, because fclose must not be given a null pointer.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(M::BuildDataPath(folder.string(), "DATA$N", 0, 9999).exists);
    // Counter 0 yields a different file name, so the file made for 9999 does not count.
    EXPECT_FALSE(M::BuildDataPath(folder.string(), "DATA$N", 0, 0).exists);
}

} // namespace
} // namespace zy
