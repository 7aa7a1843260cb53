/*
 * Runs zy::SerializeEvaluationCondition in both directions and compares its bytes and records with
 * golden files, patched copies of them and records built by hand. The same function loads or
 * stores depending on the Archive, and refuses with a FileException. A refused load leaves default
 * ranges and spots, no settings and the old formatVersion; a refused save adds no bytes. The
 * writer fits counts and settings to the lists, so that the reader accepts what it stored.
 * Versions 0 and 1000000 keep settings with the explicit spots, while 1000001 and later keep them
 * per range after the spots.
 */
#include "app/core/EvaluationCondition.h"
#include "GoldenFiles.h"
#include "app/core/FileException.h"
#include "shared/archive/Archive.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using zy::Archive;
using zy::EvaluationCondition;

namespace {

// The record is not const because the serializer takes one reference for both directions.
std::vector<std::byte> Write(EvaluationCondition& c) {
    return golden::Written([&](Archive& ar) { zy::SerializeEvaluationCondition(ar, c); });
}

// left receives the number of unread bytes. Zero shows that the reader used up the stream, which
// comparing fields alone would not reveal.
EvaluationCondition Read(const std::vector<std::byte>& bytes, std::size_t* left = nullptr) {
    EvaluationCondition c;
    Archive ar = Archive::ForLoading(bytes);
    zy::SerializeEvaluationCondition(ar, c);
    if (left) {
        *left = ar.Remaining();
    }
    return c;
}

// A condition away from the defaults in every list, to see what a failed read leaves.
EvaluationCondition NonDefault() {
    EvaluationCondition c;
    // A version that none of the patched streams carries, so a failed read that had changed it
    // would be noticed.
    c.formatVersion = 1234567;
    c.rangeDef.rangeCount = 2;
    c.rangeDef.ranges = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    c.spotLayout.spotCount = 1;
    c.spotLayout.spots.push_back(tagSpotData_define{2, 1, 2, {{0.f, 0.f}, {9.f, 9.f}}});
    c.advancedSettings.resize(2);
    c.advancedSettings[0].spots.resize(1);
    c.advancedSettings[1].spots.resize(1);
    return c;
}

// The settings lists are left to the callers: a successful read of the default file gives one
// empty list, a failed read gives none.
void ExpectDefaults(const EvaluationCondition& c) {
    EXPECT_EQ(1, c.rangeDef.rangeCount);
    ASSERT_EQ(1u, c.rangeDef.ranges.size());
    EXPECT_EQ(979, c.rangeDef.ranges[0].right);
    EXPECT_EQ(0, c.spotLayout.spotCount);
    EXPECT_TRUE(c.spotLayout.spots.empty());
}

// Offsets in a stream with one range.
constexpr std::size_t kRangeCount = 4;
constexpr std::size_t kCountY = 6;
constexpr std::size_t kCountX = 8;
constexpr std::size_t kRangeMode = 10;
// Holds for one range only: 24 bytes of head, 8 for the range and 34 of the 36 layout bytes make
// 66. Each further range moves it by 8.
constexpr std::size_t kSpotCountOneRange = 66;

} // namespace

TEST(EvaluationConditionTest, DefaultRecordIsTheGoldenFileAndReadsBack) {
    const std::vector<std::byte> bytes = golden::Read("EvaluationCondition.default.evl");
    // 24 bytes of head, one range of 8 and a layout of 36 make 68; without spots no settings
    // follow.
    ASSERT_EQ(68u, bytes.size());
    EvaluationCondition fresh;
    EXPECT_EQ(bytes, Write(fresh));

    // Starts at 1 so that a zero below must have come from the read.
    std::size_t left = 1;
    EvaluationCondition read = Read(bytes, &left);
    EXPECT_EQ(0u, left);
    ExpectDefaults(read);
    // A new-version file with no grid and no spots gets one empty settings list per range.
    ASSERT_EQ(1u, read.advancedSettings.size());
    EXPECT_TRUE(read.advancedSettings[0].spots.empty());
    EXPECT_EQ(bytes, Write(read));
}

