// Scenes of one chromaticity measured by the simulated instrument with its own generated calibration
// set, through the SDK: a colorimeter gives them back at one chromaticity wherever the exposure row
// leaves its reads well inside their range, and an under-exposed row is off only by the sensor's
// count steps.
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "instrument_control/GeneratedCalibration.h"
#include "sdk/Zy2DSDK.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace zy;

namespace {

constexpr int kSerial = 21000001;
constexpr int kSensor = 1000;
constexpr int kResult = 980;
constexpr std::size_t kPlane = std::size_t(kResult) * kResult;
// The simulator's counts per scene unit per 1/60 s and the ND steps' transmissions.
constexpr double kCountsPerUnit = 10.0;
constexpr double kNd[7] = {1.0, 0.5, 0.25, 0.12, 0.06, 0.03, 0.01};
// Half of a colorimeter's usual accuracy in x and y (0.002 to 0.003): the set is made for the
// sensor, so only its count steps remain.
constexpr double kBand = 0.001;

// One exposure row as the library's tables hold it: Y on channel A, X and Z on channel B.
struct ExposureRow {
    int index;
    double exposureA, exposureB; // µs
    int ndStep;
    double gainA, gainB; // signal factors 1, 2, 4
};

// Counts of one read per scene unit on channel A (Y) and B (X, Z).
double PerUnitA(const ExposureRow& row) {
    return kCountsPerUnit * row.exposureA / 16666.666 * kNd[row.ndStep] * row.gainA;
}
double PerUnitB(const ExposureRow& row) {
    return kCountsPerUnit * row.exposureB / 16666.666 * kNd[row.ndStep] * row.gainB;
}

struct Chromaticity {
    double x, y;
};
constexpr Chromaticity kWhite = {0.31272, 0.32900}; // X = 0.9505 Lv, Z = 1.089 Lv, as the road's panel
constexpr Chromaticity kRed = {0.64, 0.33};
constexpr Chromaticity kGreen = {0.30, 0.60};

// A panel of one chromaticity on the whole sensor, its luminance rising diagonally from lv to 2 lv.
struct Scene {
    std::vector<float> x, y, z;
    Scene(Chromaticity c, double lv) : x(std::size_t(kSensor) * kSensor), y(x.size()), z(x.size()) {
        for (int r = 0; r < kSensor; ++r)
            for (int col = 0; col < kSensor; ++col) {
                const double l = lv * (1.0 + (r + col) / (2.0 * (kSensor - 1)));
                const std::size_t i = std::size_t(r) * kSensor + col;
                y[i] = float(l);
                x[i] = float(l / c.y * c.x);
                z[i] = float(l / c.y * (1.0 - c.x - c.y));
            }
    }
    // The brightest of a pixel's three values for each unit of luminance.
    static double PeakPerLuminance(Chromaticity c) {
        return std::max({1.0, c.x / c.y, (1.0 - c.x - c.y) / c.y});
    }
};

// The luminance at which the brightest read of the row's gradient lies at about 6,000 counts of the
// 8,000 the library takes as in range.
double FittingLuminance(const ExposureRow& row, Chromaticity c) {
    return 3000.0 / std::max(PerUnitA(row), PerUnitB(row) * Scene::PeakPerLuminance(c));
}

struct Measured {
    std::vector<float> xyz = std::vector<float>(3 * kPlane);
};

class SimulatedChromaticityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        calibration = new fake::GeneratedCalibration;
        zy5kcal::GeneratorOptions options = fake::GeneratedCalibration::Light();
        options.lenses = {0};
        options.ndSteps = {0, 1, 2, 3, 4, 5, 6};
        calibration->Add(kSerial, options);
    }
    static void TearDownTestSuite() {
        delete calibration;
        calibration = nullptr;
    }
    void TearDown() override {
        Zy2DSDK_DisconnectInstrument();
        Zy2DSDK_Disable();
        zy5ksim_reset();
    }

    // Connects the instrument of the given model variant with the calibration set.
    void Connect(int variant) {
        Zy2DSDK_Disable();
        zy5ksim_reset();
        const std::string scenario = "time_scale = 0\n[device]\nserial = " + std::to_string(kSerial) +
                                     "\nvariant = " + std::to_string(variant) + "\n";
        ASSERT_EQ(1, zy5ksim_load_scenario(scenario.c_str()));
        ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
        ASSERT_EQ(RESULT_OK, Zy2DSDK_SetCalibrationFolderPath(calibration->Folder().c_str()));
        ASSERT_EQ(RESULT_OK, Zy2DSDK_UpdateInstrumentList());
        ASSERT_EQ(RESULT_OK, Zy2DSDK_ConnectInstrument(0));
    }

    // One measurement of the scene with a fixed exposure row (or the automatic exposure, row < 0)
    // and four reads to a frame, as the road's user chose.
    void Measure(const Scene& scene, int row, Measured& out) {
        ASSERT_EQ(
            1, zy5ksim_set_scene(kSerial, scene.x.data(), scene.y.data(), scene.z.data(), kSensor, kSensor));
        InstrumentCondition condition{};
        ASSERT_EQ(RESULT_OK, Zy2DSDK_GetInstrumentCondition(&condition));
        condition.exposureMode = row < 0 ? 1 : 0;
        condition.exposureRow = static_cast<std::int16_t>(std::max(row, 0));
        condition.accumulation = 4;
        ASSERT_EQ(RESULT_OK, Zy2DSDK_SetInstrumentCondition(&condition));
        ASSERT_EQ(RESULT_OK, Zy2DSDK_DoMeasurement());
        int poll;
        while ((poll = Zy2DSDK_PollingMeasurement()) == POLL_MEASURING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(RESULT_OK, poll);
        ASSERT_EQ(RESULT_OK, Zy2DSDK_GetAreaBaseData(out.xyz.data()));
    }

    static fake::GeneratedCalibration* calibration;
};

