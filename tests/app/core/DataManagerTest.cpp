/*
 * Drives the catalog of data files and the manager that opens, creates, names and saves them,
 * through a project whose frame keeps a list of the calls it receives. Tests write small files,
 * list them, then open them by path or select them by index, and compare the catalog entry, the
 * data in memory and the head stored on disk. The catalog's current index links the three: saving
 * follows the current entry, and without one nothing is written. Files of 196 are rewritten at 980
 * after opening, so a test about sizes on disk first collects that write through the manager.
 */
#include "DataTestSupport.h"
#include "RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/core/FrameDataOperations.h"
#include "app/core/WorkingPlanes.h"
#include "eval_range/EvalRangeExtractor.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace zy;
using datatest::TempFolder;

namespace {

// A small data file (N 196) with the name given; version 0 files lack the correction fields.
void WriteDataFile(const std::string& path, const std::u16string& name, std::int32_t version = 1100002) {
    DataRecord record;
    datatest::FillPacked(record, 196);
    record.dataName = name;
    auto bytes = datatest::Serialized(record);
    // The version and the length have to change together: a file of version 0 ends 18 bytes
    // earlier, so patching the version alone would leave bytes that such a file does not have.
    if (version != 1100002) {
        std::memcpy(bytes.data(), &version, sizeof version);
        bytes.resize(bytes.size() - 18);
    }
    datatest::WriteAll(path, bytes);
}

// Gives the name as it stands on disk, so a test can tell a saved rename from one that changed
// only the catalog or the open data.
std::u16string HeadName(const std::string& path) {
    std::int16_t size = 0;
    std::int32_t version = 0;
    std::u16string name;
    std::tm time{};
    EXPECT_EQ(LoadDataFileHeader(path, size, version, name, time), 1);
    return name;
}

// File names without their folder, in catalog order, so that a comparison checks the sorting as
// well as the content.
std::vector<std::string> Names(const DataCatalog& catalog) {
    std::vector<std::string> out;
    for (const auto& e : catalog.Entries())
        out.push_back(std::filesystem::path(e.path).filename().string());
    return out;
}

// Each test gets a new project with empty services, an empty folder and a frame that records
// calls. The frame is declared before the project, which keeps a pointer to it, so it is destroyed
// after the project.
struct ProjectFixture : testing::Test {
    ProjectFixture() : project(CZy2DProject::Services{}) {
        project.SetFrameMediator(&frame);
        // The catalog shows dates in the user's locale; fixing it to C keeps the texts independent
        // of the machine that runs the tests.
        setenv("LC_TIME", "C", 1);
    }
    DataManager& manager() { return *project.GetDataManager(); }
    DataCatalog& catalog() { return *manager().GetCatalog(); }

    RecordingFrameMediator frame;
    CZy2DProject project;
    TempFolder folder;
};

} // namespace

