// Scenes measured by the simulated instrument through the SDK and landed by the measurement's finish:
// a tilted panel of 3 x 3 displays shown as the corrected mosaic, and two colour patches calibrated
// each by its own gamut.
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/RecordingFrameMediator.h"
#include "app/data/ColorGamutEngine.h"
#include "app/data/DataImageCorrector.h"
#include "app/data/SyntheticDisplays.h"
#include "app/measure/MeasurementFinish.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "instrument_control/GeneratedCalibration.h"
#include "sdk/Zy2DSDK.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>
#include <unistd.h>

namespace zy {
namespace {

constexpr int kSerial = 21000001;
constexpr int kN = 980;
// The scene covers the 1000-pixel sensor; the data are its central 980 pixels.
constexpr int kScene = 1000;
constexpr int kSceneOffset = 10;

struct Scene {
    std::vector<float> x, y, z;
    Scene() : x(std::size_t(kScene) * kScene), y(x.size()), z(x.size()) {}
    void Fill(std::size_t i, double lv, double cx, double cy) {
        x[i] = float(lv / cy * cx);
        y[i] = float(lv);
        z[i] = float(lv / cy * (1.0 - cx - cy));
    }
};

class MeasuredScenesTest : public ::testing::Test {
protected:
    fake::GeneratedCalibration m_calibration;
    std::filesystem::path m_folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-scenes-" + std::to_string(::getpid()));
    ProjectSettings m_settings;
    DataManager m_data;
    RecordingFrameMediator m_frame;

    void SetUp() override {
        Zy2DSDK_Disable();
        zy5ksim_reset();
        m_calibration.Add(kSerial);
        ASSERT_EQ(RESULT_OK, Zy2DSDK_Enable());
        ASSERT_EQ(RESULT_OK, Zy2DSDK_SetCalibrationFolderPath(m_calibration.Folder().c_str()));
        ASSERT_EQ(RESULT_OK, Zy2DSDK_UpdateInstrumentList());
        ASSERT_EQ(RESULT_OK, Zy2DSDK_ConnectInstrument(0));
        InstrumentCondition condition{};
        ASSERT_EQ(RESULT_OK, Zy2DSDK_GetInstrumentCondition(&condition));
        condition.exposureMode = 0; // the stored exposure row
        ASSERT_EQ(RESULT_OK, Zy2DSDK_SetInstrumentCondition(&condition));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        Zy2DSDK_DisconnectInstrument();
        Zy2DSDK_Disable();
        std::filesystem::remove_all(m_folder);
    }

