/*
 * Exercises saving, loading, enlarging and background rewriting of data files, using small
 * generated files in a temporary folder. Most tests build a record, patch fields or raw bytes at
 * fixed offsets, write the result and compare what Load leaves in memory. Save answers 0 and Load
 * answers 1 on success, and a refused Load keeps the content loaded before. A file stored below
 * 980 is enlarged in memory and then rewritten on disk beside the caller, so a test that needs the
 * rewritten file calls FinishWriteBack first.
 */
#include "DataTestSupport.h"

#include "app/core/DataFile.h"
#include "app/core/RecordHelpers.h"
#include "shared/archive/Archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

using namespace zy;
using datatest::TempFolder;

namespace {

// Unpacks the stored reference file of a default data file. Besides being compared with a fresh
// save, its bytes serve as the template that the version test patches and shortens.
std::vector<std::byte> DefaultGolden() {
    return datatest::Gunzip(std::string(ZY_TEST_DATA_DIR) + "/DataFile.default.dzy.gz");
}

// A data file whose correction fields differ from their defaults, to show that a file without
// them resets them rather than keeping what was loaded before.
void LoadNonDefaults(DataFile& data, const TempFolder& folder) {
    DataFile source;
    source.dataName = u"before";
    source.dataSettings.imageCorrection = 1;
    source.dataSettings.rows = 4;
    source.dataSettings.columns = 5;
    source.dataSettings.targetLengthVertical = 1.0f;
    source.dataSettings.targetLengthHorizontal = 2.0f;
    source.dataSettings.thresholdOfY = 3.0f;
    ASSERT_EQ(source.Save(folder.File("before.dzy")), 0);
    ASSERT_EQ(data.Load(folder.File("before.dzy")), 1);
}

} // namespace

// Two directions are checked: the written bytes must equal the reference exactly, so any change of
// layout or default value shows, and reading them back must restore the defaults.
TEST(DataFile, DefaultSaveEqualsTheGoldenFileAndReadsBackEqual) {
    TempFolder folder;
    DataFile written;
    ASSERT_EQ(written.Save(folder.File("default.dzy")), 0);
    const auto bytes = datatest::ReadAll(folder.File("default.dzy"));
    const auto golden = DefaultGolden();
    // Three planes of 980 x 980 four-byte floats take 11,524,800 bytes; the other 206 are the
    // fields before and after them.
    ASSERT_EQ(bytes.size(), 11525006u);
    EXPECT_TRUE(bytes == golden);

    DataFile read;
    // A name that differs from the stored empty one, so the later check proves that Load
    // overwrites it instead of leaving it alone.
    read.dataName = u"other";
    ASSERT_EQ(read.Load(folder.File("default.dzy")), 1);
    EXPECT_EQ(read.version, 1100002);
    EXPECT_EQ(read.dataName, u"");
    EXPECT_EQ(read.size, 980);
    EXPECT_EQ(read.dataSettings, DataSettingsRecord{});
    EXPECT_EQ(read.measureCondition, written.measureCondition);
    EXPECT_EQ(read.GetPath(), folder.File("default.dzy"));
    EXPECT_TRUE(read.xyz == written.xyz);
}