// Checks the catalog alone, without files. Adding and selecting answer the index of the entry, and
// the current index has to follow its entry when others before it disappear.
TEST(DataCatalog, LookUpsAndRemovalCompareExactlyAndTheCurrentIndexFollowsItsEntry) {
    DataCatalog catalog;
    EXPECT_EQ(catalog.AddEntry("/p/A.dzy", u"a", 980, "01/02/24", "10:00:00"), 0);
    EXPECT_EQ(catalog.AddEntry("/p/B.dzy", u"b", 490, "d", "t"), 1);
    EXPECT_EQ(catalog.AddEntry("/p/C.dzy", u"c", 196, "d", "t"), 2);
    EXPECT_EQ(catalog.Entries()[0].dateTime, "01/02/24 10:00:00");
    EXPECT_EQ(catalog.FindEntry("/p/a.dzy"), -1);
    EXPECT_EQ(catalog.RemoveEntry("/p/a.dzy"), 0); // another file on this system
    EXPECT_EQ(catalog.SelectEntry("/p/C.dzy"), 2);
    // Selecting the entry that is already current answers -1, so a caller can tell that nothing
    // changed.
    EXPECT_EQ(catalog.SelectEntry("/p/C.dzy"), -1);
    // The current entry C stood at index 2; with A gone from before it, the same entry is at 1 and
    // its path is unchanged.
    EXPECT_EQ(catalog.RemoveEntry("/p/A.dzy"), 1);
    EXPECT_EQ(catalog.GetCurrentIndex(), 1);
    EXPECT_EQ(catalog.GetCurrentPath(), "/p/C.dzy");
    // Removing the current entry itself leaves no current one; the index does not slide on to a
    // neighbour, which would make another file the target of a save.
    EXPECT_EQ(catalog.RemoveEntry("/p/C.dzy"), 1);
    EXPECT_EQ(catalog.GetCurrentIndex(), -1);
    EXPECT_EQ(catalog.GetCurrentPath(), "");
    catalog.SetEntryPath("/p/B.dzy", "/p/B2.dzy");
    EXPECT_EQ(catalog.SetEntryName("/p/B2.dzy", u"bee"), 0);
    EXPECT_EQ(catalog.Entries()[0].dataName, u"bee");
    // A rescan empties and refills the catalog: the current data stays current.
    catalog.SelectEntry("/p/B2.dzy");
    // Clearing resets the index to -1 but the path is remembered: when B2 is added again behind Z,
    // the index becomes 1 without another SelectEntry.
    catalog.Clear();
    EXPECT_EQ(catalog.GetCurrentIndex(), -1);
    catalog.AddEntry("/p/Z.dzy", u"z", 980, "d", "t");
    catalog.AddEntry("/p/B2.dzy", u"bee", 980, "d", "t");
    EXPECT_EQ(catalog.GetCurrentIndex(), 1);
}

// Of the files and the folder placed here only two are listed. Numbers within names are compared
// by value, so DATA9 comes before DATA10, where a plain text comparison would put DATA10 first.
TEST_F(ProjectFixture, FillingFromTheFolderSortsLogicallyAndLeavesOutOldVersionsAndOtherFiles) {
    WriteDataFile(folder.File("DATA10.dzy"), u"ten");
    WriteDataFile(folder.File("DATA9.dzy"), u"nine");
    WriteDataFile(folder.File("DATA2.dzy"), u"old", 0);
    // Two bytes are fewer than the version field needs, so not even the start of the head can be
    // read.
    datatest::WriteAll(folder.File("broken.dzy"), {std::byte{1}, std::byte{2}});
    std::filesystem::create_directory(folder.File("folder.dzy"));
    datatest::WriteAll(folder.File("notes.txt"), {std::byte{1}});
    EXPECT_EQ(manager().FillCatalogFromFolder(folder.Path().string()), 2u);
    EXPECT_EQ(Names(catalog()), (std::vector<std::string>{"DATA9.dzy", "DATA10.dzy"}));
    EXPECT_EQ(catalog().Entries()[0].dataName, u"nine");
    EXPECT_EQ(catalog().Entries()[0].resolution, 196);
    EXPECT_EQ(frame.calls.back(), "ShowDataList");
    // A version-0 file is readable all the same.
    DataFile data;
    EXPECT_EQ(data.Load(folder.File("DATA2.dzy")), 1);
}