fake::GeneratedCalibration* SimulatedChromaticityTest::calibration = nullptr;

struct Spread {
    double xMin = 1.0, xMax = 0.0, yMin = 1.0, yMax = 0.0;
    double luminance = 0.0; // the largest relative difference of Y from the scene's
    std::size_t sentinels = 0;
};

// Result pixel (r, c) lies over sensor pixel (r + 10, c + 10).
Spread ChromaticityOf(const Measured& m, const Scene& scene) {
    Spread s;
    for (std::size_t i = 0; i < kPlane; ++i) {
        const std::size_t sensor = (i / kResult + 10) * kSensor + i % kResult + 10;
        const float X = m.xyz[i], Y = m.xyz[kPlane + i], Z = m.xyz[2 * kPlane + i];
        if (IsSentinel(X) || IsSentinel(Y) || IsSentinel(Z)) {
            ++s.sentinels;
            continue;
        }
        s.luminance = std::max(s.luminance, std::fabs(Y - double(scene.y[sensor])) / scene.y[sensor]);
        const double sum = double(X) + Y + Z;
        s.xMin = std::min(s.xMin, X / sum);
        s.xMax = std::max(s.xMax, X / sum);
        s.yMin = std::min(s.yMin, Y / sum);
        s.yMax = std::max(s.yMax, Y / sum);
    }
    return s;
}

} // namespace