// Each case rewrites the version in the reference file and cuts off the trailing bytes that this
// version lacks. Accepted versions do not form one plain range from 0 up: 0 and 1100000 load,
// while 999999 between them is refused.
TEST(DataFile, OlderVersionsReadWithTheDefaultsOfMissingFieldsAndBadOnesAreRefused) {
    struct Case {
        std::int32_t version;
        std::size_t missingBytes; // trailing fields the version does not store
        int loads;
        DataSettingsRecord expected;
    };
    DataSettingsRecord defaults;
    // Serves both 1100001, which lacks the last 4 of the 18 trailing bytes, and 1100003, which
    // lacks none. The reference file holds the default in those 4 bytes, so both give the same
    // settings: 7 as image correction and defaults for the rest.
    DataSettingsRecord withoutThreshold = defaults;
    withoutThreshold.imageCorrection = 7;
    const Case cases[] = {
        {0, 18, 1, defaults},
        {1100000, 18, 1, defaults},
        {1122867, 18, 1, defaults},
        {1100001, 4, 1, withoutThreshold},
        {1100003, 0, 1, withoutThreshold},
        {999999, 18, 0, {}},
        {-1, 18, 0, {}},
    };
    TempFolder folder;
    auto golden = DefaultGolden();
    // The first correction field (image correction) holds 7, so the versions that read it show it.
    const std::size_t correctionOffset = golden.size() - 18;
    std::int16_t seven = 7;
    std::memcpy(golden.data() + correctionOffset, &seven, sizeof seven);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto bytes = golden;
        // The version is the first field of the file, so overwriting the first four bytes is
        // enough to turn the copy into another version.
        std::memcpy(bytes.data(), &c.version, sizeof c.version);
        bytes.resize(bytes.size() - c.missingBytes);
        datatest::WriteAll(folder.File("v.dzy"), bytes);
        DataFile data;
        // Loading into an object that already holds other values tells a reset from a leftover:
        // after an accepted old version rows must be back at its default, after a refused one it
        // must still be 4.
        LoadNonDefaults(data, folder);
        ASSERT_EQ(data.Load(folder.File("v.dzy")), c.loads);
        if (c.loads == 1) {
            EXPECT_EQ(data.version, c.version);
            EXPECT_EQ(data.dataSettings, c.expected);
            EXPECT_EQ(data.dataName, u"");
        } else {
            EXPECT_EQ(data.dataName, u"before"); // nothing of the refused file
            EXPECT_EQ(data.dataSettings.rows, 4);
        }
    }
}

// A bad size must be refused before anything reaches the object, even when the fault lies late in
// the file, behind the planes. Each case therefore checks that the name, size and rows of the
// earlier load survive.
TEST(DataFile, SizesOutsideTheFormatAndTruncatedFilesAreRefusedWholly) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::int16_t size;
        std::int16_t dataSize;
        std::size_t keep; // bytes kept of the written file, 0 for all
    };
    // In "data size above N" the size stays at the 196 the planes were written with, so only the
    // data size of 490 is out of step. The last case keeps 1000 bytes, far fewer than the 460,992
    // that three planes of 196 x 196 floats need.
    const Case cases[] = {
        {"N 500", 500, 196, 0},
        {"N 1960", 1960, 196, 0},
        {"data size above N", 196, 490, 0},
        {"data size 300", 980, 300, 0},
        {"data size 0", 980, 0, 0},
        {"ends inside the planes", 196, 196, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataRecord record;
        datatest::FillPacked(record, 196);
        auto bytes = datatest::Serialized(record);
        std::memcpy(bytes.data() + 22, &c.size, sizeof c.size); // N follows the empty name
        // Counted from the end because the planes before it change length with N, while the fields
        // behind it take a fixed 42 bytes in this record.
        const std::size_t dataSizeOffset = bytes.size() - 42;
        std::memcpy(bytes.data() + dataSizeOffset, &c.dataSize, sizeof c.dataSize);
        if (c.keep != 0) bytes.resize(c.keep);
        datatest::WriteAll(folder.File("bad.dzy"), bytes);
        DataFile data;
        LoadNonDefaults(data, folder);
        EXPECT_EQ(data.Load(folder.File("bad.dzy")), 0);
        EXPECT_EQ(data.dataName, u"before");
        EXPECT_EQ(data.size, 980);
        EXPECT_EQ(data.dataSettings.rows, 4);
    }
}

