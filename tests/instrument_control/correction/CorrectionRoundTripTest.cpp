/*
 * Runs simulated captures through the correction chain and compares the result with the simulated
 * scene. A generated calibration set is paired with a sensor model of matching optics; the model
 * renders five raw frames, the driver turns them into three 980 x 980 planes, and CompareWithScene
 * finds the largest relative error. Two further tests take PlainChain as the reference and ask for
 * equal bits from threaded and plane-by-plane runs. The instruments, the result block and the
 * uniform frames are shared across the suite, and tables must be loaded into a manager before
 * Correct or PreparePlanes uses them.
 */
#include "instrument_control/correction/CorrectionDriver.h"

#include "TestFolder.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/SensorModel.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/correction/RawConversion.h"
#include "instrument_control/correction/ResultPlanes.h"
#include "instrument_control/correction/SmearProfile.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

using zy::CalibrationDataManager;

namespace {

constexpr int kSensor = 1000;
// 1000 image rows followed by two smear rows, 1000 values each.
constexpr int kFrame = 1002 * 1000;
// Result pixel (r, c) lies over sensor pixel (r + 10, c + 10): 980 plus a border of 10 on both
// sides gives 1000.
constexpr int kResult = 980;

// A generated calibration set (lens 0, ND 0) and a manager that reads it.
struct CalibratedInstrument {
    TestFolder folder;
    // Declared after the folder, so it is destroyed first, before the folder whose files it reads.
    std::unique_ptr<CalibrationDataManager> manager = std::make_unique<CalibrationDataManager>();

