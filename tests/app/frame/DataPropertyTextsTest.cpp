/*
 * Checks the texts that the properties pane shows for a data record. BuildDataProperties turns a
 * record and a set of text callbacks into a grid of three groups, and PropertyCopyText flattens
 * that grid into one text. The helpers supply callbacks with recognisable answers, a measured
 * record that the tests vary, and a lookup of rows by the id of their name. The last test follows
 * an imported date from its text through DataFile and DataManager's formatting into the pane.
 */
#include "app/frame/DataPropertyTexts.h"

#include "app/core/DataFile.h"
#include "app/core/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every text is "s<id>", so a test sees which string a row took.
zy::PropertyTextSources Sources(std::vector<std::pair<int, double>>* asked = nullptr,
                                std::vector<int>* models = nullptr) {
    zy::PropertyTextSources sources;
    sources.text = [](int id) { return "s" + std::to_string(id); };
    // The callback copies the two pointers, so the vectors they point to must outlive the returned
    // sources. A null pointer means that the calls are not recorded.
    sources.exposureText = [asked, models](int kind, int row, double frequency, int model) {
        if (asked != nullptr) asked->push_back({kind, frequency});
        if (models != nullptr) models->push_back(model);
        return "row" + std::to_string(row);
    };
    // The decimal character is appended, so a test can see which one was handed over: lens 0 and
    // index 0 give "0/0," in a comma locale.
    sources.focusText = [](int index, int lens, char decimal) {
        return std::to_string(lens) + "/" + std::to_string(index) + decimal;
    };
    // A fixed locale keeps the decimal point in the expected texts whatever the machine is set to.
    sources.localeName = "C";
    return sources;
}

// The result refers into the grid. When the grid is a temporary, as in
// Row(BuildDataProperties(...), 2).value, it must be used within the same statement.
const zy::PropertyRow& Row(const zy::PropertyGrid& grid, int id) {
    for (const auto& group : grid)
        for (const auto& row : group.rows)
            if (row.nameId == id) return row;
    // There is no row to refer to, so the lookup throws, and the test framework reports that as a
    // failure of the running test.
    throw std::runtime_error("no row " + std::to_string(id));
}

zy::DataRecord Measured() {
    zy::DataRecord record;
    record.xyz.clear();
    record.kind = 1;
    record.instrumentSerial = 1234567;
    record.instrumentModel = 1;
    // Single digits are chosen on purpose for the time check: the pane writes them without leading
    // zeros, as 9:5:3.
    record.hour = 9;
    record.minute = 5;
    record.second = 3;
    record.dataSettings.invalidPixelExclusion = 1;
    record.dataSettings.channel = 0;
    record.dataSettings.invalidPixelThreshold = 5.0f;
    return record;
}

