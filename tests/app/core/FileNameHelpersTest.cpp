/*
 * Checks the helpers that validate, split, complete, number and sort file names, and the one that
 * removes a folder tree. The purely textual ones run from tables of input and expected result.
 * Those that depend on what exists on disk work in a temporary folder, where each test first
 * creates the files or links that the helper must notice.
 */
#include "DataTestSupport.h"

#include "app/core/FileNameHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace zy;
namespace fs = std::filesystem;

// The result is 0 for a usable name, the character's own code for a forbidden character (124 for a
// vertical bar), and negative for the other refusals. An empty name shares 47 with the slash, and
// a name of dots gives 46, the code of the dot. Length counts up to 255: 256 letters give -1.
TEST(FileNameHelpers, ValidateFileNameGivesEveryCode) {
    struct Case {
        std::string name;
        int code;
    };
    // Device names are compared without regard to case and only up to the first dot, so Nul.a.b is
    // refused while .con passes. Numbered ones count down from -7 for COM1 and -16 for LPT1, which
    // makes COM9 -15 and LPT9 -24. Only a single digit from 1 to 9 counts: LPT0 and COM10 are
    // ordinary names.
    const Case cases[] = {
        {"", 47},
        {std::string(256, 'a'), -1},
        {std::string(255, 'a'), 0},
        {std::string(85, '\x01') + "x", 1},
        {"a\x1f"
         "b",
         31},
        {"a\\b", 92},
        {"a|b", 124},
        {"a\"b", 34},
        {"a*b", 42},
        {"a/b", 47},
        {"a:b", 58},
        {"a<b", 60},
        {"a>b", 62},
        {"a?b", 63},
        {"a?b:c", 63}, // the first offending character decides
        {"...", 46},
        {".dzy", 0},
        {".con", 0},
        {"aux", -3},
        {"con.txt", -4},
        {"Nul.a.b", -5},
        {"prn", -6},
        {"clock$", -2},
        {"com1.dat", -7},
        {"COM9", -15},
        {"lpt1", -16},
        {"LPT9.x", -24},
        {"COMA", 0},
        {"LPT0", 0},
        {"COM10", 0},
        {"DATA0001", 0},
        {"データ 1", 0},
        {"\xff\xfe", -1}, // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size() < 40 ? c.name : std::to_string(c.name.size()) + " characters");
        EXPECT_EQ(ValidateFileName(c.name), c.code);
    }
    EXPECT_EQ(ValidateFileName(std::string(255, 'a') + "\xc3\xa9"), -1); // 256 characters, 257 bytes
}

TEST(FileNameHelpers, PathPartsExtensionsAndTitles) {
    struct Join {
        std::string path, part, expected;
    };
    // Exactly one slash ends up between the parts, whether or not the path brought its own. An
    // empty path also gets one, so the result starts at the root.
    for (const Join& j : {Join{"/a/", "x", "/a/x"}, Join{"", "x", "/x"}, Join{"/a", "x", "/a/x"}}) {
        std::string path = j.path;
        AppendPathPart(path, j.part);
        EXPECT_EQ(path, j.expected);
    }
    struct Ext {
        std::string name, extension, expected;
    };
    // An extension already there in other letter case is kept as spelled, not added twice. The
    // name zy is shorter than the extension itself, so there is no full ending to compare and the
    // extension is added.
    for (const Ext& e : {Ext{"proj.PZY", ".pzy", "proj.PZY"}, Ext{"proj", ".pzy", "proj.pzy"},
                         Ext{"zy", ".pzy", "zy.pzy"}, Ext{"proj", "", "proj"}}) {
        std::string name = e.name;
        AppendExtension(e.extension, name);
        EXPECT_EQ(name, e.expected);
    }
    EXPECT_EQ(GetFileTitleNoExt("/p/q/DATA0001.dzy"), "DATA0001");
    // A dot at the start of the name begins no extension, so the whole name is the title.
    EXPECT_EQ(GetFileTitleNoExt("/p/q/.hidden"), ".hidden");
    // The dot belongs to the folder; only the part after the last slash may lose an extension.
    EXPECT_EQ(GetFileTitleNoExt("/p.d/q"), "q");
    EXPECT_EQ(GetFileTitleNoExt("a.b.c"), "a.b");
    EXPECT_EQ(StripFolder("/p/q/r.dzy"), "r.dzy");
    EXPECT_EQ(StripFolder("r.dzy"), "r.dzy");
}

