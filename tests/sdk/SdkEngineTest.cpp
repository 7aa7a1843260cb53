/*
 * Drives the engine's exports on the fake control library and checks the codes, buffers and stored
 * conditions that come back. Tests put busy flags, result codes and image data into fake::S(),
 * call the engine and compare. Codes 201 to 225 are the fake's own, so seeing one proves that a
 * call was passed on. Plain forwards work without Enable, while the exports that hold the engine's
 * own conditions, areas and data need it first. Many tests are tables: a loop puts a known state
 * back, runs a case and reads the result.
 */
#include "sdk/SdkFixture.h"

#include "sdk/SdkResultCodes.h"
#include "sdk/SdkVersion.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace sdktest;

// The digits are strung together with the dots left out, so 1.2.1.0003 becomes 1210003 and the
// zeros inside count. Reading stops at the first other character: 2.0-rc1 gives 20 and not 201.
// Text without leading digits gives 0, and a number too large for int gives INT_MAX.
TEST(SdkVersion, DigitsWithoutTheDots) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"1.2.1.0003", 1210003},     {"1.11.0", 1110}, {"", 0}, {"beta", 0}, {"2.0-rc1", 20},
        {"99.999.999.999", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.number, SdkVersion::NumberFromText(c.text));
    }
}

// The checks of every export that has any, in their order: null pointer, enabled flag, then the
// instrument-control library's gate with the busy flags of the export.
TEST_F(SdkEngineTest, ChecksComeInTheirOrder) {
    // EnabledOnly exports ignore the busy flags. Idle ones are refused by a running diagnosis,
    // finder or measurement but need no instrument; IdleConnected ones need it as well.
    // FinderAllowed is like Idle except that a running finder does not matter.
    enum Gate { EnabledOnly, Idle, IdleConnected, FinderAllowed };
    UserCalibrationData record{};
    InstrumentCondition withCalibration{};
    // With userCalibration set the export goes through the engine's checks. Without it the
    // condition is forwarded even while not enabled, as the table of forwards below shows.
    withCalibration.userCalibration = 1;
    double g[4][6] = {};
    std::int16_t kind = 0, corners[4];
    int count;
    std::vector<float> xyz(3 * P);
    tagEvalRangeRect rect{0, 0, 9, 9};
    SdkDataCondition data = SdkEngine::DefaultDataCondition();
    SdkAreaCondition area{};
    SdkSpotCondition spot{};
    SpotValue value{};
    struct Case {
        const char* name;
        std::function<int()> call;
        std::function<int()> nullCall; // empty: no pointer, the enabled flag comes first
        Gate gate;
    } cases[] = {
        {"SetNotifiedParty", [&] { return sdk->SetNotifiedParty(5); }, {}, EnabledOnly},
        {"SetInstrumentCondition with calibration",
         [&] { return sdk->SetInstrumentCondition(&withCalibration); },
         [&] { return sdk->SetInstrumentCondition(nullptr); }, Idle},
        {"SetUserCalibrationData", [&] { return sdk->SetUserCalibrationData(&record); },
         [&] { return sdk->SetUserCalibrationData(nullptr); }, Idle},
        {"GetUserCalibrationData", [&] { return sdk->GetUserCalibrationData(&record); },
         [&] { return sdk->GetUserCalibrationData(nullptr); }, Idle},
        {"SetUserCalibrationData_l",
         [&] { return sdk->SetUserCalibrationDataParts(0, g[0], g[1], g[2], g[3]); },
         [&] { return sdk->SetUserCalibrationDataParts(0, g[0], g[1], nullptr, g[3]); }, Idle},
        {"GetUserCalibrationData_l",
         [&] { return sdk->GetUserCalibrationDataParts(&kind, g[0], g[1], g[2], g[3]); },
         [&] { return sdk->GetUserCalibrationDataParts(nullptr, g[0], g[1], g[2], g[3]); }, Idle},
        {"GetAreaBaseData", [&] { return sdk->GetAreaBaseData(xyz.data()); },
         [&] { return sdk->GetAreaBaseData(nullptr); }, IdleConnected},
        {"GetAreaData", [&] { return sdk->GetAreaData(&rect, xyz.data()); },
         [&] { return sdk->GetAreaData(&rect, nullptr); }, IdleConnected},
        {"GetAreaData without rectangle", [&] { return sdk->GetAreaData(&rect, xyz.data()); },
         [&] { return sdk->GetAreaData(nullptr, xyz.data()); }, IdleConnected},
        {"SetDataCondition", [&] { return sdk->SetDataCondition(&data); },
         [&] { return sdk->SetDataCondition(nullptr); }, EnabledOnly},
        {"GetDataCondition", [&] { return sdk->GetDataCondition(&data); },
         [&] { return sdk->GetDataCondition(nullptr); }, EnabledOnly},
        {"ClearEvaluationArea", [&] { return sdk->ClearEvaluationArea(); }, {}, Idle},
        {"SetEvaluationAreaCondition", [&] { return sdk->SetEvaluationAreaCondition(&area); },
         [&] { return sdk->SetEvaluationAreaCondition(nullptr); }, Idle},
        {"GetEvaluationAreaCondition", [&] { return sdk->GetEvaluationAreaCondition(&area); },
         [&] { return sdk->GetEvaluationAreaCondition(nullptr); }, Idle},
        {"AddEvaluationArea", [&] { return sdk->AddEvaluationArea(&rect); },
         [&] { return sdk->AddEvaluationArea(nullptr); }, Idle},
        {"GetEvaluationAreaCount", [&] { return sdk->GetEvaluationAreaCount(&count); },
         [&] { return sdk->GetEvaluationAreaCount(nullptr); }, Idle},
        {"GetEvaluationArea", [&] { return sdk->GetEvaluationArea(0, &rect); },
         [&] { return sdk->GetEvaluationArea(0, nullptr); }, Idle},
        {"SetAlignedSpotCondition", [&] { return sdk->SetAlignedSpotCondition(&spot); },
         [&] { return sdk->SetAlignedSpotCondition(nullptr); }, Idle},
        {"GetAlignedSpotCondition", [&] { return sdk->GetAlignedSpotCondition(&spot); },
         [&] { return sdk->GetAlignedSpotCondition(nullptr); }, Idle},
        {"CalculateSpotValue", [&] { return sdk->CalculateSpotValue(); }, {}, Idle},
        {"GetSpotValue", [&] { return sdk->GetSpotValue(0, 0, &value); },
         [&] { return sdk->GetSpotValue(0, 0, nullptr); }, Idle},
        {"GetSpotArea", [&] { return sdk->GetSpotArea(0, 0, corners); },
         [&] { return sdk->GetSpotArea(0, 0, nullptr); }, FinderAllowed},
    };
    // The calls run with zeroed records and without image data, so they may fail for reasons of
    // their own. Where the gate should let a call through, the test therefore only asks that the
    // code is not one of the gate's.
    const auto isGateCode = [](int r) {
        return r == ERR_NOT_ENABLED || r == ERR_NO_INSTRUMENT || r == ERR_FINDER_BUSY ||
               r == ERR_MEASUREMENT_BUSY || r == ERR_DIAGNOSIS_BUSY;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        // Reset clears the fake but not the engine, whose own enabled flag is cleared by Disable.
        sdk->Disable();
        if (c.nullCall) {
            EXPECT_EQ(ERR_INVALID_ARGUMENT, c.nullCall()) << "before the enabled flag";
        }
        EXPECT_EQ(ERR_NOT_ENABLED, c.call());
        ASSERT_EQ(RESULT_OK, sdk->Enable());

        struct Busy {
            bool fake::State::*flag;
            int code;
        } busy[] = {{&fake::State::diagnosing, ERR_DIAGNOSIS_BUSY},
                    {&fake::State::finder, ERR_FINDER_BUSY},
                    {&fake::State::measuring, ERR_MEASUREMENT_BUSY}};
        for (const Busy& b : busy) {
            // The gate looks at the connection before the busy flags, so an instrument must be
            // present for the busy code to appear.
            fake::S().connected = true;
            fake::S().*b.flag = true;
            const int r = c.call();
            const bool allowed =
                c.gate == EnabledOnly || (c.gate == FinderAllowed && b.code == ERR_FINDER_BUSY);
            if (allowed)
                EXPECT_FALSE(isGateCode(r)) << r;
            else
                EXPECT_EQ(b.code, r);
            if (c.nullCall) {
                EXPECT_EQ(ERR_INVALID_ARGUMENT, c.nullCall());
            }
            // Lowering the flag keeps exactly one busy state up in each pass, so the code can be
            // matched to it.
            fake::S().*b.flag = false;
        }
        // With nothing busy and no instrument, only the IdleConnected exports are refused by the
        // gate.
        fake::S().connected = false;
        const int r = c.call();
        if (c.gate == IdleConnected)
            EXPECT_EQ(ERR_NO_INSTRUMENT, r);
        else
            EXPECT_FALSE(isGateCode(r)) << r;
    }
}