// Every file a listing leaves out carries its reason, and nothing blocks on a FIFO that no one
// writes; a readable file of version 0 is left out on purpose, with no reason to tell.
TEST_F(ProjectFixture, DamagedDataFilesAreLeftOutWithTheirReason) {
    using Reason = FileRefusal::Reason;
    // The valid file is the base of the damaged ones: each variant shortens it or alters a few
    // bytes, so that one kind of damage is tested at a time.
    WriteDataFile(folder.File("good.dzy"), u"good");
    const std::vector<std::byte> good = datatest::ReadAll(folder.File("good.dzy"));
    const auto part = [&good](std::size_t n) {
        return std::vector<std::byte>(good.begin(), good.begin() + n);
    };
    // On a little-endian machine the flipped bit lowers the version by 16384, from 1100002 to
    // 1083618, which is not an accepted one. The random bytes are computed from their index, so
    // the test sees the same ones on each run.
    std::vector<std::byte> flipped = good, hugeName = good, random(5000);
    flipped[1] ^= std::byte{0x40}; // the version
    // The name's length becomes a 32-bit count far beyond the file.
    hugeName[9] = std::byte{0xFF}, hugeName[10] = std::byte{0xFF}, hugeName[11] = std::byte{0xFF};
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = std::byte(static_cast<unsigned char>(i * 2654435761u >> 13));
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        Reason reason;
    } cases[] = {
        {"empty.dzy", {}, Reason::Empty},
        {"head cut.dzy", part(5), Reason::Damaged},
        {"planes cut.dzy", part(good.size() / 2), Reason::None}, // its head reads: listed, refused on opening
        {"version flipped.dzy", flipped, Reason::Damaged},
        {"huge name.dzy", hugeName, Reason::Damaged},
        {"random.dzy", random, Reason::Damaged},
    };
    for (const Case& c : cases)
        datatest::WriteAll(folder.File(c.name), c.bytes);
    WriteDataFile(folder.File("old.dzy"), u"old", 0);
    // Opening a FIFO for plain reading waits until some process opens it for writing. No one does
    // here, so code that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(folder.File("fifo.dzy").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder.dzy"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a reason that no case expects. An AddDataFile that failed to set it would
        // therefore be noticed, also for the file that is listed and must end with no reason.
        FileRefusal why = FileRefusal::Because(Reason::System);
        EXPECT_EQ(manager().AddDataFile(folder.File(c.name), &why), c.reason == Reason::None ? 1 : 0);
        EXPECT_EQ(why.reason, c.reason);
    }
    for (const char* name : {"fifo.dzy", "folder.dzy"}) {
        SCOPED_TRACE(name);
        FileRefusal why;
        EXPECT_EQ(manager().AddDataFile(folder.File(name), &why), 0);
        EXPECT_EQ(why.reason, Reason::NotRegularFile);
        // The manager and DataFile::Load are checked separately, since a path can reach Load
        // without having been listed before.
        DataFile data;
        EXPECT_EQ(data.Load(folder.File(name)), 0);
        EXPECT_EQ(data.LastRefusal().reason, Reason::NotRegularFile);
    }
    // Starts as Damaged to show that the reason is cleared: the answer 0 says that the old file is
    // not listed, and the empty reason says that nothing is wrong with it.
    FileRefusal why = FileRefusal::Because(Reason::Damaged);
    EXPECT_EQ(manager().AddDataFile(folder.File("old.dzy"), &why), 0);
    EXPECT_FALSE(why);
    EXPECT_EQ(manager().AddDataFile(folder.File("gone.dzy"), &why), 0);
    EXPECT_EQ(why.reason, Reason::Missing);

    // Opening a file whose planes are cut short says why as well.
    DataFile data;
    EXPECT_EQ(data.Load(folder.File("planes cut.dzy")), 0);
    EXPECT_EQ(data.LastRefusal().reason, Reason::Damaged);
    EXPECT_EQ(data.Load(folder.File("empty.dzy")), 0);
    EXPECT_EQ(data.LastRefusal().reason, Reason::Empty);
    // The same object was refused twice just before, so this also shows that a successful load
    // clears the last refusal.
    EXPECT_EQ(data.Load(folder.File("good.dzy")), 1);
    EXPECT_FALSE(data.LastRefusal());
}

// OpenData takes a path and answers -1 when the data is already open or not in the catalog.
// SelectData takes an index and answers 0 when nothing changes, which includes an index past the
// end.
TEST_F(ProjectFixture, OpenSelectAndCloseAsThePartsEdgeCasesSay) {
    WriteDataFile(folder.File("A.dzy"), u"a");
    WriteDataFile(folder.File("B.dzy"), u"b");
    manager().FillCatalogFromFolder(folder.Path().string());
    EXPECT_EQ(manager().OpenData(folder.File("A.dzy")), 1);
    ASSERT_NE(manager().GetCurrentDataFile(), nullptr);
    EXPECT_EQ(manager().GetCurrentDataFile()->dataName, u"a");
    EXPECT_EQ(manager().GetCurrentData()->dataFile, manager().GetCurrentDataFile());
    EXPECT_EQ(project.GetProgress(), 120);
    EXPECT_EQ(manager().OpenData(folder.File("A.dzy")), -1);
    EXPECT_EQ(manager().OpenData(folder.File("missing.dzy")), -1);

    EXPECT_EQ(manager().SelectData(1), 1);
    EXPECT_EQ(manager().GetCurrentDataFile()->dataName, u"b");
    EXPECT_EQ(manager().SelectData(1), 0);
    EXPECT_EQ(manager().SelectData(7), 0);
    frame.calls.clear();
    // Index -1 closes the open data. The frame is told to empty its preview and its properties, in
    // that order, and a second close answers 0.
    EXPECT_EQ(manager().SelectData(-1), 1);
    EXPECT_EQ(manager().GetCurrentDataFile(), nullptr);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"ShowDataPreview none", "ShowDataProperties none"}));
    EXPECT_EQ(manager().SelectData(-1), 0);
}

