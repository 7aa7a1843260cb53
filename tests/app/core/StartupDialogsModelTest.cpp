/*
 * Checks the logic behind the start-up dialogs without opening a window: whether a new project's
 * name and folder are usable, how option values pass between the settings and the dialog's record,
 * and how recent paths and start choices turn into labels and commands. The project tests work on
 * real temporary folders, so after a refusal they can also count the entries to show that nothing
 * was left behind. A refusal gives its reason in stringId or systemError, and folderRefused tells
 * which input has to change.
 */
#include "DataTestSupport.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/NewProjectCheck.h"
#include "app/core/OptionsRecord.h"
#include "app/core/StartChoices.h"
#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// Counts direct children without descending into subfolders. The iterator throws if the folder
// does not exist, so a missing folder fails the test instead of counting as 0.
std::size_t Entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Repeats whole strings, so a three-byte UTF-8 character given 60 times yields 60 characters in
// 180 bytes.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

TEST(NewProjectCheck, OkNeedsBothTrimmedTexts) {
    EXPECT_TRUE(NewProjectCheck::CanAccept("Panel", "/data"));
    EXPECT_FALSE(NewProjectCheck::CanAccept("   ", "/data"));
    EXPECT_FALSE(NewProjectCheck::CanAccept("Panel", " \t "));
    EXPECT_FALSE(NewProjectCheck::CanAccept("", ""));
    // The space inside the name stays; trimming takes spaces and tabs from the ends.
    EXPECT_EQ(NewProjectCheck::Trim("  Panel 2 \t"), "Panel 2");
}

TEST(NewProjectCheck, UnusableNamesAndLongPathsAreRefusedWithNothingMade) {
    datatest::TempFolder temp;
    const char* names[] = {"v1.2", "a/b", "a\\b", "a<b", "a>b", "a:b",
                           "a\"b", "a|b", "a?b",  "a*b", ".",   "tab\there"};
    for (const char* name : names) {
        // Both settings of the folder box are tried, because the name is used for the project file
        // in either case.
        for (std::int16_t box : {0, 1}) {
            const auto out = NewProjectCheck::CreateProject({name, temp.Path().string(), box});
            EXPECT_FALSE(out.accepted) << name;
            EXPECT_EQ(out.stringId, 32) << name;
            // No system error: the name is turned down by the check itself, not by a failed file
            // operation.
            EXPECT_EQ(out.systemError, 0) << name;
        }
    }
    // Device names: refused for the data's other systems, and the message says so.
    for (const char* name : {"CON", "nul", "com1", "LPT9"}) {
        const auto out = NewProjectCheck::CreateProject({name, temp.Path().string(), 1});
        EXPECT_FALSE(out.accepted) << name;
        EXPECT_EQ(out.stringId, res::IDS_DEVICE_FILE_NAME) << name;
    }
    // 260 characters of path are the limit; characters, not bytes, count (the folder's are three
    // bytes each).
    const fs::path folder = temp.Path() / Repeat("\xE3\x81\x82", 60);
    fs::create_directory(folder);
    // Temp path, separator, 60 characters, separator and the 4 of ".pzy". With a temp path of 20
    // characters that is 86, which leaves 174 for the name under a limit of 260. Counting the
    // folder's 180 bytes instead would refuse a name that fits.
    const std::size_t used = temp.Path().string().size() + 1 + 60 + 1 + 4;
    const std::size_t room = NewProjectCheck::kMaxPathCharacters - used;
    EXPECT_TRUE(NewProjectCheck::CreateProject({std::string(room, 'a'), folder.string(), 0}).accepted);
    EXPECT_EQ(NewProjectCheck::CreateProject({std::string(room + 1, 'b'), folder.string(), 0}).stringId, 32);
    // The one entry is the accepted project's file; the name one character longer left nothing.
    EXPECT_EQ(Entries(folder), 1u);
}

TEST(NewProjectCheck, OwnFolderIsMadeOnceThenTaken) {
    datatest::TempFolder temp;
    const NewProjectRecord typed{"Panel", temp.Path().string(), 1};
    const auto first = NewProjectCheck::CreateProject(typed);
    ASSERT_TRUE(first.accepted);
    EXPECT_EQ(first.path, (temp.Path() / "Panel" / "Panel.pzy").string());
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Panel"));
    // The project file is created empty; it reserves the name and holds no data yet.
    EXPECT_EQ(fs::file_size(first.path), 0u);
    EXPECT_EQ(first.record.projectName, "Panel");
    EXPECT_EQ(first.record.createFolder, 1);

    // The same input again: the folder made by the first call now counts as taken, and its content
    // stays as it was.
    const auto second = NewProjectCheck::CreateProject(typed);
    EXPECT_FALSE(second.accepted);
    EXPECT_EQ(second.stringId, 61358);
    EXPECT_EQ(Entries(temp.Path() / "Panel"), 1u);
}