    // Generates the set on disk, then points the manager at both folders before it loads from
    // them. The checks are EXPECT because a constructor cannot hold ASSERT, so after a failure the
    // remaining steps still run.
    explicit CalibratedInstrument(bool nonTrivial) {
        zy5kcal::GeneratorOptions o;
        o.folder = (folder.Path() / "calibration").string();
        o.lensTablePath = (folder.Path() / "program" / "LenzType_Table.ini").string();
        std::filesystem::create_directories(folder.Path() / "program");
        o.lenses = {0};
        o.ndSteps = {0};
        o.nonTrivial = nonTrivial;
        std::string error;
        EXPECT_EQ(zy5kcal::CalibrationSetGenerator::Generated, zy5kcal::CalibrationSetGenerator(o).Run(error))
            << error;
        manager->SetProgramFolder((folder.Path() / "program").string());
        EXPECT_EQ(1, manager->SetCalibrationFolder(o.folder.c_str()));
        EXPECT_EQ(1, manager->LoadCalibrationFactor());
        EXPECT_EQ(1, manager->LoadLensTable());
        manager->SelectInstrument(21000001);
    }
};

// Exposure row of 15.625 ms on both channels at gain 0 and ND 0.
zy::tagExposureInfo Row() {
    return {15625, 1.0f, 0, 1.0f, 15625, 1.0f, 0, 1.0f, 0};
}

// The five frames of a measurement in their filter roles: Y bright, Y dark, X bright, Z bright, dark.
std::vector<std::int32_t> Capture(const zy5k::SensorModel& sensor, const zy::tagExposureInfo& row,
                                  int accumulation, std::mt19937_64* rng = nullptr) {
    // Y is taken with the settings of channel A, X and Z with those of channel B, so X and Z share
    // dark frame 4. Later code relies on this order and picks bright frames {2, 0, 3} and dark
    // frames {4, 1, 4} for X, Y, Z.
    const struct {
        int filter, exposure, gain;
    } roles[5] = {{0, row.exposureA, row.gainIndexA},
                  {4, row.exposureA, row.gainIndexA},
                  {1, row.exposureB, row.gainIndexB},
                  {2, row.exposureB, row.gainIndexB},
                  {4, row.exposureB, row.gainIndexB}};
    std::vector<std::int32_t> frames(5 * std::size_t(kFrame));
    for (int k = 0; k < 5; ++k) {
        std::int32_t* frame = frames.data() + std::size_t(k) * kFrame;
        // Without noise the dark of X and Z equals the dark of Y when both channels expose alike.
        if (!rng && k == 4 && roles[4].exposure == roles[1].exposure && roles[4].gain == roles[1].gain) {
            // Frame 1 is already rendered when k reaches 4, so the copy saves one simulation. With
            // a noise generator the two darks must be drawn separately, hence the test for rng.
            std::copy_n(frames.data() + kFrame, kFrame, frame);
            continue;
        }
        sensor.captureRaw({roles[k].filter, row.ndStep, roles[k].exposure, roles[k].gain, accumulation},
                          frame, rng);
    }
    return frames;
}

// One expected value per sensor pixel and channel, stored row by row in the order X, Y, Z; row 2,
// column 3 is index 2003. At takes sensor coordinates, not result coordinates.
struct Scene {
    std::vector<float> planes[3];
    Scene() {
        for (auto& p : planes)
            p.assign(std::size_t(kSensor) * kSensor, 0.0f);
    }
    void Set(int row, int column, float x, float y, float z) {
        const std::size_t i = std::size_t(row) * kSensor + column;
        planes[0][i] = x, planes[1][i] = y, planes[2][i] = z;
    }
    float At(int channel, int row, int column) const {
        return planes[channel][std::size_t(row) * kSensor + column];
    }
};

// The channels have different values, so swapped planes cannot pass unnoticed.
Scene Uniform() {
    Scene s;
    for (int r = 0; r < kSensor; ++r)
        for (int c = 0; c < kSensor; ++c)
            s.Set(r, c, 600.0f, 650.0f, 700.0f);
    return s;
}

// Y rises with row and column, X follows at half the slope and Z falls: at row 0, column 400 they
// are Y 600, X 550 and Z 700.
Scene Gradient() {
    Scene s;
    for (int r = 0; r < kSensor; ++r)
        for (int c = 0; c < kSensor; ++c) {
            const float y = 500.0f + 0.25f * c + 0.05f * r;
            s.Set(r, c, 0.5f * y + 250.0f, y, 1300.0f - y);
        }
    return s;
}

// Patches of 100 x 100 sensor pixels on a grey background.
struct Patch {
    int row, column;
    float x, y, z;
};
constexpr Patch kPatches[] = {{100, 100, 780, 700, 520},
                              {100, 400, 520, 780, 560},
                              {400, 100, 560, 540, 800},
                              {400, 400, 700, 700, 700},
                              {700, 700, 500, 520, 540}};
constexpr Patch kSaturated = {700, 100, 3000, 3000, 3000};
constexpr Patch kDark = {100, 700, 0, 0, 0};

// No two patches overlap, so the order of painting is free. withExtremes adds one patch far
// brighter than the others and one at zero, which the two range tests look for.
Scene Panel(bool withExtremes) {
    Scene s;
    for (int r = 0; r < kSensor; ++r)
        for (int c = 0; c < kSensor; ++c)
            s.Set(r, c, 550.0f, 600.0f, 650.0f);
    auto paint = [&](const Patch& p) {
        for (int r = p.row; r < p.row + 100; ++r)
            for (int c = p.column; c < p.column + 100; ++c)
                s.Set(r, c, p.x, p.y, p.z);
    };
    for (const Patch& p : kPatches)
        paint(p);
    if (withExtremes) paint(kSaturated), paint(kDark);
    return s;
}

// Whether result pixel (r, c) lies within margin of a patch (in sensor coordinates).
bool Near(const Patch& p, int r, int c, int margin) {
    // A negative margin shrinks the patch: -3 leaves sensor rows p.row + 3 to p.row + 96, which is
    // 94 rows, and as many columns.
    const int sr = r + 10, sc = c + 10;
    return sr >= p.row - margin && sr < p.row + 100 + margin && sc >= p.column - margin &&
           sc < p.column + 100 + margin;
}

struct Worst {
    double relative = 0.0;
    int row = -1, column = -1, channel = -1;
};

// Returns the largest relative error over the three planes and where it lies; without a skip
// function every result pixel counts. The expected value is the divisor, so pixels where the scene
// is 0 have to be skipped.
Worst CompareWithScene(const zy::PlaneBlock& block, const Scene& scene,
                       const std::function<bool(int, int)>& skip = {}) {
    Worst worst;
    for (int r = 0; r < kResult; ++r)
        for (int c = 0; c < kResult; ++c) {
            if (skip && skip(r, c)) continue;
            for (int ch = 0; ch < 3; ++ch) {
                const double expected = scene.At(ch, r + 10, c + 10);
                const double got = block.Plane(ch)[r * kResult + c];
                const double relative = std::fabs(got - expected) / expected;
                if (!(relative <= worst.relative)) worst = {relative, r, c, ch};
            }
        }
    return worst;
}

// The bool parameter indexes the instruments: false is 0, the set made with nonTrivial off, and
// true is 1. Sensor derives its optics from the same parameter, because a calibration set can only
// undo the optics it was generated for.
class CorrectionRoundTrip : public testing::TestWithParam<bool> {
protected:
    // Runs once for the whole suite, so each calibration set is generated a single time and not
    // per test.
    static void SetUpTestSuite() {
        instruments[0] = new CalibratedInstrument(false);
        instruments[1] = new CalibratedInstrument(true);
        block = new zy::PlaneBlock;
    }
    static void TearDownTestSuite() {
        delete instruments[0];
        delete instruments[1];
        delete block;
        // The vectors are static and outlive the suite; an empty one makes UniformFrames render
        // again after another setup.
        for (auto& frames : uniformFrames)
            frames = {};
    }
    CalibrationDataManager& Manager() { return *instruments[GetParam()]->manager; }
    // Smear is 50 us unless the caller asks for something else, and 0 turns it off. The parameters
    // are read, changed and set back, so the others keep the model's defaults.
    zy5k::SensorModel Sensor(double smearUs = 50.0) const {
        zy5k::SensorModel sensor;
        auto parameters = sensor.parameters();
        parameters.smearUs = smearUs;
        sensor.setParameters(parameters);
        sensor.setOptics(GetParam() ? zy5k::SensorModel::Optics::NonTrivial
                                    : zy5k::SensorModel::Optics::Identity);
        return sensor;
    }
    // Value-initialised first, so single-filter copying is off and the filter pair is 0 until a
    // test sets them. 979 is the last index of a side of 980.
    static InstrumentCondition Condition(std::int16_t smearMode, int accumulation = 1) {
        InstrumentCondition c{};
        c.accumulation = static_cast<std::uint16_t>(accumulation);
        c.smearMode = smearMode;
        c.areaRight = c.areaBottom = 979;
        return c;
    }

