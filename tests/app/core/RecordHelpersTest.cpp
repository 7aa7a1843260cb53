/*
 * Exercises the functions that turn measurement, calibration and gamut records into what the
 * instrument and the gamut engine take, and those that copy, reset and extend the records.
 * RecordingTarget takes the place of both receivers: it notes the order of the calls and returns
 * results chosen by the test, so success and failure paths run without hardware. Two result
 * conventions meet here. Conversions and the target's methods report 1 for success, while the
 * apply functions and the gamut list functions report 0 for success and 7 for failure. The last
 * test covers the enlargement of a square plane to 980 x 980 values.
 */
#include "app/core/RecordHelpers.h"
#include "app/core/UserCalibrationTarget.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zy;

namespace {

// Records what reaches the SDK library and the gamut engine.
class RecordingTarget : public UserCalibrationTarget {
public:
    int SetUserCalibrationData(const UserCalibrationData& data) override {
        calls.push_back("sdk");
        // The data is kept even when sdkResult is a failure, so sent shows what was handed over
        // and not whether it was accepted.
        sent = data;
        return sdkResult;
    }
    void ClearGamutSet() override { calls.push_back("clear"); }
    int CheckGamutSet(const ColorGamutSet&) override {
        calls.push_back("check");
        return checkResult;
    }
    int SetGamutSet(const ColorGamutSet&) override {
        calls.push_back("set");
        return 1;
    }
    int ComputeGamutFactors() override {
        calls.push_back("factors");
        return factorsResult;
    }

    std::vector<std::string> calls;
    UserCalibrationData sent{};
    // 1 counts as success for all three results, and a test puts a negative number here to make
    // one step fail. SetGamutSet has no such switch and succeeds each time.
    int sdkResult = 1;
    int checkResult = 1;
    int factorsResult = 1;
};

// A consistent gamut: pointCount equals the number of points, which adding and copying insist on.
// The white value of 200 differs from the default 160, so a copied white can be told from a reset
// one.
tagColorGamut Triangle() {
    tagColorGamut g;
    g.name = u"T";
    g.points = {{0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}};
    g.pointCount = 3;
    g.calibration.type = UserCalibData::ColorGamut;
    g.calibration.white.measured.lv = 200.0;
    return g;
}

} // namespace

TEST(RecordHelpersTest, InstrumentConditionTakesEachFieldOfTheSameMeaning) {
    MeasureCondition c;
    c.lens = 2, c.focusIndex = 7, c.exposureMode = 2, c.syncMode = 1, c.syncFrequency = 120.0;
    c.exposureRow = 4, c.accumulation = 256, c.areaLeft = 1, c.areaTop = 2, c.areaRight = 3, c.areaBottom = 4;
    c.correctionMode = 2, c.singleFilter = 1, c.filterPair = 0, c.userCalibration = 1, c.rotation = 3;
    InstrumentCondition out{};
    // A marker in a field that the function has to leave alone. Clearing the whole structure
    // before filling it would wipe the marker out.
    out.reserved = 0x5A5A;
    FillInstrumentCondition(c, out);
    EXPECT_EQ(2, out.lens);
    EXPECT_EQ(7, out.focusIndex);
    EXPECT_EQ(2, out.exposureMode);
    EXPECT_EQ(1, out.syncMode);
    EXPECT_EQ(120.0, out.syncFrequency);
    EXPECT_EQ(4, out.exposureRow);
    EXPECT_EQ(256, out.accumulation);
    EXPECT_EQ(1, out.areaLeft);
    EXPECT_EQ(2, out.areaTop);
    EXPECT_EQ(3, out.areaRight);
    EXPECT_EQ(4, out.areaBottom);
    EXPECT_EQ(1, out.singleFilter);
    EXPECT_EQ(0, out.filterPair);
    // The names differ here: correctionMode of the measurement condition ends up in smearMode.
    EXPECT_EQ(2, out.smearMode);
    EXPECT_EQ(1, out.userCalibration);
    EXPECT_EQ(3, out.rotation);
    EXPECT_EQ(0x5A5A, out.reserved);
}