TEST(FileNameHelpers, MakeUniqueFileNameCountsPastEveryExistingName) {
    datatest::TempFolder folder;
    const auto touch = [&](const std::string& name) { std::ofstream(folder.File(name)) << "x"; };
    EXPECT_EQ(MakeUniqueFileName(folder.File("DATA0001.dzy")), folder.File("DATA0001.dzy"));
    touch("DATA0001.dzy");
    touch("DATA0001(1).dzy");
    // The plain name and number 1 are taken, so counting goes on to the first free number, 2.
    EXPECT_EQ(MakeUniqueFileName(folder.File("DATA0001.dzy")), folder.File("DATA0001(2).dzy"));
    touch("Data(3).dzy");
    // A number already in parentheses is continued, 3 to 4, instead of getting a second pair of
    // parentheses.
    EXPECT_EQ(MakeUniqueFileName(folder.File("Data(3).dzy")), folder.File("Data(4).dzy"));
    touch("Data().dzy");
    // Empty parentheses count as zero, so the next number is 1, whereas the letter in the next
    // case makes them part of the name and a new pair is added.
    EXPECT_EQ(MakeUniqueFileName(folder.File("Data().dzy")), folder.File("Data(1).dzy"));
    touch("Data(x).dzy");
    EXPECT_EQ(MakeUniqueFileName(folder.File("Data(x).dzy")), folder.File("Data(x)(1).dzy"));
    // A file that exists but cannot be read still holds its name.
    touch("locked.dzy");
    fs::permissions(folder.File("locked.dzy"), fs::perms::none);
    EXPECT_EQ(MakeUniqueFileName(folder.File("locked.dzy")), folder.File("locked(1).dzy"));
    // The link leads nowhere, so a check that follows links would call the name free. The link
    // itself occupies it.
    fs::create_symlink(folder.File("nowhere"), folder.File("dangling.dzy"));
    EXPECT_EQ(MakeUniqueFileName(folder.File("dangling.dzy")), folder.File("dangling(1).dzy"));
}

TEST(FileNameHelpers, ExpandFileNamePatternFillsCounterAndLocalTime) {
    // The expansion uses local time while timegm below reads the fields as UTC. Setting the zone
    // to UTC makes both agree on every machine; tzset makes the change take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm when{};
    // Years count from 1900 and months from 0, so these fields mean 5 January 2025.
    when.tm_year = 2025 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    const std::int64_t time = timegm(&when);
    struct Case {
        std::string pattern;
        int counter;
        std::string expected;
    };
    // The counter is padded to four digits but never cut, so 12345 stays whole. Date and time
    // fields are not padded: 7, 8 and 9 run together as 789. Letter case matters, and an unknown
    // mark such as $n stays in the text.
    const Case cases[] = {
        {"DATA$N", 7, "DATA0007"},
        {"DATA$N", 12345, "DATA12345"},
        {"$Y-$M-$D_$h$m$s", 0, "2025-1-5_789"},
        {"$N$N$n", 1, "00010001$n"},
    };
    for (const Case& c : cases) {
        std::string text = c.pattern;
        EXPECT_EQ(ExpandFileNamePattern(text, time, c.counter), 0);
        EXPECT_EQ(text, c.expected);
    }
    datatest::TempFolder folder;
    std::ofstream(folder.File("DATA0003.dzy")) << "x";
    std::string existing = folder.File("DATA$N.dzy");
    // The counter 3 expands to DATA0003, which was created above; the result 1 reports that the
    // expanded name exists, against 0 for the patterns before.
    EXPECT_EQ(ExpandFileNamePattern(existing, time, 3), 1);
    unsetenv("TZ");
    tzset();
}

TEST(FileNameHelpers, RemoveFolderTreeRemovesLinksButNotWhatTheyName) {
    datatest::TempFolder folder;
    fs::create_directories(folder.Path() / "outside");
    std::ofstream(folder.File("outside/keep.txt")) << "keep";
    const fs::path tree = folder.Path() / "tree";
    fs::create_directories(tree / "sub" / "deeper");
    std::ofstream(tree / "a.dzy") << "a";
    std::ofstream(tree / "sub" / "deeper" / "b.dzy") << "b";
    // The link sits inside the tree to be removed. Descending through it would delete keep.txt,
    // which lies outside.
    fs::create_directory_symlink(folder.Path() / "outside", tree / "sub" / "link");
    RemoveFolderTree(tree.string());
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(folder.File("outside/keep.txt")));

    fs::create_directory_symlink(folder.Path() / "outside", folder.Path() / "toplink");
    RemoveFolderTree(folder.File("toplink"));
    // symlink_status looks at the link itself. A plain exists would follow it to the folder
    // outside, which is meant to survive, and could not show that the link is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "toplink")));
    EXPECT_TRUE(fs::exists(folder.File("outside/keep.txt")));
    // A folder that does not exist is accepted quietly; the call only has to return without
    // throwing.
    RemoveFolderTree(folder.File("no-such-folder"));
}

TEST(FileNameHelpers, LogicalOrderComparesDigitRunsAsNumbersAndIgnoresCase) {
    std::vector<std::string> names = {"DATA10.dzy", "data9.dzy",  "DATA9.dzy", "DATA009.dzy", "DATA1.dzy",
                                      "DATA1a.dzy", "DATA1A.dzy", "a.dzy",     "B.dzy"};
    // The sort is stable and the input lists data9 before DATA9, DATA9 before DATA009 and DATA1a
    // before DATA1A. The expected order reverses all three, so these near-equal names must compare
    // as different: more leading zeros first, then capitals first.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return LogicalCompare(a, b) < 0; });
    const std::vector<std::string> expected = {"a.dzy",      "B.dzy",      "DATA1.dzy",
                                               "DATA1A.dzy", "DATA1a.dzy", "DATA009.dzy",
                                               "DATA9.dzy",  "data9.dzy",  "DATA10.dzy"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(LogicalCompare("x", "x"), 0);
}