// The engine is not enabled here, and a forward must still reach the fake. Null pointers are the
// exception: the engine answers them itself with ERR_INVALID_ARGUMENT and calls nothing. The
// expected codes from 203 to 225 are the ones written in the fake's table.
TEST_F(SdkEngineTest, ForwardsPassArgumentsAndResultsUnchanged) {
    int ints[2] = {};
    int fileCount = 0, copied = 0;
    InstrumentProperty property{};
    InstrumentCondition condition{};
    DiagnosisInformation information{};
    DiagnosisDate date{};
    PeriodicCalibrationInfo periodic{};
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
        std::function<int()> nullCall; // empty for exports without a pointer
    } cases[] = {
        {"ConnectInstrument", [&] { return sdk->ConnectInstrument(4); }, 207, {}},
        {"DisconnectInstrument", [&] { return sdk->DisconnectInstrument(); }, 208, {}},
        {"IsConnectInstrument", [&] { return sdk->IsConnectInstrument(); }, 21000001, {}},
        {"GetInstrumentCount", [&] { return sdk->GetInstrumentCount(); }, 3, {}},
        {"GetInstrumentSerialNumber", [&] { return sdk->GetInstrumentSerialNumber(2); }, 21000002, {}},
        {"GetInstrumentSerialNumber, bad index",
         [&] { return sdk->GetInstrumentSerialNumber(-1); },
         ERR_INSTRUMENT_INDEX,
         {}},
        {"GetInstrumentProperty", [&] { return sdk->GetInstrumentProperty(1, &property); }, RESULT_OK,
         [&] { return sdk->GetInstrumentProperty(1, nullptr); }},
        {"UpdateInstrumentList", [&] { return sdk->UpdateInstrumentList(); }, RESULT_OK, {}},
        {"SetInstrumentCondition without calibration",
         [&] { return sdk->SetInstrumentCondition(&condition); },
         209,
         {}},
        {"SetCalibrationFolderPath", [&] { return sdk->SetCalibrationFolderPath("/cal"); }, 203,
         [&] { return sdk->SetCalibrationFolderPath(nullptr); }},
        {"StartInstallCalibrationData",
         [&] { return sdk->StartInstallCalibrationData(1, "/src", &fileCount); }, 204,
         [&] { return sdk->StartInstallCalibrationData(1, "/src", nullptr); }},
        {"GetInstalledCount", [&] { return sdk->GetInstalledCount(&copied); }, 205,
         [&] { return sdk->GetInstalledCount(nullptr); }},
        {"StopInstall", [&] { return sdk->StopInstall(); }, 206, {}},
        {"CheckExposure", [&] { return sdk->CheckExposure(ints); }, 210,
         [&] { return sdk->CheckExposure(nullptr); }},
        {"PollingMeasurement", [&] { return sdk->PollingMeasurement(); }, 211, {}},
        {"StopMeasurement", [&] { return sdk->StopMeasurement(); }, 212, {}},
        {"LoadDataFile", [&] { return sdk->LoadDataFile("a.dat"); }, 213,
         [&] { return sdk->LoadDataFile(nullptr); }},
        {"DiagnosisInstrument", [&] { return sdk->DiagnosisInstrument(); }, 214, {}},
        {"PollingDiagnosis", [&] { return sdk->PollingDiagnosis(); }, 215, {}},
        {"StopDiagnosis", [&] { return sdk->StopDiagnosis(); }, 216, {}},
        {"GetDiagnosisInformation", [&] { return sdk->GetDiagnosisInformation(&information); }, 217,
         [&] { return sdk->GetDiagnosisInformation(nullptr); }},
        {"CreateDarkCountTable", [&] { return sdk->CreateDarkCountTable(); }, 218, {}},
        {"GetIsRefreshDarkCount", [&] { return sdk->GetIsRefreshDarkCount(); }, 219, {}},
        {"StartFinder", [&] { return sdk->StartFinder(); }, 220, {}},
        {"StopFinder", [&] { return sdk->StopFinder(); }, 221, {}},
        {"GetFinderImage without a buffer",
         [&] { return sdk->GetFinderImage(nullptr); },
         ERR_INVALID_ARGUMENT,
         {}},
        {"GetMaintenanceInformation", [&] { return sdk->GetMaintenanceInformation(ints); }, 223,
         [&] { return sdk->GetMaintenanceInformation(nullptr); }},
        {"CheckPeriodicalCalibration", [&] { return sdk->CheckPeriodicalCalibration(&periodic); }, 224,
         [&] { return sdk->CheckPeriodicalCalibration(nullptr); }},
        {"GetDiagnosisDate", [&] { return sdk->GetDiagnosisDate(&date); }, 225,
         [&] { return sdk->GetDiagnosisDate(nullptr); }},
        {"LoadInstrumentCondition and the like", [] { return SdkEngine::AcceptArgument("x"); }, RESULT_OK,
         [] { return SdkEngine::AcceptArgument(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::S().calls.clear();
        if (c.nullCall) {
            EXPECT_EQ(ERR_INVALID_ARGUMENT, c.nullCall());
            EXPECT_EQ(std::vector<std::string>{}, fake::S().calls) << "nothing forwarded";
        }
        EXPECT_EQ(c.expected, c.call()) << "while not enabled";
    }
    // The comma operator runs from left to right: the log is emptied, the call is made, then the
    // log is compared. The brackets keep the macro from taking the commas as separate arguments.
    EXPECT_EQ(
        (std::vector<std::string>{"Install 1 /src"}),
        (fake::S().calls.clear(), sdk->StartInstallCalibrationData(1, "/src", &fileCount), fake::S().calls));
    EXPECT_EQ(7, fileCount);
    EXPECT_EQ(&fake::S().polling, sdk->GetPollingStatus());
    EXPECT_EQ(1210003, sdk->GetSDKVersion());
}

// Enable enables the control library and then updates the instrument list. A refusal of the first
// step leaves the engine disabled. Of the failures in the second step, a missing lens table is
// reported, yet the engine stays enabled; ERR_DEVICE_COMM is swallowed, so Enable succeeds.
TEST_F(SdkEngineTest, EnableAndDisable) {
    struct Case {
        const char* what;
        int enableResult, updateResult;
        int expected;
        bool enabled;
    } cases[] = {
        {"both succeed", RESULT_OK, RESULT_OK, RESULT_OK, true},
        {"enable refused", ERR_NOT_ENABLED, RESULT_OK, ERR_NOT_ENABLED, false},
        {"no lens table", RESULT_OK, ERR_LENS_TABLE, ERR_LENS_TABLE, true},
        {"other enumeration failures are not reported", RESULT_OK, ERR_DEVICE_COMM, RESULT_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::Reset();
        // A local engine keeps the fixture's own engine out of these cases; the second half of the
        // test uses that one.
        SdkEngine s(fake::Functions(), "1");
        fake::S().enableResult = c.enableResult;
        fake::S().updateResult = c.updateResult;
        EXPECT_EQ(c.expected, s.Enable());
        EXPECT_EQ(c.enabled, s.IsEnabled());
    }

    // Disable puts every condition back, keeps the measured condition and passes on Zy2D_Disable's result.
    Measure(2);
    SdkDataCondition data{5, 1, 0, 2, 50.0};
    ASSERT_EQ(RESULT_OK, sdk->SetDataCondition(&data));
    const UserCalibrationData calibration = WhiteCalibration(2.0);
    ASSERT_EQ(RESULT_OK, sdk->SetUserCalibrationData(&calibration));
    // The area has to be added before the automatic condition is stored, since AddEvaluationArea
    // is refused once areaType is 1.
    const tagEvalRangeRect rect{10, 10, 100, 100};
    ASSERT_EQ(RESULT_OK, sdk->AddEvaluationArea(&rect));
    SdkSpotCondition spots = sdk->Areas().SpotCondition();
    spots.rows = 1;
    ASSERT_EQ(RESULT_OK, sdk->SetAlignedSpotCondition(&spots));
    SdkAreaCondition automatic = sdk->Areas().AreaCondition();
    automatic.areaType = 1;
    automatic.percent = 60.0;
    ASSERT_EQ(RESULT_OK, sdk->SetEvaluationAreaCondition(&automatic));

    EXPECT_EQ(201, sdk->Disable());
    EXPECT_FALSE(sdk->IsEnabled());
    ASSERT_EQ(RESULT_OK, sdk->Enable());
    SdkDataCondition back{};
    ASSERT_EQ(RESULT_OK, sdk->GetDataCondition(&back));
    const SdkDataCondition defaults = SdkEngine::DefaultDataCondition();
    EXPECT_EQ(0, std::memcmp(&back, &defaults, sizeof back));
    EXPECT_EQ(0, sdk->Calibration().StoredRecord().kind);
    EXPECT_EQ(0, sdk->Areas().AreaCondition().areaType);
    EXPECT_EQ(30.0, sdk->Areas().AreaCondition().percent);
    EXPECT_EQ(3, sdk->Areas().SpotCondition().rows);
    EXPECT_EQ(2, sdk->MeasuredCondition().rotation);
    int count = 0;
    ASSERT_EQ(RESULT_OK, sdk->GetEvaluationAreaCount(&count));
    EXPECT_EQ(1, count);

    // While the instrument is busy the areas stay.
    ASSERT_EQ(RESULT_OK, sdk->AddEvaluationArea(&rect));
    ASSERT_EQ(RESULT_OK, sdk->AddEvaluationArea(&rect));
    fake::S().finder = true;
    sdk->Disable();
    // The count is read from the area manager directly, because GetEvaluationAreaCount would be
    // refused here. A count of 1 would mean that Disable had cleared the areas in spite of the
    // running finder.
    EXPECT_EQ(2, sdk->Areas().AreaCount());
}

// DoMeasurement reads the instrument's condition, starts the measurement and keeps the condition
// only if the start succeeds. Later steps need the condition that belongs to the data, because it
// may be changed on the instrument afterwards.
TEST_F(SdkEngineTest, MeasurementKeepsTheConditionItWasStartedWith) {
    fake::S().connected = true;
    ASSERT_EQ(RESULT_OK, sdk->Enable());
    fake::S().condition.rotation = 1;
    fake::S().measureResult = -5030;
    EXPECT_EQ(-5030, sdk->DoMeasurement());
    EXPECT_EQ(0, sdk->MeasuredCondition().rotation) << "a failed start keeps the old one";

    fake::S().measureResult = RESULT_OK;
    EXPECT_EQ(RESULT_OK, sdk->DoMeasurement());
    EXPECT_EQ(1, sdk->MeasuredCondition().rotation);

    fake::S().condition.rotation = 3;
    // A start during a running measurement returns success without forwarding anything. The
    // condition must stay at rotation 1: taking over 3 would turn the running measurement's data
    // the wrong way.
    fake::S().measuring = true;
    fake::S().calls.clear();
    EXPECT_EQ(RESULT_OK, sdk->DoMeasurement()) << "already running";
    EXPECT_EQ(std::vector<std::string>{}, fake::S().calls);
    EXPECT_EQ(1, sdk->MeasuredCondition().rotation);

    fake::S().measuring = false;
    fake::S().connected = false;
    EXPECT_EQ(ERR_NO_INSTRUMENT, sdk->DoMeasurement()) << "condition cannot be read";
}

TEST_F(SdkEngineTest, AcquisitionTurnsByTheMeasuredRotation) {
    // X holds row * 1000 + column, so 0 occurs at row 0, column 0 alone, and the extra 0.5 tells Z
    // from X. Finding 0 at the expected place therefore shows where that corner went. The constant
    // Y plane only shows that the planes are not mixed up.
    fake::SetScene([](int r, int c) { return float(r * 1000 + c); }, [](int, int) { return 10.0f; },
                   [](int r, int c) { return float(r * 1000 + c) + 0.5f; });
    // The turn is clockwise in steps of 90 degrees: rotation 1 moves the top left pixel to the top
    // right, 2 to the bottom right and 3 to the bottom left.
    struct Case {
        std::int16_t rotation;
        std::size_t topLeftTo;
    } cases[] = {{0, At(0, 0)}, {1, At(0, 979)}, {2, At(979, 979)}, {3, At(979, 0)}};
    // The buffer starts at -1, a value that the scene does not contain, so a pixel left unwritten
    // cannot pass for 0.
    std::vector<float> out(3 * P, -1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Measure(c.rotation);
        fake::S().condition.rotation = 0; // a later change does not count
        ASSERT_EQ(RESULT_OK, sdk->GetAreaBaseData(out.data()));
        EXPECT_EQ(0.0f, out[c.topLeftTo]);
        EXPECT_EQ(0.5f, out[2 * P + c.topLeftTo]);
        EXPECT_EQ(10.0f, out[P + c.topLeftTo]);
    }
    fake::S().xyz.clear();
    std::fill(out.begin(), out.end(), -1.0f);
    EXPECT_EQ(ERR_NO_DATA, sdk->GetAreaBaseData(out.data()));
}

TEST_F(SdkEngineTest, UserCalibrationAppliesWhenTheMeasurementAskedForIt) {
    fake::SetScene([](int, int) { return 9.5f; }, [](int, int) { return 10.0f; },
                   [](int, int) { return 11.0f; });
    // Three pixels get a marker, each in a different plane, and pixel 4 gets a negative X. The
    // planes lie one after the other, so P + 2 is pixel 2 in Y and 2 * P + 3 is pixel 3 in Z.
    fake::S().xyz[1] = Over;
    fake::S().xyz[P + 2] = Under;
    fake::S().xyz[2 * P + 3] = Error;
    fake::S().xyz[4] = -0.5f;
    fake::S().connected = true;
    ASSERT_EQ(RESULT_OK, sdk->Enable());
    const UserCalibrationData calibration = WhiteCalibration(2.0);
    ASSERT_EQ(RESULT_OK, sdk->SetUserCalibrationData(&calibration));

    std::vector<float> out(3 * P);
    for (std::int16_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        Measure(0, flag);
        ASSERT_EQ(RESULT_OK, sdk->GetAreaBaseData(out.data()));
        const float gain = flag == 1 ? 2.0f : 1.0f;
        EXPECT_NEAR(9.5f * gain, out[0], 1e-4);
        EXPECT_NEAR(10.0f * gain, out[P], 1e-4);
        EXPECT_NEAR(11.0f * gain, out[2 * P], 1e-4);
        // Marked pixels keep their values in all three planes.
        EXPECT_EQ(Over, out[1]);
        // Pixel 1 is marked in X alone, yet its Y must stay 10 with the calibration on, not become
        // 20: one marker takes the whole pixel out of the correction.
        EXPECT_EQ(10.0f, out[P + 1]);
        EXPECT_EQ(Under, out[P + 2]);
        EXPECT_EQ(9.5f, out[2]);
        EXPECT_EQ(Error, out[2 * P + 3]);
        EXPECT_EQ(9.5f, out[3]);
        // With the calibration on, -0.5 is taken as 0, so X comes out as 0 and not as -1. Without
        // it the raw reading passes through.
        EXPECT_EQ(flag == 1 ? 0.0f : -0.5f, out[4]) << "a negative reading counts as 0";
    }
}

// Goes through the life of the calibration record: empty at first, then refused, stored with an
// error, stored in parts and dropped by loading. While there is no valid record, reading, saving
// and asking for calibration in the instrument condition give ERR_USER_CALIBRATION_INVALID.
TEST_F(SdkEngineTest, UserCalibrationFailuresThroughTheExports) {
    ASSERT_EQ(RESULT_OK, sdk->Enable());
    UserCalibrationData out{};
    InstrumentCondition withCalibration{};
    withCalibration.userCalibration = 1;
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, sdk->GetUserCalibrationData(&out)) << "all zero at load";
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, sdk->SetInstrumentCondition(&withCalibration));
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, sdk->SaveUserCalibrationData("x"));

    const UserCalibrationData good = WhiteCalibration(1.5);
    UserCalibrationData badKind = good;
    badKind.kind = 5;
    UserCalibrationData badLv = good;
    badLv.green[1] = 0.04;
    UserCalibrationData badX = good;
    badX.blue[2] = 1.0;
    UserCalibrationData singular = good;
    singular.kind = 2;
    PutGroup(singular.green, 40, 0.64, 0.33, 72, 0.305, 0.595); // same chromaticity as red
    struct Case {
        const char* what;
        UserCalibrationData record;
        int expected;
        // Tells whether the record is stored in spite of the error. The first three are stopped
        // before storing, but the singular one is stored and fails over its matrix, which then is
        // the identity and would change nothing.
        bool kept;
    } cases[] = {
        {"kind 5", badKind, ERR_USER_CALIBRATION_KIND, false},
        {"Lv below 0.05", badLv, ERR_INVALID_ARGUMENT, false},
        {"x of 1", badX, ERR_INVALID_ARGUMENT, false},
        {"singular primaries", singular, ERR_USER_CALIBRATION_MATRIX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RESULT_OK, sdk->SetUserCalibrationData(&good));
        EXPECT_EQ(c.expected, sdk->SetUserCalibrationData(&c.record));
        ASSERT_EQ(RESULT_OK, sdk->GetUserCalibrationData(&out));
        EXPECT_EQ(0, std::memcmp(&out, c.kept ? &c.record : &good, sizeof out));
        if (c.kept) {
            EXPECT_EQ((std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}), sdk->Calibration().Matrix());
        }
    }

    // Parts form: the groups land at their offsets.
    std::int16_t kind = 0;
    double g[4][6];
    ASSERT_EQ(RESULT_OK,
              sdk->SetUserCalibrationDataParts(good.kind, good.red, good.green, good.blue, good.white));
    ASSERT_EQ(RESULT_OK, sdk->GetUserCalibrationDataParts(&kind, g[0], g[1], g[2], g[3]));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(good.white[3], g[3][3]);
    EXPECT_EQ(good.red[0], g[0][0]);

    fake::S().connected = true;
    // 209 is the fake's answer, so the calibration check and the gate let the condition through.
    EXPECT_EQ(209, sdk->SetInstrumentCondition(&withCalibration));
    EXPECT_EQ(RESULT_OK, sdk->SaveUserCalibrationData("x"));
    // A file that does not exist still gives RESULT_OK, but the stored record is gone afterwards,
    // so the two calls below fail again.
    EXPECT_EQ(RESULT_OK, sdk->LoadUserCalibrationData("/no/such/file"));
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, sdk->GetUserCalibrationData(&out)) << "loading drops the record";
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, sdk->SaveUserCalibrationData("x"));
}

