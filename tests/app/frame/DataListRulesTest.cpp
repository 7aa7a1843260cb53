/*
 * Checks the rules behind the data list without its window: the order of sorted rows, the renaming
 * of data files, the use of a stored column order and the row a refresh opens. Sorting is checked
 * through vectors of indices into the unsorted entries, so the entries themselves stay in place.
 * The rename test works on real files in a temporary folder that is made and removed around it.
 */
#include "app/frame/DataListRules.h"

#include "app/core/DataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

zy::DataCatalogEntry Entry(std::string path, std::string date, std::u16string name) {
    zy::DataCatalogEntry entry;
    entry.path = std::move(path);
    entry.dateTime = std::move(date);
    entry.dataName = std::move(name);
    return entry;
}

std::string DateText(int day, int hour) {
    // The text comes from DataManager's own formatting, not from a literal, so the sort test reads
    // dates in the form DataManager writes. In std::tm years count from 1900 and months from 0, so
    // month 11 is December.
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = day;
    time.tm_hour = hour;
    std::string date, clock;
    zy::DataManager::FormatDateTime(time, date, clock);
    return date + " " + clock;
}

TEST(DataListRules, SortsTitlesNaturallyAndDatesByValue) {
    const std::vector<zy::DataCatalogEntry> entries{Entry("/p/DATA10.dzy", DateText(3, 9), u"b"),
                                                    Entry("/p/data2.dzy", DateText(3, 9), u"A"),
                                                    Entry("/p/DATA1.dzy", DateText(1, 23), u"c")};
    // Digits compare as numbers and letter case is ignored, which gives DATA1, data2, DATA10. A
    // plain text comparison would put DATA10 before data2.
    EXPECT_EQ((std::vector<std::size_t>{2, 1, 0}), zy::SortDataRows(entries, 0, true));
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 2}), zy::SortDataRows(entries, 0, false));
    // Equal dates keep their order in both directions.
    EXPECT_EQ((std::vector<std::size_t>{2, 0, 1}), zy::SortDataRows(entries, 1, true));
    // Rows 0 and 1 share a date. Reversing the ascending result {2, 0, 1} would give {1, 0, 2}, so
    // the direction has to be part of the comparison and the sort stable.
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 2}), zy::SortDataRows(entries, 1, false));
    EXPECT_EQ((std::vector<std::size_t>{1, 0, 2}), zy::SortDataRows(entries, 2, true));
    // There is no column 7 to sort by, and the rows come back in their given order.
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 2}), zy::SortDataRows(entries, 7, true));
    EXPECT_EQ(0, zy::ParseCatalogDateTime("no date"));
}

class RenameTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs at the same time out of each other's folder.
        m_folder = fs::temp_directory_path() / ("zy-rename-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        // Each file contains its own first name, so after a rename the content tells which file is
        // behind a name. The temporary stream is closed at the end of its statement, before a test
        // reads the file.
        for (const char* name : {"DATA1.dzy", "DATA2.dzy"})
            std::ofstream(m_folder / name) << name;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string Content(const char* name) {
        // A missing file gives an empty string, which differs from the content of both files.
        std::ifstream in(m_folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_folder;
};

TEST_F(RenameTest, NeverReplacesAnExistingFile) {
    const std::string folder = m_folder.string();
    EXPECT_EQ(zy::RenameResult::TargetExists, zy::RenameDataFile(folder, "DATA1", "DATA2"));
    EXPECT_EQ("DATA1.dzy", Content("DATA1.dzy"));
    EXPECT_EQ("DATA2.dzy", Content("DATA2.dzy"));
    EXPECT_EQ(zy::RenameResult::InvalidName, zy::RenameDataFile(folder, "DATA1", "a/b"));
    EXPECT_EQ(zy::RenameResult::Unchanged, zy::RenameDataFile(folder, "DATA1", "DATA1"));
    // A change of letter case alone must count as a rename and not as TargetExists, even on a file
    // system that takes both names for the same file.
    EXPECT_EQ(zy::RenameResult::Renamed, zy::RenameDataFile(folder, "DATA1", "data1"));
    EXPECT_EQ("DATA1.dzy", Content("data1.dzy"));
    EXPECT_EQ(zy::RenameResult::Failed, zy::RenameDataFile(folder, "missing", "other"));
}

TEST(DataListRules, StoredColumnOrderIsUsedOnlyWhenItIsEachColumnOnce) {
    using Order = std::vector<std::int16_t>;
    struct Case {
        // A stored order counts when stored is 1 and count equals the present number of columns,
        // the 3 in the call below. Otherwise the plain order 0, 1, 2 is expected.
        std::int16_t stored, count;
        Order order;
        std::vector<int> expected;
    } cases[] = {
        {1, 3, {2, 0, 1}, {2, 0, 1}},
        {1, 3, {1, 2, 0, 9}, {1, 2, 0}}, // entries beyond the count are ignored
        {0, 3, {2, 0, 1}, {0, 1, 2}},    // not stored
        {1, 2, {1, 0}, {0, 1, 2}},       // another column count
        {1, 3, {0, 0, 1}, {0, 1, 2}},    // a column twice
        {1, 3, {0, 1, -4}, {0, 1, 2}},   // a column that does not exist
        {1, 3, {0, 1}, {0, 1, 2}},       // fewer entries than the count
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, zy::StoredColumnOrder(c.stored, c.count, c.order, 3)) << c.order.size();
}

// A refresh opens the row selected before while its file is there (its title as a beginning,
// letter case aside), else the first row.
TEST(DataListRules, RefreshOpensTheRowSelectedBeforeElseTheFirst) {
    // "DATA2" is a beginning of both data2 and DATA20, and row 1 is expected as the first that
    // fits. "DATA20" passes over data2, which is shorter.
    const std::vector<std::string> titles{"DATA1", "data2", "DATA20"};
    struct Case {
        std::string selected;
        int expected;
    } cases[] = {
        {"DATA2", 1},  // still there, other letter case
        {"DATA20", 2}, // exact
        {"DATA3", 0},  // gone: the first row
        {"", 0},       // none was selected
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, zy::RefreshedRow(titles, c.selected)) << c.selected;
    // With no rows there is no first row to fall back on, and -1 tells this apart from row 0.
    EXPECT_EQ(-1, zy::RefreshedRow({}, "DATA1"));
}

} // namespace
