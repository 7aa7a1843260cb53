/*
 * Checks the binary body of the project settings record by sending it through the writer, the
 * reader, the reset and the list clearing, and by comparing bytes with golden files. Fresh gives a
 * record in its reset state and Used one that is visibly dirty, so a value left over from before a
 * read shows up. Many comparisons go through Write, which turns a record into bytes; a field that
 * is not stored, such as the changed flag, needs a check of its own. The last two tests go one
 * level up, to the project file on disk and to the manager that hands out the live record.
 */
#include "app/core/ProjectSettings.h"
#include "GoldenFiles.h"
#include "app/core/FileException.h"
#include "app/core/ProjectFile.h"
#include "app/core/SettingManager.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using zy::Archive;
using zy::DisplayMarks;
using zy::ProjectSettings;

namespace {

std::unique_ptr<ProjectSettings> Fresh() {
    auto s = std::make_unique<ProjectSettings>();
    // The comparisons with the default golden file are about what the reset leaves, not about what
    // the constructor gives.
    zy::ResetProjectSettings(s.get());
    return s;
}

std::vector<std::byte> Write(const ProjectSettings& s) {
    return golden::Written([&](Archive& ar) { zy::WriteProjectSettings(ar, s); });
}

void Read(const std::vector<std::byte>& bytes, ProjectSettings& s) {
    Archive ar = Archive::ForLoading(bytes);
    zy::ReadProjectSettings(ar, &s);
    // Nothing may be left over after a read. A reader that skipped a trailing field would
    // otherwise go unnoticed, since the fields before it would still be right.
    EXPECT_EQ(0u, ar.Remaining());
}

// A record with gated fields, lists and texts away from their defaults.
std::unique_ptr<ProjectSettings> Used() {
    auto s = Fresh();
    s->changed = 1;
    s->display.viewMode = 2;
    s->display.blockD.chromaticityColor = 0x123456;
    s->display.blockA.common.word5 = 77;
    s->display.blockC.word18 = 5;
    s->display.dataSettings.thresholdOfY = 12.0f;
    s->display.dataSetText = u"left over";
    // The count is set together with the list, here and for the ranges below, so that the record
    // can be written and read back unchanged.
    s->display.markCount = 1;
    s->display.marks = {{1, 2, 3}};
    s->display.blockB.texts[1] = "text";
    s->evaluationCondition.rangeDef.rangeCount = 2;
    s->evaluationCondition.rangeDef.ranges = {{0, 0, 9, 9}, {10, 10, 19, 19}};
    return s;
}

} // namespace

TEST(ProjectSettingsTest, FreshRecordIsTheGoldenBodyAndReadsBack) {
    const std::vector<std::byte> golden = golden::Read("ProjectSettings.default.pzy");
    ASSERT_EQ(838u, golden.size());
    EXPECT_EQ(golden, Write(*Fresh()));

    // Reading into a used record rather than a fresh one proves that old values are overwritten:
    // the mark, the text and the colour from Used must be gone afterwards.
    auto s = Used();
    Read(golden, *s);
    EXPECT_EQ(1100000, s->bodyVersion);
    EXPECT_EQ(1, s->changed); // not part of the body
    EXPECT_EQ(DisplayMarks{}, s->display);
    EXPECT_EQ(golden, Write(*s));
}