// The checks run in the order percent, binning, kind, then the mask fields. Some cases carry two
// wrong values to show this: percent 101 comes with binning 3, and binning 3 with kind 15. The
// accepted ranges end at kind 14, binning 2, mask switch 1, mask plane 2 and percent 100.
TEST_F(SdkEngineTest, DataConditionIsValidatedInOrder) {
    ASSERT_EQ(RESULT_OK, sdk->Enable());
    struct Case {
        const char* what;
        SdkDataCondition c;
        int expected;
    } cases[] = {
        {"percent first", {1, 3, 1, 1, 101.0}, ERR_DATA_MASK_PERCENT},
        {"percent not a number", {1, 0, 1, 1, std::nan("")}, ERR_DATA_MASK_PERCENT},
        {"binning", {15, 3, 1, 1, 5.0}, ERR_DATA_BINNING},
        {"kind", {15, 2, 1, 1, 5.0}, ERR_DATA_KIND},
        {"mask on", {1, 0, 2, 1, 5.0}, ERR_INVALID_ARGUMENT},
        {"mask plane", {1, 0, 1, 3, 5.0}, ERR_INVALID_ARGUMENT},
        {"kind 14, all limits", {14, 2, 0, 2, 100.0}, RESULT_OK},
        {"percent 0", {0, 1, 1, 0, 0.0}, RESULT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SdkDataCondition before = SdkEngine::DefaultDataCondition();
        ASSERT_EQ(RESULT_OK, sdk->SetDataCondition(&before));
        EXPECT_EQ(c.expected, sdk->SetDataCondition(&c.c));
        SdkDataCondition stored{};
        ASSERT_EQ(RESULT_OK, sdk->GetDataCondition(&stored));
        EXPECT_EQ(0, std::memcmp(c.expected == RESULT_OK ? &c.c : &before, &stored, sizeof stored));
    }
}

// GetFinderImage turns by the condition the instrument has now, unlike GetAreaBaseData, which uses
// the one kept at the start of the measurement.
TEST_F(SdkEngineTest, FinderImageTurnsByTheCurrentCondition) {
    std::vector<std::uint16_t> image(std::size_t(FinderWidth) * FinderHeight, 0);
    image[0] = 7;
    fake::S().finderImage = image;
    fake::S().connected = true;
    // Measuring with rotation 0 and then setting 1 makes the two conditions differ, so using the
    // wrong one would leave the 7 at index 0.
    Measure(0);
    fake::S().condition.rotation = 1;
    std::vector<std::uint16_t> out(image.size());
    ASSERT_EQ(RESULT_OK, sdk->GetFinderImage(out.data()));
    EXPECT_EQ(7, out[FinderWidth - 1]);
    fake::S().finderImage.clear();
    EXPECT_EQ(222, sdk->GetFinderImage(out.data()));
    // The image is there again, so the error below can only come from reading the condition.
    fake::S().finderImage = image;
    fake::S().connected = false;
    EXPECT_EQ(ERR_NO_INSTRUMENT, sdk->GetFinderImage(out.data())) << "condition cannot be read";
}