    // The uniform scene at one read with smear: two tests measure it, the simulator renders it once.
    const std::vector<std::int32_t>& UniformFrames() const {
        // Filled on first use, one vector per parameter value. The returned reference stays good
        // until the suite's teardown empties the vector.
        std::vector<std::int32_t>& frames = uniformFrames[GetParam()];
        if (frames.empty()) {
            const Scene scene = Uniform();
            zy5k::SensorModel sensor = Sensor();
            EXPECT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(),
                                        scene.planes[2].data(), kSensor, kSensor));
            frames = Capture(sensor, Row(), 1);
        }
        return frames;
    }

    static CalibratedInstrument* instruments[2];
    static zy::PlaneBlock* block;
    static std::vector<std::int32_t> uniformFrames[2];
};
CalibratedInstrument* CorrectionRoundTrip::instruments[2];
zy::PlaneBlock* CorrectionRoundTrip::block;
std::vector<std::int32_t> CorrectionRoundTrip::uniformFrames[2];

} // namespace

TEST_P(CorrectionRoundTrip, ScenesComeBackWithinOnePartInAThousand) {
    struct Case {
        const char* name;
        Scene (*scene)();
        std::int16_t smearMode;
        int accumulation;
    } cases[] = {
        {"uniform, smear from the mean of the smear rows", Uniform, 1, 1},
        {"uniform, fitted smear, 4 reads", Uniform, 2, 4},
        {"gradient, smear rows", Gradient, 1, 1},
        {"gradient, fitted smear", Gradient, 2, 2},
        {"panel of patches", [] { return Panel(false); }, 1, 1},
    };
    zy::CorrectionDriver driver(Manager());
    // Every case measures with the same exposure row, lens and temperature: one load of the tables.
    ASSERT_EQ(1, driver.LoadTables(Condition(1), Row(), 25.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = c.scene();
        std::vector<std::int32_t> captured;
        // Points at the shared frames to avoid copying five million values; captured holds data
        // only in the other cases.
        const std::vector<std::int32_t>* frames = &captured;
        // The shared frames hold one read, so the uniform case with 4 reads has to render its own.
        if (c.scene == Uniform && c.accumulation == 1) {
            frames = &UniformFrames();
        } else {
            zy5k::SensorModel sensor = Sensor();
            ASSERT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(),
                                        scene.planes[2].data(), kSensor, kSensor));
            captured = Capture(sensor, Row(), c.accumulation);
        }
        // The accumulation passed here is the count the frames were captured with; the chain needs
        // it to bring the summed reads back to the level of the scene.
        ASSERT_EQ(1, driver.Correct(frames->data(), Condition(c.smearMode, c.accumulation), *block));
        EXPECT_EQ(980, block->width);
        EXPECT_EQ(980, block->height);
        const Worst worst = CompareWithScene(*block, scene);
        EXPECT_LT(worst.relative, 1e-3)
            << "at " << worst.row << "," << worst.column << " channel " << worst.channel;
    }
}