TEST(ProjectSettingsTest, OlderBodiesGiveGatedFieldsTheirDefaultsAndAreWrittenInFull) {
    const std::vector<std::byte> older = golden::Read("ProjectSettings.v1000000.pzy");
    // This is 76 bytes less than the default body of 838, the room that the gated fields take
    // there.
    ASSERT_EQ(762u, older.size());
    // Version 0 is accepted too and shares the layout of 1000000: the same 762 bytes serve for
    // both, with just the number at offset 0 replaced.
    for (std::int32_t version : {1000000, 0}) {
        SCOPED_TRACE(version);
        auto s = Used();
        Read(golden::Patched(older, 0, version), *s);
        // bodyVersion reports the version that was read. It does not steer the writer, as the byte
        // comparison below shows.
        EXPECT_EQ(version, s->bodyVersion);
        EXPECT_EQ(DisplayMarks{}, s->display);
        EXPECT_TRUE(s->display.dataSetText.empty());
        // Used had two ranges, so a single one shows that the list was replaced and not extended.
        ASSERT_EQ(1u, s->evaluationCondition.rangeDef.ranges.size());
        // Stored again: version 1100000 and every field, the gated ones included.
        EXPECT_EQ(golden::Read("ProjectSettings.default.pzy"), Write(*s));
    }
}

TEST(ProjectSettingsTest, LaterVersionsReadWithTheCurrentLayout) {
    auto s = Used();
    // Just the number changes while the other bytes stay those of 1100000, so a higher version is
    // read as if nothing had been added to the layout.
    Read(golden::Patched(golden::Read("ProjectSettings.default.pzy"), 0, std::int32_t(1200000)), *s);
    EXPECT_EQ(1200000, s->bodyVersion);
    EXPECT_EQ(DisplayMarks{}, s->display);
}

TEST(ProjectSettingsTest, UsedProjectReadsEveryListAndTextAndWritesTheSameBytes) {
    const std::vector<std::byte> bytes = golden::Read("ProjectSettings.used.pzy");
    auto s = Fresh();
    // The second pass reads into the record that the first one filled. Appending instead of
    // replacing would give four marks and two lines there.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass); // the reader starts from empty lists each time
        Read(bytes, *s);
        const DisplayMarks& d = s->display;
        EXPECT_EQ(u"Set 1", d.dataSetText);
        EXPECT_EQ(u"LINE$Y$M$D_$N", d.measurementPage.dataNamePattern);
        EXPECT_EQ(42, d.measurementPage.dataNameCounter);
        EXPECT_EQ(u"Panel", d.measurementPage.newDataName);
        EXPECT_EQ((std::vector<std::int16_t>{2, 0, 1}), d.itemList);
        ASSERT_EQ(2u, d.marks.size());
        EXPECT_EQ((zy::tagMarks{30, 40, 0xFF00}), d.marks[1]);
        ASSERT_EQ(1u, d.lines.size());
        EXPECT_EQ((zy::tagStraightLine{1, 2, 3, 4, 0xFF0000}), d.lines[0]);
        EXPECT_EQ("a", d.blockA.texts[0]);
        // The block texts are byte strings, so bytes outside ASCII have to come back unconverted.
        EXPECT_EQ("\x82\xa0", d.blockA.texts[2]);
        EXPECT_EQ("x", d.blockC.texts[0]);
        EXPECT_EQ("long text", d.blockD.texts[2]);
        EXPECT_EQ(7, d.itemLists.preferenceWord2);
        EXPECT_EQ(12, d.blockA.contourLevels);
        EXPECT_EQ(3, d.viewMode);
    }
    EXPECT_EQ(bytes, Write(*s));
}

