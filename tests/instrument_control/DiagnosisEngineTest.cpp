/*
 * Checks how dark frames become a map of hot pixels, how such a map is searched for clusters, and
 * how the user defect map is written and loaded. The first two parts call static functions of
 * DiagnosisEngine on arrays built here, one byte or one sum per pixel. The last part needs a
 * connected instrument and a generated calibration set, and goes through a series of file states
 * in which each step starts from what the one before left on disk.
 */
#include "instrument_control/diagnosis/DiagnosisEngine.h"
#include "GeneratedCalibration.h"
#include "InstrumentFixture.h"

#include <algorithm>
#include <vector>

using namespace zy;
using fake::ControllerFixture;

namespace {

constexpr int kPixels = DiagnosisEngine::kSensorPixels;

// Dark frames of the three rounds with every mean at 300 (long) and 290 (short).
struct Frames {
    // Values are sums, not means: a long frame adds up 64 readings and a short one 256. A mean of
    // 300 is thus stored as 19200 and one of 290 as 74240, a difference of 10 that marks nothing.
    std::vector<std::int32_t> longs[3], shorts[3];
    Frames() {
        for (int g = 0; g < 3; ++g) {
            longs[g].assign(kPixels, 300 * 64);
            shorts[g].assign(kPixels, 290 * 256);
        }
    }
    std::vector<std::uint8_t> Mark() const {
        const std::int32_t* l[3] = {longs[0].data(), longs[1].data(), longs[2].data()};
        const std::int32_t* s[3] = {shorts[0].data(), shorts[1].data(), shorts[2].data()};
        std::vector<std::uint8_t> map(kPixels, 0);
        DiagnosisEngine::MarkHotPixels(l, s, map.data());
        return map;
    }
};

} // namespace

TEST(DiagnosisEngineTest, HotPixelRulesOfEachRound) {
    // A pixel is marked, together with its neighbours in the row, when its long and short means
    // differ by more than the round's limit: 1301 - 1100 = 201 is over 200 in round 0. The
    // saturated case has equal means, so the long mean alone marks it. Means are cut to whole
    // numbers: (1300 * 64 + 63) / 64 gives 1300, so the difference stays 200. Rows are 1000 wide,
    // so pixel 7000 starts a row and 6999 must stay unmarked.
    struct Case {
        const char* name;
        int round, pixel;
        std::int32_t longSum, shortSum;
        std::vector<int> marked;
    } cases[] = {
        {"saturated long mean", 0, 5500, 16383 * 64, 16383 * 256, {5499, 5500, 5501}},
        {"difference 200 in round 0", 0, 5500, 1300 * 64, 1100 * 256, {}},
        {"difference 201 in round 0", 0, 5500, 1301 * 64, 1100 * 256, {5499, 5500, 5501}},
        {"difference 400 in round 1", 1, 5500, 1500 * 64, 1100 * 256, {}},
        {"difference -801 in round 2", 2, 5500, 300 * 64, 1101 * 256, {5499, 5500, 5501}},
        {"means truncate", 0, 5500, 1300 * 64 + 63, 1100 * 256, {}},
        {"column 0", 0, 7000, 2000 * 64, 290 * 256, {7000, 7001}},
        {"column 999", 0, 7999, 2000 * 64, 290 * 256, {7998, 7999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh frames for each case, so only one pixel departs from the background.
        Frames frames;
        frames.longs[c.round][c.pixel] = c.longSum;
        frames.shorts[c.round][c.pixel] = c.shortSum;
        const std::vector<std::uint8_t> map = frames.Mark();
        std::vector<int> marked;
        for (int i = 0; i < kPixels; ++i)
            if (map[i] != 0) marked.push_back(i);
        EXPECT_EQ(marked, c.marked);
    }
}

TEST(DiagnosisEngineTest, ClusterIsAFullWindowClippedAtTheBorder) {
    constexpr int side = DiagnosisEngine::kGridSide;
    // Builds an otherwise empty map with one filled rectangle; row r and column c are at index r *
    // side + c.
    auto block = [](int top, int left, int rows, int columns, std::uint8_t value = 1) {
        std::vector<std::uint8_t> map(DiagnosisEngine::kSensorPixels, 0);
        for (int r = top; r < top + rows; ++r)
            for (int c = left; c < left + columns; ++c)
                map[r * side + c] = value;
        return map;
    };
    // The window is 5 x 5 and must be full. Centred on a corner pixel, only 3 x 3 of it lies on
    // the sensor, so 9 marked pixels suffice there, but not inside. Only the value 1 counts as
    // marked, which is why a full block of 3s is no cluster.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> map;
        bool cluster;
    } cases[] = {
        {"5 x 5 inside", block(100, 100, 5, 5), true},
        {"5 x 4 inside", block(100, 100, 5, 4), false},
        {"3 x 3 in a corner", block(0, 0, 3, 3), true},
        {"3 x 3 in the far corner", block(side - 3, side - 3, 3, 3), true},
        {"3 x 3 inside", block(100, 100, 3, 3), false},
        {"bytes other than 1", block(100, 100, 5, 5, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiagnosisEngine::HasCluster(c.map.data()), c.cluster);
    }
}

TEST_F(ControllerFixture, AFailedMapWriteKeepsWhatWasThere) {
    fake::GeneratedCalibration calibration;
    calibration.Add(21000001);
    controller.Calibration().SetProgramFolder(calibration.ProgramFolder());
    EnableAndList();
    ASSERT_EQ(controller.SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    DiagnosisEngine& engine = controller.Diagnosis();
    const std::string map = calibration.InstrumentPrefix(21000001) + "_UDMap.Cal";
    // A folder where the map belongs cannot be replaced by a file; nothing is removed.
    std::filesystem::create_directories(map + "/kept");
    EXPECT_EQ(engine.WriteUserDefectMap(), ERR_DIAGNOSIS_FAILED);
    EXPECT_TRUE(std::filesystem::exists(map + "/kept"));
    EXPECT_EQ(controller.Calibration().UserDefectMap(0), nullptr);
    EXPECT_FALSE(engine.CheckUserDefectMapAccess());
    std::filesystem::remove_all(map);

    // A missing map is created all good; a map of the wrong size is refused at load.
    EXPECT_TRUE(engine.CheckUserDefectMapAccess());
    // One byte for each pixel of the 1000 x 1000 grid.
    EXPECT_EQ(std::filesystem::file_size(map), 1000000u);
    EXPECT_EQ(engine.LoadUserDefectMap(), RESULT_OK);
    EXPECT_NE(controller.Calibration().UserDefectMap(3), nullptr);
    TestFolder::WriteText(map, std::string(999999, '\0'));
    EXPECT_EQ(engine.LoadUserDefectMap(), ERR_CALIBRATION_FILE);
    // The map loaded before is gone as well: a refused file leaves no map in place, not the
    // previous one.
    EXPECT_EQ(controller.Calibration().UserDefectMap(0), nullptr);
    // Without the X position maps the projection cannot be built.
    TestFolder::WriteText(map, std::string(1000000, '\0'));
    // The map file has its right size again, so the failure below can come only from the missing
    // position file.
    std::filesystem::remove(calibration.InstrumentPrefix(21000001) + "_LS00_X_H.CAL");
    EXPECT_EQ(engine.LoadUserDefectMap(), ERR_CALIBRATION_FILE);
    EXPECT_EQ(controller.Calibration().UserDefectMap(1), nullptr);
}