TEST(NewProjectCheck, SharedFolderRefusesATakenProjectFileOnly) {
    datatest::TempFolder temp;
    // The single byte lets the size check further down prove that the refused call did not
    // truncate the existing file.
    std::ofstream(temp.File("Other.pzy")) << "x";
    const auto made = NewProjectCheck::CreateProject({"Panel", temp.Path().string(), 0});
    ASSERT_TRUE(made.accepted);
    EXPECT_EQ(made.path, temp.File("Panel.pzy"));
    const auto taken = NewProjectCheck::CreateProject({"Other", temp.Path().string(), 0});
    EXPECT_EQ(taken.stringId, 61358);
    EXPECT_EQ(fs::file_size(temp.File("Other.pzy")), 1u);
    // A dangling link counts as taken: the file is never made through it.
    fs::create_symlink(temp.File("nowhere"), temp.File("Link.pzy"));
    EXPECT_EQ(NewProjectCheck::CreateProject({"Link", temp.Path().string(), 0}).stringId, 61358);
    // exists() follows links, so it is false for the dangling link too; a check built on it would
    // miss the link, and opening the file for writing would then create the target.
    EXPECT_FALSE(fs::exists(temp.File("nowhere")));
}

TEST(NewProjectCheck, FolderProblemsGiveTheSystemErrorAndMakeNothing) {
    datatest::TempFolder temp;
    const std::string missing = temp.File("missing");
    auto out = NewProjectCheck::CreateProject({"Panel", missing, 0});
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.systemError, ENOENT);
    // The reverse of a bad name, which gives string 32 and system error 0: here the system error
    // carries the reason and no string is chosen.
    EXPECT_EQ(out.stringId, 0);
    // With a folder of its own the missing parent cannot take it either.
    out = NewProjectCheck::CreateProject({"Panel", missing, 1});
    EXPECT_EQ(out.systemError, ENOENT);
    // Missing parents are not created on the way, even when the project is to get its own folder.
    EXPECT_EQ(Entries(temp.Path()), 0u);
    // A file where the folder should be.
    std::ofstream(temp.File("plain")) << "x";
    EXPECT_EQ(NewProjectCheck::CreateProject({"Panel", temp.File("plain"), 0}).systemError, ENOTDIR);
    // The project's own folder would be called "plain", which a file already occupies. That gives
    // EEXIST, whereas an existing folder of that name gives string 61358.
    EXPECT_EQ(NewProjectCheck::CreateProject({"plain", temp.Path().string(), 1}).systemError, EEXIST);
    EXPECT_EQ(Entries(temp.Path()), 1u);
}

// The input the user is sent back to: the name for what the name causes, else the folder.
TEST(NewProjectCheck, EachRefusalNamesTheInputToMend) {
    datatest::TempFolder temp;
    std::ofstream(temp.File("plain")) << "x";
    // Sets up the folder that the "taken name" case below runs into.
    ASSERT_TRUE(NewProjectCheck::CreateProject({"Taken", temp.Path().string(), 1}).accepted);
    std::string tooLong;
    for (int i = 0; i < 85; ++i)
        tooLong += "\xE3\x81\x82";
    struct Case {
        const char* what;
        NewProjectRecord typed;
        // Expected folderRefused: true sends the user back to the folder input, false to the name.
        bool folder;
    };
    // The file "plain" appears in both roles: as the project's name it is the name's fault, as the
    // chosen folder it is the folder's. The cases share one temp folder, which works because a
    // refused case leaves nothing for the next to trip over.
    const Case cases[] = {
        {"a bar", {"a|b", temp.Path().string(), 1}, false},
        {"a full stop", {"x.y", temp.Path().string(), 1}, false},
        {"a taken name", {"Taken", temp.Path().string(), 1}, false},
        {"a file of the name", {"plain", temp.Path().string(), 1}, false},
        {"a name too long for a file", {tooLong, temp.Path().string(), 1}, false},
        {"a missing folder", {"Panel", temp.File("missing"), 0}, true},
        {"a folder under a file", {"Panel", temp.File("plain") + "/sub", 1}, true},
        {"a file for a folder", {"Panel", temp.File("plain"), 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = NewProjectCheck::CreateProject(c.typed);
        EXPECT_FALSE(out.accepted);
        EXPECT_EQ(c.folder, out.folderRefused);
    }
}

TEST(NewProjectCheck, FailedProjectFileRemovesTheFolderItMade) {
    datatest::TempFolder temp;
    // 85 three-byte characters: the folder name takes the longest name a folder entry can have, the
    // project file's name (".pzy" added) one more than that, whoever runs the test.
    std::string name;
    for (int i = 0; i < 85; ++i)
        name += "\xE3\x81\x82";
    // The folder's name is 255 bytes and can be made; the file's is 259 and cannot. The failure
    // thus comes after the folder exists, which is the moment the clean-up is needed.
    const auto out = NewProjectCheck::CreateProject({name, temp.Path().string(), 1});
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.systemError, ENAMETOOLONG);
    // Were the folder left behind, a second try with the same name would be refused as taken.
    EXPECT_EQ(Entries(temp.Path()), 0u);
}

TEST(NewProjectCheck, TheTrimmedNameIsTheOneUsedAndStored) {
    datatest::TempFolder temp;
    const auto out = NewProjectCheck::CreateProject({"  Road \t", temp.Path().string(), 1});
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.record.projectName, "Road");
    EXPECT_EQ(out.path, (temp.Path() / "Road" / "Road.pzy").string());
    EXPECT_TRUE(fs::exists(temp.Path() / "Road" / "Road.pzy"));
}

