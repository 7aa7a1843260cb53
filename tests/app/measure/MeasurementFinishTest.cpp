/*
 * Runs the finish of a measurement against a real folder and catalogue, with the instrument's
 * calls replaced by lambdas. The finish fetches the XYZ planes, applies the gamut calibration if
 * asked, and creates the data file; the frame's rescan then brings the file into the catalogue.
 * Each stage can fail with its own code, and a failed run must leave neither a file nor a stepped
 * counter. The tests swap single calls or settings before Run to reach a given stage.
 */
#include "app/measure/MeasurementFinish.h"
#include "app/core/DataManager.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/RecordingFrameMediator.h"
#include "app/data/ColorGamutEngine.h"
#include "app/data/GamutEngineTarget.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zy {
namespace {

// Records what the finish asks of the main window, but lets the rescan do real work, because the
// new file's row comes from the catalogue.
class Frame : public RecordingFrameMediator {
public:
    std::function<void()> rescan;
    std::vector<int> refreshed;
    void RescanDataFolder() override {
        calls.push_back("RescanDataFolder");
        if (rescan) rescan();
    }
    void RefreshDataPanes(int row) override { refreshed.push_back(row); }
};

struct FinishFixture : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-finish-" + std::to_string(::getpid()));
    ProjectSettings settings;
    DataManager data;
    Frame frame;
    // What the simulated fetch returns: 1 is success, and a negative value is an error code that
    // must reach the result unchanged.
    int fetchResult = 1;
    int gamutCalls = 0;
    InstrumentCondition reported{};
    MeasurementFinish::Calls calls;

    FinishFixture() {
        // Files left under the same process id by an aborted run would otherwise turn up in the
        // catalogue.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        frame.rescan = [this] { data.FillCatalogFromFolder(folder.string()); };
        reported.exposureRow = 14;
        calls.getAreaBaseData = [this](float* xyz) {
            // Fills all three planes with positive values from 1 to 7, so no pixel is zero.
            for (std::size_t i = 0; i < MeasurementFinish::kXyzValues; ++i)
                xyz[i] = 1.0f + (i % 7);
            return fetchResult;
        };
        calls.getInstrumentCondition = [this](InstrumentCondition* out) {
            *out = reported;
            return 1;
        };
    }
    ~FinishFixture() override { std::filesystem::remove_all(folder); }
    std::string Path(const std::string& name) { return (folder / name).string(); }
    MeasurementFinish::Result Run(const std::string& name, bool gamut = false,
                                  InstrumentCondition* kept = nullptr) {
        // Built anew for each run, so changes a test makes to the calls or settings beforehand
        // take effect.
        MeasurementFinish finish(calls, settings, data, frame);
        return finish.Run(Path(name), u"new", gamut, kept);
    }
};

TEST_F(FinishFixture, CounterStepsAndWrapsOnlyWithN) {
    auto& page = settings.display.measurementPage;
    page.dataNamePattern = u"DATA$N";
    // The last four-digit number: the step after it wraps to 0 instead of reaching 10000.
    page.dataNameCounter = 9999;
    InstrumentCondition kept{};
    const auto result = Run("DATA9999.dzy", false, &kept);
    EXPECT_EQ(result.failure, MeasurementFinish::Failure::None);
    EXPECT_GE(result.index, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("DATA9999.dzy")));
    EXPECT_EQ(page.dataNameCounter, 0);
    EXPECT_NE(settings.changed, 0);
    EXPECT_EQ(frame.refreshed, std::vector<int>{result.index});
    EXPECT_EQ(settings.measureCondition.exposureRow, 14) << "the determined exposure is recorded";
    EXPECT_EQ(kept.exposureRow, 14);

    // Cleared so that the second run would show a mark of its own. Its pattern has no $N, so the
    // counter stays at 5, and exposure row 14 is already recorded.
    settings.changed = 0;
    page.dataNamePattern = u"$Y-$M-$D_$h-$m-$s";
    page.dataNameCounter = 5;
    EXPECT_TRUE(Run("2026-1-1_0-0-0.dzy").counterStepped == false);
    EXPECT_EQ(page.dataNameCounter, 5);
    EXPECT_EQ(settings.changed, 0);
}

TEST_F(FinishFixture, FailuresCreateNothing) {
    settings.display.measurementPage.dataNameCounter = 3;
    fetchResult = -1003;
    auto fetch = Run("DATA0003.dzy");
    EXPECT_EQ(fetch.failure, MeasurementFinish::Failure::Fetch);
    EXPECT_EQ(fetch.code, -1003);
    EXPECT_TRUE(frame.calls.empty()) << "no rescan without data";

    fetchResult = 1;
    settings.measureCondition.userCalibration = 0; // cleared for the send of a gamut list
    // The fetch succeeds now, but applyGamutCalibration was never set, so the run stops at the
    // gamut stage. The user calibration is put back to 1 even on this failure.
    auto gamut = Run("DATA0003.dzy", true);
    EXPECT_EQ(gamut.failure, MeasurementFinish::Failure::Gamut) << "no gamut engine bound";
    EXPECT_EQ(settings.measureCondition.userCalibration, 1) << "the gamut list stays chosen";

    // Without a gamut list the run gets as far as creating the file, which fails because the
    // parent folder does not exist.
    auto create = Run("missing-folder/DATA0003.dzy");
    EXPECT_EQ(create.failure, MeasurementFinish::Failure::Create);
    EXPECT_FALSE(std::filesystem::exists(Path("DATA0003.dzy")));
    // After three failed runs the number 3 is still free for the next measurement.
    EXPECT_EQ(settings.display.measurementPage.dataNameCounter, 3);
}