TEST(RecordHelpersTest, BuildInstrumentConditionSendsTheChosenCalibration) {
    struct Case {
        const char* what;
        // With 0 the condition is converted and the target is not called. With 1 the old gamut set
        // is cleared first, whichever calibration follows.
        int applyFlag;
        std::int16_t userCalibration;
        std::u16string file;
        bool withGamuts;
        int checkResult;
        int expectedResult;
        std::vector<std::string> expectedCalls;
        // The call writes to the measurement condition as well. Once the file leads to the gamut
        // engine the flag drops to 0 in both records, even when the check refuses the list or no
        // gamut settings are given.
        std::int16_t expectedFlag; // in both conditions afterwards
    };
    // The file extension decides the route, and its case counts: .ccl leads to check, set and
    // factors, while .CCL goes to the SDK like .ucl. A negative check result ends the chain and is
    // returned as it is, so -1600 comes back before set is called.
    const Case cases[] = {
        {"apply flag 0: conversion only", 0, 1, u"/c/a.ucl", true, 1, 1, {}, 1},
        {"flag off", 1, 0, u"/c/a.ccl", true, 1, 1, {"clear"}, 0},
        {"ucl goes to the SDK", 1, 1, u"/c/a.ucl", true, 1, 1, {"clear", "sdk"}, 1},
        {"capital CCL is not a gamut list", 1, 1, u"/c/a.CCL", true, 1, 1, {"clear", "sdk"}, 1},
        {"ccl goes to the gamut engine",
         1,
         1,
         u"/c/a.ccl",
         true,
         1,
         1,
         {"clear", "check", "set", "factors"},
         0},
        {"ccl refused by the check", 1, 1, u"/c/a.ccl", true, -1600, -1600, {"clear", "check"}, 0},
        {"ccl without settings", 1, 1, u"/c/a.ccl", false, 1, ERR_INVALID_ARGUMENT, {"clear"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasureCondition condition;
        condition.userCalibration = c.userCalibration;
        condition.userCalibrationFile = c.file;
        UserCalibData calibration;
        calibration.type = UserCalibData::Rgb;
        ColorGamutSet gamuts;
        RecordingTarget target;
        target.checkResult = c.checkResult;
        InstrumentCondition out{};
        EXPECT_EQ(c.expectedResult,
                  BuildInstrumentCondition(condition, &calibration, c.withGamuts ? &gamuts : nullptr, out,
                                           c.applyFlag, target));
        EXPECT_EQ(c.expectedCalls, target.calls);
        EXPECT_EQ(c.expectedFlag, condition.userCalibration);
        EXPECT_EQ(c.expectedFlag, out.userCalibration);
        // sent is filled by the sdk call alone. In the other cases it still holds its initial
        // zeros and says nothing.
        if (!target.calls.empty() && target.calls.back() == "sdk") {
            EXPECT_EQ(UserCalibData::Rgb, target.sent.kind);
        }
    }
}

TEST(RecordHelpersTest, ConversionPutsWhiteInTheFourthGroupMeasuredFirst) {
    UserCalibData d;
    d.type = UserCalibData::Wrgb;
    d.red.reference = {36.0, 0.636, 0.330};
    d.red.measured = {40.0, 0.64, 0.34};
    UserCalibrationData out{};
    EXPECT_EQ(1, ConvertUserCalibData(&out, &d));
    EXPECT_EQ(3, out.kind);
    // The six values are three pairs, one for each member of the source, with the measured value
    // before the reference: 40 and 36, then 0.64 and 0.636, then 0.34 and 0.33.
    const double red[6] = {40.0, 36.0, 0.64, 0.636, 0.34, 0.330};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(red[i], out.red[i]) << i;
    // White was not set above, so these are the defaults. They have float precision, and the exact
    // comparison needs 0.313f widened to double, which is not the same number as 0.313.
    const double white[6] = {160.0, 160.0, double(0.313f), double(0.313f), double(0.329f), double(0.329f)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(white[i], out.white[i]) << i;
    EXPECT_EQ(0, ConvertUserCalibData(nullptr, &d));
    EXPECT_EQ(0, ConvertUserCalibData(&out, nullptr));

    ColorGamutSet set;
    UserCalibrationData gamutOut{};
    // An empty set still yields kind 1, with the white at zero. Once a gamut is in the list its
    // measured white is used, here 200.
    EXPECT_EQ(1, BuildSdkGamutCalibration(gamutOut, set).kind);
    EXPECT_EQ(0.0, gamutOut.white[0]);
    set.gamuts.push_back(Triangle());
    set.gamutCount = 1;
    BuildSdkGamutCalibration(gamutOut, set);
    EXPECT_EQ(1, gamutOut.kind);
    EXPECT_EQ(200.0, gamutOut.white[0]);
}

TEST(RecordHelpersTest, ApplyReportsZeroOrSeven) {
    RecordingTarget target;
    UserCalibData d;
    EXPECT_EQ(0, ApplyUserCalibData(&d, target));
    EXPECT_EQ((std::vector<std::string>{"clear", "sdk"}), target.calls);
    // The target's own code does not get through to the caller: -1600 comes back as 7.
    target.sdkResult = -1600;
    EXPECT_EQ(7, ApplyUserCalibData(&d, target));

    ColorGamutSet set;
    RecordingTarget engine;
    EXPECT_EQ(0, ApplyColorGamutSet(&set, engine));
    // The chain breaks at its last step, then at the check, then on a null set. The caller sees 7
    // for all three and cannot tell them apart.
    engine.factorsResult = -1;
    EXPECT_EQ(7, ApplyColorGamutSet(&set, engine));
    engine.checkResult = -1600;
    EXPECT_EQ(7, ApplyColorGamutSet(&set, engine));
    EXPECT_EQ(7, ApplyColorGamutSet(nullptr, engine));
}

TEST(RecordHelpersTest, GamutListOperationsKeepCountsAndListsInStep) {
    ColorGamutSet set;
    tagColorGamut bad = Triangle();
    bad.points.pop_back(); // count 3, two points
    // The gamut is checked before the set is touched, so the count stays 0 and the list stays
    // empty together.
    EXPECT_EQ(7, AddColorGamut(&set, &bad));
    EXPECT_EQ(0, set.gamutCount);
    EXPECT_TRUE(set.gamuts.empty());

    const tagColorGamut good = Triangle();
    EXPECT_EQ(0, AddColorGamut(&set, &good));
    EXPECT_EQ(1, set.gamutCount);
    EXPECT_EQ(good, set.gamuts[0]);

    set.version = 1000001;
    set.name = u"Usercalib";
    ColorGamutSet copy;
    EXPECT_EQ(0, CopyColorGamutSet(&set, &copy));
    EXPECT_EQ(set, copy);

    // A source whose count disagrees with its list is not copied.
    set.gamutCount = 2;
    // gamutCount is checked before anything is written, which is why this failure keeps the old
    // destination while the next one does not.
    ColorGamutSet untouched = copy;
    EXPECT_EQ(7, CopyColorGamutSet(&set, &copy));
    EXPECT_EQ(untouched, copy);
    // A gamut that cannot be copied leaves the destination cleared, never half-copied.
    set.gamutCount = 1;
    // 9 against three points makes the gamut itself inconsistent. gamutCount is right again, so
    // the failure must come from the gamut and not from the check on the set.
    set.gamuts[0].pointCount = 9;
    EXPECT_EQ(7, CopyColorGamutSet(&set, &copy));
    EXPECT_EQ(ColorGamutSet{}, copy);

    tagColorGamut cleared = Triangle();
    EXPECT_EQ(0, ClearColorGamut(&cleared));
    EXPECT_EQ(0, cleared.pointCount);
    EXPECT_TRUE(cleared.points.empty());
    EXPECT_EQ(UserCalibData::ColorGamut, cleared.calibration.type);
    // A new Triangle still has 200, so the 160 below is a default put back by the clear.
    EXPECT_EQ(200.0, Triangle().calibration.white.measured.lv);
    EXPECT_EQ(160.0, cleared.calibration.white.measured.lv);

    ClearColorGamutSet(&set);
    EXPECT_EQ(ColorGamutSet{}, set);
}

TEST(RecordHelpersTest, CopiesAndResetsIgnoreNull) {
    MeasureCondition a;
    a.conditionText = u"t";
    a.lens = 4;
    MeasureCondition b;
    CopyMeasureCondition(&a, &b);
    EXPECT_EQ(a, b);
    // There is no result to look at in these two calls, so coming through them without a crash is
    // the whole check.
    CopyMeasureCondition(nullptr, &b);
    CopyMeasureCondition(&a, nullptr);

    UserCalibData d;
    d.name = u"n";
    UserCalibData e;
    EXPECT_EQ(1, CopyUserCalibData(&d, &e));
    EXPECT_EQ(d, e);
    // Unlike the copy of a measurement condition, this one has a result, and a null source gives
    // 0.
    EXPECT_EQ(0, CopyUserCalibData(nullptr, &e));
    ResetUserCalibData(&e);
    EXPECT_EQ(UserCalibData{}, e);
    ResetUserCalibData(nullptr);
}

TEST(RecordHelpersTest, EnlargePlaneFillsBlocks) {
    struct Case {
        int size;
        // The side of the square that one source value fills, 980 / size: 5, 2 and 1 for the sizes
        // below.
        int block;
    };
    for (const Case c : {Case{196, 5}, Case{490, 2}, Case{980, 1}}) {
        SCOPED_TRACE(c.size);
        // The values are their own indexes, so a wrong source cell shows up. The largest, 960399,
        // is below 2^24 and therefore exact as a float.
        std::vector<float> source(std::size_t(c.size) * c.size);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = float(i);
        std::vector<float> destination(980 * 980, -1.0f);
        EnlargePlane(source, destination, c.size);
        // Steps of 7 and 3 keep the number of checks down and still meet each offset within a 5 x
        // 5 block. For size 196, row 7 and column 9 both fall in block 1, which is source[1 * 196
        // + 1].
        for (int row = 0; row < 980; row += 7) {
            for (int col = 0; col < 980; col += 3) {
                const float expected = source[std::size_t(row / c.block) * c.size + col / c.block];
                ASSERT_EQ(expected, destination[std::size_t(row) * 980 + col]) << row << "," << col;
            }
        }
    }
    // Source value (0, 1) of a 196 plane fills rows 0..4, columns 5..9.
    std::vector<float> source(196 * 196, 0.0f);
    source[1] = 9.0f;
    std::vector<float> destination(980 * 980, -1.0f);
    EnlargePlane(source, destination, 196);
    // Two opposite corners of the block are checked, then the first row below it and the first
    // column to its right.
    EXPECT_EQ(9.0f, destination[4 * 980 + 5]);
    EXPECT_EQ(9.0f, destination[0 * 980 + 9]);
    EXPECT_EQ(0.0f, destination[5 * 980 + 5]);
    EXPECT_EQ(0.0f, destination[0 * 980 + 10]);

    // Sizes that do not divide 980 leave the margins; bad sizes and short planes change nothing.
    std::vector<float> s3(3 * 3, 1.0f);
    std::vector<float> d3(980 * 980, -1.0f);
    EnlargePlane(s3, d3, 3);
    EXPECT_EQ(1.0f, d3[977 * 980 + 977]); // 3 x 326 = 978 rows and columns
    EXPECT_EQ(-1.0f, d3[978 * 980 + 0]);
    EXPECT_EQ(-1.0f, d3[0 * 980 + 978]);
    std::vector<float> untouched(980 * 980, -1.0f);
    // For 0 the division 980 / size is undefined, and for 981 it gives a block of 0. Such sizes
    // have to leave the destination alone.
    for (int size : {0, -5, 981}) {
        EnlargePlane(s3, untouched, size);
    }
    // A plane of size 490 needs 240100 values and s3 has 9.
    EnlargePlane(s3, untouched, 490); // source too small
    EXPECT_EQ(std::vector<float>(980 * 980, -1.0f), untouched);
}
