// The library as a caller sees it: libZy2DSDK.so over the real instrument-control library and the
// simulated instrument.
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "instrument_control/GeneratedCalibration.h"
#include "instrument_control/Zy2DControlExports.h"
#include "sdk/SdkResultCodes.h"
#include "sdk/Zy2DSDK.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"
#include "shared/UserCalibration.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace zy;

namespace {

// Every test drives the same process-wide SDK library and simulator, so state left by one test
// would reach the next. The fixture therefore brings both back to a known start: SDK disabled,
// simulator reset.
class SdkExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The SDK is shut down before the simulator under it is reset. The result is ignored,
        // since the SDK may well be disabled already at this point.
        Zy2DSDK_Disable();
        zy5ksim_reset();
    }
    void TearDown() override {
        // GoogleTest runs this even when an ASSERT has left the test body early, so an open
        // instrument is given up on that path too. Neither result is checked, because some tests
        // never connect and others have already disabled the SDK.
        Zy2DSDK_DisconnectInstrument();
        Zy2DSDK_Disable();
    }
};

// Gives a calibration that Zy2DSDK_SetUserCalibrationData accepts: kind 1 and the same six values
// in each of the four colour arrays. The remaining members stay zero from the value
// initialisation.
UserCalibrationData ValidCalibration() {
    UserCalibrationData d{};
    d.kind = 1;
    // The arrays decay to pointers in the list, so g points into d itself and the copy fills
    // d.red, d.green, d.blue and d.white in place. Each must hold at least six doubles.
    for (double* g : {d.red, d.green, d.blue, d.white}) {
        const double values[6] = {100.0, 110.0, 0.31, 0.32, 0.33, 0.34};
        std::copy(values, values + 6, g);
    }
    return d;
}

} // namespace