// The manager must still collect a rewrite whose data was closed in the meantime, so that no file
// is left at its reduced size and no notice is lost.
TEST_F(ProjectFixture, TheRewriteOfAReducedFileTellsItsEndAndIsCollectedByTheManager) {
    WriteDataFile(folder.File("A.dzy"), u"a");
    WriteDataFile(folder.File("B.dzy"), u"b");
    manager().FillCatalogFromFolder(folder.Path().string());
    // Atomic because the notice is called from the thread that writes, while the test reads the
    // count from its own.
    std::atomic<int> notices{0};
    manager().SetWriteBackNotice([&] { ++notices; });
    ASSERT_EQ(manager().OpenData(folder.File("A.dzy")), 1);
    // Closed with its write-back perhaps still running: collected all the same.
    ASSERT_EQ(manager().SelectData(-1), 1);
    manager().FinishWriteBack();
    EXPECT_EQ(notices.load(), 1);
    ASSERT_EQ(manager().OpenData(folder.File("B.dzy")), 1);
    // The notice count is checked only after this call; before it the rewrite may still be running
    // and the count could be either 1 or 2.
    manager().FinishWriteBack();
    EXPECT_EQ(notices.load(), 2);
    EXPECT_FALSE(manager().GetCurrentDataFile()->WriteBackInProgress());
    for (const char* name : {"A.dzy", "B.dzy"}) {
        std::int16_t size = 0;
        std::int32_t version = 0;
        std::u16string text;
        std::tm time{};
        ASSERT_EQ(LoadDataFileHeader(folder.File(name), size, version, text, time), 1);
        EXPECT_EQ(size, 980) << name;
    }
}

// Opens A, then W, then A and W again, and compares with data that never shared a buffer. A is a
// reduced file and W one at 980 with a data size of 490, so each would leave different remains in
// the other.
TEST_F(ProjectFixture, DataOpenedAfterClosingEqualsDataOpenedFresh) {
    // A closed data file's buffers serve the next open: nothing of the closed data may remain.
    WriteDataFile(folder.File("A.dzy"), u"a");
    DataRecord wide;
    datatest::FillPacked(wide, 980);
    wide.dataSettings.dataSize = 490;
    wide.dataName = u"wide";
    datatest::WriteRecord(folder.File("W.dzy"), wide);
    manager().FillCatalogFromFolder(folder.Path().string());
    ASSERT_EQ(manager().OpenData(folder.File("A.dzy")), 1);
    const DataFile* first = manager().GetCurrentDataFile();
    // Copied, not referenced: the same object is used again for W and later for A, so a reference
    // would end up comparing the buffer with itself.
    const std::vector<float> workingOfA = first->working;
    ASSERT_EQ(manager().SelectData(-1), 1);
    ASSERT_EQ(manager().OpenData(folder.File("W.dzy")), 1);
    ASSERT_EQ(manager().SelectData(-1), 1);
    ASSERT_EQ(manager().OpenData(folder.File("A.dzy")), 1);
    const DataFile* reused = manager().GetCurrentDataFile();
    // The same address proves that the closed object was really used again; without that the
    // comparisons that follow would say nothing about leftovers.
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->dataName, u"a");
    EXPECT_EQ(reused->GetPath(), folder.File("A.dzy"));
    EXPECT_TRUE(reused->working == workingOfA);

    DataFile fresh;
    ASSERT_EQ(fresh.Load(folder.File("W.dzy")), 1);
    // A DataFile loaded by hand needs this step to fill its working planes; opening through the
    // manager gives planes that already equal the result.
    ASSERT_EQ(ApplyDataSettingsToXyz(fresh.working.data(), &fresh), 1);
    ASSERT_EQ(manager().SelectData(-1), 1);
    ASSERT_EQ(manager().OpenData(folder.File("W.dzy")), 1);
    EXPECT_TRUE(manager().GetCurrentDataFile()->xyz == fresh.xyz);
    EXPECT_TRUE(manager().GetCurrentDataFile()->working == fresh.working); // zeros past 490 x 490 too

    // Recycled by hand: the state of a new data file.
    DataFile& data = *manager().GetCurrentDataFile();
    // After Recycle the object must match a newly constructed one in planes, name, path, sizes and
    // number of ranges.
    data.Recycle();
    const DataFile blank;
    EXPECT_TRUE(data.xyz == blank.xyz);
    EXPECT_TRUE(data.working == blank.working);
    EXPECT_EQ(data.dataName, u"");
    EXPECT_EQ(data.GetPath(), "");
    EXPECT_EQ(data.size, blank.size);
    EXPECT_EQ(data.dataSettings.dataSize, blank.dataSettings.dataSize);
    EXPECT_EQ(data.evaluationCondition.rangeDef.ranges.size(),
              blank.evaluationCondition.rangeDef.ranges.size());
}