// The counterpart of the uniform case above, with the same frames but smear mode 0. It shows that
// the simulated smear exceeds the 0.001 allowed there, so that case cannot pass by ignoring smear.
TEST_P(CorrectionRoundTrip, WithoutSmearRemovalTheSmearStays) {
    const Scene scene = Uniform();
    zy::CorrectionDriver driver(Manager());
    ASSERT_EQ(1, driver.Run(UniformFrames().data(), Condition(0), Row(), 25.0f, *block));
    // 50 us of transfer against 15.625 ms of exposure: about 0.3 % too much.
    EXPECT_GT(CompareWithScene(*block, scene).relative, 2e-3);
}

TEST_P(CorrectionRoundTrip, SaturatedRegionIsOverRangeAndTheRestStays) {
    const Scene scene = Panel(true);
    zy5k::SensorModel sensor = Sensor();
    ASSERT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(), scene.planes[2].data(),
                                kSensor, kSensor));
    const auto frames = Capture(sensor, Row(), 1);
    zy::CorrectionDriver driver(Manager());
    ASSERT_EQ(1, driver.Run(frames.data(), Condition(1), Row(), 25.0f, *block));
    // Counts over the patch without its outer 3 pixels: 94 x 94 pixels in three channels, 26508 in
    // all, and each must carry the over-range value.
    int over = 0;
    for (int r = 0; r < kResult; ++r)
        for (int c = 0; c < kResult; ++c)
            if (Near(kSaturated, r, c, -3)) {
                for (int ch = 0; ch < 3; ++ch)
                    over += block->Plane(ch)[r * kResult + c] == zy::OverRangeValue;
            }
    EXPECT_EQ(3 * 94 * 94, over);
    // A dark patch without noise reads exactly 0; everything away from both comes back.
    EXPECT_EQ(0.0f, block->Plane(1)[(kDark.row + 40) * kResult + kDark.column + 40]);
    // Both patches are skipped together with 4 pixels around them: resampling mixes their edges
    // into nearby results, and inside the dark patch the expected value would be a division by 0.
    const Worst worst = CompareWithScene(
        *block, scene, [](int r, int c) { return Near(kSaturated, r, c, 4) || Near(kDark, r, c, 4); });
    EXPECT_LT(worst.relative, 1e-3) << "at " << worst.row << "," << worst.column << " channel "
                                    << worst.channel;
}

// A result pixel's flag in each plane is the OR of the four raw pixels around its position.
TEST_P(CorrectionRoundTrip, DarkRegionWithNoiseIsUnderRangeWhereAllThreeChannelsReadBelowTheirDark) {
    const Scene scene = Panel(true);
    // No smear is simulated and none is removed, so whether a pixel lies below its dark can be
    // read straight off the raw frames.
    zy5k::SensorModel sensor = Sensor(0.0);
    ASSERT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(), scene.planes[2].data(),
                                kSensor, kSensor));
    std::mt19937_64 rng(11);
    const auto frames = Capture(sensor, Row(), 1, &rng);
    zy::CorrectionDriver driver(Manager());
    ASSERT_EQ(1, driver.Run(frames.data(), Condition(0), Row(), 25.0f, *block));
    // Each channel's raw pixel under result (r, c), and its bright and dark frames.
    const int shift[3][2] = {
        {GetParam() ? 1 : 0, GetParam() ? 2 : 0}, {0, 0}, {GetParam() ? 2 : 0, GetParam() ? -1 : 0}};
    const int bright[3] = {2, 0, 3}, dark[3] = {4, 1, 4};
    int under = 0, zero = 0;
    // The inner 94 x 94 pixels of the dark patch. The largest shift of 2 plus the second pixel of
    // a pair reaches 3 pixels further, which still lies within the patch.
    for (int r = kDark.row - 10 + 3; r < kDark.row - 10 + 97; ++r)
        for (int c = kDark.column - 10 + 3; c < kDark.column - 10 + 97; ++c) {
            bool allBelow = true;
            for (int ch = 0; ch < 3; ++ch) {
                bool below = false;
                for (int k = 0; k < 4; ++k) {
                    // k / 2 and k % 2 walk the 2 x 2 block. With the non-trivial optics, X at
                    // result (93, 693) and k = 3 reads row 93 + 10 + 1 + 1 = 105 and column 693 +
                    // 10 + 2 + 1 = 706, index 105706.
                    const std::size_t raw = std::size_t(r + 10 + shift[ch][0] + k / 2) * kSensor +
                                            (c + 10 + shift[ch][1] + k % 2);
                    below = below || frames[bright[ch] * std::size_t(kFrame) + raw] <
                                         frames[dark[ch] * std::size_t(kFrame) + raw];
                }
                allBelow = allBelow && below;
            }
            const float y = block->Plane(1)[r * kResult + c];
            if (allBelow) {
                EXPECT_EQ(zy::UnderRangeValue, y) << r << "," << c;
                ++under;
            } else {
                // One channel with no pixel below its dark keeps the result in range. Such a pixel
                // must not read negative; noise may leave a few units, and exact zeros are
                // counted.
                EXPECT_TRUE(y >= 0.0f && y < 5.0f) << r << "," << c << ": " << y;
                zero += y == 0.0f;
            }
        }
    // Of the 8836 pixels a fair number must take each branch, or one of the two rules above would
    // hardly be tested.
    EXPECT_GT(under, 500);
    EXPECT_GT(zero, 500);
}