// Looks at the libraries already resident in the process and loads nothing itself. A plug-in found
// here was therefore brought in before the test asked for it.
TEST_F(SdkExportsTest, TheLibraryExportsItsFunctionsAndBindsItsPlugInsWhenLoaded) {
    // RTLD_NOLOAD returns a handle just when the library is already resident, but still raises its
    // reference count, so the dlclose below is needed to balance it. The library stays mapped, as
    // the test program itself is using it.
    void* self = dlopen("libZy2DSDK.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, self);
    // dlsym compares plain symbol names, so an export that lost its C linkage would carry a
    // mangled name and be missed here like an absent one. EXPECT rather than ASSERT lets one run
    // report every missing name.
    for (const char* name : {"Zy2DSDK_GetSDKVersion",
                             "Zy2DSDK_Enable",
                             "Zy2DSDK_Disable",
                             "Zy2DSDK_SetNotifiedParty",
                             "Zy2DSDK_ConnectInstrument",
                             "Zy2DSDK_DisconnectInstrument",
                             "Zy2DSDK_IsConnectInstrument",
                             "Zy2DSDK_GetInstrumentCount",
                             "Zy2DSDK_GetInstrumentSerialNumber",
                             "Zy2DSDK_GetInstrumentProperty",
                             "Zy2DSDK_UpdateInstrumentList",
                             "Zy2DSDK_SetInstrumentCondition",
                             "Zy2DSDK_GetInstrumentCondition",
                             "Zy2DSDK_SetUserCalibrationData",
                             "Zy2DSDK_GetUserCalibrationData",
                             "Zy2DSDK_SetUserCalibrationData_l",
                             "Zy2DSDK_GetUserCalibrationData_l",
                             "Zy2DSDK_LoadUserCalibrationData",
                             "Zy2DSDK_SaveUserCalibrationData",
                             "Zy2DSDK_LoadInstrumentCondition",
                             "Zy2DSDK_SaveInstrumentCondition",
                             "Zy2DSDK_SetAreaBaseData",
                             "Zy2DSDK_SetCalibrationFolderPath",
                             "Zy2DSDK_StartInstallCalibrationData",
                             "Zy2DSDK_GetInstalledCount",
                             "Zy2DSDK_StopInstall",
                             "Zy2DSDK_CheckExposure",
                             "Zy2DSDK_DoMeasurement",
                             "Zy2DSDK_PollingMeasurement",
                             "Zy2DSDK_StopMeasurement",
                             "Zy2DSDK_GetPollingStatus",
                             "Zy2DSDK_LoadDataFile",
                             "Zy2DSDK_GetAreaBaseData",
                             "Zy2DSDK_GetAreaData",
                             "Zy2DSDK_SetDataCondition",
                             "Zy2DSDK_GetDataCondition",
                             "Zy2DSDK_ClearEvaluationArea",
                             "Zy2DSDK_SetEvaluationAreaCondition",
                             "Zy2DSDK_GetEvaluationAreaCondition",
                             "Zy2DSDK_AddEvaluationArea",
                             "Zy2DSDK_GetEvaluationAreaCount",
                             "Zy2DSDK_GetEvaluationArea",
                             "Zy2DSDK_SetAlignedSpotCondition",
                             "Zy2DSDK_GetAlignedSpotCondition",
                             "Zy2DSDK_CalculateSpotValue",
                             "Zy2DSDK_GetSpotValue",
                             "Zy2DSDK_GetSpotArea",
                             "Zy2DSDK_DiagnosisInstrument",
                             "Zy2DSDK_PollingDiagnosis",
                             "Zy2DSDK_StopDiagnosis",
                             "Zy2DSDK_GetDiagnosisInformation",
                             "Zy2DSDK_GetDiagnosisDate",
                             "Zy2DSDK_CreateDarkCountTable",
                             "Zy2DSDK_GetIsRefreshDarkCount",
                             "Zy2DSDK_StartFinder",
                             "Zy2DSDK_StopFinder",
                             "Zy2DSDK_GetFinderImage",
                             "Zy2DSDK_GetMaintenanceInformation",
                             "Zy2DSDK_CheckPeriodicalCalibration"}) {
        EXPECT_NE(nullptr, dlsym(self, name)) << name;
    }
    dlclose(self);
    // Had the SDK not loaded a plug-in, RTLD_NOLOAD would give null instead of loading it now, and
    // the dlclose is skipped for that case.
    for (const char* plugIn : {"libZy2DCalculateColor.so", "libZy2DEvalRange_Spot.so"}) {
        void* handle = dlopen(plugIn, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(nullptr, handle) << plugIn << " is loaded with the SDK";
        if (handle != nullptr) dlclose(handle);
    }

    // The build's product version, dots removed.
    std::string digits;
    // A version of "1.2.3" becomes "123" and is compared as the number 123. A leading zero
    // disappears in std::stoi: "0.9.1" becomes "091" and then 91.
    for (char c : std::string(ZY_PROJECT_VERSION))
        if (c != '.') digits += c;
    EXPECT_EQ(std::stoi(digits), Zy2DSDK_GetSDKVersion());
}

// The fixture has left the SDK disabled, so a null pointer breaks two rules at once. Getting
// ERR_INVALID_ARGUMENT for it proves that the pointer check runs before the enabled check; the
// other order would give ERR_NOT_ENABLED.
TEST_F(SdkExportsTest, BeforeEnableNullPointersComeFirstThenTheEnabledFlag) {
    int ints[2];
    std::int16_t shorts[4];
    double g[6] = {};
    UserCalibrationData calibration{};
    SdkDataCondition data{};
    SdkAreaCondition area{};
    SdkSpotCondition spot{};
    tagEvalRangeRect rect{0, 0, 9, 9};
    SpotValue value{};
    // Room for three full planes, although the calls are expected to refuse, so that a call that
    // did go through would have a full-size buffer to write to.
    std::vector<float> xyz(3 * XyzPlaneValues);
    // One row per function. An empty std::function tests as false, which lets a row leave out
    // either of its two checks.
    struct Case {
        const char* name;
        // Must return ERR_NOT_ENABLED. It is left empty where just the null answer is checked, as
        // for GetFinderImage and CheckExposure.
        std::function<int()> call;     // empty: no pointer
        std::function<int()> nullCall; // empty: no pointer
    } cases[] = {
        {"SetNotifiedParty", [] { return Zy2DSDK_SetNotifiedParty(0); }, {}},
        {"SetUserCalibrationData", [&] { return Zy2DSDK_SetUserCalibrationData(&calibration); },
         [] { return Zy2DSDK_SetUserCalibrationData(nullptr); }},
        {"GetUserCalibrationData_l", [&] { return Zy2DSDK_GetUserCalibrationData_l(shorts, g, g, g, g); },
         [&] { return Zy2DSDK_GetUserCalibrationData_l(shorts, g, g, g, nullptr); }},
        {"GetAreaBaseData", [&] { return Zy2DSDK_GetAreaBaseData(xyz.data()); },
         [] { return Zy2DSDK_GetAreaBaseData(nullptr); }},
        {"GetAreaData", [&] { return Zy2DSDK_GetAreaData(&rect, xyz.data()); },
         [&] { return Zy2DSDK_GetAreaData(nullptr, xyz.data()); }},
        {"SetDataCondition", [&] { return Zy2DSDK_SetDataCondition(&data); },
         [] { return Zy2DSDK_SetDataCondition(nullptr); }},
        {"ClearEvaluationArea", [] { return Zy2DSDK_ClearEvaluationArea(); }, {}},
        {"SetEvaluationAreaCondition", [&] { return Zy2DSDK_SetEvaluationAreaCondition(&area); },
         [] { return Zy2DSDK_SetEvaluationAreaCondition(nullptr); }},
        {"AddEvaluationArea", [&] { return Zy2DSDK_AddEvaluationArea(&rect); },
         [] { return Zy2DSDK_AddEvaluationArea(nullptr); }},
        {"GetEvaluationAreaCount", [&] { return Zy2DSDK_GetEvaluationAreaCount(ints); },
         [] { return Zy2DSDK_GetEvaluationAreaCount(nullptr); }},
        {"GetAlignedSpotCondition", [&] { return Zy2DSDK_GetAlignedSpotCondition(&spot); },
         [] { return Zy2DSDK_GetAlignedSpotCondition(nullptr); }},
        {"CalculateSpotValue", [] { return Zy2DSDK_CalculateSpotValue(); }, {}},
        {"GetSpotValue", [&] { return Zy2DSDK_GetSpotValue(0, 0, &value); },
         [] { return Zy2DSDK_GetSpotValue(0, 0, nullptr); }},
        {"GetSpotArea", [&] { return Zy2DSDK_GetSpotArea(0, 0, shorts); },
         [] { return Zy2DSDK_GetSpotArea(0, 0, nullptr); }},
        // Forwards: the instrument-control library's own answer.
        {"GetInstrumentCount",
         [] { return Zy2DSDK_GetInstrumentCount() == Zy2D_GetInstrumentCount() ? -1000 : 0; },
         {}},
        {"SetInstrumentCondition without calibration",
         [&] {
             // Zeroed, so userCalibration is 0 and the row does not depend on a stored
             // calibration.
             InstrumentCondition c{};
             return Zy2DSDK_SetInstrumentCondition(&c);
         },
         [] { return Zy2DSDK_SetInstrumentCondition(nullptr); }},
        {"GetFinderImage", {}, [] { return Zy2DSDK_GetFinderImage(nullptr); }},
        {"CheckExposure", {}, [] { return Zy2DSDK_CheckExposure(nullptr); }},
        {"StartInstallCalibrationData",
         {},
         [] { return Zy2DSDK_StartInstallCalibrationData(0, "/", nullptr); }},
        {"LoadInstrumentCondition",
         [] { return Zy2DSDK_LoadInstrumentCondition("x") == RESULT_OK ? -1000 : 0; },
         [] { return Zy2DSDK_LoadInstrumentCondition(nullptr); }},
    };
    for (const Case& c : cases) {
        // All rows fail on the same two source lines, so the trace is what tells which function
        // was at fault.
        SCOPED_TRACE(c.name);
        if (c.nullCall) {
            EXPECT_EQ(ERR_INVALID_ARGUMENT, c.nullCall());
        }
        // Two rows turn their outcome into -1000, the value ERR_NOT_ENABLED must have for them to
        // pass. GetInstrumentCount gives it when the SDK and the instrument-control library report
        // the same count, LoadInstrumentCondition when the call answers RESULT_OK although the SDK
        // is disabled. Any other outcome becomes 0 and fails the row.
        if (c.call) {
            EXPECT_EQ(ERR_NOT_ENABLED, c.call());
        }
    }
}

// Walks one session in order: enable, enumerate, connect, set conditions, ask for data before any
// measurement, disable, enable again. Each step relies on the state left by the one before, hence
// the many ASSERTs.
TEST_F(SdkExportsTest, EnableEnumerateConnectAndTheDataPaths) {
    ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
    // The reset simulator offers one instrument, so index 0 is valid and index 1 is the first one
    // out of range.
    ASSERT_EQ(1, Zy2DSDK_GetInstrumentCount());
    EXPECT_EQ(21000001, Zy2DSDK_GetInstrumentSerialNumber(0));
    EXPECT_EQ(ERR_INSTRUMENT_INDEX, Zy2DSDK_GetInstrumentSerialNumber(1));
    std::vector<float> xyz(3 * XyzPlaneValues);
    // Enabled but not connected gives ERR_NO_INSTRUMENT; the same call after connecting gives
    // ERR_NO_DATA below.
    EXPECT_EQ(ERR_NO_INSTRUMENT, Zy2DSDK_GetAreaBaseData(xyz.data())) << "no open instrument";

    ASSERT_EQ(RESULT_OK, Zy2DSDK_ConnectInstrument(0));
    // The answer is the serial number of the open instrument, not a plain yes or no.
    EXPECT_EQ(21000001, Zy2DSDK_IsConnectInstrument());
    InstrumentCondition condition{};
    // Reading the current condition first means that the checks below change just the
    // userCalibration member.
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetInstrumentCondition(&condition));

    // A condition with user calibration needs a valid stored calibration first.
    condition.userCalibration = 1;
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, Zy2DSDK_SetInstrumentCondition(&condition));
    const UserCalibrationData calibration = ValidCalibration();
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetUserCalibrationData(&calibration));
    // The expected value is whatever the instrument-control library answers for the same
    // condition. Once the calibration check is passed, the SDK must hand that code on unchanged.
    EXPECT_EQ(Zy2D_SetInstrumentCondition(&condition), Zy2DSDK_SetInstrumentCondition(&condition));

    // The instrument-control library has no result yet: its code comes back from every data path.
    const tagEvalRangeRect rect{10, 10, 19, 19};
    EXPECT_EQ(ERR_NO_DATA, Zy2DSDK_GetAreaBaseData(xyz.data()));
    EXPECT_EQ(ERR_NO_DATA, Zy2DSDK_GetAreaData(&rect, xyz.data()));
    EXPECT_EQ(ERR_NO_DATA, Zy2DSDK_CalculateSpotValue());
    // The data are 980 pixels wide, numbered 0 to 979, so 980 is one past the end. The rectangle
    // is refused with its own code even though there is no data yet, so it is checked before the
    // data.
    const tagEvalRangeRect bad{0, 0, 980, 10};
    EXPECT_EQ(ERR_AREA_DATA_RECT, Zy2DSDK_GetAreaData(&bad, xyz.data()));

    const SdkDataCondition data{8, 1, 0, 1, 5.0};
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetDataCondition(&data));
    ASSERT_EQ(RESULT_OK, Zy2DSDK_ClearEvaluationArea());
    tagEvalRangeRect area{};
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetEvaluationArea(0, &area));
    // After clearing, area 0 can still be read and covers the whole width. With this data
    // condition that is 490 columns, half of 980, and since right is inclusive it is 489.
    EXPECT_EQ(489, area.right);

    // Disable: the library is closed to SDK work again, and its conditions are back to the defaults.
    EXPECT_EQ(RESULT_OK, Zy2DSDK_Disable());
    EXPECT_EQ(ERR_NOT_ENABLED, Zy2D_CheckControlCondition(0, 1)) << "the instrument-control library too";
    SdkDataCondition back{};
    EXPECT_EQ(ERR_NOT_ENABLED, Zy2DSDK_GetDataCondition(&back));
    // The conditions cannot be read while the SDK is disabled, so it has to be enabled again
    // before the defaults can be seen.
    ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetDataCondition(&back));
    EXPECT_EQ(1, back.dataKind);
    EXPECT_EQ(0, back.binning);
    UserCalibrationData stored{};
    // Disabling also dropped the calibration stored earlier in this test; reading it reports an
    // invalid one.
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, Zy2DSDK_GetUserCalibrationData(&stored));
}

