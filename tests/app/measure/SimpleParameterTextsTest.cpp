#include "app/measure/SimpleParameterTexts.h"
#include "app/core/MeasureCondition.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

using T = SimpleParameterTexts;

// Text id 275 becomes "S275", so the tests need no language library.
std::string Text(int id) {
    return "S" + std::to_string(id);
}

// Index comes first, then lens: "F2/1" is focus index 2 on lens 1.
std::string Focus(int index, int lens) {
    return "F" + std::to_string(index) + "/" + std::to_string(lens);
}

// The number is matched with exposureRow and is no position in the list: row 4 gives "1/60", the
// second entry.
const std::vector<ParameterChoice> kShutters = {{3, "1/30"}, {4, "1/60"}, {5, "1/125"}};

// All values here are in range, so an "Invalid" or "Unknown" in a test comes from the field that
// test changed.
T::Values Base() {
    MeasureCondition c;
    c.lens = 1;
    c.focusIndex = 2;
    c.syncMode = 0;
    c.exposureMode = 0;
    c.exposureRow = 4;
    c.accumulation = 4;
    return T::FromCondition(c);
}

TEST(SimpleParameterTexts, EveryRowFromTheCondition) {
    T::Values v = Base();
    const T::Rows rows = T::Make(v, 0, Text, Focus, kShutters);
    EXPECT_EQ(rows.lens, "S275");
    EXPECT_EQ(rows.focus, "F2/1");
    EXPECT_EQ(rows.sync, "S17");
    EXPECT_EQ(rows.exposureMode, "S278");
    EXPECT_EQ(rows.shutter, "1/60");
    EXPECT_EQ(rows.userCalibration, "S245");
    EXPECT_EQ(rows.accumulation, "4S15");
}

TEST(SimpleParameterTexts, OutOfRangeValuesShowFixedTexts) {
    struct Case {
        int syncFlag;
        double hertz;
        std::string sync;
    };
    // With flag 1 the frequency is shown with four decimals, or "Invalid" for 3.9 and 0.0. Flag 0
    // ignores the frequency, and flag 2 is invalid even with a good one.
    for (const Case& c : {Case{1, 3.9, "Invalid"}, Case{1, 60.0, "60.0000"}, Case{1, 0.0, "Invalid"},
                          Case{1, 2000.0, "2000.0000"}, Case{0, 3.9, "S17"}, Case{2, 60.0, "Invalid"}}) {
        T::Values v = Base();
        v.syncFlag = c.syncFlag;
        v.syncFrequency = c.hertz;
        EXPECT_EQ(T::Make(v, 0, Text, Focus, kShutters).sync, c.sync) << c.syncFlag << " " << c.hertz;
    }
    // Both ends, 1 and 256, are still valid; 0 and 257 lie just outside.
    for (const auto& [count, shown] : std::vector<std::pair<int, std::string>>{
             {256, "256S15"}, {1, "1S15"}, {257, "Invalid"}, {0, "Invalid"}}) {
        T::Values v = Base();
        v.accumulation = count;
        EXPECT_EQ(T::Make(v, 0, Text, Focus, kShutters).accumulation, shown) << count;
    }
    T::Values v = Base();
    v.lens = 5;
    v.exposureMode = 3;
    const T::Rows rows = T::Make(v, 0, Text, Focus, kShutters);
    EXPECT_EQ(rows.lens, "Unknown");
    EXPECT_EQ(rows.focus, "F2/5") << "whatever the focus table gives for the pair";
    EXPECT_EQ(rows.exposureMode, "Invalid");
}

TEST(SimpleParameterTexts, ShutterRowAndList) {
    T::Values v = Base();
    v.exposureRow = 17;
    EXPECT_EQ(T::Make(v, 0, Text, Focus, kShutters).shutter, "1/30") << "no entry carries it: the first";
    EXPECT_EQ(T::Make(v, 0, Text, Focus, {}).shutter, "") << "a list not filled yet";
    EXPECT_EQ(T::ShutterList(1), InstrumentParameterLists::kSyncList);
    EXPECT_EQ(T::ShutterList(0), InstrumentParameterLists::kExposureList);
}

TEST(SimpleParameterTexts, UserCalibrationByKindAndPath) {
    // Kinds 1 to 4 have their own text. Kind 7 falls back to S245, the text for no calibration,
    // yet the tip keeps the path.
    for (const auto& [kind, shown] : std::vector<std::pair<int, std::string>>{
             {1, "S96"}, {2, "S97"}, {3, "S98"}, {4, "S119"}, {7, "S245"}}) {
        T::Values v = Base();
        v.userCalibration = 1;
        v.userCalibrationFile = "/c/u.ucl";
        const T::Rows rows = T::Make(v, kind, Text, Focus, kShutters);
        EXPECT_EQ(rows.userCalibration, shown) << kind;
        EXPECT_EQ(rows.userCalibrationTip, "/c/u.ucl");
    }
    // Switched on but without a file: the row reads as off although the kind is 1.
    T::Values v = Base();
    v.userCalibration = 1;
    T::Rows rows = T::Make(v, 1, Text, Focus, kShutters);
    EXPECT_EQ(rows.userCalibration, "S245");
    EXPECT_EQ(rows.userCalibrationTip, "");
    v.userCalibration = 0;
    v.userCalibrationFile = "/c/u.ucl";
    rows = T::Make(v, 1, Text, Focus, kShutters);
    EXPECT_EQ(rows.userCalibration, "S245");
    EXPECT_EQ(rows.userCalibrationTip, "") << "the copied path is emptied";
}

TEST(SimpleParameterTexts, WritesTheShownValuesIntoTheWorkingCondition) {
    T::Values v = Base();
    v.syncFlag = 1;
    v.syncFrequency = 50.0;
    v.exposureMode = 2;
    v.exposureRow = 12;
    InstrumentCondition condition{};
    // A field the rows don't show, set to a nonzero value to prove that WriteBack leaves it alone.
    condition.rotation = 3;
    T::WriteBack(v, condition);
    EXPECT_EQ(condition.syncMode, 1);
    EXPECT_EQ(condition.syncFrequency, 50.0);
    EXPECT_EQ(condition.exposureMode, 2);
    EXPECT_EQ(condition.exposureRow, 12);
    EXPECT_EQ(condition.rotation, 3);
}

} // namespace
} // namespace zy