    // Measures the scene and lands the data as the program's finish does.
    void MeasureAndLand(const Scene& scene, std::function<int(float*)> gamut) {
        ASSERT_EQ(1,
                  zy5ksim_set_scene(kSerial, scene.x.data(), scene.y.data(), scene.z.data(), kScene, kScene));
        ASSERT_EQ(RESULT_OK, Zy2DSDK_DoMeasurement());
        int poll;
        while ((poll = Zy2DSDK_PollingMeasurement()) == POLL_MEASURING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(RESULT_OK, poll);
        MeasurementFinish::Calls calls;
        calls.getAreaBaseData = [](float* xyz) { return Zy2DSDK_GetAreaBaseData(xyz); };
        calls.applyGamutCalibration = std::move(gamut);
        calls.getInstrumentCondition = [](InstrumentCondition* out) {
            return Zy2DSDK_GetInstrumentCondition(out);
        };
        MeasurementFinish finish(calls, m_settings, m_data, m_frame);
        const bool gamutList = bool(calls.applyGamutCalibration);
        const auto result = finish.Run((m_folder / "DATA0000.dzy").string(), u"DATA0000", gamutList, nullptr);
        ASSERT_EQ(MeasurementFinish::Failure::None, result.failure) << result.code;
        ASSERT_NE(nullptr, m_data.GetCurrentDataFile());
    }
    // What the data view shows: the working planes of the current data.
    float Shown(int plane, int x, int y) {
        return m_data.GetCurrentDataFile()
            ->working[std::size_t(plane) * DataRecord::kPlaneValues + std::size_t(y) * kN + std::size_t(x)];
    }
};

TEST_F(MeasuredScenesTest, TiltedPanelOfNineDisplaysIsShownAsTheCorrectedMosaic) {
    // Nine displays of 220 x 124 pixels, each turned by 3 degrees, with a luminance of its own so
    // that the mosaic shows where each one went. The grid scan's rows (every 81 pixels) cross them
    // near their middles.
    std::vector<testing::QuadF> displays;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            displays.push_back(testing::RotatedRect(163.0 + 327.0 * c, 163.0 + 327.0 * r, 220.0, 124.0, 3.0));
    Scene scene;
    for (int sy = 0; sy < kScene; ++sy)
        for (int sx = 0; sx < kScene; ++sx) {
            double lv = 2.0;
            for (std::size_t k = 0; k < displays.size(); ++k)
                if (testing::InQuad(displays[k], sx - kSceneOffset, sy - kSceneOffset)) lv = 200.0 + 15.0 * k;
            scene.Fill(std::size_t(sy) * kScene + std::size_t(sx), lv, 0.3127, 0.329);
        }

    LensFocusTable lenses([](int) { return std::string("2m"); });
    DataImageCorrector corrector(lenses);
    m_data.SetImageCorrector(&corrector);
    m_settings.measureCondition.lens = 0;
    m_settings.measureCondition.focusIndex = 2;
    const double pitch =
        2.0 * 2.0 * std::tan(LensFocusTable::GetViewAngle(0, 2) / 2.0 * std::numbers::pi / 180.0) / kN;
    DataSettingsRecord& s = m_settings.display.dataSettings;
    s.imageCorrection = 1;
    s.rows = 3;
    s.columns = 3;
    s.targetLengthHorizontal = float(220.5 * pitch * 1000.0);
    s.targetLengthVertical = float(124.5 * pitch * 1000.0);
    s.thresholdOfY = 30.0f;
    MeasureAndLand(scene, {});

    ASSERT_EQ(1, corrector.LastResult());
    const std::vector<CornerPoint>& corners = corrector.Correction().Corners();
    ASSERT_EQ(36u, corners.size());
    // Sides through two scanned points place a turned display's corners within 3 pixels; the
    // instrument's resampling softens the edges by up to one more.
    for (std::size_t k = 0; k < displays.size(); ++k)
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "display " << k << " corner " << i);
            EXPECT_NEAR(displays[k].xy[2 * i], corners[4 * k + i].x, 4.0);
            EXPECT_NEAR(displays[k].xy[2 * i + 1], corners[4 * k + i].y, 4.0);
        }
    // Each 326-pixel cell holds its display head-on: bright over the target's extent around the
    // cell's centre, dark just outside it, every display in its own cell.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(::testing::Message() << "cell " << r << ", " << c);
            const int cx = 1 + 326 * c + 163, cy = 1 + 326 * r + 163;
            const float expected = float(200.0 + 15.0 * (3 * r + c));
            for (auto [dx, dy] : {std::pair{0, 0}, {-100, -52}, {100, -52}, {-100, 52}, {100, 52}})
                EXPECT_NEAR(expected, Shown(1, cx + dx, cy + dy), expected * 0.02) << dx << ", " << dy;
            for (auto [dx, dy] : {std::pair{-122, 0}, {122, 0}, {0, -74}, {0, 74}})
                EXPECT_LT(Shown(1, cx + dx, cy + dy), 20.0f) << dx << ", " << dy;
        }
    // The stored data keep the measurement as it was taken.
    const DataFile& stored = *m_data.GetCurrentDataFile();
    EXPECT_EQ(1, stored.dataSettings.imageCorrection);
    EXPECT_NEAR(2.0, stored.xyz[DataRecord::kPlaneValues + 3 * kN + 3], 0.1);
}

