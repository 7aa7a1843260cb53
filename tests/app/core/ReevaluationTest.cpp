/*
 * Runs the data manager on real files in a temporary folder and checks what applying the current
 * data's evaluation condition or data settings writes into other files. A test builds records,
 * writes them, opens one as the current data, edits it in memory, applies it to a list of paths
 * and loads the files again. Ranges made by hand are in terms of 980 pixels and are widened where
 * they are too small at a file's data size. In automatic mode a file gets the ranges found in its
 * own planes. The files have to be written before Open, because the catalog is filled there.
 */
#include "DataTestSupport.h"
#include "RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/core/SpotShapes.h"
#include "eval_range/EvalRangeExtractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace zy;
using datatest::TempFolder;

namespace {

tagSpotData_define Square(float left, float top, float right, float bottom) {
    tagSpotData_define spot;
    SetSpotCorners(&spot, int(left), int(top), int(right), int(bottom), tagSpotData_define::Rectangle);
    spot.vertexCount = 2;
    return spot;
}

// Planes of ground value with bright 200 x 200 patches in a grid (3 columns at most, 2 rows).
void PaintPatches(DataRecord& record, int columns, int rows) {
    // The patches start at x 60, 380 and 700 and at y 100 and 500. A fourth column would start at
    // 1020, past the 980 values of a row, and its pixels would land in the next row.
    for (int p = 0; p < 3; ++p) {
        float* plane = record.Plane(p);
        std::fill(plane, plane + DataRecord::kPlaneValues, 1.0f);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (int y = 100 + r * 400; y < 300 + r * 400; ++y)
                    for (int x = 60 + c * 320; x < 260 + c * 320; ++x)
                        plane[std::size_t(y) * 980 + std::size_t(x)] = 500.0f;
    }
}

struct Reevaluation : testing::Test {
    Reevaluation() : project(CZy2DProject::Services{}) {
        project.SetFrameMediator(&frame);
        // Range detection runs with the real extractor, and the source makes a new one each time
        // it is called.
        manager().SetExtractorSource(
            []() -> EvalRangeExtractorInterface* { return new EvalRangeExtractor(); });
    }
    DataManager& manager() { return *project.GetDataManager(); }

    // A data file stored at 980 with data size `size` and hand-made ranges.
    DataRecord Record(int size, std::vector<tagEvalRangeRect> ranges) {
        DataRecord record;
        datatest::FillPacked(record, 980);
        record.dataSettings.dataSize = std::int16_t(size);
        EvaluationCondition& ec = record.evaluationCondition;
        ec.rangeDef.ranges = std::move(ranges);
        // Taken from the stored list, since the parameter has been moved from by now. The count,
        // the ranges and the per-range settings are kept at one length, and each settings list has
        // one entry for the one spot.
        ec.rangeDef.rangeCount = std::int16_t(ec.rangeDef.ranges.size());
        ec.spotLayout.spots = {Square(0, 0, 20, 20)};
        ec.spotLayout.spotCount = 1;
        ec.advancedSettings.assign(ec.rangeDef.ranges.size(), tagSpotAdvanceSettingEval_define{});
        for (auto& list : ec.advancedSettings)
            list.spots.resize(1);
        return record;
    }
    std::string Write(const std::string& name, DataRecord& record) {
        const std::string path = folder.File(name);
        datatest::WriteRecord(path, record);
        return path;
    }
    void Open(const std::string& path) {
        manager().FillCatalogFromFolder(folder.Path().string());
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(1, manager().OpenData(path));
    }
    static std::unique_ptr<DataFile> Loaded(const std::string& path) {
        // Reads from disk through a new DataFile, so a test sees what was written and not what the
        // manager still holds.
        auto data = std::make_unique<DataFile>();
        EXPECT_EQ(1, data->Load(path)) << path;
        return data;
    }