TEST(ProjectSettingsTest, RefusedOrShortBodiesLeaveTheRecordAsItWas) {
    const std::vector<std::byte> golden = golden::Read("ProjectSettings.default.pzy");
    const std::vector<std::byte> before = Write(*Used());
    // The patch offsets count from the start of the default body: 4 bytes of version, the
    // measurement condition at 4 and the evaluation condition at 56. In both, 4 bytes come before
    // the patched field, so the lens sits at 8 and the range count at 60.
    const struct {
        const char* what;
        std::vector<std::byte> bytes;
        // A body that ends too early raises an ArchiveException, a value the reader rejects a
        // FileException. The flag picks which one is expected.
        bool endOfFile;
    } cases[] = {
        {"version 999999", golden::Patched(golden, 0, std::int32_t(999999)), false},
        {"version 1", golden::Patched(golden, 0, std::int32_t(1)), false},
        {"version -5", golden::Patched(golden, 0, std::int32_t(-5)), false},
        {"lens 5 in the measurement condition", golden::Patched(golden, 4 + 4, std::int16_t(5)), false},
        {"range count 0 in the evaluation condition", golden::Patched(golden, 56 + 4, std::int16_t(0)),
         false},
        {"ends inside the display block", std::vector<std::byte>(golden.begin(), golden.end() - 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Used();
        Archive ar = Archive::ForLoading(c.bytes);
        if (c.endOfFile) {
            EXPECT_THROW(zy::ReadProjectSettings(ar, s.get()), zy::ArchiveException);
        } else {
            EXPECT_THROW(zy::ReadProjectSettings(ar, s.get()), zy::FileException);
        }
        // In the last case 837 of 838 bytes are there, so nearly everything has been read when the
        // end comes. The record must still show none of it.
        EXPECT_EQ(before, Write(*s));
        EXPECT_EQ(u"left over", s->display.dataSetText);
    }
}

TEST(ProjectSettingsTest, ListsReadWithoutLimitAndWrittenCountsNeverExceedTheLists) {
    auto s = Fresh();
    s->display.markCount = 25;
    s->display.marks.assign(25, zy::tagMarks{5, 6, 7});
    // The count promises more than the list holds. The writer stores the smaller number, 2,
    // because a stored 4 would make the reader look for lines that are not in the body. The chosen
    // values go from 9 to 3 in the same way.
    s->display.lineCount = 4; // only two lines held
    s->display.lines.assign(2, zy::tagStraightLine{1, 1, 2, 2, 9});
    s->display.itemLists.chosenValueCount = 9; // three values held
    auto r = Fresh();
    Read(Write(*s), *r);
    EXPECT_EQ(25, r->display.markCount);
    EXPECT_EQ(25u, r->display.marks.size());
    EXPECT_EQ(2, r->display.lineCount);
    EXPECT_EQ(2u, r->display.lines.size());
    EXPECT_EQ(3, r->display.itemLists.chosenValueCount);
}

TEST(ProjectSettingsTest, ResetKeepsTheDataSetTextPreferenceWord2AndTheChangedFlag) {
    auto s = Used();
    s->display.itemLists.preferenceWord2 = 9;
    // These are values the reset does not produce, so each field shows whether the reset reached
    // it.
    s->bodyVersion = 1000000;
    s->evaluationCondition.formatVersion = 0;
    s->colorGamuts.version = 3;
    zy::ResetProjectSettings(s.get());
    EXPECT_EQ(1100000, s->bodyVersion);
    EXPECT_EQ(1000001, s->evaluationCondition.formatVersion);
    EXPECT_EQ(1u, s->evaluationCondition.rangeDef.ranges.size());
    EXPECT_EQ(0, s->colorGamuts.version);
    EXPECT_EQ(1, s->changed);
    EXPECT_EQ(u"left over", s->display.dataSetText);
    EXPECT_EQ(9, s->display.itemLists.preferenceWord2);
    // A default record with just the two surviving values filled in covers the rest of the display
    // block without naming its fields.
    DisplayMarks expected;
    expected.dataSetText = u"left over";
    expected.itemLists.preferenceWord2 = 9;
    EXPECT_EQ(expected, s->display);
}

TEST(ProjectSettingsTest, ClearEmptiesListsAndTextsButKeepsCounts) {
    auto s = Used();
    zy::ClearProjectSettingsLists(s.get());
    EXPECT_TRUE(s->display.marks.empty());
    // The counts outlive the lists: 1, 3 and 2 now stand beside empty ones. After this call a loop
    // up to a count would run past the end, so go by the list sizes.
    EXPECT_EQ(1, s->display.markCount);
    EXPECT_TRUE(s->display.itemLists.chosenValues.empty());
    EXPECT_EQ(3, s->display.itemLists.chosenValueCount);
    EXPECT_TRUE(s->display.blockB.texts[1].empty());
    EXPECT_TRUE(s->evaluationCondition.rangeDef.ranges.empty());
    EXPECT_EQ(2, s->evaluationCondition.rangeDef.rangeCount);
}

TEST(ProjectFileTest, SavesLoadsAndRefusesWithoutLosingAnything) {
    // The process id keeps two test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy_pzy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Project.pzy";

    std::error_code ec;
    ASSERT_TRUE(zy::ProjectFile::Save(path, *Used(), ec)) << ec.message();
    const std::vector<std::byte> saved = Write(*Used());
    auto loaded = Fresh();
    EXPECT_EQ(zy::ProjectFile::LoadResult::Loaded, zy::ProjectFile::Load(path, *loaded));
    EXPECT_EQ(saved, Write(*loaded));

    // A record its reader would refuse is not saved, and the old file stays whole.
    auto bad = Used();
    bad->evaluationCondition.rangeDef.countX = 13;
    EXPECT_FALSE(zy::ProjectFile::Save(path, *bad, ec));
    EXPECT_EQ(zy::ProjectFile::LoadResult::Loaded, zy::ProjectFile::Load(path, *loaded));
    EXPECT_EQ(saved, Write(*loaded));

    { std::ofstream(folder / "empty.pzy"); }
    {
        // The inner scope closes the stream, so the bytes are on disk before Load opens the file.
        // They are little-endian, 0x000F423F, and the length is passed because the last byte is
        // zero and would end a C string.
        std::ofstream out(folder / "damaged.pzy", std::ios::binary);
        out.write("\x3f\x42\x0f\x00", 4); // version 999999
    }
    // One record goes through all three failed loads, and the comparison at the end shows that
    // none of them altered it.
    auto kept = Used();
    std::string error;
    EXPECT_EQ(zy::ProjectFile::LoadResult::MissingOrEmpty,
              zy::ProjectFile::Load(folder / "empty.pzy", *kept));
    EXPECT_EQ(zy::ProjectFile::LoadResult::MissingOrEmpty, zy::ProjectFile::Load(folder / "none.pzy", *kept));
    EXPECT_EQ(zy::ProjectFile::LoadResult::Unreadable,
              zy::ProjectFile::Load(folder / "damaged.pzy", *kept, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(saved, Write(*kept));
    std::filesystem::remove_all(folder);
}

TEST(SettingManagerTest, HoldsResetSettingsSerializesThemAndReportsChanges) {
    zy::SettingManager manager;
    ProjectSettings* s = manager.GetSettings();
    ASSERT_NE(nullptr, s);
    // Serialize takes its direction from the archive: the same call writes here and reads further
    // down.
    Archive out = Archive::ForStoring();
    manager.Serialize(out);
    EXPECT_EQ(golden::Read("ProjectSettings.default.pzy"), out.Bytes());

    Archive in = Archive::ForLoading(golden::Read("ProjectSettings.used.pzy"));
    manager.Serialize(in);
    // The pointer was fetched before the load and has to see the new values, so loading must fill
    // the record in place.
    EXPECT_EQ(42, s->display.measurementPage.dataNameCounter);

    std::vector<std::int32_t> reported;
    // Without a hook the flag is still set. This first change is not reported later either, which
    // is why the list ends up with one entry.
    zy::MarkSettingsModified(s);
    EXPECT_EQ(1, s->changed);
    zy::SetSettingsModifiedHook([&](std::int32_t changed) { reported.push_back(changed); });
    zy::MarkSettingsModified(s);
    // The hook refers to the local vector and outlasts this test if left in place, so it is
    // removed before the vector goes away.
    zy::SetSettingsModifiedHook(nullptr);
    EXPECT_EQ((std::vector<std::int32_t>{1}), reported);
}