TEST_F(MeasuredScenesTest, TwoColourPatchesTakeTheFactorsOfTheirOwnGamuts) {
    // A red patch on the left, a green one on the right, grey around them.
    const double red[2] = {0.60, 0.33}, green[2] = {0.30, 0.60};
    Scene scene;
    for (int sy = 0; sy < kScene; ++sy)
        for (int sx = 0; sx < kScene; ++sx) {
            const int x = sx - kSceneOffset, y = sy - kSceneOffset;
            const std::size_t i = std::size_t(sy) * kScene + std::size_t(sx);
            if (y >= 300 && y < 680 && x >= 100 && x < 440)
                scene.Fill(i, 100.0, red[0], red[1]);
            else if (y >= 300 && y < 680 && x >= 540 && x < 880)
                scene.Fill(i, 120.0, green[0], green[1]);
            else
                scene.Fill(i, 20.0, 0.3127, 0.329);
        }
    auto square = [](const double centre[2], double lv, const double reference[3]) {
        tagColorGamut gamut;
        ClearColorGamut(&gamut);
        const double h = 0.04;
        for (auto [dx, dy] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}})
            gamut.points.push_back({float(centre[0] + dx), float(centre[1] + dy)});
        gamut.pointCount = 4;
        gamut.calibration.white.measured = {lv, centre[0], centre[1]};
        gamut.calibration.white.reference = {reference[0], reference[1], reference[2]};
        return gamut;
    };
    const double redReference[3] = {110.0, 0.62, 0.32}, greenReference[3] = {108.0, 0.29, 0.62};
    ColorGamutSet set;
    const tagColorGamut redGamut = square(red, 100.0, redReference);
    const tagColorGamut greenGamut = square(green, 120.0, greenReference);
    AddColorGamut(&set, &redGamut);
    AddColorGamut(&set, &greenGamut);
    ColorGamutEngine engine;
    engine.ClearGamutSet();
    ASSERT_EQ(1, ColorGamutEngine::CheckGamutSet(set));
    engine.SetGamutSet(set);
    ASSERT_EQ(1, engine.ComputeGamutFactors());
    ASSERT_NE(engine.FactorsOf(0), engine.FactorsOf(1));

    std::vector<float> measured;
    MeasureAndLand(scene, [&](float* xyz) {
        measured.assign(xyz, xyz + MeasurementFinish::kXyzValues);
        return engine.ApplyGamutCalibration(xyz);
    });
    const std::vector<float>& stored = m_data.GetCurrentDataFile()->xyz;
    auto value = [](const std::vector<float>& planes, int p, int x, int y) {
        return planes[std::size_t(p) * XyzPlaneValues + std::size_t(y) * kN + std::size_t(x)];
    };
    struct Probe {
        int x, y, gamut; // -1: outside every gamut
    };
    for (const Probe& probe :
         {Probe{150, 350, 0}, Probe{400, 640, 0}, Probe{270, 490, 0}, Probe{600, 350, 1}, Probe{840, 640, 1},
          Probe{710, 490, 1}, Probe{490, 490, -1}, Probe{50, 50, -1}}) {
        SCOPED_TRACE(::testing::Message() << "pixel " << probe.x << ", " << probe.y);
        const ColorGamutEngine::Factors f =
            probe.gamut < 0 ? ColorGamutEngine::Factors{1, 1, 1} : engine.FactorsOf(probe.gamut);
        const float factor[3] = {f.x, f.y, f.z};
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(float(double(factor[p]) * double(value(measured, p, probe.x, probe.y))),
                      value(stored, p, probe.x, probe.y))
                << "plane " << p;
    }
    // Each patch reads its own reference's luminance after the calibration.
    EXPECT_NEAR(110.0, value(stored, 1, 270, 490), 110.0 * 0.01);
    EXPECT_NEAR(108.0, value(stored, 1, 710, 490), 108.0 * 0.01);
}

} // namespace
} // namespace zy
