/*
 * Checks how menu descriptions become the list of commands a toolbar may hold, and how the toolbar
 * setup edits, saves and reloads its choices. The helper functions build two small menu bars, and
 * FromMenus turns them into a ToolbarCommandList. The fixture hands that list to AddCommand and
 * Load, which accept a user toolbar's commands only when they are in it. Toolbar index 0 is the
 * standard toolbar with fixed buttons; user toolbars follow from index 1, and deleting one shifts
 * the later ones down.
 */
#include "app/frame/ToolbarSetup.h"
#include "app/core/CommandIds.h"
#include "app/frame/ToolbarCommandList.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace zy {
namespace {

MenuNode Item(int command, const std::string& text) {
    return {MenuNode::Kind::Item, command, text, {}};
}
// A popup carries command 0 because it only holds children; FromMenus has to descend into it to
// find commands.
MenuNode Popup(const std::string& text, std::vector<MenuNode> children) {
    return {MenuNode::Kind::Popup, 0, text, std::move(children)};
}
MenuNode Separator() {
    return {MenuNode::Kind::Separator, 0, {}, {}};
}

// The two menu bars as the language library gives them: the project one is a superset.
const std::vector<MenuDescription> kMenus = {
    {Popup("&File",
           {Item(cmd::FileNew, "&New Project...\tCtrl+N"), Item(cmd::FileSave, "&Save Project\tCtrl+S"),
            Separator(), Item(cmd::RecentFile1, "Recent Project"), Separator(), Item(cmd::AppExit, "E&xit")}),
     Popup("&View",
           {Item(cmd::ViewCommandPane, "&Command Bar"), Item(cmd::ToolbarCustomize, "&Customize...")}),
     Popup("&Instrument", {Item(cmd::InstrumentConnect, "&Connect...\tF5"),
                           Popup("&More", {Item(cmd::UserCalibration, "&User Calibration...")})})},
    {Popup("&File",
           {Item(cmd::FileNew, "New (other text)"), Item(cmd::FileOpen, "&Open Project...\tCtrl+O")}),
     Popup("&Help", {Item(cmd::AppAbout, "&About ZY-Q41w...")})},
};

TEST(ToolbarCommandList, ListsEachMenuCommandOnceUnderItsFirstMenuWithoutRecentFiles) {
    const ToolbarCommandList list = ToolbarCommandList::FromMenus(kMenus);
    std::vector<int> ids;
    for (const ToolbarCommand& c : list.Commands())
        ids.push_back(c.command);
    // The order is that of first appearance across both bars: FileOpen occurs only in the second
    // bar, so it comes after UserCalibration although it joins the File category of the first.
    EXPECT_EQ(ids, (std::vector<int>{cmd::FileNew, cmd::FileSave, cmd::AppExit, cmd::ViewCommandPane,
                                     cmd::ToolbarCustomize, cmd::InstrumentConnect, cmd::UserCalibration,
                                     cmd::FileOpen, cmd::AppAbout}));
    // FileNew is in both bars with different texts; the first one met wins, so "New (other text)"
    // is dropped.
    EXPECT_EQ(list.Text(cmd::FileNew), "New Project");
    EXPECT_FALSE(list.Contains(cmd::RecentFile1));
    // File, View, Instrument and Help: the second bar's File merges into the first by name, and
    // the nested More popup makes no category of its own.
    ASSERT_EQ(list.Categories().size(), 4u);
    EXPECT_EQ(list.Categories()[0].name, "File");
    EXPECT_EQ(list.Categories()[0].commands,
              (std::vector<int>{cmd::FileNew, cmd::FileSave, cmd::AppExit, cmd::FileOpen}));
    // a nested menu's items belong to the top menu they sit in
    EXPECT_EQ(list.Categories()[2].commands,
              (std::vector<int>{cmd::InstrumentConnect, cmd::UserCalibration}));
    EXPECT_EQ(list.Categories()[3].name, "Help");
}

TEST(ToolbarCommandList, CleansMenuTextsOfEveryLanguage) {
    // The shortcut after the tab, the trailing dots or ellipsis character and a bracketed mnemonic
    // such as "(&A)" are removed, a single & vanishes and && becomes one. "A(&B" has no closing
    // bracket, so it loses just the & and keeps its bracket.
    const std::pair<const char*, const char*> cases[] = {
        {"&Open Project...\tCtrl+O", "Open Project"},
        {"名前を付けてプロジェクトを保存(&A)...", "名前を付けてプロジェクトを保存"},
        {"导入 ZY-Q37w 数据(&I)...", "导入 ZY-Q37w 数据"},
        {"Save && Close", "Save & Close"},
        {"Wait\xE2\x80\xA6", "Wait"},
        {"A(&B", "A(B"},
        {"", ""},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(ToolbarCommandList::CleanMenuText(text), clean) << text;
}

class ToolbarSetupTest : public ::testing::Test {
protected:
    ToolbarCommandList m_list = ToolbarCommandList::FromMenus(kMenus);
    ToolbarSetup m_setup;
    // Style 0 asks for neither a local nor a global file, so the tests work in memory and leave
    // the user's real settings alone.
    wxFileConfig m_config{wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0};
};

TEST_F(ToolbarSetupTest, TheStandardToolbarStartsHiddenWithTheCommandPaneCommands) {
    EXPECT_EQ(m_setup.ToolbarCount(), 1);
    EXPECT_FALSE(m_setup.IsShown(0));
    EXPECT_FALSE(m_setup.TextLabels(0));
    // FileSaveAs, InstrumentDisconnect and the two Measure commands are not in kMenus, so the
    // standard buttons do not depend on the command list.
    EXPECT_EQ(
        m_setup.Commands(0),
        (std::vector<int>{cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs, cmd::InstrumentConnect,
                          cmd::InstrumentDisconnect, cmd::MeasureDialog, cmd::MeasureRun}));
    // its buttons are fixed, its name is the window's
    EXPECT_FALSE(m_setup.AddCommand(0, cmd::AppExit, m_list));
    EXPECT_FALSE(m_setup.RemoveCommand(0, 0));
    EXPECT_FALSE(m_setup.DeleteUserToolbar(0));
    // Empty is the answer for an index that is no user toolbar; it says nothing about the text
    // "Mine".
    EXPECT_EQ(m_setup.RenameUserToolbar(0, "Mine"), ToolbarSetup::NameCheck::Empty);
    m_setup.SetShown(0, true);
    m_setup.SetTextLabels(0, true);
    EXPECT_TRUE(m_setup.IsShown(0));
    EXPECT_TRUE(m_setup.TextLabels(0));
}

TEST_F(ToolbarSetupTest, UserToolbarsTakeListedCommandsOnceAndMoveThem) {
    // Names are trimmed before they are stored, and a new user toolbar starts shown, unlike the
    // standard one.
    ASSERT_EQ(m_setup.AddUserToolbar("  Mine "), ToolbarSetup::NameCheck::Ok);
    EXPECT_EQ(m_setup.Name(1), "Mine");
    EXPECT_TRUE(m_setup.IsShown(1));
    EXPECT_TRUE(m_setup.AddCommand(1, cmd::AppExit, m_list));
    EXPECT_TRUE(m_setup.AddCommand(1, cmd::FileOpen, m_list));
    EXPECT_TRUE(m_setup.AddCommand(1, cmd::UserCalibration, m_list));
    EXPECT_FALSE(m_setup.AddCommand(1, cmd::AppExit, m_list)) << "twice";
    EXPECT_FALSE(m_setup.AddCommand(1, cmd::RecentFile1, m_list)) << "not listed";
    EXPECT_FALSE(m_setup.AddCommand(2, cmd::FileNew, m_list)) << "no such toolbar";
    // The list is AppExit, FileOpen, UserCalibration; moving index 2 by -1 swaps the last two.
    EXPECT_TRUE(m_setup.MoveCommand(1, 2, -1));
    EXPECT_EQ(m_setup.Commands(1), (std::vector<int>{cmd::AppExit, cmd::UserCalibration, cmd::FileOpen}));
    EXPECT_FALSE(m_setup.MoveCommand(1, 0, -1));
    EXPECT_FALSE(m_setup.MoveCommand(1, 2, 1));
    // Index 0 plus 2 would still land inside the three commands, yet it is refused: a move goes
    // one place at a time.
    EXPECT_FALSE(m_setup.MoveCommand(1, 0, 2));
    EXPECT_TRUE(m_setup.RemoveCommand(1, 0));
    // Two commands are left after the removal, so index 2 is one past the end.
    EXPECT_FALSE(m_setup.RemoveCommand(1, 2));
    EXPECT_EQ(m_setup.Commands(1), (std::vector<int>{cmd::UserCalibration, cmd::FileOpen}));
    EXPECT_TRUE(m_setup.DeleteUserToolbar(1));
    EXPECT_EQ(m_setup.ToolbarCount(), 1);
}

TEST_F(ToolbarSetupTest, NamesAreCheckedForNewToolbarsAndRenames) {
    ASSERT_EQ(m_setup.AddUserToolbar("A"), ToolbarSetup::NameCheck::Ok);
    ASSERT_EQ(m_setup.AddUserToolbar("B"), ToolbarSetup::NameCheck::Ok);
    EXPECT_EQ(m_setup.AddUserToolbar(" \t"), ToolbarSetup::NameCheck::Empty);
    // Trimming comes before the comparison, so "A " collides with "A".
    EXPECT_EQ(m_setup.AddUserToolbar("A "), ToolbarSetup::NameCheck::Taken);
    EXPECT_EQ(m_setup.AddUserToolbar(std::string(65, 'x')), ToolbarSetup::NameCheck::TooLong);
    EXPECT_EQ(m_setup.RenameUserToolbar(2, "A"), ToolbarSetup::NameCheck::Taken);
    // The check for taken names must skip the toolbar being renamed, or confirming an unchanged
    // name would fail.
    EXPECT_EQ(m_setup.RenameUserToolbar(2, "B"), ToolbarSetup::NameCheck::Ok) << "its own name";
    EXPECT_EQ(m_setup.RenameUserToolbar(2, "C"), ToolbarSetup::NameCheck::Ok);
    EXPECT_EQ(m_setup.Name(2), "C");
    const auto format = [](int n) { return "Custom " + std::to_string(n); };
    EXPECT_EQ(m_setup.SuggestName(format), "Custom 1");
    ASSERT_EQ(m_setup.AddUserToolbar("Custom 1"), ToolbarSetup::NameCheck::Ok);
    EXPECT_EQ(m_setup.SuggestName(format), "Custom 2");
    // The standard toolbar does not count towards the limit, hence the minus 1. The ASSERT also
    // ends the loop if an add is refused, since the count would then never grow.
    while (m_setup.ToolbarCount() - 1 < ToolbarSetup::kMaxUserToolbars)
        ASSERT_EQ(m_setup.AddUserToolbar(m_setup.SuggestName(format)), ToolbarSetup::NameCheck::Ok);
    EXPECT_EQ(m_setup.AddUserToolbar("Eleventh"), ToolbarSetup::NameCheck::TooMany);
    // a rename is no new toolbar
    EXPECT_EQ(m_setup.RenameUserToolbar(1, "Renamed"), ToolbarSetup::NameCheck::Ok);
    // Suggesting a name still works with the limit reached, and with a formatter that ignores its
    // number.
    EXPECT_EQ(m_setup.SuggestName([](int) { return std::string("Same"); }), "Same");
}

TEST_F(ToolbarSetupTest, TheChoiceComesBackFromTheSettingsFile) {
    m_setup.SetShown(0, true);
    m_setup.SetTextLabels(0, true);
    // wxFileConfig expands environment variables when reading and treats quotes specially, so this
    // name comes back intact only if saving and loading both allow for that.
    ASSERT_EQ(m_setup.AddUserToolbar("$HOME \"quoted\" 測定"), ToolbarSetup::NameCheck::Ok);
    m_setup.SetTextLabels(1, true);
    // Added against the menu order, so the reload has to keep the toolbar's own order.
    m_setup.AddCommand(1, cmd::UserCalibration, m_list);
    m_setup.AddCommand(1, cmd::FileNew, m_list);
    ASSERT_EQ(m_setup.AddUserToolbar("Hidden"), ToolbarSetup::NameCheck::Ok);
    m_setup.SetShown(2, false);
    m_setup.Save(m_config);

    // through the file's text, as the program reads it at the next start
    wxStringOutputStream out;
    ASSERT_TRUE(m_config.Save(out));
    wxStringInputStream in(out.GetString());
    wxFileConfig reread(in);
    ToolbarSetup loaded;
    loaded.Load(reread, m_list);
    EXPECT_EQ(loaded, m_setup);
    EXPECT_EQ(loaded.Name(1), "$HOME \"quoted\" 測定");

    // a second save leaves no slot of a deleted toolbar behind
    m_setup.DeleteUserToolbar(1);
    m_setup.Save(m_config);
    loaded.Load(m_config, m_list);
    EXPECT_EQ(loaded, m_setup);
    wxStringOutputStream written;
    ASSERT_TRUE(m_config.Save(written));
    // Comparing the setups would not reveal a stale User2: it would repeat the name "Hidden" and
    // be left out by Load as taken. Only the written text shows it.
    EXPECT_EQ(written.GetString().Find("User2"), wxNOT_FOUND) << written.GetString();
}

TEST_F(ToolbarSetupTest, DamagedValuesAreIgnoredAndTheDefaultsKept) {
    // not a settings file of ours: each value is judged on its own
    const char* text = "[Toolbars/Standard]\nShown=yes\nTextLabels=1\n"
                       "[Toolbars/User1]\nName=\nShown=1\nCommands=57600\n"
                       "[Toolbars/User2]\nName=Good\nShown=2\nTextLabels=1\nCommands=57600 x 57601\n"
                       "[Toolbars/User3]\nName=Good\nCommands=57600\n"
                       "[Toolbars/User4]\nName=Kept\nShown=0\nCommands=  57601 99999 57601 -3 32806\n"
                       "[Toolbars/User11]\nName=Beyond\n";
    wxStringInputStream in(wxString::FromUTF8(text));
    wxFileConfig config(in);
    ToolbarSetup loaded;
    loaded.AddUserToolbar("before"); // the load starts from the defaults
    loaded.Load(config, m_list);
    EXPECT_FALSE(loaded.IsShown(0)) << "Shown=yes keeps hidden";
    EXPECT_TRUE(loaded.TextLabels(0));
    // The standard toolbar plus User2 and User4. Accepted slots close up, so User4 is found at
    // index 2.
    ASSERT_EQ(loaded.ToolbarCount(), 3) << "no name, a taken name and slot 11 are left out";
    EXPECT_EQ(loaded.Name(1), "Good");
    EXPECT_TRUE(loaded.IsShown(1)) << "Shown=2 keeps the default";
    EXPECT_TRUE(loaded.TextLabels(1));
    // One unreadable word discards the whole list, even the valid 57600 before it, but the toolbar
    // itself stays.
    EXPECT_TRUE(loaded.Commands(1).empty()) << "a list with a word in it is no list";
    EXPECT_EQ(loaded.Name(2), "Kept");
    EXPECT_FALSE(loaded.IsShown(2));
    // Readable numbers are judged one by one: 99999 and -3 are not listed and the second 57601 is
    // a repeat, which leaves 57601 and 32806 in file order.
    EXPECT_EQ(loaded.Commands(2), (std::vector<int>{cmd::FileOpen, cmd::UserCalibration}));
}

} // namespace
} // namespace zy