TEST_F(FinishFixture, GamutListAppliesAndImageCorrectionFollowsTheLens) {
    calls.applyGamutCalibration = [this](float*) {
        ++gamutCalls;
        return 1;
    };
    settings.display.dataSettings.imageCorrection = 1;
    settings.measureCondition.lens = 2;
    // For lens 2, focus index 11 switches the correction off in the stored data, while index 10
    // below keeps it on. Only the data file's copy of the setting changes.
    settings.measureCondition.focusIndex = 11;
    ASSERT_EQ(Run("DATA0000.dzy", true).failure, MeasurementFinish::Failure::None);
    EXPECT_EQ(gamutCalls, 1);
    ASSERT_NE(data.GetCurrentDataFile(), nullptr);
    EXPECT_EQ(data.GetCurrentDataFile()->dataSettings.imageCorrection, 0);
    EXPECT_EQ(settings.display.dataSettings.imageCorrection, 1) << "the project's own setting stays";

    settings.measureCondition.focusIndex = 10;
    ASSERT_EQ(Run("DATA0001.dzy").failure, MeasurementFinish::Failure::None);
    EXPECT_EQ(data.GetCurrentDataFile()->dataSettings.imageCorrection, 1);
}

// A two-colour scene: the left half reddish, the right half greenish. The measurement's set-up
// loads the project's gamut list into the engine; the finish calibrates each half by its own gamut.
TEST_F(FinishFixture, EachPatchOfATwoColourSceneTakesItsOwnGamutsFactors) {
    // A square of side 0.2 in x and y with only a white calibration. Measured and reference
    // chromaticity are equal, so X, Y and Z share one factor, the luminance ratio: 200 / 100 = 2
    // for red and 50 / 100 = 0.5 for green.
    auto gamut = [](float left, float bottom, double calibratedLv) {
        tagColorGamut g;
        ClearColorGamut(&g);
        g.points = {
            {left, bottom}, {left + 0.2f, bottom}, {left + 0.2f, bottom + 0.2f}, {left, bottom + 0.2f}};
        g.pointCount = 4;
        g.calibration.white.measured = {100, 0.3, 0.3};
        g.calibration.white.reference = {calibratedLv, 0.3, 0.3};
        return g;
    };
    const tagColorGamut red = gamut(0.5f, 0.25f, 200), green = gamut(0.2f, 0.5f, 50);
    AddColorGamut(&settings.colorGamuts, &red);
    AddColorGamut(&settings.colorGamuts, &green);
    settings.measureCondition.userCalibration = 1;
    settings.measureCondition.userCalibrationFile = u"/cal/Area.ccl";

    ColorGamutEngine engine;
    int matrices = 0;
    // Counts the requests for a matrix; with a gamut list in use there must be none.
    GamutEngineTarget target(engine, [&](const UserCalibrationData&) { return ++matrices; });
    InstrumentCondition out{};
    // Has to come before the run: this loads the gamuts into the engine that the finish's
    // calibration call uses later.
    ASSERT_EQ(1, BuildInstrumentCondition(settings.measureCondition, &settings.userCalibration,
                                          &settings.colorGamuts, out, 1, target));
    EXPECT_EQ(0, matrices);
    EXPECT_EQ(0, out.userCalibration) << "the SDK library applies no matrix on top";

    calls.getAreaBaseData = [](float* xyz) {
        const std::size_t plane = 980u * 980u;
        // The planes follow one another as X, Y, Z. The left half sums to 60 + 30 + 10 = 100,
        // giving x 0.6 and y 0.3, inside the red square; the right half gives 0.3 and 0.6, inside
        // the green one.
        for (std::size_t i = 0; i < plane; ++i) {
            const bool left = i % 980 < 490;
            xyz[i] = left ? 60.f : 30.f;         // x 0.6 | 0.3
            xyz[plane + i] = left ? 30.f : 60.f; // y 0.3 | 0.6
            xyz[2 * plane + i] = 10.f;
        }
        return 1;
    };
    calls.applyGamutCalibration = [&engine](float* xyz) { return engine.ApplyGamutCalibration(xyz); };
    ASSERT_EQ(Run("DATA0000.dzy", true).failure, MeasurementFinish::Failure::None);
    DataFile* file = data.GetCurrentDataFile();
    ASSERT_NE(file, nullptr);
    const float* x = file->Plane(0);
    const float* y = file->Plane(1);
    // Left pixels are doubled, 60 to 120 and 30 to 60; right ones are halved, 30 to 15 and 60 to
    // 30. Index 979 ends the first row, and 979 * 980 starts the last, so the calibration is seen
    // to reach the bottom of the image.
    EXPECT_FLOAT_EQ(120.f, x[0]);
    EXPECT_FLOAT_EQ(60.f, y[0]);
    EXPECT_FLOAT_EQ(15.f, x[979]);
    EXPECT_FLOAT_EQ(30.f, y[979]);
    EXPECT_FLOAT_EQ(120.f, x[979 * 980]);
    EXPECT_EQ(1, settings.measureCondition.userCalibration);
}

} // namespace
} // namespace zy