// Covers both reduced sizes and the kind that keeps its coordinates. The factor is 980 / n, so 2
// for 490 and 5 for 196; kind 3 has its planes enlarged like the others, but its ranges and spot
// vertices stay as stored.
TEST(DataFile, ReducedFilesLoadEnlargedWithScaledCoordinatesAndAreRewrittenAt980) {
    struct Case {
        int n;
        std::int16_t kind;
        float factor; // 1 for CSV data: coordinates stay
    };
    const Case cases[] = {{490, 1, 2.0f}, {196, 2, 5.0f}, {490, 3, 1.0f}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " kind " << c.kind);
        DataRecord record;
        datatest::FillPacked(record, c.n);
        record.kind = c.kind;
        record.evaluationCondition.rangeDef.ranges = {{10, 20, 30, 40}, {1, 2, 3, 4}};
        record.evaluationCondition.rangeDef.rangeCount = 2;
        record.evaluationCondition.spotLayout.spots = {
            tagSpotData_define{tagSpotData_define::Rectangle, 1, 2, {{1.5f, 2.0f}, {3.0f, 4.0f}}}};
        record.evaluationCondition.spotLayout.spotCount = 1;
        datatest::WriteRecord(folder.File("small.dzy"), record);

        DataFile data;
        ASSERT_EQ(data.Load(folder.File("small.dzy")), 1);
        EXPECT_EQ(data.size, 980);
        EXPECT_EQ(data.dataSettings.dataSize, c.n);
        // Side of the square that one stored value fills after enlargement: 2 pixels for 490, 5
        // for 196. It applies to kind 3 too, which is why it is not taken from the factor.
        const int block = 980 / c.n;
        for (int p = 0; p < 3; ++p) {
            // Every stored value covers its block: check the corners of two blocks.
            EXPECT_EQ(data.Plane(p)[0], record.Plane(p)[0]);
            EXPECT_EQ(data.Plane(p)[(block - 1) * 980 + block - 1], record.Plane(p)[0]);
            // A pixel inside a block away from the origin. With n 490 it is row 6, column 5, and
            // with n 196 row 15, column 11; divided by the block, both lead back to stored row 3,
            // column 2.
            EXPECT_EQ(data.Plane(p)[(3 * block) * 980 + 2 * block + 1], record.Plane(p)[3 * c.n + 2]);
            EXPECT_EQ(data.Plane(p)[979 * 980 + 979], record.Plane(p)[c.n * c.n - 1]);
        }
        const auto& ranges = data.evaluationCondition.rangeDef.ranges;
        ASSERT_EQ(ranges.size(), 2u);
        // For n 490 of kind 1 the left edge 10 becomes 20, for n 196 of kind 2 it becomes 50, and
        // for kind 3 it stays 10.
        EXPECT_EQ(ranges[0].left, std::int16_t(10 * c.factor));
        EXPECT_EQ(ranges[0].bottom, std::int16_t(40 * c.factor));
        EXPECT_EQ(ranges[1].right, std::int16_t(3 * c.factor));
        const auto& vertices = data.evaluationCondition.spotLayout.spots.at(0).vertices;
        EXPECT_FLOAT_EQ(vertices.at(0).x, 1.5f * c.factor);
        EXPECT_FLOAT_EQ(vertices.at(1).y, 4.0f * c.factor);

        // Written back beside what follows the load; finished, the file is stored at 980.
        EXPECT_EQ(data.FinishWriteBack(), 0);
        std::int16_t stored = 0;
        std::int32_t version = 0;
        std::u16string name;
        std::tm time{};
        ASSERT_EQ(LoadDataFileHeader(folder.File("small.dzy"), stored, version, name, time), 1);
        EXPECT_EQ(stored, 980);
        // The second load reads a file already at 980, so its coordinates must come back as they
        // are. If the rewrite had stored unscaled ranges, or if loading scaled again, the left
        // edges would differ.
        DataFile again;
        ASSERT_EQ(again.Load(folder.File("small.dzy")), 1);
        EXPECT_TRUE(again.xyz == data.xyz);
        EXPECT_EQ(again.evaluationCondition.rangeDef.ranges[0].left, ranges[0].left);
    }
}