namespace {

// The chain as plain steps over whole planes, one after another, each kernel called once per
// plane: what the driver's fused, threaded passes and kept tables must reproduce bit for bit.
void PlainChain(CalibrationDataManager& m, const std::int32_t* frames, const InstrumentCondition& condition,
                zy::PlaneBlock& block) {
    constexpr int kResultPixels = kResult * kResult;
    const int bright[3] = {2, 0, 3}, dark[3] = {4, 1, 4};
    // Stays all zero if the file cannot be mapped, and then no smear pixel is marked as defective.
    std::int32_t smearDefects[2000] = {};
    // Declared for the whole function: the defect and flat-field views are still read in the steps
    // after the loop, so their mappings must last that long.
    zy::MappedFile smearFile, defectFile, flatFile;
    if (const void* v = smearFile.MapReadOnly(m.SmearDefectMapPath(condition.lens), sizeof smearDefects))
        std::memcpy(smearDefects, v, sizeof smearDefects);
    for (int p = 0; p < 3; ++p) {
        const std::int32_t* b = frames + std::size_t(bright[p]) * kFrame;
        const std::int32_t* d = frames + std::size_t(dark[p]) * kFrame;
        float smear[kSensor];
        // Stays null unless the smear mode is 1 or 2, which tells the conversion to remove no
        // smear.
        const float* profileOrNone = nullptr;
        if (condition.smearMode == 1 || condition.smearMode == 2) {
            std::int32_t differences[2 * kSensor];
            for (int i = 0; i < 2 * kSensor; ++i) {
                const std::size_t j = std::size_t(kSensor) * kSensor + i;
                // Subtracted in 64 bits, so two 32-bit readings cannot overflow, then limited to
                // the 32-bit range from 0 up: a dark reading above the bright one gives 0.
                differences[i] = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(std::int64_t(b[j]) - d[j], 0, INT32_MAX));
            }
            double filled[2 * kSensor], profile[kSensor];
            zy::SmearProfile::FillSmearRowDefects(smearDefects, differences, filled);
            // Mode 1 averages the two smear rows column by column, mode 2 fits a profile to them.
            // An ASSERT that fails here leaves only this helper, not the test that called it.
            if (condition.smearMode == 1)
                for (int c = 0; c < kSensor; ++c)
                    profile[c] = 0.5 * (filled[c] + filled[kSensor + c]);
            else
                ASSERT_EQ(1, zy::SmearProfile::FitSmearProfile(filled, profile));
            // Narrowed to float only once the profile is complete; rounding sooner could change
            // the last bits, and the tests compare bits.
            for (int c = 0; c < kSensor; ++c)
                smear[c] = static_cast<float>(profile[c]);
            profileOrNone = smear;
        }
        // The plane goes into the block and its flags into the manager's flag plane, where the
        // defect and resampling steps pick them up.
        zy::RawConversion::ConvertRows(b, d, profileOrNone, condition.accumulation, block.Plane(p),
                                       m.FlagPlane(p), 0, kSensor);
    }
    const auto* defects = static_cast<const std::int32_t*>(
        defectFile.MapReadOnly(m.DefectMapPath(condition.lens), std::size_t(kSensor) * kSensor * 4));
    const auto* flat = static_cast<const float*>(
        flatFile.MapReadOnly(m.FlatFieldPath(condition.lens), std::size_t(kSensor) * kSensor * 4));
    ASSERT_TRUE(defects && flat);
    float* const planes[3] = {block.Plane(0), block.Plane(1), block.Plane(2)};
    std::uint8_t* const flags[3] = {m.FlagPlane(0), m.FlagPlane(1), m.FlagPlane(2)};
    // Defects are filled in all three planes before any of them is linearised; the other order
    // could give different bits.
    zy::RawConversion::FillDefectRows(defects, planes, flags, 0, kSensor);
    // Y uses linearity table 0, while X and Z share table 1 just as they share exposure channel B.
    const int tables[3] = {1, 0, 1};
    for (int p = 0; p < 3; ++p)
        zy::RawConversion::LinearizeRows(planes[p], m.LinearityTable(tables[p]), flat, condition.accumulation,
                                         kSensor, 0, kSensor);
    // Resampling reads several raw pixels per result pixel, so its output goes to separate
    // buffers; writing in place could overwrite values still to be read.
    std::vector<float> resampled(3 * std::size_t(kResultPixels));
    std::vector<std::uint8_t> resampledFlags(3 * std::size_t(kResultPixels));
    for (int p = 0; p < 3; ++p)
        zy::ResultPlanes::ResampleRows(planes[p], flags[p], m.ColumnMap(p), m.RowMap(p),
                                       &resampled[p * kResultPixels], &resampledFlags[p * kResultPixels], 0,
                                       kResult);
    float* current[3];
    for (int p = 0; p < 3; ++p) {
        // From here the flag plane holds 980 x 980 packed flags. The 1000000 - 960400 = 39600
        // bytes behind them are cleared, because the tests compare the whole plane.
        std::memcpy(flags[p], &resampledFlags[p * kResultPixels], kResultPixels);
        std::memset(flags[p] + kResultPixels, 0, kSensor * kSensor - kResultPixels);
        current[p] = &resampled[p * kResultPixels];
        // User defects are filled only when all three maps are set. The resampled buffer is the
        // input and the block the output, so a filled value does not feed its neighbours; the
        // colour step then reads the block.
        if (m.UserDefectMap(1) && m.UserDefectMap(2) && m.UserDefectMap(3)) {
            std::memcpy(planes[p], current[p], kResultPixels * sizeof(float));
            zy::ResultPlanes::FillUserDefectRows(m.UserDefectMap(1 + p), current[p],
                                                 &resampledFlags[p * kResultPixels], planes[p], flags[p], 0,
                                                 kResult);
            current[p] = planes[p];
        }
    }
    // Filter pair 0 selects X, 2 selects Z, and any other value Y.
    const int measured = condition.filterPair == 0 ? 0 : condition.filterPair == 2 ? 2 : 1;
    // With a single filter the measured plane is copied over the other two. This happens before
    // the colour step, so that it reads three equal planes, and once more on what it wrote.
    const auto copyMeasured = [&](float* const into[3]) {
        if (condition.singleFilter != 1) return;
        for (int p = 0; p < 3; ++p)
            if (p != measured) std::memcpy(into[p], into[measured], kResultPixels * sizeof(float));
    };
    copyMeasured(current);
    const float* const in[3] = {current[0], current[1], current[2]};
    // After user defects were filled, current points into the block, so input and output are the
    // same planes; otherwise the input is the resampled buffer.
    zy::ResultPlanes::ColorRowsWith(1, in, m.ColorMatrices(), flags, planes, 0, kResult);
    copyMeasured(planes);
    block.width = block.height = kResult;
}