// B is listed while valid and then overwritten with four bytes, as if another program had damaged
// it. Selecting it still moves the current index there, but leaves no data open, neither B's nor
// A's.
TEST_F(ProjectFixture, AFileThatNoLongerLoadsLeavesNoDataToSaveOverIt) {
    WriteDataFile(folder.File("A.dzy"), u"a");
    WriteDataFile(folder.File("B.dzy"), u"b");
    manager().FillCatalogFromFolder(folder.Path().string());
    ASSERT_EQ(manager().SelectData(0), 1);
    datatest::WriteAll(folder.File("B.dzy"), {std::byte{9}, std::byte{9}, std::byte{9}, std::byte{9}});
    EXPECT_EQ(manager().SelectData(1), 1);
    EXPECT_EQ(catalog().GetCurrentIndex(), 1);
    EXPECT_EQ(manager().GetCurrentDataFile(), nullptr);
    // With no data open, a rename must write nothing. Had A stayed open, its content could have
    // been saved over B, whose path is now the current one; the two checks look at both files.
    manager().SetDataName(folder.File("B.dzy"), u"renamed");
    EXPECT_EQ(datatest::ReadAll(folder.File("B.dzy")).size(), 4u);
    EXPECT_EQ(HeadName(folder.File("A.dzy")), u"a");
}

// Renames through the manager have to reach three places, the entry, the open data and the file,
// but only while the open data still belongs to the current entry.
TEST_F(ProjectFixture, SetDataNameRenamesEntryDataAndFileAndDeletedEntriesNeverTakeTheSave) {
    WriteDataFile(folder.File("A.dzy"), u"a");
    WriteDataFile(folder.File("B.dzy"), u"b");
    WriteDataFile(folder.File("C.dzy"), u"c");
    manager().FillCatalogFromFolder(folder.Path().string());
    ASSERT_EQ(manager().OpenData(folder.File("B.dzy")), 1);
    manager().SetDataName(folder.File("B.dzy"), u"bee");
    EXPECT_EQ(catalog().Entries()[1].dataName, u"bee");
    EXPECT_EQ(manager().GetCurrentDataFile()->dataName, u"bee");
    EXPECT_EQ(HeadName(folder.File("B.dzy")), u"bee");

    // The data list deletes the current file: the next entry must not become the save target.
    std::filesystem::remove(folder.File("B.dzy"));
    // The data of B stays open although its entry and file are gone. From here on the index is -1,
    // so neither the rename nor the save finds a target.
    EXPECT_EQ(catalog().RemoveEntry(folder.File("B.dzy")), 1);
    EXPECT_EQ(catalog().GetCurrentIndex(), -1);
    // C's entry takes the new name, but its file keeps "c": the open data is B's and must not be
    // written into C.
    manager().SetDataName(folder.File("C.dzy"), u"sea");
    manager().SaveCurrentData();
    EXPECT_EQ(HeadName(folder.File("C.dzy")), u"c");
    EXPECT_EQ(catalog().Entries()[1].dataName, u"sea");

    // A rename on disk changes the entry's path; saving goes to the new name.
    ASSERT_EQ(manager().OpenData(folder.File("A.dzy")), 1);
    std::filesystem::rename(folder.File("A.dzy"), folder.File("A2.dzy"));
    // Tells the model that the file has moved. The rename that follows is then saved under A2, and
    // the last check shows that saving did not bring the old path back.
    project.RenameDataEntry(folder.File("A.dzy"), folder.File("A2.dzy"));
    manager().SetDataName(folder.File("A2.dzy"), u"ay");
    EXPECT_EQ(HeadName(folder.File("A2.dzy")), u"ay");
    EXPECT_FALSE(std::filesystem::exists(folder.File("A.dzy")));
}