// Compares the in-place enlargement with EnlargePlane writing into a separate buffer. The danger
// is overlap: stored rows are n values long and enlarged ones 980, so for n 490 enlarged row 0
// spans the positions of stored rows 0 and 1.
TEST(DataFile, EnlargementInItsOwnPlanesEqualsTheEnlargedPlanesEverywhere) {
    // Every stored value distinct: a value copied from a row already overwritten would show.
    for (int n : {490, 196}) {
        SCOPED_TRACE(n);
        DataRecord record;
        datatest::FillPacked(record, n);
        std::vector<float> expected(3 * DataRecord::kPlaneValues);
        for (int p = 0; p < 3; ++p)
            EnlargePlane(
                std::span<const float>(record.Plane(p), std::size_t(n) * n),
                std::span<float>(expected.data() + p * DataRecord::kPlaneValues, DataRecord::kPlaneValues),
                n);
        // Taken before the call so that a reallocated or swapped vector shows up as a changed
        // address.
        const float* before = record.xyz.data();
        EnlargeDataRecord(record);
        EXPECT_EQ(record.size, 980);
        EXPECT_EQ(record.xyz.data(), before); // no second buffer
        EXPECT_TRUE(record.xyz == expected);
    }
}

// Here rangeMode is 1, so the extraction area is scaled and the ranges are left alone, the reverse
// of what the range checks for reduced files cover. The references into the record are taken
// before the call and show its result afterwards.
TEST(DataFile, EnlargementScalesTheExtractionAreaAndGridAndClampsTheArea) {
    DataRecord record;
    datatest::FillPacked(record, 490);
    auto& rangeDef = record.evaluationCondition.rangeDef;
    rangeDef.rangeMode = 1;
    rangeDef.autoArea = {0, 0, 490, 490};
    rangeDef.ranges = {{1, 1, 2, 2}};
    auto& grid = record.evaluationCondition.spotLayout;
    grid.layoutKind = 1;
    grid.diameter = 25;
    // With 0 the margins are lengths in pixels and must grow with the planes: 3 becomes 6, as the
    // diameter 25 becomes 50.
    grid.marginsAsDivisors = 0;
    grid.marginLeft = 3.0f;
    EnlargeDataRecord(record);
    EXPECT_EQ(rangeDef.autoArea.right, 980);
    EXPECT_EQ(rangeDef.autoArea.bottom, 980);
    EXPECT_EQ(rangeDef.ranges[0].right, 2); // with an extraction area, the ranges stay
    EXPECT_EQ(grid.diameter, 50);
    EXPECT_FLOAT_EQ(grid.marginLeft, 6.0f);

    DataRecord past;
    datatest::FillPacked(past, 490);
    past.evaluationCondition.rangeDef.rangeMode = 1;
    // Doubled, 491 would give 982, past the 980 planes, and is clamped to 980; 489 gives 978,
    // which fits and stays.
    past.evaluationCondition.rangeDef.autoArea = {0, 0, 491, 489};
    EnlargeDataRecord(past);
    EXPECT_EQ(past.evaluationCondition.rangeDef.autoArea.right, 980);
    EXPECT_EQ(past.evaluationCondition.rangeDef.autoArea.bottom, 978);
}