TEST(EvaluationConditionTest, GridSettingsAreStoredPerRangeAfterTheSpots) {
    const std::vector<std::byte> bytes = golden::Read("EvaluationCondition.grid3x4-two-ranges.evl");
    EvaluationCondition c = Read(bytes);
    EXPECT_EQ(1, c.spotLayout.layoutKind);
    EXPECT_EQ(2, c.rangeDef.countX);
    EXPECT_EQ(40, c.spotLayout.diameter);
    EXPECT_EQ(8.0f, c.spotLayout.marginBottom);
    ASSERT_EQ(2u, c.advancedSettings.size());
    // Every range has its own list of 3 x 4 = 12 settings. The checks below look into both lists,
    // so settings read into the wrong range would show.
    ASSERT_EQ(12u, c.advancedSettings[0].spots.size());
    ASSERT_EQ(12u, c.advancedSettings[1].spots.size());
    EXPECT_EQ(u"Spot", c.advancedSettings[0].spots[0].userCalib.name);
    EXPECT_EQ(1, c.advancedSettings[0].spots[0].userCalibrationOn);
    EXPECT_EQ(1, c.advancedSettings[1].spots[5].invalidPixelPlane);
    EXPECT_EQ(45.5f, c.advancedSettings[1].spots[5].thresholdPercent);
    // Writing back the same bytes also covers the fields not checked one by one above.
    EXPECT_EQ(bytes, Write(c));
}

TEST(EvaluationConditionTest, OlderVersionsGiveEveryRangeTheSettingsStoredWithTheSpots) {
    const std::vector<std::byte> older = golden::Read("EvaluationCondition.v1000000-spots.evl");
    const std::vector<std::byte> rewritten = golden::Read("EvaluationCondition.v1000000-spots.rewritten.evl");
    // Version 0 is read just like 1000000, so both must give the same record and the same
    // rewritten bytes.
    for (std::int32_t version : {1000000, 0}) {
        SCOPED_TRACE(version);
        EvaluationCondition c = Read(golden::Patched(older, 0, version));
        EXPECT_EQ(version, c.formatVersion);
        ASSERT_EQ(3u, c.rangeDef.ranges.size());
        ASSERT_EQ(2u, c.spotLayout.spots.size());
        EXPECT_EQ(3, c.spotLayout.spots[1].vertexCount);
        EXPECT_EQ(25.0f, c.spotLayout.spots[1].vertices[2].y);
        // The stream holds one set of settings for its two spots; the reader repeats it for each
        // of the three ranges, giving three lists of two.
        ASSERT_EQ(3u, c.advancedSettings.size());
        for (const auto& list : c.advancedSettings) {
            ASSERT_EQ(2u, list.spots.size());
            EXPECT_EQ(12.5f, list.spots[0].thresholdPercent);
            EXPECT_EQ(u"P", list.spots[1].userCalib.name);
        }
        // Written back in the current layout: the settings follow the spots, per range.
        EXPECT_EQ(rewritten, Write(c));
        // The rewritten file is now read by the other path, with settings per range after the
        // spots, and has to come out unchanged from a second write.
        EvaluationCondition again = Read(rewritten);
        EXPECT_EQ(rewritten, Write(again));
    }
}

