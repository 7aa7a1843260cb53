/*
 * Checks how calibration records and gamut lists are saved, read back and refused, using real
 * files in a temporary folder. Messages and the overwrite question arrive through callbacks, which
 * the fixture turns into lists and counters, so a test compares the returned code with what the
 * user would have been told. The codes seen here are 0 for success, 41 for a target that cannot be
 * created, 44 for a file that does not read and 45 for a declined overwrite.
 */
#include "app/data/UserCalibFiles.h"

#include "app/core/RecordHelpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using zy::UserCalibFiles;

namespace {

namespace fs = std::filesystem;

struct UserCalibFilesTest : ::testing::Test {
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    fs::path folder = fs::path(::testing::TempDir()) / ("zy-ucl-" + std::to_string(::getpid()));
    std::vector<std::pair<int, std::string>> errors;
    int questions = 0;
    bool answer = true;
    std::vector<int> systemErrors;
    UserCalibFiles::Ui ui;

    UserCalibFilesTest() {
        // Leftovers of an earlier run with the same process number would otherwise trigger
        // overwrite questions.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ui.fileError = [this](int id, const std::string& path) { errors.emplace_back(id, path); };
        ui.confirmOverwrite = [this] {
            ++questions;
            return answer;
        };
        ui.systemError = [this](const std::string&, const std::error_code& e) {
            systemErrors.push_back(e.value());
        };
    }
    ~UserCalibFilesTest() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static std::string Read(const std::string& path) {
        // Binary mode, so that the comparison covers the bytes as they are stored.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(UserCalibFilesTest, RecordsAndSetsReadBackAsWritten) {
    zy::UserCalibData record;
    record.type = zy::UserCalibData::Rgb;
    record.red.measured = {40.0, 0.64, 0.33};
    ASSERT_EQ(0, UserCalibFiles::SaveUserCalib(Path("Lab.ucl"), record, false, ui));
    zy::UserCalibData read;
    ASSERT_EQ(0, UserCalibFiles::LoadUserCalib(Path("Lab.ucl"), read, ui));
    EXPECT_EQ(record.red, read.red);
    EXPECT_EQ(record.type, read.type);

    zy::ColorGamutSet set;
    zy::tagColorGamut gamut;
    zy::ClearColorGamut(&gamut);
    gamut.name = u"Red";
    gamut.points = {{0.5f, 0.3f}, {0.7f, 0.3f}, {0.6f, 0.35f}};
    gamut.pointCount = 3;
    zy::AddColorGamut(&set, &gamut);
    ASSERT_EQ(0, UserCalibFiles::SaveGamutSet(Path("Area.ccl"), set, false, ui));
    zy::ColorGamutSet readSet;
    ASSERT_EQ(0, UserCalibFiles::LoadGamutSet(Path("Area.ccl"), readSet, ui));
    EXPECT_EQ(set.gamuts, readSet.gamuts);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UserCalibFilesTest, BadFilesAreRefusedWithTheirMessageAndChangeNothing) {
    zy::UserCalibData record;
    record.name = u"kept";
    EXPECT_EQ(44, UserCalibFiles::LoadUserCalib(Path("missing.ucl"), record, ui));
    { std::ofstream(Path("short.ucl"), std::ios::binary) << "UC"; }
    // The stream lived in a block of its own, so the two bytes are flushed and the file is closed
    // before it is read.
    EXPECT_EQ(44, UserCalibFiles::LoadUserCalib(Path("short.ucl"), record, ui));
    EXPECT_EQ(44, UserCalibFiles::LoadUserCalib(folder.string(), record, ui)); // a folder
    // Three failed loads into the same record left its name alone: a refused file changes nothing
    // in the caller's data.
    EXPECT_EQ(u"kept", record.name);
    // A gamut list named in capitals is read as a ".ucl" file by the flow, and fails.
    zy::ColorGamutSet set;
    ASSERT_EQ(0, UserCalibFiles::SaveGamutSet(Path("Area.CCL"), set, false, ui));
    EXPECT_FALSE(UserCalibFiles::IsGamutListPath(Path("Area.CCL")));
    EXPECT_EQ(44, UserCalibFiles::LoadUserCalib(Path("Area.CCL"), record, ui));
    { std::ofstream(Path("bad.ccl"), std::ios::binary) << std::string(64, '\xff'); }
    set.name = u"kept";
    EXPECT_EQ(44, UserCalibFiles::LoadGamutSet(Path("bad.ccl"), set, ui));
    EXPECT_EQ(u"kept", set.name);
    // The return code is 44 throughout, and the message tells the cases apart: 971 for a file that
    // is not there, 725 for one that is there but does not read.
    const std::vector<std::pair<int, std::string>> expected = {{971, Path("missing.ucl")},
                                                               {725, Path("short.ucl")},
                                                               {725, folder.string()},
                                                               {725, Path("Area.CCL")},
                                                               {725, Path("bad.ccl")}};
    EXPECT_EQ(expected, errors);
}

TEST_F(UserCalibFilesTest, OverwritingAsksForNewDataOnlyAndFailuresKeepTheOldFile) {
    zy::UserCalibData record;
    ASSERT_EQ(0, UserCalibFiles::SaveUserCalib(Path("Lab.ucl"), record, false, ui));
    const std::string before = Read(Path("Lab.ucl"));
    // A changed value makes the new file's bytes differ from the old ones, so the comparisons
    // below can tell whether anything was written.
    record.white.measured.lv = 99.0;
    answer = false;
    EXPECT_EQ(45, UserCalibFiles::SaveUserCalib(Path("Lab.ucl"), record, false, ui));
    EXPECT_EQ(1, questions);
    EXPECT_EQ(before, Read(Path("Lab.ucl")));
    // Data from a file: the save dialog asked already.
    EXPECT_EQ(0, UserCalibFiles::SaveUserCalib(Path("Lab.ucl"), record, true, ui));
    EXPECT_EQ(1, questions);
    EXPECT_NE(before, Read(Path("Lab.ucl")));

    // A target that cannot be created (its folder is a file): 41 with the system's text.
    const std::string kept = Read(Path("Lab.ucl"));
    EXPECT_EQ(41, UserCalibFiles::SaveUserCalib(Path("Lab.ucl/inner.ucl"), record, false, ui));
    EXPECT_EQ(1u, systemErrors.size());
    // The failed save used Lab.ucl as if it were a folder and must not have damaged it.
    EXPECT_EQ(kept, Read(Path("Lab.ucl")));
}

TEST(UserCalibFilesNames, TypedNamesBecomePaths) {
    struct Case {
        const char *name, *extension, *expected;
    } cases[] = {
        {"Lab", ".ucl", "/home/u/cal/Lab.ucl"},     {"Lab.UCL", ".ucl", "/home/u/cal/Lab.UCL"},
        {"D:\\cal\\Lab", ".ucl", "D:/cal/Lab.ucl"}, {"/data/cal/Lab", ".ucl", "/data/cal/Lab.ucl"},
        {"Area", ".ccl", "/home/u/cal/Area.ccl"},   {"Area.ucl", ".ccl", "/home/u/cal/Area.ucl.ccl"},
    };
    // An extension is added unless the name already ends in it, whatever its case: Lab.UCL stays,
    // but Area.ucl gets .ccl on top. Backslashes become slashes, and a name with a drive or a
    // leading slash is not put under the folder.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, UserCalibFiles::TargetPath("/home/u/cal", c.name, c.extension)) << c.name;
    EXPECT_TRUE(UserCalibFiles::IsGamutListPath("/a/Area.ccl"));
    EXPECT_FALSE(UserCalibFiles::IsGamutListPath("/a/Area.Ccl"));
    // The end of the path decides, so a folder called a.ccl does not count.
    EXPECT_FALSE(UserCalibFiles::IsGamutListPath("/a.ccl/Area"));
    EXPECT_FALSE(UserCalibFiles::IsGamutListPath("Area"));
}

} // namespace