// The rewrite fails for lack of room, yet the load itself must succeed, the enlarged data must
// stay usable in memory and the reduced file must keep its bytes.
TEST(DataFile, AFailedWriteBackKeepsTheReducedFile) {
    TempFolder folder;
    DataRecord record;
    datatest::FillPacked(record, 490);
    datatest::WriteRecord(folder.File("small.dzy"), record);
    const auto before = datatest::ReadAll(folder.File("small.dzy"));

    // A file-size limit below the enlarged file makes its write fail half-way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG instead, which is the error the report must carry.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4 MiB, less than the roughly 11.5 MB of a file at 980. Only the soft limit is lowered; the
    // hard one stays, so the old value can be set again without privileges.
    small.rlim_cur = 4 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DataFile data;
    std::vector<std::pair<std::string, int>> reported;
    data.SetSystemErrorReport([&](const std::string& path, const std::error_code& error) {
        reported.push_back({path, error.value()});
    });
    // Both results are kept and checked after the limit and the signal handler are restored.
    // FinishWriteBack has to come before that, because the rewrite may still be running when Load
    // returns.
    const int loaded = data.Load(folder.File("small.dzy"));
    const int written = data.FinishWriteBack();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(loaded, 1);
    // told like any failed write, with the file and the system's reason
    EXPECT_EQ(written, 7);
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{folder.File("small.dzy"), EFBIG}}));
    EXPECT_EQ(data.size, 980);
    EXPECT_TRUE(datatest::ReadAll(folder.File("small.dzy")) == before);
    // One entry means that the failed write left no temporary file beside the reduced one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Follows three rewrites on the same object: one that runs to its end, one met by a save and one
// whose file is moved away.
TEST(DataFile, TheWriteBackRunsBesideTheLoadAndIsFinishedBeforeTheFileIsTouchedAgain) {
    TempFolder folder;
    DataRecord record;
    datatest::FillPacked(record, 196);
    datatest::WriteRecord(folder.File("small.dzy"), record);
    std::mutex lock;
    std::condition_variable over;
    std::vector<std::thread::id> notices;
    DataFile data;
    // The notice arrives on another thread than the test's, so the list is guarded by the mutex
    // and the condition variable wakes the waiting test.
    data.SetWriteBackNotice([&] {
        std::lock_guard<std::mutex> hold(lock);
        notices.push_back(std::this_thread::get_id());
        over.notify_all();
    });
    ASSERT_EQ(data.Load(folder.File("small.dzy")), 1);
    {
        // The predicate is checked before waiting, so a notice that came first is not missed, and
        // the 30 seconds turn a missing notice into a failure instead of a hang.
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(over.wait_for(hold, std::chrono::seconds(30), [&] { return !notices.empty(); }));
    }
    EXPECT_EQ(data.FinishWriteBack(), 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0], std::this_thread::get_id());
    EXPECT_FALSE(data.WriteBackInProgress());

    // A save right after the load: the write-back ends first, the save's content stays.
    datatest::WriteRecord(folder.File("small.dzy"), record);
    ASSERT_EQ(data.Load(folder.File("small.dzy")), 1);
    data.dataName = u"saved";
    ASSERT_EQ(data.Save(folder.File("small.dzy")), 0);
    DataFile again;
    ASSERT_EQ(again.Load(folder.File("small.dzy")), 1);
    EXPECT_EQ(again.dataName, u"saved");
    EXPECT_TRUE(again.xyz == data.xyz);

    // Deleted while its write-back may still run: it stays deleted (the write finds it gone).
    datatest::WriteRecord(folder.File("small.dzy"), record);
    ASSERT_EQ(data.Load(folder.File("small.dzy")), 1);
    std::filesystem::rename(folder.File("small.dzy"), folder.File("moved.away"));
    // Either order is fine: a rewrite that ended before the rename went along with the moved file,
    // and one that comes later finds its target gone. Neither counts as an error or brings the old
    // name back.
    EXPECT_EQ(data.FinishWriteBack(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("small.dzy")));
    // One notice for each of the three loads of a reduced file through this object; the load
    // through the other DataFile has no notice set.
    EXPECT_EQ(notices.size(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1); // no temporary
}

