/*
 * Checks a model that holds a working copy of a data record's evaluation condition during editing.
 * Building the model scales stored pixels to the size at which the data is shown; WriteBack scales
 * them back and also hands over the item lists and data settings. Until then the data keeps its
 * old values. Save and Load exchange the condition with files and report failures through the
 * message interface, which the tests replace with a recorder. Two plain tests cover the scaling
 * function and the launcher's result codes.
 */
#include "app/spot/EvaluationConditionModel.h"

#include "app/core/DataFile.h"
#include "app/core/EvaluationConditionScaling.h"
#include "app/core/UserMessages.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zy;

namespace {

// Takes the place of real message boxes: it keeps each id and text and answers Ok at once, so a
// test can count the messages and nothing waits for input.
class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::vector<std::string> texts;
    std::optional<std::string> Text(int stringId) override { return "text" + std::to_string(stringId); }
    MessageAnswer Show(int stringId, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back(stringId);
        texts.push_back(text);
        return MessageAnswer::Ok;
    }
};

bool SameRange(const tagEvalRangeRect& r, int l, int t, int rr, int b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// Data stored at 980 and shown at 490, with one hand-drawn range and a 51-pixel circle grid.
struct EvaluationConditionModelTest : ::testing::Test {
    DataRecord data;
    DisplayItemLists projectItems;
    RecordedMessages messages;
    // The process id in the name keeps test programs that run side by side from deleting each
    // other's folder in TearDown.
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-evl-" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(folder);
        data.size = 980;
        data.dataSettings.dataSize = 490;
        EvaluationCondition& ec = data.evaluationCondition;
        // Neither 301 nor the diameter of 51 halves evenly, so the tests see how each is rounded
        // at 490.
        ec.rangeDef.ranges = {tagEvalRangeRect{100, 100, 301, 301}};
        ec.rangeDef.rangeCount = 1;
        ec.spotLayout.layoutKind = 1;
        ec.spotLayout.diameter = 51;
        ec.spotLayout.marginsAsDivisors = 0;
        ec.spotLayout.marginLeft = 40.0f;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string PathOf(const char* name) const { return (folder / name).string(); }
};

} // namespace

// Halving turns 301 into 150.5, kept as 151, and doubling that gives 302, so a range edge can
// shift by a pixel on the way there and back. The diameter loses its fraction instead: 51 becomes
// 25 and then 50.
TEST_F(EvaluationConditionModelTest, WorkingCopyIsInShownPixelsAndOkWritesStoredPixelsBack) {
    EvaluationConditionModel model(projectItems, data);
    EXPECT_EQ(980, model.StoredSize());
    EXPECT_EQ(490, model.ShownSize());
    const EvaluationCondition& w = model.Working();
    ASSERT_EQ(1u, w.rangeDef.ranges.size());
    EXPECT_TRUE(SameRange(w.rangeDef.ranges[0], 50, 50, 151, 151));
    EXPECT_EQ(25, w.spotLayout.diameter);
    EXPECT_FLOAT_EQ(20.0f, w.spotLayout.marginLeft);
    EXPECT_EQ(1000000, w.formatVersion);

    model.WriteBack(data, projectItems);
    const EvaluationCondition& back = data.evaluationCondition;
    ASSERT_EQ(1u, back.rangeDef.ranges.size());
    EXPECT_TRUE(SameRange(back.rangeDef.ranges[0], 100, 100, 302, 302));
    EXPECT_EQ(50, back.spotLayout.diameter);
    EXPECT_FLOAT_EQ(40.0f, back.spotLayout.marginLeft);
    EXPECT_EQ(EvaluationConditionModel::LauncherResult(true, 0, 0), 10);
}