TEST(DataPropertyTexts, MeasuredDataFillsThreeGroupsOfTwentyOneRows) {
    const zy::DataRecord record = Measured();
    const zy::PropertyGrid grid = zy::BuildDataProperties(&record, Sources());
    const std::string text = zy::PropertyCopyText(grid);
    // Three group titles and 21 rows take one line each, which makes 24. A tab stands between name
    // and value, so the titles have none and the count is 21.
    EXPECT_EQ(24, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(21, std::count(text.begin(), text.end(), '\t'));
    EXPECT_EQ("\r\n", text.substr(text.size() - 2));
    // Position 0 means the text begins with this: the first group's title alone on its line, then
    // its first row.
    EXPECT_EQ(0u, text.find("s61239\r\ns61241\ts61260\r\n"));
    EXPECT_EQ("s295 : 5.00%", Row(grid, 82).value);
    EXPECT_EQ("1234567", Row(grid, 61248).value);
    EXPECT_EQ("s136", Row(grid, 61247).value);
    // The value is date and time with a blank between them. The part after the last blank is
    // compared, because Measured sets no date.
    EXPECT_EQ("9:5:3", Row(grid, 269).value.substr(Row(grid, 269).value.rfind(' ') + 1));
    EXPECT_EQ("s85", Row(grid, 170).value);
    EXPECT_TRUE(zy::HasPropertyText(grid));
    for (const auto& group : grid)
        for (const auto& row : group.rows)
            EXPECT_TRUE(row.enabled) << row.nameId;
}

TEST(DataPropertyTexts, SynchronisationDecidesFrequencyTextAndListKind) {
    std::vector<std::pair<int, double>> asked;
    std::vector<int> models;
    zy::DataRecord record = Measured();
    record.measureCondition.syncMode = 0;
    // With syncMode 0 the row shows a fixed string; with 1 it shows the frequency itself with four
    // decimals.
    EXPECT_EQ("s17", Row(zy::BuildDataProperties(&record, Sources(&asked, &models)), 2).value);
    record.measureCondition.syncMode = 1;
    record.measureCondition.syncFrequency = 60.0;
    record.instrumentModel = 0;
    EXPECT_EQ("60.0000", Row(zy::BuildDataProperties(&record, Sources(&asked, &models)), 2).value);
    // Each build asks for the exposure text once, with list kind 4 for syncMode 0 and kind 5 for
    // syncMode 1. The first 60.0 was not set by this test; it is what the untouched record leads
    // to.
    EXPECT_EQ((std::vector<std::pair<int, double>>{{4, 60.0}, {5, 60.0}}), asked);
    // The shutter list is the one of the model that took the data.
    EXPECT_EQ((std::vector<int>{1, 0}), models);
}

TEST(DataPropertyTexts, OtherKindsLeaveGroupsEmptyAndDisabled) {
    zy::DataRecord record = Measured();
    record.kind = 3;
    zy::PropertyGrid grid = zy::BuildDataProperties(&record, Sources());
    EXPECT_EQ("s61261", Row(grid, 61241).value);
    for (std::size_t g : {1u, 2u})
        for (const auto& row : grid[g].rows) {
            EXPECT_EQ("", row.value) << row.nameId;
            EXPECT_FALSE(row.enabled) << row.nameId;
        }
    // Empty rows are still copied with their name and tab, so the count stays the same as for
    // measured data.
    EXPECT_EQ(21, std::ranges::count(zy::PropertyCopyText(grid), '\t'));

    // For kind 2 the exposure row comes from the record's own shutterText, not from the
    // exposureText callback. Blanks and tabs in front are dropped, and a text of nothing else
    // becomes empty.
    record.kind = 2;
    record.shutterText = u"  \t1/60 s";
    grid = zy::BuildDataProperties(&record, Sources());
    EXPECT_EQ("1/60 s", Row(grid, 4).value);
    record.shutterText = u"  \t ";
    EXPECT_EQ("", Row(zy::BuildDataProperties(&record, Sources()), 4).value);
    EXPECT_FALSE(Row(grid, 61248).enabled);

    record.kind = 1;
    // Row 61249 depends on the serial number although it is not the serial row, which is 61248: a
    // serial of 0 empties it.
    record.instrumentSerial = 0;
    EXPECT_EQ("", Row(zy::BuildDataProperties(&record, Sources()), 61249).value);
}

// The exposure list pads its rows into columns ("%8s  %9s  %8s"); the pane shows the text from its
// first letter, its columns two blanks apart, so that its end is not pushed out of a narrow pane.
TEST(DataPropertyTexts, TheExposureRowDropsTheListsColumnPadding) {
    zy::PropertyTextSources sources = Sources();
    sources.exposureText = [](int, int, double, int) {
        // The three blanks before "ND" shrink to two, while the single blank inside "ND 50.0%"
        // stays and the one at the end goes.
        return std::string("    1/64   ND 50.0%   Gain x1 ");
    };
    zy::DataRecord record = Measured();
    EXPECT_EQ("1/64  ND 50.0%  Gain x1", Row(zy::BuildDataProperties(&record, sources), 4).value);
    // The text stored in a record of kind 2 goes through the same clean-up, here with a tab in
    // front and a gap of five blanks.
    record.kind = 2;
    record.shutterText = u"\t  1/4000     ND 0.0%";
    EXPECT_EQ("1/4000  ND 0.0%", Row(zy::BuildDataProperties(&record, sources), 4).value);
}

TEST(DataPropertyTexts, EmptyGridNamesTheFourthConditionRowApart) {
    const zy::PropertyGrid grid = zy::BuildDataProperties(nullptr, Sources());
    EXPECT_FALSE(zy::HasPropertyText(grid));
    // Without a record the grid still has its named rows. This one is found by position, because
    // its name id is the very thing checked.
    EXPECT_EQ(61243, grid[1].rows[3].nameId);
    EXPECT_FALSE(grid[0].rows[0].enabled);
}

TEST(DataPropertyTexts, CommaLocaleGivesDecimalCommas) {
    zy::PropertyTextSources sources = Sources();
    sources.localeName = "de_DE.UTF-8";
    zy::DataRecord record = Measured();
    record.measureCondition.syncMode = 1;
    record.measureCondition.syncFrequency = 59.94;
    const zy::PropertyGrid grid = zy::BuildDataProperties(&record, sources);
    // A point in this value means the locale could not be applied, so there would be nothing to
    // learn about commas.
    if (Row(grid, 61351).value == "100.00") GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ("100,00", Row(grid, 61351).value);
    EXPECT_EQ("59,9400", Row(grid, 2).value);
    EXPECT_EQ("s295 : 5,00%", Row(grid, 82).value);
    EXPECT_EQ("0/0,", Row(grid, 8).value);
}

} // namespace

