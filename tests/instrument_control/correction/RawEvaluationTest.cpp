/*
 * Checks peak search, over-range counting and the viewfinder image on hand-made buffers, then the
 * failure path for a factory defect map. The first three tests call static functions on plain
 * arrays, so each expected number follows from the few samples set. The last goes through a
 * calibration manager and a temporary folder, where the map is first absent, then too short, then
 * complete. Two grids meet here: raw frames and defect maps are 1000 wide, result planes 980, and
 * a result pixel lies 10 further along both axes in the raw grid.
 */
#include "instrument_control/correction/RawEvaluation.h"

#include "TestFolder.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <vector>

using zy::MeasuringArea;
using zy::RawEvaluation;

namespace {

constexpr int kFrame = RawEvaluation::kFrameValues;

// Five zeroed raw frames back to back and an empty factory defect map, so only samples set by a
// case can raise a peak. Frame 0 minus frame 1 feeds peaks[0], frame 2 minus 4 feeds peaks[2], and
// frame 3 minus 4 feeds peaks[3].
struct TrialFrames {
    std::vector<std::int32_t> values = std::vector<std::int32_t>(5 * std::size_t(kFrame), 0);
    std::vector<std::int32_t> defects = std::vector<std::int32_t>(1000 * 1000, 0);
    // Takes raw coordinates, not those of the measuring area: result pixel (5, 5) is set as (15,
    // 15).
    void Set(int frame, int rawRow, int rawColumn, std::int32_t v) {
        values[std::size_t(frame) * kFrame + rawRow * 1000 + rawColumn] = v;
    }
    std::array<std::int32_t, 4> Peaks(const MeasuringArea& area, const std::uint8_t* user = nullptr) const {
        // The value -7 cannot come out of a search that starts at 0, so it shows which slots were
        // left unwritten.
        std::array<std::int32_t, 4> peaks{-7, -7, -7, -7};
        RawEvaluation::PeaksOf(area, defects.data(), user, values.data(), peaks.data());
        return peaks;
    }
};

} // namespace

