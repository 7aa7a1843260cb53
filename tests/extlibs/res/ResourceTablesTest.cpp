// The table compiler's reading and checking of the id table and the language tables.

#include "extlibs/res/compiler/ResourceTables.h"
#include "extlibs/res/ZyLanguageResource.h"
#include "extlibs/res/compiler/ResourceWriter.h"

#include <gtest/gtest.h>

namespace {

using zy::res::ResourceId;

// Each line holds the kind, the name, the number and, for strings, the conversions. A full
// language table in these tests must give all three ids.
const char* const kIds = R"(# ids
string IDS_OK      30
string IDS_STATUS  61223 %s %d
menu   IDR_MAIN    241
)";

// Parses the table above anew for each caller and fails the test if the parser reports anything.
std::vector<ResourceId> Ids() {
    std::vector<std::string> errors;
    std::vector<ResourceId> ids = zy::res::ParseIdTable(kIds, "ids.txt", errors);
    EXPECT_TRUE(errors.empty());
    return ids;
}

// Parses a table and checks it against the ids, collecting the errors of both steps in one list.
// An empty result therefore means that both steps accepted the table.
std::vector<std::string> Check(const std::string& table, bool partial = false) {
    std::vector<std::string> errors;
    const zy::res::LanguageTable parsed = zy::res::ParseLanguageTable(table, "t.txt", errors);
    zy::res::CheckLanguageTable(Ids(), parsed, partial, "t.txt", errors);
    return errors;
}

// Two nested pop-ups, with an end for each of them and one for the menu. The doubled backslash
// leaves a backslash and a t in the table, which the parser has to turn into a tab.
const std::string kMenu = "menu IDR_MAIN\n  popup \"&File\"\n    item 57600 \"&New\\tCtrl+N\"\n"
                          "    separator\n    popup \"More\"\n      item 1 \"x\"\n    end\n  end\nend\n";

TEST(ResourceTables, ReadsIdsWithTheirConversions) {
    const std::vector<ResourceId> ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].name, "IDS_OK");
    EXPECT_EQ(ids[0].id, 30);
    EXPECT_EQ(ids[0].conversions, "");
    EXPECT_EQ(ids[1].conversions, "s d");
    EXPECT_EQ(ids[2].kind, ResourceId::Kind::Menu);
    EXPECT_EQ(ids[2].id, 241);
}

TEST(ResourceTables, RefusesBadIdLines) {
    // Each text has exactly one bad line. In the last two the first line is good and the second
    // repeats its name or its number.
    const char* const cases[] = {
        "strin IDS_A 1",
        "string ids_a 1",
        "string IDS_A 0",
        "string IDS_A 65536",
        "string IDS_A x",
        "string IDS_A 1 %y",
        "menu IDR_A 1 %d",
        "string IDS_A 1\nstring IDS_A 2",
        "string IDS_A 1\nstring IDS_B 1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::vector<std::string> errors;
        zy::res::ParseIdTable(text, "ids.txt", errors);
        // Exactly one error, so a bad line is neither passed over nor reported twice.
        EXPECT_EQ(errors.size(), 1u);
    }
    // A string and a menu may share a number, as the system's resources do (string 241, menu 241).
    std::vector<std::string> errors;
    zy::res::ParseIdTable("string IDS_A 241\nmenu IDR_A 241", "ids.txt", errors);
    EXPECT_TRUE(errors.empty());
}

TEST(ResourceTables, ReadsTextsAndMenus) {
    std::vector<std::string> errors;
    const std::string text =
        "language 0x0411\nIDS_OK \"O\\\"K\\\\\" # comment\nIDS_STATUS \"%s: %d\"\n" + kMenu;
    const zy::res::LanguageTable table = zy::res::ParseLanguageTable(text, "t.txt", errors);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(table.language, 0x0411);
    // The two escapes become a quote and a backslash, and the comment after the closing quote is
    // dropped.
    EXPECT_EQ(table.strings.at("IDS_OK"), "O\"K\\");
    const std::vector<zy::res::MenuLine>& menu = table.menus.at("IDR_MAIN");
    // The nine lines of kMenu give five entries, as the menu line and the three ends add none.
    // Levels count from 0 for the outer pop-up, so the item inside "More" has level 2.
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].kind, ZYRES_MENU_POPUP);
    EXPECT_EQ(menu[1].level, 1);
    EXPECT_EQ(menu[1].command, 57600);
    EXPECT_EQ(menu[1].text, "&New\tCtrl+N");
    EXPECT_EQ(menu[2].kind, ZYRES_MENU_SEPARATOR);
    EXPECT_EQ(menu[4].level, 2);
    EXPECT_TRUE(Check(text).empty());
    EXPECT_TRUE(Check("\xef\xbb\xbf" + text).empty()) << "a byte-order mark";
}