// Save answers 7 for three different causes and hands the path and the system's error code to the
// report, once for each failed save and in order. It neither creates the missing folder nor
// touches the read-only file.
TEST(DataFile, SaveIntoAMissingFolderReportsTheSystemErrorAndReturns7) {
    TempFolder folder;
    std::vector<std::pair<std::string, int>> errors;
    DataFile data;
    data.SetSystemErrorReport([&](const std::string& path, const std::error_code& error) {
        errors.push_back({path, error.value()});
    });
    EXPECT_EQ(data.Save(folder.File("missing/x.dzy")), 7);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
    // Every failure is told with its file, whatever the system's reason (not only those of creating
    // it): a path under a regular file, and a read-only file that a save does not replace.
    std::ofstream(folder.File("plain")) << "x";
    EXPECT_EQ(data.Save(folder.File("plain/x.dzy")), 7);
    std::ofstream(folder.File("kept.dzy")) << "old";
    std::filesystem::permissions(folder.File("kept.dzy"), std::filesystem::perms::owner_read);
    EXPECT_EQ(data.Save(folder.File("kept.dzy")), 7);
    EXPECT_EQ(datatest::ReadAll(folder.File("kept.dzy")).size(), 3u);
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, int>>{{folder.File("missing/x.dzy"), ENOENT},
                                                                {folder.File("plain/x.dzy"), ENOTDIR},
                                                                {folder.File("kept.dzy"), EACCES}}));
}

// Reads name, size, version and date without a DataFile. A missing file gives 41, a file that is
// there but cannot be used gives 44.
TEST(DataFile, HeadReaderGivesNameSizeVersionAndDateOr41And44) {
    TempFolder folder;
    DataRecord record;
    datatest::FillPacked(record, 196);
    record.dataName = u"DATA0001";
    record.year = 2024;
    record.month = 2;
    record.day = 29;
    record.hour = 23;
    record.minute = 59;
    record.second = 58;
    datatest::WriteRecord(folder.File("a.dzy"), record);
    std::int16_t size = 0;
    std::int32_t version = 0;
    std::u16string name;
    std::tm time{};
    ASSERT_EQ(LoadDataFileHeader(folder.File("a.dzy"), size, version, name, time), 1);
    EXPECT_EQ(size, 196);
    EXPECT_EQ(version, 1100002);
    EXPECT_EQ(name, u"DATA0001");
    // The tm fields count years from 1900, so 2024 is 124. The weekday was not set on the record
    // and follows from the date, 29 February 2024.
    EXPECT_EQ(time.tm_year, 124);
    EXPECT_EQ(time.tm_mday, 29);
    EXPECT_EQ(time.tm_wday, 4); // a Thursday
    EXPECT_EQ(time.tm_sec, 58);

    EXPECT_EQ(LoadDataFileHeader(folder.File("none.dzy"), size, version, name, time), 41);
    auto bytes = datatest::ReadAll(folder.File("a.dzy"));
    const std::int32_t five = 5;
    std::memcpy(bytes.data(), &five, sizeof five);
    datatest::WriteAll(folder.File("v5.dzy"), bytes);
    EXPECT_EQ(LoadDataFileHeader(folder.File("v5.dzy"), size, version, name, time), 44);
    bytes.resize(20);
    datatest::WriteAll(folder.File("short.dzy"), bytes);
    EXPECT_EQ(LoadDataFileHeader(folder.File("short.dzy"), size, version, name, time), 44);
}

// The two-digit year 12 is read as 2012. SetDefaults then resets kind and date but leaves name and
// path, so an object can be reset without losing which file it belongs to.
TEST(DataFile, DateFromTextAndDefaultsKeepNameAndPath) {
    DataFile data;
    data.SetDateFromText("12,3,4,5,6,7");
    EXPECT_EQ(data.year, 2012);
    EXPECT_EQ(data.month, 3);
    EXPECT_EQ(data.second, 7);
    data.dataName = u"keep";
    data.SetPath("/p/q.dzy");
    data.kind = 3;
    data.SetDefaults();
    EXPECT_EQ(data.dataName, u"keep");
    EXPECT_EQ(data.GetPath(), "/p/q.dzy");
    EXPECT_EQ(data.kind, 1);
    EXPECT_EQ(data.year, 2012);
    // The default year is 2012 as well, so the year alone could not tell a reset date from the one
    // set by the text; the day can.
    EXPECT_EQ(data.day, 17);
}