// The folder in the paths does not exist, so the results can depend on nothing but the stored
// calibration.
TEST_F(SdkExportsTest, LoadingAndSavingTouchOnlyTheStoredCalibration) {
    ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
    const UserCalibrationData calibration = ValidCalibration();
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetUserCalibrationData(&calibration));
    EXPECT_EQ(RESULT_OK, Zy2DSDK_SaveUserCalibrationData("/nonexistent/folder/file.ucl"));
    // Loading succeeds but leaves no valid calibration behind, so the read and the second save
    // below both fail where the first save passed. The order of these calls is the point of the
    // test.
    EXPECT_EQ(RESULT_OK, Zy2DSDK_LoadUserCalibrationData("/nonexistent/folder/file.ucl"));
    UserCalibrationData stored{};
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, Zy2DSDK_GetUserCalibrationData(&stored));
    EXPECT_EQ(ERR_USER_CALIBRATION_INVALID, Zy2DSDK_SaveUserCalibrationData("/nonexistent/folder/file.ucl"));
    EXPECT_EQ(RESULT_OK, Zy2DSDK_SaveInstrumentCondition("/nonexistent/folder/file.cnd"));
    // The temporary vector lives until the end of the full expression, so the pointer is valid
    // during the call. It holds three floats, far fewer than three full planes.
    EXPECT_EQ(RESULT_OK, Zy2DSDK_SetAreaBaseData(std::vector<float>(3).data()));
}