// Replaces a calibration file the way an installation does (a new file renamed over it) and puts
// the original back afterwards.
class ReplacedFile {
public:
    // The original is moved aside first and must exist, since rename throws otherwise. The new
    // values are complete before they take over the real name.
    ReplacedFile(const std::string& path, const std::vector<std::int32_t>& values) : m_path(path) {
        std::filesystem::rename(m_path, m_path + ".kept");
        TestFolder::WriteValues(m_path + ".new", values);
        std::filesystem::rename(m_path + ".new", m_path);
    }
    ~ReplacedFile() { std::filesystem::rename(m_path + ".kept", m_path); }

private:
    std::string m_path;
};

} // namespace

// One thread, five and many give the bits of the plain steps, with factory defects (scattered, in a
// cluster, at the corners, in the smear rows), user defect maps, single-filter copies and both
// kinds of accumulation count.
TEST_P(CorrectionRoundTrip, ThreadsGiveTheSameBitsAsOneThread) {
    const Scene scene = Panel(true);
    zy5k::SensorModel sensor = Sensor();
    ASSERT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(), scene.planes[2].data(),
                                kSensor, kSensor));
    std::mt19937_64 rng(5);
    const auto frames = Capture(sensor, Row(), 2, &rng);

    std::mt19937 random(23);
    std::vector<std::int32_t> defectMap(std::size_t(kSensor) * kSensor, 0), smearDefects(2 * kSensor, 0);
    // Positions may repeat, so this marks at most 5000 pixels.
    for (int k = 0; k < 5000; ++k)
        defectMap[random() % defectMap.size()] = 1;
    // In a block of 3 x 5 the middle pixels, row 501 and columns 41 to 43, have only defective
    // neighbours.
    for (int r = 500; r < 503; ++r)
        for (int c = 40; c < 45; ++c)
            defectMap[r * kSensor + c] = 2;
    defectMap[0] = defectMap[kSensor - 1] = defectMap[defectMap.size() - kSensor] = defectMap.back() = 1;
    // Steps of 37 reach both smear rows but no column twice, as 1000 is not a multiple of 37:
    // index 999 is column 999 of the first row, index 1036 is column 36 of the second.
    for (int k = 0; k < 2 * kSensor; k += 37)
        smearDefects[k] = 1;
    // Both originals return when the test ends, because the other tests read the same calibration
    // folder.
    ReplacedFile defects(Manager().DefectMapPath(0), defectMap),
        smear(Manager().SmearDefectMapPath(0), smearDefects);
    std::vector<std::uint8_t> userMaps[3];
    for (auto& map : userMaps) {
        map.assign(std::size_t(kSensor) * kSensor, 0);
        // User maps are packed 980 to a row, so positions stay below 960400 although the buffer is
        // larger.
        for (int k = 0; k < 3000; ++k)
            map[random() % (kResult * kResult)] = 1;
        for (int r = 200; r < 204; ++r) // wider than 3 x 3: the 5 x 5 fallback
            for (int c = 300; c < 305; ++c)
                map[r * kResult + c] = 1;
    }

    struct Case {
        const char* name;
        std::int16_t smearMode;
        int accumulation;
        bool userDefects;
        std::int16_t singleFilter, filterPair;
    } cases[] = {
        {"fitted smear, 2 reads", 2, 2, false, 0, 0},
        {"no smear, 3 reads, user defects, single filter X", 0, 3, true, 1, 0},
        {"smear rows, 4 reads, single filter Z", 1, 4, false, 1, 2},
    };
    CalibrationDataManager& m = Manager();
    // 70 threads cut the raw rows into bands of three and four, 260 into bands of one: every row
    // lies at a band's edge, where conversion, defects and linearisation hand over between bands.
    zy::CorrectionDriver single(m, 1), parallel(m, 5), narrow(m, 70), singleRows(m, 260);
    // Loaded through one driver only: the tables belong to the manager, which all four drivers
    // share.
    ASSERT_EQ(1, single.LoadTables(Condition(0), Row(), 25.0f));
    std::vector<float> expected(3 * zy::PlaneBlock::kSlotValues);
    std::vector<std::uint8_t> expectedFlags(3 * std::size_t(kSensor) * kSensor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int p = 0; p < 3; ++p)
            m.SetUserDefectMap(1 + p, c.userDefects ? userMaps[p].data() : nullptr);
        // The frames hold 2 reads whatever count the case names. That is enough here, since the
        // reference gets the same condition and nothing is compared with the scene.
        InstrumentCondition condition = Condition(c.smearMode, c.accumulation);
        condition.singleFilter = c.singleFilter;
        condition.filterPair = c.filterPair;
        PlainChain(m, frames.data(), condition, *block);
        std::copy(block->planes, block->planes + expected.size(), expected.begin());
        // One copy starting at plane 0 takes all three flag planes, so it relies on them lying one
        // after another.
        std::memcpy(expectedFlags.data(), m.FlagPlane(0), expectedFlags.size());
        for (zy::CorrectionDriver* driver : {&single, &parallel, &narrow, &singleRows}) {
            SCOPED_TRACE(driver->Correction().Threads());
            // Wipes the previous result from the block, so pixels that a driver leaves unwritten
            // cannot match by accident.
            std::fill(block->planes, block->planes + expected.size(), -7.0f);
            ASSERT_EQ(1, driver->Correct(frames.data(), condition, *block));
            for (int p = 0; p < 3; ++p) {
                // Compared as bytes, so even 0 and -0 would differ. Slots are kSlotValues apart,
                // but only the 980 x 980 values at the start of each count.
                EXPECT_EQ(0, std::memcmp(&expected[p * zy::PlaneBlock::kSlotValues], block->Plane(p),
                                         kResult * kResult * sizeof(float)))
                    << "plane " << p;
                EXPECT_EQ(0, std::memcmp(&expectedFlags[p * std::size_t(kSensor) * kSensor], m.FlagPlane(p),
                                         std::size_t(kSensor) * kSensor))
                    << "flags " << p;
            }
        }
    }
    // The manager outlives this test, whereas the maps it was given are local vectors.
    for (int p = 0; p < 3; ++p)
        m.SetUserDefectMap(1 + p, nullptr);
}