TEST_F(EvaluationConditionModelTest, AutomaticRangesStayUnscaledWhileTheSearchAreaFollows) {
    EvaluationCondition& ec = data.evaluationCondition;
    // Mode 1 stands for automatic ranges. Their coordinates pass unchanged in both directions;
    // only the search area is halved to 490 and doubled again.
    ec.rangeDef.rangeMode = 1;
    ec.rangeDef.ranges = {tagEvalRangeRect{10, 20, 400, 479}};
    ec.rangeDef.autoArea = {0, 0, 980, 980};
    EvaluationConditionModel model(projectItems, data);
    EXPECT_TRUE(SameRange(model.Working().rangeDef.ranges[0], 10, 20, 400, 479));
    EXPECT_EQ(490, model.Working().rangeDef.autoArea.right);
    EXPECT_EQ(490, model.Working().rangeDef.autoArea.bottom);
    model.WriteBack(data, projectItems);
    EXPECT_TRUE(SameRange(ec.rangeDef.ranges[0], 10, 20, 400, 479));
    EXPECT_EQ(980, ec.rangeDef.autoArea.right);
    EXPECT_EQ(0, ec.rangeDef.autoArea.left);
}

TEST(ScaleEvaluationCondition, ClampsRangesAndSearchAreaToTheLimit) {
    EvaluationCondition source;
    source.rangeDef.ranges = {tagEvalRangeRect{0, 0, 489, 489}, tagEvalRangeRect{-3, 5, 9, 9}};
    source.rangeDef.autoArea = {-2, 1, 489, 500};
    // None of the three leading numbers is 2, so the scaled vertexCount of 2 is the length of the
    // vertex list. The expected rangeCount and spotCount match their lists in the same way.
    source.spotLayout.spots = {tagSpotData_define{1, 7, 99, {tagPoint{10, 10}, tagPoint{20, 30}}}};
    source.advancedSettings.resize(2);
    EvaluationCondition scaled;
    ScaleEvaluationCondition(scaled, source, 2.0f, 980);
    EXPECT_TRUE(SameRange(scaled.rangeDef.ranges[0], 0, 0, 978, 978));
    // -3 doubles to -6 and comes out as -5, which fits adding a half and cutting toward zero. A
    // range keeps its negative edge, while the search area's -4 is raised to 0 and its 1000
    // lowered to 980.
    EXPECT_TRUE(SameRange(scaled.rangeDef.ranges[1], -5, 10, 18, 18));
    EXPECT_EQ(2, scaled.rangeDef.rangeCount);
    EXPECT_EQ(0, scaled.rangeDef.autoArea.left);
    EXPECT_EQ(2, scaled.rangeDef.autoArea.top);
    EXPECT_EQ(978, scaled.rangeDef.autoArea.right);
    EXPECT_EQ(980, scaled.rangeDef.autoArea.bottom);
    ASSERT_EQ(1, scaled.spotLayout.spotCount);
    EXPECT_EQ(2, scaled.spotLayout.spots[0].vertexCount);
    EXPECT_FLOAT_EQ(60.0f, scaled.spotLayout.spots[0].vertices[1].y);
    EXPECT_EQ(2u, scaled.advancedSettings.size());
}

TEST_F(EvaluationConditionModelTest, RangeAddedToAnEmptyConditionLiesInsideTheShownImage) {
    struct Case {
        int shown, expectedShown, expectedStored;
    };
    // The shown sizes are the stored 980 divided by 1, 2 and 5. On the way back 489 gives 978 and
    // 195 gives 975, both inside the image; an edge at 196 would give 980, one past the last
    // stored pixel 979.
    for (const Case c : {Case{980, 978, 978}, Case{490, 489, 978}, Case{196, 195, 975}}) {
        data.dataSettings.dataSize = static_cast<std::int16_t>(c.shown);
        // WriteBack filled the list in the round before, and the model adds a range only to an
        // empty one.
        data.evaluationCondition.rangeDef.ranges.clear();
        EvaluationConditionModel model(projectItems, data);
        EXPECT_TRUE(model.AppendWholeImageRangeIfEmpty());
        EXPECT_FALSE(model.AppendWholeImageRangeIfEmpty());
        EXPECT_TRUE(SameRange(model.Working().rangeDef.ranges[0], 0, 0, c.expectedShown, c.expectedShown))
            << c.shown;
        EXPECT_EQ(1, model.Working().rangeDef.rangeCount);
        model.WriteBack(data, projectItems);
        EXPECT_TRUE(
            SameRange(data.evaluationCondition.rangeDef.ranges[0], 0, 0, c.expectedStored, c.expectedStored))
            << c.shown;
    }
}