// Checks the whole chain with a uniform scene: the X, Y and Z given to the simulator must come
// back in the measured planes.
TEST_F(SdkExportsTest, AMeasurementThroughTheSdkGivesTheSceneBack) {
    fake::GeneratedCalibration calibration;
    calibration.Add(21000001);
    ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetCalibrationFolderPath(calibration.Folder().c_str()));
    ASSERT_EQ(RESULT_OK, Zy2DSDK_UpdateInstrumentList()); // the lens statuses from the new folder
    ASSERT_EQ(RESULT_OK, Zy2DSDK_ConnectInstrument(0));
    InstrumentCondition condition{};
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetInstrumentCondition(&condition));
    condition.exposureMode = 0; // the stored row 11
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetInstrumentCondition(&condition));
    // A scene of one pixel is spread over the whole sensor, so each plane has a single expected
    // value.
    const float x[1] = {300.0f}, y[1] = {320.0f}, z[1] = {340.0f};
    ASSERT_EQ(1, zy5ksim_set_scene(21000001, x, y, z, 1, 1));

    ASSERT_EQ(RESULT_OK, Zy2DSDK_DoMeasurement());
    int poll;
    // Zy2DSDK_DoMeasurement just starts the work. Polling goes on while the answer is
    // POLL_MEASURING, and the first other value is the final result, kept in poll for the check
    // below.
    while ((poll = Zy2DSDK_PollingMeasurement()) == POLL_MEASURING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(RESULT_OK, poll);
    // Filled with -1 so that a plane left unwritten cannot pass: against 300 it would be off by a
    // relative 1.003.
    std::vector<float> xyz(3 * XyzPlaneValues, -1.0f);
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetAreaBaseData(xyz.data()));
    const float expected[3] = {300.0f, 320.0f, 340.0f};
    for (int p = 0; p < 3; ++p) {
        double worst = 0.0;
        // The planes follow one another, so value i of plane p is at p * XyzPlaneValues + i. A
        // step of 101 does not divide the width of 980, so the samples move to other columns from
        // row to row: 0, 101 and so on to 909, then 30 in the next row.
        for (std::size_t i = 0; i < XyzPlaneValues; i += 101)
            worst =
                std::max(worst, std::fabs(double(xyz[p * XyzPlaneValues + i]) - expected[p]) / expected[p]);
        // The limit is relative: 0.3 for the X value of 300 and 0.34 for the Z value of 340.
        EXPECT_LE(worst, 1e-3) << "plane " << p;
    }
}