namespace {

// A 980 scene: `columns` x `rows` bright patches on a ground of the given value.
std::vector<float> PatchScene(int columns, int rows, float ground) {
    // Patches are 200 x 200 pixels and start 320 apart in x and 400 apart in y. At most 3 columns
    // and 2 rows fit, ending at x 899 and y 699; a fourth column would run past pixel 979 into the
    // next row. With 0 columns or rows only the ground remains.
    std::vector<float> xyz(3 * DataRecord::kPlaneValues, ground);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 100 + r * 400; y < 100 + r * 400 + 200; ++y)
                for (int x = 60 + c * 320; x < 60 + c * 320 + 200; ++x)
                    for (int p = 0; p < 3; ++p)
                        xyz[p * DataRecord::kPlaneValues + std::size_t(y) * 980 + x] = 500.0f;
    return xyz;
}

} // namespace

// Runs the real extractor on a scene with six patches and on one without measured values. The
// planes are stored at 980, but the ranges are stored in the coordinates of the data size, 490, so
// each found edge is halved.
TEST_F(ProjectFixture, MeasuredDataWithAutomaticExtractionStoresTheRangesAtItsDataSize) {
    manager().SetExtractorSource([]() -> EvalRangeExtractorInterface* { return new EvalRangeExtractor(); });
    DataSettingsRecord settings;
    settings.dataSize = 490;
    settings.reservedA = 1.0f; // never taken over
    MeasureCondition condition;
    condition.lens = 2;
    EvaluationCondition evaluation;
    // Mode 1 asks for automatic extraction, and the two counts match the 3 x 2 patches of the
    // first scene.
    evaluation.rangeDef.rangeMode = 1;
    evaluation.rangeDef.countX = 3;
    evaluation.rangeDef.countY = 2;
    struct Case {
        const char* what;
        int columns, rows;
        float ground;
        std::size_t ranges;
    };
    // The second scene holds the under-range marker everywhere, so the extractor finds nothing and
    // one range over the whole area is expected instead of an empty list.
    const Case cases[] = {{"3 x 2 patches", 3, 2, 1.0f, 6},
                          {"nothing measured: no range found", 0, 0, UnderRangeValue, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto xyz = PatchScene(c.columns, c.rows, c.ground);
        const std::string path = folder.File("DATA" + std::to_string(c.ranges) + ".dzy");
        frame.calls.clear();
        const std::int32_t index =
            manager().CreateMeasurementData(xyz.data(), u"new", path, &settings, &condition, &evaluation);
        ASSERT_GE(index, 0);
        EXPECT_EQ(catalog().GetCurrentIndex(), index);
        EXPECT_EQ(catalog().Entries()[std::size_t(index)].resolution, 980);
        EXPECT_EQ(frame.calls.back(), "ShowDataList");
        // Read back from disk and not taken from the manager, so the checks cover what was really
        // stored.
        DataFile stored;
        ASSERT_EQ(stored.Load(path), 1);
        EXPECT_EQ(stored.kind, 1);
        EXPECT_EQ(stored.dataName, u"new");
        EXPECT_EQ(stored.measureCondition.lens, 2);
        EXPECT_EQ(stored.dataSettings.dataSize, 490);
        // The settings passed in had 1 here; 50 shows that this field does not come from the
        // caller, unlike the data size just above.
        EXPECT_EQ(stored.dataSettings.reservedA, 50.0f);
        const auto& ranges = stored.evaluationCondition.rangeDef.ranges;
        ASSERT_EQ(ranges.size(), c.ranges);
        EXPECT_EQ(stored.evaluationCondition.rangeDef.rangeCount, std::int16_t(c.ranges));
        // Edges are inclusive pixel positions, so at data size 490 the largest possible value is
        // 489. Ranges left in 980 coordinates would break this for the right-hand patches.
        for (const auto& r : ranges) {
            EXPECT_LT(r.right, 490);
            EXPECT_LT(r.bottom, 490);
        }
        if (c.ranges == 6) {
            // The first patch covers 980-pixels 60..259 x 100..299: 30..129 x 50..149 at 490.
            EXPECT_NEAR(ranges[0].left, 30, 2);
            EXPECT_NEAR(ranges[0].top, 50, 2);
            // Halving 259 gives 129; the tolerance of 2 allows for where the extractor sets the
            // edge.
            EXPECT_NEAR(ranges[0].right, 128, 2);
        } else {
            EXPECT_EQ(ranges[0].right, 489);
            EXPECT_EQ(ranges[0].bottom, 489);
        }
        // The caller's condition is a copy: its ranges stay.
        EXPECT_EQ(evaluation.rangeDef.ranges.size(), 1u);
    }
}

// A failed creation must leave no trace: the answer is -1, the error is reported once, nothing is
// listed and nothing becomes current. Planes, settings and conditions may all be null here.
TEST_F(ProjectFixture, NewDataThatCannotBeWrittenIsNotListedAndLeavesNoFile) {
    std::vector<int> errors;
    manager().SetSystemErrorReport(
        [&](const std::string&, const std::error_code& error) { errors.push_back(error.value()); });
    const std::string path = folder.File("missing/DATA0001.dzy");
    EXPECT_EQ(manager().CreateMeasurementData(nullptr, u"x", path, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(catalog().Count(), 0u);
    EXPECT_EQ(catalog().GetCurrentIndex(), -1);

    // An existing file that a failed save could not replace is left as it was.
    WriteDataFile(folder.File("kept.dzy"), u"kept");
    // The file itself stays writable; it is the folder that refuses new or replaced entries, so a
    // save that builds its result beside the old file cannot finish.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write in spite of the permissions. The result is then not checked, since the save
    // can succeed.
    const bool enforced = ::access(folder.Path().c_str(), W_OK) != 0; // not as root
    const std::int32_t result =
        manager().CreateMeasurementData(nullptr, u"x", folder.File("kept.dzy"), nullptr, nullptr, nullptr);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    if (enforced) {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(HeadName(folder.File("kept.dzy")), u"kept");
    }
}

// Imported planes arrive reduced and packed and are stored at 980. For kind 2 at 490 the first
// range's edge 10 becomes 20 while the second stays 10; for kind 3 both stay.
TEST_F(ProjectFixture, ImportedDataIsEnlargedWithOnlyTheFirstRangeScaled) {
    MeasureCondition condition;
    struct Case {
        std::int16_t kind;
        std::int16_t size;
        std::int16_t firstRight;
        std::int16_t secondRight;
        std::int16_t exclusion;
        float reflectance;
    };
    // The same settings go in both times, exclusion 1 and reflectance 80. Kind 2 keeps them, while
    // kind 3 is stored with 0 and 100 whatever the caller gave.
    for (const Case& c : {Case{2, 490, 20, 10, 1, 80.0f}, Case{3, 196, 10, 10, 0, 100.0f}}) {
        SCOPED_TRACE(c.kind);
        // Each plane starts at a full 980 x 980 step, but its values are packed at the start with
        // rows of the import's own length, as the enlargement expects them.
        std::vector<float> xyz(3 * DataRecord::kPlaneValues, 0.0f);
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < c.size * c.size; ++i)
                xyz[p * DataRecord::kPlaneValues + i] = float(i);
        EvaluationCondition evaluation;
        evaluation.rangeDef.ranges = {{0, 0, 10, 10}, {0, 0, 10, 10}};
        evaluation.rangeDef.rangeCount = 2;
        DataManager::ImportedData in;
        in.dataName = u"imported";
        in.condition = &condition;
        in.path = folder.File("imp" + std::to_string(c.kind) + ".dzy");
        in.xyz = xyz.data();
        in.kind = c.kind;
        in.evaluation = &evaluation;
        in.size = c.size;
        in.date = "12,3,4,5,6,7";
        in.settings.invalidPixelExclusion = 1;
        in.settings.reflectance = 80.0f;
        ASSERT_GE(manager().CreateImportedData(in), 0);
        DataFile stored;
        ASSERT_EQ(stored.Load(in.path), 1);
        EXPECT_EQ(stored.size, 980);
        EXPECT_EQ(stored.dataSettings.dataSize, c.size);
        EXPECT_EQ(stored.year, 2012);
        // The last pixel must hold the last packed value: 240,099 for 490 and 38,415 for 196. Both
        // are small enough for a float to hold exactly.
        EXPECT_EQ(stored.Plane(1)[979 * 980 + 979], float(c.size * c.size - 1));
        EXPECT_EQ(stored.evaluationCondition.rangeDef.ranges[0].right, c.firstRight);
        EXPECT_EQ(stored.evaluationCondition.rangeDef.ranges[1].right, c.secondRight);
        EXPECT_EQ(stored.evaluationCondition.rangeDef.autoArea.right, 979);
        EXPECT_EQ(stored.dataSettings.invalidPixelExclusion, c.exclusion);
        EXPECT_EQ(stored.dataSettings.reflectance, c.reflectance);
    }
}

// Goes through the operations the frame calls and checks that each arrives at the manager or the
// catalog, including the calls that have nothing to act on.
TEST_F(ProjectFixture, TheFramesDataOperationsReachTheModel) {
    FrameDataOperations ops(project);
    WriteDataFile(folder.File("A.dzy"), u"a");
    WriteDataFile(folder.File("B.dzy"), u"b");
    EXPECT_EQ(ops.LoadDataFile(folder.File("A.dzy")), 0); // no data open yet
    ops.AddDataFile(folder.File("A.dzy"));
    ops.AddDataFile(folder.File("B.dzy"));
    ops.AddDataFile(folder.File("missing.dzy"));
    EXPECT_EQ(catalog().Count(), 2u);
    frame.calls.clear();
    ops.RefreshDataList();
    EXPECT_EQ(frame.calls, std::vector<std::string>{"ShowDataList"});
    EXPECT_EQ(ops.OpenData(folder.File("B.dzy")), 1);
    EXPECT_EQ(ops.LoadDataFile(folder.File("A.dzy")), 1);
    // The frame passes names as UTF-8 and the catalog keeps UTF-16; the accented letter takes two
    // bytes in the one and one unit in the other, so copying byte by byte would show.
    ops.SetDataName(folder.File("B.dzy"), "bé");
    EXPECT_EQ(catalog().Entries()[1].dataName, u"bé");
    ops.RenameDataEntry(folder.File("A.dzy"), folder.File("A2.dzy"));
    EXPECT_EQ(catalog().FindEntry(folder.File("A2.dzy")), 0);
    ops.ClearDataCatalog();
    EXPECT_EQ(catalog().Count(), 0u);
    // Clearing the catalog did not close the open data, so there is still something to close and
    // the answer is 1.
    EXPECT_EQ(ops.SelectData(-1), 1); // the open data closes
    // The catalog is already empty, so this removes nothing and only has to pass without harm.
    ops.RemoveDataEntry(folder.File("B.dzy"));
}

// Uses the C locale, in which the date reads month/day/two-digit year; month 1 in the tm counts
// from zero and is February.
TEST(DataManagerDates, TheCatalogShowsDateAndTimeInTheUsersLocale) {
    const char* all = std::getenv("LC_ALL");
    // Copied before the variable is removed, since the pointer from getenv may no longer be valid
    // afterwards. LC_ALL has to go because it overrides LC_TIME.
    const std::string keptAll = all != nullptr ? all : "";
    unsetenv("LC_ALL");
    setenv("LC_TIME", "C", 1);
    std::tm time{};
    time.tm_year = 124;
    time.tm_mon = 1;
    time.tm_mday = 29;
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 58;
    std::string date, clock;
    DataManager::FormatDateTime(time, date, clock);
    EXPECT_EQ(date, "02/29/24");
    EXPECT_EQ(clock, "23:59:58");
    if (!keptAll.empty()) setenv("LC_ALL", keptAll.c_str(), 1);
}