    // The order matters: members are destroyed from the last to the first, so the frame outlives
    // the project that was given its address.
    RecordingFrameMediator frame;
    CZy2DProject project;
    TempFolder folder;
};

bool SameRange(const tagEvalRangeRect& a, const tagEvalRangeRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(Reevaluation, HandMadeRangesAreWidenedAtTheirDataSizeAndTheSpotsFollowOnlyTheFirst) {
    // The current data's condition: a range 6 pixels wide at 196 first, then one at the right border.
    DataRecord current = Record(196, {{100, 100, 124, 124}, {975, 500, 979, 560}});
    const std::string a = Write("A.dzy", current);
    DataRecord big = Record(196, {{0, 0, 979, 979}});
    const std::string b = Write("B.dzy", big);
    DataRecord full = Record(980, {{0, 0, 979, 979}});
    const std::string c = Write("C.dzy", full);
    Open(a);
    // A large first range keeps the spots as they are even where the second one is widened.
    manager().GetCurrentDataFile()->evaluationCondition.rangeDef.ranges.front() = {0, 0, 979, 979};
    manager().GetCurrentDataFile()->evaluationCondition.rangeDef.ranges.push_back({100, 100, 124, 124});
    // The count and the settings have to follow by hand, because a third range was just added to
    // the two from the file.
    manager().GetCurrentDataFile()->evaluationCondition.rangeDef.rangeCount = 3;
    manager().GetCurrentDataFile()->evaluationCondition.advancedSettings.resize(3);

    const std::vector<std::string> paths{a, b, c};
    ASSERT_EQ(1, manager().ApplyEvaluationCondition(&paths));
    EXPECT_TRUE(manager().ReevaluationFailures().empty());
    const auto atB = Loaded(b);
    const auto& ranges = atB->evaluationCondition.rangeDef.ranges;
    // B had a single range of its own, so three show that the current data's ranges replaced it.
    ASSERT_EQ(3u, ranges.size());
    EXPECT_TRUE(SameRange({0, 0, 979, 979}, ranges[0]));
    // One pixel at 196 covers 5 here. This range starts at pixel 195, the last one, and cannot
    // grow to the right, so its ten pixels are 186 to 195, which gives 930 and 975. The height
    // from 500 to 560 is more than ten pixels and stays.
    EXPECT_TRUE(SameRange({930, 500, 975, 560}, ranges[1])) << ranges[1].left;  // starts at 186 at 196
    // Ten pixels from 20 on end at 29, and 29 x 5 = 145: right and bottom give the position of the
    // last pixel, not the edge behind it.
    EXPECT_TRUE(SameRange({100, 100, 145, 145}, ranges[2])) << ranges[2].right; // 10 x 10 at 196
    EXPECT_EQ((PixelRect{0, 0, 20, 20}), GetSpotBounds(&atB->evaluationCondition.spotLayout.spots[0], 1.0f));
    // Data at its full size keeps the ranges as they came.
    const auto atC = Loaded(c);
    EXPECT_TRUE(SameRange({100, 100, 124, 124}, atC->evaluationCondition.rangeDef.ranges[2]));
    // The current data is open again, as its file holds it.
    ASSERT_NE(nullptr, manager().GetCurrentDataFile());
    EXPECT_EQ(a, manager().GetCurrentDataFile()->GetPath());
    EXPECT_EQ(3u, manager().GetCurrentDataFile()->evaluationCondition.rangeDef.ranges.size());
}

TEST_F(Reevaluation, AWidenedFirstRangeTakesTheSpotsWithIt) {
    DataRecord current = Record(196, {{100, 100, 124, 124}});
    current.evaluationCondition.spotLayout.spots = {Square(0, 0, 20, 20)};
    const std::string a = Write("A.dzy", current);
    DataRecord other = Record(196, {{0, 0, 979, 979}});
    const std::string b = Write("B.dzy", other);
    Open(a);
    // The current data stands last in the list and B still has to get its condition, so the order
    // of the paths does not decide where the condition comes from.
    const std::vector<std::string> paths{b, a};
    ASSERT_EQ(1, manager().ApplyEvaluationCondition(&paths));
    // The range measures 30 before and 50 after, so the far edge of the spot goes from 20 to 20 x
    // 50 / 30 = 33.3, stored as 33.
    const auto atB = Loaded(b);
    // 6 x 6 pixels at 196 became 10 x 10: the spot (in 980-pixel terms) grows by 50 / 30.
    EXPECT_EQ((PixelRect{0, 0, 33, 33}), GetSpotBounds(&atB->evaluationCondition.spotLayout.spots[0], 1.0f));
}

TEST_F(Reevaluation, AutomaticRangesBringThePerRangeSettingsToTheirCount) {
    // The range given here is just a placeholder, since with rangeMode 1 the ranges come from the
    // patches found in the planes.
    DataRecord current = Record(490, {{0, 0, 0, 0}});
    PaintPatches(current, 3, 1);
    EvaluationCondition& ec = current.evaluationCondition;
    ec.rangeDef.rangeMode = 1;
    // The grid asks for up to 3 x 2 = 6 ranges. The six patches in B give six, the single one in C
    // gives one.
    ec.rangeDef.countX = 3;
    ec.rangeDef.countY = 2;
    const std::string a = Write("A.dzy", current);
    DataRecord five = Record(490, {{0, 0, 0, 0}});
    PaintPatches(five, 3, 2);
    const std::string b = Write("B.dzy", five);
    DataRecord one = Record(490, {{0, 0, 0, 0}});
    PaintPatches(one, 1, 1);
    const std::string c = Write("C.dzy", one);
    Open(a);
    // The current data as the dialog left it: three ranges, four settings per range.
    DataFile& data = *manager().GetCurrentDataFile();
    data.evaluationCondition.rangeDef.ranges.assign(3, tagEvalRangeRect{10, 10, 100, 100});
    data.evaluationCondition.rangeDef.rangeCount = 3;
    data.evaluationCondition.spotLayout.spots.assign(4, Square(0, 0, 20, 20));
    data.evaluationCondition.spotLayout.spotCount = 4;
    data.evaluationCondition.advancedSettings.assign(3, tagSpotAdvanceSettingEval_define{});
    for (auto& list : data.evaluationCondition.advancedSettings) {
        list.spots.resize(4);
        // 55 differs from the default of 30, so settings taken over from the current data can be
        // told from settings that were added.
        list.spots[0].thresholdPercent = 55.0f;
    }

    const std::vector<std::string> paths{a, b, c};
    ASSERT_EQ(1, manager().ApplyEvaluationCondition(&paths));
    const auto atB = Loaded(b);
    ASSERT_EQ(6u, atB->evaluationCondition.rangeDef.ranges.size());
    ASSERT_EQ(6u, atB->evaluationCondition.advancedSettings.size());
    EXPECT_EQ(55.0f, atB->evaluationCondition.advancedSettings[2].spots[0].thresholdPercent);
    // Lists 0 to 2 come from the current data. Lists 3 to 5 have no source there and get defaults,
    // but with the four entries that the four spots need.
    for (std::size_t r = 3; r < 6; ++r) {
        ASSERT_EQ(4u, atB->evaluationCondition.advancedSettings[r].spots.size());
        EXPECT_EQ(30.0f, atB->evaluationCondition.advancedSettings[r].spots[0].thresholdPercent);
        EXPECT_EQ(0, atB->evaluationCondition.advancedSettings[r].spots[0].invalidPixelOn);
    }
    // The third column of patches ends at 899 of 980, which is about 449 of 490, so a range left
    // in 980-pixel terms would fail here.
    for (const auto& r : atB->evaluationCondition.rangeDef.ranges)
        EXPECT_LT(r.right, 490); // in pixels of the 490 working planes
    const auto atC = Loaded(c);
    EXPECT_EQ(1u, atC->evaluationCondition.rangeDef.ranges.size());
    // The settings are cut as well as extended: three lists shrink to one.
    EXPECT_EQ(1u, atC->evaluationCondition.advancedSettings.size());
}

TEST_F(Reevaluation, TheRenamedCurrentDataIsWrittenUnderItsNewNameAndFailuresAreNamed) {
    DataRecord current = Record(980, {{0, 0, 979, 979}});
    const std::string a = Write("A.dzy", current);
    DataRecord other = Record(980, {{0, 0, 979, 979}});
    const std::string b = Write("B.dzy", other);
    Open(a);
    const std::string renamed = folder.File("A2.dzy");
    // The file is renamed on disk first and the project is told afterwards. From then on the
    // current data has to go by the new path.
    std::filesystem::rename(a, renamed);
    project.RenameDataEntry(a, renamed);
    // Changed in memory only, so a 7 found in a file proves that the apply wrote it.
    manager().GetCurrentDataFile()->evaluationCondition.spotLayout.rows = 7;

    const std::string missing = folder.File("gone.dzy");
    // The missing file stands in the middle to show that the run goes on to B. Its path is listed
    // as a failure, and the call still returns 1.
    const std::vector<std::string> paths{renamed, missing, b};
    ASSERT_EQ(1, manager().ApplyEvaluationCondition(&paths));
    // Writing under the old path would have brought this file back.
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(7, Loaded(renamed)->evaluationCondition.spotLayout.rows);
    EXPECT_EQ(7, Loaded(b)->evaluationCondition.spotLayout.rows);
    EXPECT_EQ(std::vector<std::string>{missing}, manager().ReevaluationFailures());
    ASSERT_NE(nullptr, manager().GetCurrentDataFile());
    EXPECT_EQ(renamed, manager().GetCurrentDataFile()->GetPath());
}

TEST_F(Reevaluation, DataSettingsGoToEveryFileExceptTheImageCorrectionOfLastFocusData) {
    DataRecord current = Record(980, {{0, 0, 979, 979}});
    const std::string a = Write("A.dzy", current);
    struct Case {
        const char* name;
        std::int16_t lens, focus, kind;
        bool keepsCorrection;
    };
    // Lens 0 with focus index 8 keeps the file's own image correction, and so does kind 3. The
    // rows value stays with it, 9 instead of 3, while the data size and the reflectance are taken
    // over all the same.
    const Case cases[] = {
        {"plain.dzy", 1, 0, 1, false}, {"lens0last.dzy", 0, 8, 1, true}, {"csv.dzy", 1, 0, 3, true}};
    std::vector<std::string> paths{a};
    for (const Case& c : cases) {
        DataRecord r = Record(980, {{0, 0, 979, 979}});
        r.measureCondition.lens = c.lens;
        r.measureCondition.focusIndex = c.focus;
        r.kind = c.kind;
        r.dataSettings.rows = 9;
        paths.push_back(Write(c.name, r));
    }
    Open(a);
    DataSettingsRecord& edited = manager().GetCurrentDataFile()->dataSettings;
    edited.dataSize = 490;
    edited.imageCorrection = 1;
    edited.rows = 3;
    edited.reflectance = 80.0f;
    // Drops what was recorded up to here, so the list compared below starts with the apply.
    frame.calls.clear();

    std::vector<int> sizes;
    ASSERT_EQ(1, manager().ApplyDataSettings(&paths, &sizes, 980));
    // One size is reported for each path, the current data included.
    EXPECT_EQ((std::vector<int>{490, 490, 490, 490}), sizes);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Shifted by one, because the first path is the current data and has no entry in cases.
        const auto data = Loaded(paths[i + 1]);
        EXPECT_EQ(490, data->dataSettings.dataSize);
        EXPECT_EQ(80.0f, data->dataSettings.reflectance);
        EXPECT_EQ(cases[i].keepsCorrection ? 0 : 1, data->dataSettings.imageCorrection);
        EXPECT_EQ(cases[i].keepsCorrection ? 9 : 3, data->dataSettings.rows);
    }
    EXPECT_EQ(490, Loaded(a)->dataSettings.dataSize);
    // The whole list is compared in order, so an extra recorded request fails the test just as a
    // missing command does.
    EXPECT_EQ(
        (std::vector<std::string>{"Send 61220", "Send 61221", "Send 61221", "Send 61220", "Send 61221"}),
        frame.calls);
    EXPECT_EQ(120, project.GetProgress());

    // Only the current data selected: it is written, nothing else is loaded, one size listed.
    sizes.clear();
    const std::vector<std::string> alone{a};
    ASSERT_EQ(1, manager().ApplyDataSettings(&alone, &sizes, 490));
    EXPECT_EQ(std::vector<int>{490}, sizes);
}