TEST(EvaluationConditionTest, RefusedVersionsAndValuesLeaveTheRecordAtItsDefaults) {
    const std::vector<std::byte> base = golden::Read("EvaluationCondition.default.evl");
    // Each row breaks one field of an otherwise good stream. Of the versions below 1000000 only 0
    // is taken, so 1, 999999 and -1 fail. The counts lie just outside their limits of 144 ranges,
    // 12 along an axis and 2500 spots, or below the smallest value allowed.
    const struct {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        bool isVersion;
    } cases[] = {
        {"version 1", 0, 1, true},
        {"version 999999", 0, 999999, true},
        {"version -1", 0, -1, true},
        {"range count 0", kRangeCount, 0, false},
        {"range count 145", kRangeCount, 145, false},
        {"range columns 13", kCountY, 13, false},
        {"range rows 0", kCountX, 0, false},
        {"automatic-extraction switch 2", kRangeMode, 2, false},
        {"explicit spot count 2501", kSpotCountOneRange, 2501, false},
        {"explicit spot count -1", kSpotCountOneRange, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The version takes four bytes and the other fields two. Patching the range count at
        // offset 4 with four bytes would also overwrite the field at offset 6, and the read could
        // fail for the wrong reason.
        const std::vector<std::byte> bytes = c.isVersion
                                                 ? golden::Patched(base, c.offset, c.value)
                                                 : golden::Patched(base, c.offset, std::int16_t(c.value));
        EvaluationCondition record = NonDefault();
        Archive ar = Archive::ForLoading(bytes);
        EXPECT_THROW(zy::SerializeEvaluationCondition(ar, record), zy::FileException);
        ExpectDefaults(record);
        EXPECT_TRUE(record.advancedSettings.empty());
        // Even where the stream's version was good and a later count was refused, the record must
        // keep the version it had before.
        EXPECT_EQ(1234567, record.formatVersion);
    }
}

TEST(EvaluationConditionTest, ExtractionPercentageOutside0To100IsRefused) {
    const std::vector<std::byte> base = golden::Read("EvaluationCondition.default.evl");
    constexpr std::size_t kPercent = 12;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with both bounds, so a test for "below 0 or above 100" would let it pass;
    // it needs refusing explicitly or by a test for "inside". The bounds themselves are valid,
    // while -0.001 and 100.001 are not.
    const struct {
        float percent;
        bool read;
    } cases[] = {{0.0f, true},     {100.0f, true},    {55.5f, true},   {nan, false}, {-1.0f, false},
                 {-0.001f, false}, {100.001f, false}, {101.0f, false}, {inf, false}, {-inf, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        EvaluationCondition record = NonDefault();
        Archive ar = Archive::ForLoading(golden::Patched(base, kPercent, c.percent));
        if (c.read) {
            zy::SerializeEvaluationCondition(ar, record);
            EXPECT_EQ(c.percent, record.rangeDef.extractPercent);
            continue;
        }
        EXPECT_THROW(zy::SerializeEvaluationCondition(ar, record), zy::FileException);
        ExpectDefaults(record);
        // nor is such a value written: it would not read back
        EvaluationCondition bad;
        bad.rangeDef.extractPercent = c.percent;
        Archive out = Archive::ForStoring();
        EXPECT_THROW(zy::SerializeEvaluationCondition(out, bad), zy::FileException);
        // The refusal must come before the first byte is stored, or the archive would be left with
        // a partial record.
        EXPECT_TRUE(out.Bytes().empty());
    }
}

TEST(EvaluationConditionTest, EndOfStreamAndRefusedCalibrationBecomeFileErrors) {
    const std::vector<std::byte> grid = golden::Read("EvaluationCondition.grid3x4-two-ranges.evl");
    // With only the last byte gone, the read fails after ranges, layout and nearly all settings
    // were taken in, so this shows that a late failure still undoes everything.
    const std::vector<std::byte> shortStream(grid.begin(), grid.end() - 1);
    // The first settings record's calibration type 9 is refused by the calibration reader.
    // Head 24, two ranges 16, layout 36; then the settings record's 10 bytes, the calibration's
    // version and its name "Spot" (4 + 8 bytes).
    const std::size_t firstCalibrationType = 24 + 16 + 36 + 10 + 4 + 12;
    const std::vector<std::byte> badCalibration =
        golden::Patched(grid, firstCalibrationType, std::int16_t(9));
    // One stream ends too early and the other is refused by a nested reader; callers have to see
    // the same FileException for both.
    for (const std::vector<std::byte>* bytes : {&shortStream, &badCalibration}) {
        EvaluationCondition record = NonDefault();
        Archive ar = Archive::ForLoading(*bytes);
        EXPECT_THROW(zy::SerializeEvaluationCondition(ar, record), zy::FileException);
        ExpectDefaults(record);
        EXPECT_TRUE(record.advancedSettings.empty());
    }
}

TEST(EvaluationConditionTest, CountLimitsAndNegativeRangeCount) {
    // 2500 explicit spots, each without vertices: accepted, with 2500 settings records per range.
    EvaluationCondition many;
    many.spotLayout.spotCount = 2500;
    // 2500 is the highest count the reader takes, as 2501 is refused in the test above. Spots
    // without vertices keep the stream small.
    many.spotLayout.spots.assign(2500, tagSpotData_define{1, 1, 0, {}});
    const std::vector<std::byte> bytes = Write(many);
    EvaluationCondition read = Read(bytes);
    EXPECT_EQ(2500u, read.spotLayout.spots.size());
    ASSERT_EQ(1u, read.advancedSettings.size());
    EXPECT_EQ(2500u, read.advancedSettings[0].spots.size());

    // A negative range count passes and reads no ranges.
    std::vector<std::byte> negative = golden::Read("EvaluationCondition.default.evl");
    // Bytes 24 to 31 hold the only range. With a count of -3 none is read, so if they stayed, the
    // layout would be read 8 bytes too early.
    negative.erase(negative.begin() + 24, negative.begin() + 32);
    negative = golden::Patched(negative, kRangeCount, std::int16_t(-3));
    EvaluationCondition n = Read(negative);
    EXPECT_EQ(-3, n.rangeDef.rangeCount);
    EXPECT_TRUE(n.rangeDef.ranges.empty());
    // The settings lists follow the ranges actually read, so there are none here, although the
    // default file gives one.
    EXPECT_TRUE(n.advancedSettings.empty());
    EXPECT_EQ(negative, Write(n));

    // A grid asking for more settings records than the stream could hold is refused before reading them.
    std::vector<std::byte> huge = golden::Read("EvaluationCondition.default.evl");
    huge = golden::Patched(huge, 32, std::int16_t(1));     // grid
    // 32767 x 32767 asks for 1,073,676,289 settings records from a stream of 68 bytes. Sizing a
    // list for that number before checking it could exhaust memory.
    huge = golden::Patched(huge, 34, std::int16_t(32767)); // rows
    huge = golden::Patched(huge, 36, std::int16_t(32767)); // columns
    EvaluationCondition h = NonDefault();
    Archive ar = Archive::ForLoading(huge);
    EXPECT_THROW(zy::SerializeEvaluationCondition(ar, h), zy::FileException);
    ExpectDefaults(h);
    EXPECT_TRUE(h.advancedSettings.empty());
}

TEST(EvaluationConditionTest, WriterKeepsCountsAndSettingsInStepWithTheReader) {
    // lists and perList describe what the record holds before saving; expectedPerRange is what
    // must come back for every range, whatever the lists held.
    const struct {
        const char* what;
        std::int16_t layoutKind;
        std::size_t ranges;
        std::size_t lists;
        std::size_t perList;
        std::size_t expectedPerRange;
    } cases[] = {
        {"grid 2x2, lists too long", 1, 2, 2, 7, 4},          {"grid 2x2, lists too short", 1, 3, 3, 1, 4},
        {"grid 2x2, fewer lists than ranges", 1, 3, 1, 4, 4}, {"grid 2x2, no lists", 1, 2, 0, 0, 4},
        {"explicit spots, lists too short", 0, 2, 2, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EvaluationCondition cond;
        cond.spotLayout.layoutKind = c.layoutKind;
        // Rows and columns are set for explicit spots too. The last case still expects 3 settings
        // per range, not 2 x 2 = 4, so the grid fields must not count there.
        cond.spotLayout.rows = 2;
        cond.spotLayout.columns = 2;
        cond.rangeDef.ranges.assign(c.ranges, tagEvalRangeRect{0, 0, 9, 9});
        cond.rangeDef.rangeCount = static_cast<std::int16_t>(c.ranges);
        if (c.layoutKind == 0) {
            cond.spotLayout.spots.assign(3, tagSpotData_define{1, 1, 2, {{0.f, 0.f}, {2.f, 2.f}}});
            cond.spotLayout.spotCount = 3;
        }
        cond.advancedSettings.resize(c.lists);
        for (auto& list : cond.advancedSettings) {
            list.spots.resize(c.perList);
            if (!list.spots.empty()) {
                // Marks the settings that were really in the record, to tell them from those the
                // writer makes up.
                list.spots[0].thresholdPercent = 77.0f;
            }
        }
        std::size_t left = 1;
        EvaluationCondition read = Read(Write(cond), &left);
        EXPECT_EQ(0u, left);
        ASSERT_EQ(c.ranges, read.advancedSettings.size());
        for (std::size_t r = 0; r < c.ranges; ++r) {
            ASSERT_EQ(c.expectedPerRange, read.advancedSettings[r].spots.size());
            // Made-up settings have the default threshold of 30. With three ranges and one list,
            // range 0 returns 77 and ranges 1 and 2 return 30, so a missing list is filled with
            // defaults and not with a copy of the first.
            const float expected = r < c.lists && c.perList > 0 ? 77.0f : 30.0f;
            EXPECT_EQ(expected, read.advancedSettings[r].spots[0].thresholdPercent);
        }
    }
}

TEST(EvaluationConditionTest, WriterNeverClaimsMoreElementsThanTheListsHold) {
    EvaluationCondition c;
    // All three counts are too high: 3 for one range, 2 for one spot and 5 for three vertices.
    // Stored like that, the reader would take the bytes that follow for further elements.
    c.rangeDef.rangeCount = 3; // one range in the list
    c.spotLayout.spotCount = 2;
    c.spotLayout.spots.push_back(tagSpotData_define{3, 1, 5, {{1.f, 1.f}, {2.f, 1.f}, {2.f, 2.f}}});
    EvaluationCondition read = Read(Write(c));
    EXPECT_EQ(1, read.rangeDef.rangeCount);
    EXPECT_EQ(1, read.spotLayout.spotCount);
    ASSERT_EQ(1u, read.spotLayout.spots.size());
    EXPECT_EQ(3, read.spotLayout.spots[0].vertexCount);
    EXPECT_EQ(3u, read.spotLayout.spots[0].vertices.size());
}

TEST(EvaluationConditionTest, WriterRefusesWhatTheReaderWouldRefuseAndWritesNothing) {
    EvaluationCondition noRanges;
    noRanges.rangeDef.rangeCount = 0;
    noRanges.rangeDef.ranges.clear();
    EvaluationCondition badAxis;
    badAxis.rangeDef.countX = 13;
    for (EvaluationCondition* c : {&noRanges, &badAxis}) {
        Archive ar = Archive::ForStoring();
        // Stands for data already in the archive. The refused record must neither add to these
        // four bytes nor remove them.
        ar.WriteInt32(7);
        EXPECT_THROW(zy::SerializeEvaluationCondition(ar, *c), zy::FileException);
        EXPECT_EQ(4u, ar.Bytes().size());
    }
    EXPECT_EQ(13, badAxis.rangeDef.countX); // a failed save keeps the user's record
}

TEST(EvaluationConditionTest, OlderGridsArePaddedWithDefaultsUnlessThePaddingWouldBeHuge) {
    // Older files keep settings per explicit spot, so a grid's settings are made up on writing.
    const struct {
        const char* what;
        std::int16_t rows;
        std::int16_t ranges;
        bool storable;
    } cases[] = {
        {"10 x 10 grid over 5 ranges", 10, 5, true},
        {"50 x 50 grid over 4 ranges", 50, 4, true},
        {"50 x 50 grid over 144 ranges", 50, 144, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EvaluationCondition older;
        older.formatVersion = 1000000;
        older.rangeDef.rangeCount = c.ranges;
        // The axis counts stay at 12 x 12 even with 4 or 5 ranges, and those records read back, so
        // their product need not equal the range count.
        older.rangeDef.countY = 12;
        older.rangeDef.countX = 12;
        older.rangeDef.ranges.assign(static_cast<std::size_t>(c.ranges), tagEvalRangeRect{0, 0, 9, 9});
        older.spotLayout.layoutKind = 1;
        older.spotLayout.rows = c.rows;
        older.spotLayout.columns = c.rows;
        // One empty list per range, so that every settings record in the output is padding: 5 x
        // 100 = 500, 4 x 2500 = 10,000, and 144 x 2500 = 360,000 in the case that is refused.
        older.advancedSettings.resize(static_cast<std::size_t>(c.ranges));
        // The query has to agree with the writer: where it says no, saving must throw, and where
        // it says yes, the result must read back.
        EXPECT_EQ(c.storable, zy::IsEvaluationConditionStorable(older));
        if (c.storable) {
            EvaluationCondition read = Read(Write(older));
            ASSERT_EQ(static_cast<std::size_t>(c.ranges), read.advancedSettings.size());
            EXPECT_EQ(static_cast<std::size_t>(c.rows * c.rows), read.advancedSettings.back().spots.size());
        } else {
            Archive ar = Archive::ForStoring();
            EXPECT_THROW(zy::SerializeEvaluationCondition(ar, older), zy::FileException);
            EXPECT_TRUE(ar.Bytes().empty());
            EXPECT_EQ(144u, older.advancedSettings.size());
        }
    }
}

TEST(EvaluationConditionTest, LaterVersionsReadWithTheCurrentLayout) {
    const std::vector<std::byte> grid = golden::Read("EvaluationCondition.grid3x4-two-ranges.evl");
    for (std::int32_t version : {1000002, 2000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(version);
        EvaluationCondition c = Read(golden::Patched(grid, 0, version));
        // The version from the stream stays in the record, although saving stores another one.
        EXPECT_EQ(version, c.formatVersion);
        ASSERT_EQ(2u, c.advancedSettings.size());
        EXPECT_EQ(12u, c.advancedSettings[1].spots.size());
        EXPECT_EQ(grid, Write(c)); // stored again as 1000001
    }
}