// An imported date that is not six numbers making a date (30 February neither) is unknown: the record
// keeps no date, and the data list and the properties pane both show it empty, never a day rolled
// back to 1999 or on to March.
TEST(DataPropertyTexts, AnImportedDateThatIsNoDateShowsEmptyInTheListAndThePane) {
    // Blanks around the numbers are accepted, while a wrong count, another separator or a part out
    // of range is not. The cases with 29 February turn on the leap year: years 12 and 0 have that
    // day, year 11 has not.
    const struct {
        const char* text;
        bool known;
    } cases[] = {{"12,3,4,5,6,7", true},
                 {" 24, 12, 31, 23, 59, 59 ", true},
                 {"", false},
                 {"2012/03/04 05:06:07", false},
                 {"12,3,4", false},
                 {"12,3,4,5,6,7,8", false},
                 {"12,13,4,5,6,7", false},
                 {"12,0,0,0,0,0", false},
                 {"a,b,c,d,e,f", false},
                 {"12,3,4,25,6,7", false},
                 {"11,2,30,7,8,9", false},
                 {"11,2,29,7,8,9", false},
                 {"12,2,29,7,8,9", true},
                 {"0,2,29,7,8,9", true},
                 {"11,9,31,7,8,9", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        zy::DataFile file;
        file.SetDateFromText(c.text);
        EXPECT_EQ(c.known, file.HasKnownDateTime());
        std::tm time{};
        file.GetDateTime(time);
        std::string date, clock;
        zy::DataManager::FormatDateTime(time, date, clock);
        EXPECT_EQ(c.known, !date.empty()) << date;
        EXPECT_EQ(c.known, !clock.empty()) << clock;
        // No case has a 99 in its date, so finding one means that an unknown date was turned into
        // a day of a year such as 1999.
        EXPECT_EQ(date.find("99"), std::string::npos) << date;
        zy::DataRecord record = Measured();
        // All six fields are copied, overwriting the time set by Measured, so the pane judges
        // exactly what the import left in the file object.
        record.year = file.year;
        record.month = file.month;
        record.day = file.day;
        record.hour = file.hour;
        record.minute = file.minute;
        record.second = file.second;
        const zy::PropertyGrid grid = zy::BuildDataProperties(&record, Sources());
        EXPECT_EQ(c.known, !Row(grid, 269).value.empty()) << Row(grid, 269).value;
    }
}