TEST_F(EvaluationConditionModelTest, SavedFileLoadsBackAndMarksTheSpotsForEvaluation) {
    data.dataSettings.dataSize = 980;
    data.evaluationCondition.rangeDef.ranges.clear();
    EvaluationConditionModel saver(projectItems, data);
    ASSERT_TRUE(saver.FilesAllowed());
    // Saving an empty condition first adds the whole-image range to the working copy and says so
    // in the result; the second save finds a range and returns plain Saved.
    EXPECT_EQ(EvaluationConditionModel::SaveResult::SavedWithRangeAdded,
              saver.Save(PathOf("a.evl"), messages));
    EXPECT_TRUE(SameRange(saver.Working().rangeDef.ranges[0], 0, 0, 978, 978));
    EXPECT_EQ(EvaluationConditionModel::SaveResult::Saved, saver.Save(PathOf("a.evl"), messages));

    // Loaded at half the shown size, the saved edge of 978 arrives as 489.
    data.dataSettings.dataSize = 490;
    data.evaluationCondition.rangeDef.ranges = {tagEvalRangeRect{1, 2, 3, 4}};
    EvaluationConditionModel loader(projectItems, data);
    int replaced = 0;
    loader.SetConditionReplacedHandler([&replaced] { ++replaced; });
    ASSERT_TRUE(loader.Load(PathOf("a.evl"), messages));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(SameRange(loader.Working().rangeDef.ranges[0], 0, 0, 489, 489));
    EXPECT_EQ(1, loader.SpotsNeedEvaluation());
    EXPECT_EQ(1, replaced);
    // Cancel after a load: the data keeps its condition (nothing was written back).
    EXPECT_TRUE(SameRange(data.evaluationCondition.rangeDef.ranges[0], 1, 2, 3, 4));
}

TEST_F(EvaluationConditionModelTest, RefusedFilesChangeNothing) {
    EvaluationConditionModel model(projectItems, data);
    const EvaluationCondition before = model.Working();
    { std::ofstream(PathOf("bad.evl"), std::ios::binary) << "not a condition at all"; }
    {
        // A stream the reader refuses (zero ranges).
        Archive ar = Archive::ForStoring();
        ar.WriteInt32(1000001);
        for (std::int16_t word : {0, 1, 1, 0})
            ar.WriteInt16(word);
        ar.WriteFloat(30.0f);
        for (std::int16_t word : {0, 0, 980, 980})
            ar.WriteInt16(word);
        std::error_code ec;
        ASSERT_TRUE(ArchiveFile::Save(PathOf("zero.evl"), ar, ec));
    }
    // A whole condition whose extraction percentage lies outside 0 to 100.
    const std::pair<const char*, float> percents[] = {
        {"nan.evl", std::numeric_limits<float>::quiet_NaN()}, {"minus.evl", -1.0f}, {"over.evl", 101.0f}};
    // Apart from the percentage these files hold what the writer makes of a default condition, so
    // the percentage is the one thing to refuse. NaN needs its own file because both nan < 0 and
    // nan > 100 are false.
    for (const auto& [name, percent] : percents) {
        EvaluationCondition defaults;
        Archive ar = Archive::ForStoring();
        SerializeEvaluationCondition(ar, defaults);
        std::vector<std::byte> bytes = ar.Bytes();
        std::memcpy(bytes.data() + 12, &percent, sizeof percent); // after the version and four counts
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    int replaced = 0;
    model.SetConditionReplacedHandler([&replaced] { ++replaced; });
    // "missing.evl" is not written by this test and "." is the folder itself, so neither offers a
    // condition to read.
    for (const char* name : {"bad.evl", "zero.evl", "missing.evl", ".", "nan.evl", "minus.evl", "over.evl"}) {
        // The recorder is shared by all rounds; clearing it lets the single message of each file
        // be counted.
        messages.shown.clear();
        messages.texts.clear();
        EXPECT_FALSE(model.Load(PathOf(name), messages)) << name;
        ASSERT_EQ(1u, messages.shown.size()) << name;
        EXPECT_EQ(725, messages.shown[0]);
        EXPECT_EQ("text725 - " + PathOf(name), messages.texts[0]);
    }
    EXPECT_TRUE(SameRange(model.Working().rangeDef.ranges[0], 50, 50, 151, 151));
    EXPECT_EQ(before.spotLayout.diameter, model.Working().spotLayout.diameter);
    EXPECT_EQ(0, model.SpotsNeedEvaluation());
    EXPECT_EQ(0, replaced);
}

TEST_F(EvaluationConditionModelTest, FailedSaveKeepsTheOldFile) {
    data.dataSettings.dataSize = 980;
    EvaluationConditionModel model(projectItems, data);
    ASSERT_EQ(EvaluationConditionModel::SaveResult::Saved, model.Save(PathOf("keep.evl"), messages));
    const auto size = std::filesystem::file_size(PathOf("keep.evl"));
    // A record the writer refuses (a range mode the reader would not take back) writes nothing.
    model.Working().rangeDef.rangeMode = 5;
    EXPECT_EQ(EvaluationConditionModel::SaveResult::Failed, model.Save(PathOf("keep.evl"), messages));
    // A save that opened the target before checking the record would leave it cut short here.
    EXPECT_EQ(size, std::filesystem::file_size(PathOf("keep.evl")));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.texts[0].find(PathOf("keep.evl")));
    // A folder that does not exist.
    EXPECT_EQ(EvaluationConditionModel::SaveResult::Failed, model.Save(PathOf("no/such.evl"), messages));
    EXPECT_FALSE(std::filesystem::exists(PathOf("no/such.evl")));
}