TEST(OptionsRecord, BrightnessAndFlagReadAsTheirChoiceAndOkWritesAsTyped) {
    ApplicationSettings settings;
    // Values outside 0 and 1 on purpose: 5 and 3 both read as 1, while 0 reads as 0 at the end of
    // the test.
    settings.Brightness = 5;
    settings.ShowOnStartup = 3;
    settings.CalibDataPath = "/c";
    settings.MuraPath = "/m";
    OptionsRecord record = OptionsRecord::FromSettings(settings);
    EXPECT_EQ(record.brightness, 1);
    EXPECT_EQ(record.showOnStartup, 1);
    EXPECT_EQ(record.calibDataPath, "/c");

    // Cancel is not writing back: the copy alone changed.
    record.calibDataPath = "";
    record.measureCondPath = " /typed/ ";
    record.evalCondPath = "/not/there";
    record.userCalibPath = "relative";
    EXPECT_EQ(settings.CalibDataPath, "/c");

    // Writing back also stores the normalised numbers, so the 5 and 3 in the settings become 1
    // although neither was edited. Paths go through untrimmed and unchecked: blanks, a missing
    // folder, a relative path and an empty text are all kept.
    record.ApplyTo(settings);
    EXPECT_EQ(settings.Brightness, 1);
    EXPECT_EQ(settings.ShowOnStartup, 1);
    EXPECT_EQ(settings.CalibDataPath, "");
    EXPECT_EQ(settings.MeasureCondPath, " /typed/ ");
    EXPECT_EQ(settings.EvalCondPath, "/not/there");
    EXPECT_EQ(settings.UserCalibPath, "relative");
    EXPECT_EQ(settings.MuraPath, "/m");

    settings.Brightness = 0;
    settings.ShowOnStartup = 0;
    record = OptionsRecord::FromSettings(settings);
    EXPECT_EQ(record.brightness, 0);
    EXPECT_EQ(record.showOnStartup, 0);
}

TEST(StartChoices, RecentLabelsAreCutAfter24Characters) {
    struct Case {
        std::string path, label;
    };
    // The label is the last path part without its last extension: "a.b.pzy" gives "a.b", and the
    // dot in the folder "p.d" is not mistaken for one. 24 characters stay whole; from 25 on the
    // first 24 are kept and three dots added.
    const Case cases[] = {
        {"", ""},
        {"/p/Short.pzy", "Short"},
        {"/p/abcdefghijklmnopqrstuvwx.pzy", "abcdefghijklmnopqrstuvwx"},
        {"/p/abcdefghijklmnopqrstuvwxy.pzy", "abcdefghijklmnopqrstuvwx..."},
        {"/p.d/noext", "noext"},
        {"/p/a.b.pzy", "a.b"},
        // 25 Japanese characters: cut after the 24th, never inside one.
        {"/p/" + Repeat("\xE3\x81\x82", 25) + ".pzy", Repeat("\xE3\x81\x82", 24) + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartChoices::RecentLabel(c.path), c.label) << c.path;
}

TEST(StartChoices, EachChoiceHasItsCommand) {
    // Indexed by choice. Choices 1 to 7 have a command; 0 and 8 lie just outside and give 0,
    // meaning no command.
    const int expected[] = {0, 57600, 57601, 57616, 57617, 57618, 57619, 57620, 0};
    for (int choice = 0; choice <= 8; ++choice)
        EXPECT_EQ(StartChoices::CommandOf(choice), expected[choice]) << choice;
    EXPECT_EQ(StartChoices::CommandOf(-1), 0);
}