TEST(ResourceTables, RefusesTablesThatDoNotFitTheIds) {
    // Holds all the strings but no menu, so by itself it is the missing menu case; other cases
    // append kMenu or a faulty menu.
    const std::string complete = "language 0x0409\nIDS_OK \"OK\"\nIDS_STATUS \"%s: %d\"\n";
    struct Case {
        const char* what;
        std::string table;
    };
    // Each table has one fault, but the loop below asks only for some error, not for a certain
    // one. A new case should be correct in everything else, or it may pass for the wrong reason.
    const Case cases[] = {
        {"missing id", "language 0x0409\nIDS_OK \"OK\"\n" + kMenu},
        {"missing menu", complete},
        {"unknown name", complete + kMenu + "IDS_OTHER \"x\"\n"},
        {"menu name as string", complete + kMenu + "IDR_MAIN \"x\"\n"},
        {"empty text", "language 0x0409\nIDS_OK \"\"\nIDS_STATUS \"%s: %d\"\n" + kMenu},
        {"conversion missing", "language 0x0409\nIDS_OK \"OK\"\nIDS_STATUS \"%s\"\n" + kMenu},
        {"conversions swapped", "language 0x0409\nIDS_OK \"OK\"\nIDS_STATUS \"%d: %s\"\n" + kMenu},
        {"lone percent", "language 0x0409\nIDS_OK \"100%\"\nIDS_STATUS \"%s: %d\"\n" + kMenu},
        {"no language", "IDS_OK \"OK\"\nIDS_STATUS \"%s: %d\"\n" + kMenu},
        {"unclosed text", complete + kMenu + "IDS_OK \"OK\n"},
        {"text given twice", complete + kMenu + "IDS_OK \"OK\"\n"},
        {"text after the entry", "language 0x0409\nIDS_OK \"OK\" x\nIDS_STATUS \"%s: %d\"\n" + kMenu},
        {"menu without end", complete + "menu IDR_MAIN\n popup \"A\"\n  item 1 \"x\"\n end\n"},
        {"item outside a pop-up", complete + "menu IDR_MAIN\n item 1 \"x\"\nend\n"},
        {"empty pop-up", complete + "menu IDR_MAIN\n popup \"A\"\n end\nend\n"},
        {"bad command", complete + "menu IDR_MAIN\n popup \"A\"\n  item 0 \"x\"\n end\nend\n"},
        {"unknown menu keyword", complete + "menu IDR_MAIN\n popup \"A\"\n  entry 1 \"x\"\n end\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Check(c.table).empty());
    }
}

TEST(ResourceTables, PartialTablesMayLeaveIdsOut) {
    EXPECT_TRUE(Check("language 0x0409\nIDS_OK \"OK\"\n", true).empty());
    // Partial tables may omit ids, yet the texts they give are still checked: IDS_OK takes no
    // arguments, so "%d" is refused.
    EXPECT_FALSE(Check("language 0x0409\nIDS_OK \"%d\"\n", true).empty());
}

TEST(ResourceWriter, WritesEveryByteOfATextAsALiteral) {
    std::vector<std::string> errors;
    const zy::res::LanguageTable table =
        zy::res::ParseLanguageTable("language 0x0411\nIDS_OK \"\xe6\x97\xa5\\\"1\\n\"\n", "t.txt", errors);
    ASSERT_TRUE(errors.empty());
    const std::string source = zy::res::WriteLanguageSource(Ids(), table, "t.txt");
    // Bytes outside ASCII and the newline become three-digit octal escapes: e6 97 a5 gives 346 227
    // 245. An octal escape ends after three digits, so a digit that follows in the text can't be
    // drawn into it, as it could with a hexadecimal one.
    EXPECT_NE(source.find("{30, \"\\346\\227\\245\\\"1\\012\"}"), std::string::npos) << source;
    // 0x0411 written in decimal.
    EXPECT_NE(source.find("kLanguage = 1041;"), std::string::npos);
    // Counts the texts the table gives, not the ids: IDS_STATUS has none here and is left out.
    EXPECT_NE(source.find("kStringCount = 1;"), std::string::npos);

    const std::string header = zy::res::WriteIdHeader(Ids(), "ids.txt");
    EXPECT_NE(header.find("inline constexpr std::int32_t IDS_STATUS = 61223;"), std::string::npos);
    // The conversions go into the header in their short form, "s d" for "%s %d".
    EXPECT_NE(header.find("{IDS_STATUS, \"IDS_STATUS\", \"s d\"}"), std::string::npos);
}

} // namespace