TEST_F(EvaluationConditionModelTest, FilesOnlyForDataStoredAt980) {
    for (int stored : {980, 490, 196}) {
        data.size = static_cast<std::int16_t>(stored);
        data.dataSettings.dataSize = static_cast<std::int16_t>(stored);
        EXPECT_EQ(stored == 980, EvaluationConditionModel(projectItems, data).FilesAllowed()) << stored;
    }
}

TEST_F(EvaluationConditionModelTest, OkWritesSettingsListsAndPerSpotSettings) {
    // One settings list for the fixture's one range, with nine records so that index 4 exists.
    data.evaluationCondition.advancedSettings.resize(1);
    data.evaluationCondition.advancedSettings[0].spots.resize(9);
    EvaluationConditionModel model(projectItems, data);
    model.ValueItems() = {0, 14};
    // An empty choice must be written as such, with count 0, instead of leaving an earlier list in
    // the project.
    model.StatisticItems() = {};
    model.DataSettings().reflectance = 42.0f;
    model.Working().advancedSettings[0].spots[4].invalidPixelOn = 1;
    // Copied before WriteBack to show that a field the dialog model does not set here, gridRows,
    // keeps its value.
    DisplayItemLists before = projectItems;
    model.WriteBack(data, projectItems);
    EXPECT_EQ((std::vector<std::int16_t>{0, 14}), projectItems.chosenValues);
    EXPECT_EQ(2, projectItems.chosenValueCount);
    EXPECT_TRUE(projectItems.chosenStatistics.empty());
    EXPECT_EQ(0, projectItems.chosenStatisticCount);
    EXPECT_EQ(before.gridRows, projectItems.gridRows);
    EXPECT_FLOAT_EQ(42.0f, data.dataSettings.reflectance);
    EXPECT_EQ(1, data.evaluationCondition.advancedSettings[0].spots[4].invalidPixelOn);
}

// With the first argument false the result is 0. Otherwise it starts at 5; a zero second argument
// adds 1 and a zero third adds 4, so two zeros give 5 + 1 + 4 = 10 and the four combinations stay
// distinct.
TEST(EvaluationConditionLauncher, ResultCodes) {
    EXPECT_EQ(0, EvaluationConditionModel::LauncherResult(false, 1, 1));
    EXPECT_EQ(5, EvaluationConditionModel::LauncherResult(true, 1, 1));
    EXPECT_EQ(6, EvaluationConditionModel::LauncherResult(true, 0, 1));
    EXPECT_EQ(9, EvaluationConditionModel::LauncherResult(true, 1, 0));
    EXPECT_EQ(10, EvaluationConditionModel::LauncherResult(true, 0, 0));
}