TEST_F(SdkExportsTest, SpotValuesOfAMeasuredPanelThroughTheSdk) {
    // Three bright patches side by side on a dark field, measured by the simulated instrument, found
    // automatically as areas; each area's spot reads the patch's own X, Y, Z.
    fake::GeneratedCalibration calibration;
    calibration.Add(21000001);
    ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetCalibrationFolderPath(calibration.Folder().c_str()));
    ASSERT_EQ(RESULT_OK, Zy2DSDK_UpdateInstrumentList());
    ASSERT_EQ(RESULT_OK, Zy2DSDK_ConnectInstrument(0));
    InstrumentCondition condition{};
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetInstrumentCondition(&condition));
    condition.exposureMode = 0;
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetInstrumentCondition(&condition));

    const int side = XyzWidth;
    std::vector<float> x(std::size_t(side) * side), y(x.size()), z(x.size());
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // Each patch is 100 by 100 scene pixels, in rows 440 to 539 and columns 90 to 189, 390
            // to 489 and 690 to 789. Columns from 900 on reach a remainder of 79 at most, so no
            // fourth patch begins. The field around them has 1% of the patch values.
            const bool bright = r >= 440 && r < 540 && (c % 300) >= 90 && (c % 300) < 190;
            const std::size_t i = std::size_t(r) * side + c;
            x[i] = bright ? 285.0f : 2.85f;
            y[i] = bright ? 300.0f : 3.0f;
            z[i] = bright ? 315.0f : 3.15f;
        }
    ASSERT_EQ(1, zy5ksim_set_scene(21000001, x.data(), y.data(), z.data(), side, side));

    ASSERT_EQ(RESULT_OK, Zy2DSDK_DoMeasurement());
    int poll;
    while ((poll = Zy2DSDK_PollingMeasurement()) == POLL_MEASURING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(RESULT_OK, poll);

    SdkAreaCondition areas{};
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetEvaluationAreaCondition(&areas));
    // Has the areas found in the measured data, laid out as one row of three to match the patches.
    areas.areaType = 1;
    areas.areaRows = 1;
    areas.areaColumns = 3;
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetEvaluationAreaCondition(&areas));
    // Two rows by two columns give the four spots per area that are read below. The margins keep
    // the spots away from the patch edges, where dark field would pull the readings down.
    SdkSpotCondition spots{};
    spots.rows = 2;
    spots.columns = 2;
    spots.shape = 0;
    spots.size = 20.0f;
    spots.width = 20.0f;
    spots.marginMode = 0;
    spots.centring = 1;
    spots.marginLeft = spots.marginTop = spots.marginRight = spots.marginBottom = 25.0f;
    ASSERT_EQ(RESULT_OK, Zy2DSDK_SetAlignedSpotCondition(&spots));
    // Has to come after the measurement and both conditions, since it works from all three; the
    // area count, rectangles and spot values below are its results.
    ASSERT_EQ(RESULT_OK, Zy2DSDK_CalculateSpotValue());

    int count = 0;
    ASSERT_EQ(RESULT_OK, Zy2DSDK_GetEvaluationAreaCount(&count));
    ASSERT_EQ(3, count);
    for (int area = 0; area < count; ++area) {
        tagEvalRangeRect rect{};
        ASSERT_EQ(RESULT_OK, Zy2DSDK_GetEvaluationArea(area, &rect));
        // The scene fills the 1000-pixel sensor; the XYZ data are its central 980 pixels.
        const auto toData = [](double sceneColumn) { return sceneColumn * 1000.0 / 980.0 - 10.0; };
        // The offset of 10 is half of the 20 pixels by which the sensor exceeds the data. Scene
        // columns 90, 390 and 690 thus land at about 81.8, 388.0 and 694.1, and row 440 at about
        // 439.0. The tolerance of 3 pixels allows for the edge detection.
        EXPECT_NEAR(toData(90 + 300 * area), rect.left, 3) << "area " << area;
        EXPECT_NEAR(toData(440), rect.top, 3) << "area " << area;
        for (int spot = 0; spot < 4; ++spot) {
            SCOPED_TRACE(::testing::Message() << "area " << area << " spot " << spot);
            SpotValue xyz{};
            // The type member is an input: it selects the quantity and must be set before the
            // call. Type 0 gives X, Y and Z.
            xyz.type = 0;
            ASSERT_EQ(RESULT_OK, Zy2DSDK_GetSpotValue(area, spot, &xyz));
            EXPECT_NEAR(285.0f, xyz.value[0], 0.3f);
            EXPECT_NEAR(300.0f, xyz.value[1], 0.3f);
            EXPECT_NEAR(315.0f, xyz.value[2], 0.3f);
            SpotValue lvxy{};
            // Type 1 gives Lv, x and y for the same spot. Lv equals Y, and the chromaticities
            // divide by the sum 285 + 300 + 315 = 900, so x is about 0.3167 and y about 0.3333.
            lvxy.type = 1;
            ASSERT_EQ(RESULT_OK, Zy2DSDK_GetSpotValue(area, spot, &lvxy));
            EXPECT_NEAR(300.0f, lvxy.value[0], 0.3f);
            EXPECT_NEAR(285.0 / 900.0, lvxy.value[1], 1e-4);
            EXPECT_NEAR(300.0 / 900.0, lvxy.value[2], 1e-4);
        }
    }
}