// The chain plane by plane as a measurement runs it (Y first, then X and Z, then the steps that
// read all three, each plane alone as well) gives the bits of the plain steps, with factory defects
// at the planes' edges and in a cluster, user defects and single-filter copies.
TEST_P(CorrectionRoundTrip, PlaneByPlaneGivesTheBitsOfTheWholeChain) {
    const Scene scene = Panel(true);
    zy5k::SensorModel sensor = Sensor();
    ASSERT_TRUE(sensor.setScene(scene.planes[0].data(), scene.planes[1].data(), scene.planes[2].data(),
                                kSensor, kSensor));
    std::mt19937_64 rng(7);
    const auto frames = Capture(sensor, Row(), 2, &rng);
    std::mt19937 random(29);
    std::vector<std::int32_t> defectMap(std::size_t(kSensor) * kSensor, 0);
    for (int k = 0; k < 3000; ++k)
        defectMap[random() % defectMap.size()] = 1;
    for (int r = 0; r < 3; ++r) // a cluster on the top edge
        for (int c = 700; c < 704; ++c)
            defectMap[r * kSensor + c] = 2;
    defectMap[0] = defectMap.back() = 1;
    ReplacedFile defects(Manager().DefectMapPath(0), defectMap);
    std::vector<std::uint8_t> userMaps[3];
    for (auto& map : userMaps) {
        map.assign(std::size_t(kSensor) * kSensor, 0);
        for (int k = 0; k < 2000; ++k)
            map[random() % (kResult * kResult)] = 1;
    }
    using zy::XyzCorrection;
    const struct {
        const char* name;
        std::int16_t smearMode;
        bool userDefects;
        std::int16_t singleFilter, filterPair;
        // One mask per PreparePlanes call. A mask may name several planes, and the masks of a case
        // together cover X, Y and Z once.
        std::vector<unsigned> order;
    } cases[] = {
        {"fitted smear, Y then X and Z",
         2,
         false,
         0,
         0,
         {XyzCorrection::kPlaneY, XyzCorrection::kPlaneX | XyzCorrection::kPlaneZ}},
        {"smear rows, user defects, Z, X, Y",
         1,
         true,
         0,
         0,
         {XyzCorrection::kPlaneZ, XyzCorrection::kPlaneX, XyzCorrection::kPlaneY}},
        {"no smear, single filter Y",
         0,
         false,
         1,
         1,
         {XyzCorrection::kPlaneY, XyzCorrection::kPlaneX | XyzCorrection::kPlaneZ}},
    };
    CalibrationDataManager& m = Manager();
    // Serves only to load the tables into the manager; the chain itself runs through XyzCorrection
    // below.
    zy::CorrectionDriver driver(m, 1);
    ASSERT_EQ(1, driver.LoadTables(Condition(0), Row(), 25.0f));
    std::vector<float> expected(3 * zy::PlaneBlock::kSlotValues);
    std::vector<std::uint8_t> expectedFlags(3 * std::size_t(kSensor) * kSensor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int p = 0; p < 3; ++p)
            m.SetUserDefectMap(1 + p, c.userDefects ? userMaps[p].data() : nullptr);
        InstrumentCondition condition = Condition(c.smearMode, 2);
        condition.singleFilter = c.singleFilter;
        condition.filterPair = c.filterPair;
        PlainChain(m, frames.data(), condition, *block);
        std::copy(block->planes, block->planes + expected.size(), expected.begin());
        std::memcpy(expectedFlags.data(), m.FlagPlane(0), expectedFlags.size());
        for (int threads : {1, 5, 70}) {
            SCOPED_TRACE(threads);
            // A new object for each thread count, so planes prepared in the round before cannot
            // carry over.
            XyzCorrection correction(m, threads);
            std::fill(block->planes, block->planes + expected.size(), -7.0f);
            // Prepares the planes in the order of the case. The finishing step reads all three, so
            // it has to wait for the last of them.
            for (unsigned planes : c.order)
                ASSERT_EQ(1, correction.PreparePlanes(frames.data(), *block, condition, planes));
            ASSERT_EQ(1,
                      correction.FinishPreparedPlanes(*block, condition.singleFilter, condition.filterPair));
            for (int p = 0; p < 3; ++p) {
                EXPECT_EQ(0, std::memcmp(&expected[p * zy::PlaneBlock::kSlotValues], block->Plane(p),
                                         kResult * kResult * sizeof(float)))
                    << "plane " << p;
                EXPECT_EQ(0, std::memcmp(&expectedFlags[p * std::size_t(kSensor) * kSensor], m.FlagPlane(p),
                                         std::size_t(kSensor) * kSensor))
                    << "flags " << p;
            }
        }
    }
    for (int p = 0; p < 3; ++p)
        m.SetUserDefectMap(1 + p, nullptr);
}

// Runs every test of the fixture once per calibration set; the value also gives the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(CalibrationSets, CorrectionRoundTrip, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NonTrivial" : "IdentityLike"; });