TEST_F(SimulatedChromaticityTest, AGradientOfOneChromaticityMeasuresAtThatChromaticityOnEveryWellExposedRow) {
    // Rows of the free-running tables: short exposures behind the densest ND filter, the ND steps
    // at 1/64 s, long exposures, and the variant-0 rows that gain sensitivity on one channel or both.
    const struct Case {
        const char* name;
        int variant;
        ExposureRow row;
        Chromaticity colour;
    } cases[] = {
        {"1/2048 s behind ND 1 %", 1, {1, 977, 1953, 6, 1, 1}, kWhite},
        {"1/64 s behind ND 1 %", 1, {5, 15625, 31250, 6, 1, 1}, kRed},
        {"1/64 s behind ND 12 %", 1, {8, 15625, 31250, 3, 1, 1}, kGreen},
        {"1/64 s behind ND 50 % (the road's panel)", 1, {10, 15625, 31250, 1, 1, 1}, kWhite},
        {"1/4 s", 1, {15, 250000, 500000, 0, 1, 1}, kRed},
        {"1 s, X and Z at gain x2", 0, {17, 1000000, 1000000, 0, 1, 2}, kWhite},
        {"1 s, gains x2 and x4", 0, {18, 1000000, 1000000, 0, 2, 4}, kGreen},
    };
    int connected = -1;
    Measured measured;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (connected != c.variant) {
            Connect(c.variant);
            connected = c.variant;
        }
        const Scene scene(c.colour, FittingLuminance(c.row, c.colour));
        Measure(scene, c.row.index, measured);
        const Spread s = ChromaticityOf(measured, scene);
        EXPECT_EQ(0u, s.sentinels);
        EXPECT_LT(s.luminance, 0.002);
        EXPECT_NEAR(c.colour.x, s.xMin, kBand);
        EXPECT_NEAR(c.colour.x, s.xMax, kBand);
        EXPECT_NEAR(c.colour.y, s.yMin, kBand);
        EXPECT_NEAR(c.colour.y, s.yMax, kBand);
    }
}

TEST_F(SimulatedChromaticityTest, TheAutomaticExposureMeasuresTheRoadsPanelAtOneChromaticity) {
    Connect(1);
    Measured measured;
    const Scene scene(kWhite, 300.0);
    Measure(scene, -1, measured);
    const Spread s = ChromaticityOf(measured, scene);
    EXPECT_EQ(0u, s.sentinels);
    EXPECT_LT(s.luminance, 0.002);
    EXPECT_NEAR(kWhite.x, s.xMin, kBand);
    EXPECT_NEAR(kWhite.x, s.xMax, kBand);
    EXPECT_NEAR(kWhite.y, s.yMin, kBand);
    EXPECT_NEAR(kWhite.y, s.yMax, kBand);
}

TEST_F(SimulatedChromaticityTest, AnUnderExposedRowIsOffOnlyByTheSensorsCountSteps) {
    // 1/256 s behind ND 1 % leaves the road's panel (luminance 300 to 600) 7 to 14 counts a read on
    // Y, 13 to 27 on X and 15 to 31 on Z (their exposure is twice Y's): every read is rounded to a
    // whole count, the four reads of a frame alike, so each channel steps by 1/7 to 1/31 of its
    // value, X and Z at other luminances than Y, and the chromaticity saws with them in diagonal
    // stripes. The chain itself is exact: each value lies within half a count (and the dark
    // current's share) of the scene's.
    Connect(1);
    const ExposureRow row = {3, 3906, 7813, 6, 1, 1};
    const Scene scene(kWhite, 300.0);
    Measured measured;
    Measure(scene, row.index, measured);
    const double step[3] = {1.0 / PerUnitB(row), 1.0 / PerUnitA(row), 1.0 / PerUnitB(row)};
    const std::vector<float>* planes[3] = {&scene.x, &scene.y, &scene.z};
    // Half a step, and the fraction of a count of dark current that the rounded dark frame drops.
    const double bound[3] = {0.5 + 20e-6 * row.exposureB, 0.5 + 20e-6 * row.exposureA,
                             0.5 + 20e-6 * row.exposureB};
    double worst[3] = {};
    for (int r = 0; r < kResult; ++r)
        for (int c = 0; c < kResult; ++c)
            for (int p = 0; p < 3; ++p) {
                const double expected = (*planes[p])[std::size_t(r + 10) * kSensor + std::size_t(c + 10)];
                const double got = measured.xyz[p * kPlane + std::size_t(r) * kResult + std::size_t(c)];
                worst[p] = std::max(worst[p], std::fabs(got - expected) / step[p]);
            }
    for (int p = 0; p < 3; ++p) {
        EXPECT_LE(worst[p], bound[p] + 1e-3) << "plane " << p;
        EXPECT_GT(worst[p], 0.45) << "plane " << p; // the steps are there: the band cannot hold
    }
    const Spread s = ChromaticityOf(measured, scene);
    EXPECT_GT(s.xMax - s.xMin, 0.02);
    EXPECT_GT(s.yMax - s.yMin, 0.02);
}