TEST(RawPeaks, FollowTheRules) {
    struct Case {
        const char* name;
        std::function<void(TrialFrames&, std::vector<std::uint8_t>&)> setup;
        // The order is left, top, right, bottom, with both ends included, so {5, 5, 5, 5} is one
        // pixel and {0, 10, 979, 9} is empty because its bottom lies above its top.
        MeasuringArea area;
        std::int32_t y, x, z;
    } cases[] = {
        {"differences per channel, dark 4 shared by X and Z",
         [](TrialFrames& f, auto&) {
             f.Set(0, 20, 20, 900), f.Set(1, 20, 20, 100);
             f.Set(2, 30, 40, 700), f.Set(4, 30, 40, 50);
             // Frame 4 is still 0 at this pixel, so Z keeps the full 300, while X at (30, 40)
             // gives 700 - 50 = 650.
             f.Set(3, 31, 40, 300);
         },
         {0, 0, 979, 979},
         800,
         650,
         300},
        {"a saturated Y reading wins over a larger difference",
         [](TrialFrames& f, auto&) {
             // The difference here is only 383, and the next pixel offers 16382 - 0. The result is
             // still 16383, so a saturated reading is reported itself, without its dark value
             // taken off.
             f.Set(0, 20, 20, 16383), f.Set(1, 20, 20, 16000);
             f.Set(0, 21, 20, 16382);
         },
         {0, 0, 979, 979},
         16383,
         0,
         0},
        {"dark above bright everywhere keeps 0",
         [](TrialFrames& f, auto&) { f.Set(1, 20, 20, 500), f.Set(4, 20, 20, 500); },
         {0, 0, 979, 979},
         0,
         0,
         0},
        {"the area is moved by 10 onto the raw grid",
         [](TrialFrames& f, auto&) {
             f.Set(0, 15, 15, 40); // result (5, 5): inside
             f.Set(0, 16, 15, 90); // result (6, 5): outside
         },
         {5, 5, 5, 5},
         40,
         0,
         0},
        {"factory and user defects are skipped",
         [](TrialFrames& f, std::vector<std::uint8_t>& user) {
             // Both maps use raw indices, the factory one in 32-bit values and the user one in
             // bytes. With 900 and 800 masked, the 100 beside them remains.
             f.Set(0, 20, 20, 900), f.defects[20 * 1000 + 20] = 1;
             f.Set(0, 20, 21, 800), user[20 * 1000 + 21] = 1;
             f.Set(0, 20, 22, 100);
         },
         {0, 0, 979, 979},
         100,
         0,
         0},
        {"an empty area leaves 0",
         [](TrialFrames& f, auto&) { f.Set(0, 20, 20, 900); },
         {0, 10, 979, 9},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialFrames frames;
        std::vector<std::uint8_t> user(1000 * 1000, 0);
        c.setup(frames, user);
        const auto peaks = frames.Peaks(c.area, user.data());
        EXPECT_EQ(c.y, peaks[0]);
        // Slot 1 belongs to no channel and must stay as the caller left it.
        EXPECT_EQ(-7, peaks[1]);
        EXPECT_EQ(c.x, peaks[2]);
        EXPECT_EQ(c.z, peaks[3]);
    }
}

TEST(OverRangeCount, CountsPixelsOfTheAreaWithAnyPlaneOver) {
    std::vector<std::uint8_t> x(1000000, 0), y(1000000, 0), z(1000000, 0);
    // Flag 4 counts alone or combined with 2 as 6. Pixel 981 carries 2 and 1 in different planes,
    // and these do not add up to an over-range pixel.
    x[0] = 4, y[1] = 6, z[980] = 4, x[981] = 2, y[981] = 1; // three over, one not
    z[979 * 980 + 979] = 4;
    EXPECT_EQ(4, RawEvaluation::OverRangeCount({0, 0, 979, 979}, x.data(), y.data(), z.data()));
    // Columns 0 and 1 of row 0 hold one over-range pixel each, in different planes.
    EXPECT_EQ(2, RawEvaluation::OverRangeCount({0, 0, 1, 0}, x.data(), y.data(), z.data()));
    EXPECT_EQ(1, RawEvaluation::OverRangeCount({0, 1, 979, 1}, x.data(), y.data(), z.data()));
    EXPECT_EQ(0, RawEvaluation::OverRangeCount({5, 5, 4, 979}, x.data(), y.data(), z.data()));
}

TEST(FinderImage, RepeatsTheLeftNeighbourOverDefects) {
    std::vector<std::uint16_t> bright(500 * 500), dark(500 * 500, 100);
    // With dark at 100, the difference is r + 2c, so a value copied from a wrong row or column
    // shows up.
    for (int r = 0; r < 500; ++r)
        for (int c = 0; c < 500; ++c)
            bright[r * 500 + c] = static_cast<std::uint16_t>(100 + r + 2 * c);
    std::vector<std::int32_t> defects(1000 * 1000, 0);
    const auto defect = [&](int finderRow, int finderColumn) {
        // The column is doubled but the row is not: finder pixel (8, 100) is looked up at 8 * 1000
        // + 200 = 8200.
        defects[finderRow * 1000 + 2 * finderColumn] = 1;
    };
    defect(7, 5);                                   // first column: last value of the previous row
    defect(8, 100), defect(8, 101), defect(8, 102); // a run repeats the last good value
    dark[9 * 500 + 50] = 2000;                      // dark above bright: 0
    dark[6 * 500 + 499] = 2000;                     // row 7 starts from 0 when that is negative
    std::vector<std::uint16_t> image(490 * 490, 0xFFFF);
    RawEvaluation::FinderImageOf(defects.data(), bright.data(), dark.data(), image.data());

    // The image drops a border of 5 on each side, so finder (5, 5) is entry 0 and (494, 494) is
    // the last one.
    const auto at = [&](int r, int c) { return int(image[(r - 5) * 490 + (c - 5)]); };
    EXPECT_EQ(5 + 2 * 5, at(5, 5));
    EXPECT_EQ(494 + 2 * 494, at(494, 494));
    // The carried value comes from the end of row 6, outside the cropped image, and not from
    // column 4 of the same row, which would give 7 + 8 = 15.
    EXPECT_EQ(0, at(7, 5)); // repeats bright - dark at (6, 499), which is negative
    EXPECT_EQ(7 + 2 * 6, at(7, 6));
    EXPECT_EQ(8 + 2 * 99, at(8, 100)); // the run repeats column 99
    EXPECT_EQ(8 + 2 * 99, at(8, 102));
    EXPECT_EQ(8 + 2 * 103, at(8, 103));
    EXPECT_EQ(0, at(9, 50));
    // Rows are not scaled when the defect map is read: a defect at raw row 2r has no effect.
    defects.assign(defects.size(), 0);
    defects[2 * 20 * 1000 + 2 * 30] = 1;
    defect(11, 5); // finder row 11 starts from (10, 499)
    RawEvaluation::FinderImageOf(defects.data(), bright.data(), dark.data(), image.data());
    EXPECT_EQ(20 + 2 * 30, at(20, 30));
    EXPECT_EQ(10 + 2 * 499, at(11, 5));
}

TEST(RawEvaluation, MissingDefectMapFailsWithoutWriting) {
    TestFolder folder;
    zy::CalibrationDataManager manager;
    ASSERT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    manager.SelectInstrument(5);
    // The filler 0xABCD reveals any write made before the defect map has been accepted.
    std::vector<std::uint16_t> video(500 * 500, 10), image(490 * 490, 0xABCD);
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE,
              RawEvaluation::BuildFinderImage(manager, 0, video.data(), video.data(), image.data()));
    EXPECT_EQ(0xABCD, image[0]);
    std::vector<std::int32_t> frames(5 * std::size_t(kFrame), 0);
    std::array<std::int32_t, 4> peaks{9, 9, 9, 9};
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE,
              RawEvaluation::FindRawPeaks(manager, {}, peaks.data(), frames.data(), 0));
    EXPECT_EQ(9, peaks[0]);

    // A defect map that is too short is refused the same way.
    TestFolder::WriteValues(folder.Path() / "5" / "5_LS00_DMAP.CAL", std::vector<std::int32_t>(999999, 0));
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE,
              RawEvaluation::BuildFinderImage(manager, 0, video.data(), video.data(), image.data()));
    TestFolder::WriteValues(folder.Path() / "5" / "5_LS00_DMAP.CAL", std::vector<std::int32_t>(1000000, 0));
    // The same manager now succeeds, so an earlier failure does not stick. Bright and dark are the
    // same buffer, which makes each difference 0 and replaces the filler.
    EXPECT_EQ(1, RawEvaluation::BuildFinderImage(manager, 0, video.data(), video.data(), image.data()));
    EXPECT_EQ(0, image[0]);
}
