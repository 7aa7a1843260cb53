/*
 * Checks how evaluation results become the texts of the result grids and of the copied summary. A
 * grid number gives a list of rows, and a row's text comes from its format and a results record,
 * or is a dash while there is no record. The formats are tried first on bare values, then through
 * the rows of the grids.
 */
#include "app/mura/MuraResultTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using zy::MuraValueFormat;

TEST(MuraResultTexts, FormatsByKind) {
    struct Case {
        double value;
        MuraValueFormat format;
        const char* text;
    };
    // NaN and both infinities must come out as a dash, each tried with a different format. Percent
    // multiplies by 100, and Count rounds, so 1523.6 gives 1524 and not 1523.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{0.1234, MuraValueFormat::Percent, "12.34%"}, Case{1523.6, MuraValueFormat::Count, "1524"},
          Case{0.5, MuraValueFormat::Fixed2, "0.50"}, Case{nan, MuraValueFormat::Fixed2, "-"},
          Case{inf, MuraValueFormat::Percent, "-"}, Case{-inf, MuraValueFormat::Count, "-"}})
        EXPECT_EQ(zy::FormatMuraValue(c.value, c.format), c.text) << c.value;
}

TEST(MuraResultTexts, UnevenChromaShowsZeroOnlyAfterARun) {
    const auto& rows = zy::MuraGridRows(1100);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].labelId, 40052);
    // A null record means that nothing has run and gives a dash, while a default record holds 0
    // and shows it as a number.
    EXPECT_EQ(zy::MuraRowText(rows[0], nullptr), "-");
    zy::MuraResults r;
    EXPECT_EQ(zy::MuraRowText(rows[0], &r), "0.00");
}

TEST(MuraResultTexts, GridsShowTheirFieldsAndDashesBeforeAnyRun) {
    zy::MuraResults r;
    r.overall3 = 4.567;
    r.lEdge1 = 812;
    r.lEdge2 = 0.0025;
    r.dark3 = std::nan("");
    EXPECT_EQ(zy::MuraRowText(zy::MuraGridRows(1092)[1], &r), "4.57"); // GMEV first
    EXPECT_EQ(zy::MuraRowText(zy::MuraGridRows(1094)[0], &r), "812");
    EXPECT_EQ(zy::MuraRowText(zy::MuraGridRows(1094)[1], &r), "0.25%");
    EXPECT_EQ(zy::MuraRowText(zy::MuraGridRows(1096)[2], &r), "-");
    for (int grid : {1092, 1094, 1095, 1096, 1097, 1098, 1099})
        for (const auto& row : zy::MuraGridRows(grid)) {
            if (row.format != MuraValueFormat::Heading) {
                EXPECT_EQ(zy::MuraRowText(row, nullptr), "-") << grid;
            }
        }
    EXPECT_TRUE(zy::MuraGridRows(1093).empty());
}

TEST(MuraResultTexts, SummaryCopyIsTwelveLinesWithHeadingsEndingInATab) {
    zy::MuraResults r;
    const std::string text = zy::MuraSummaryCopyText(&r, [](int id) { return std::to_string(id); });
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The last line ends without a newline, so the loop leaves it over. A newline at the end of
    // the text would add an empty thirteenth line here.
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "40037\t");
    EXPECT_EQ(lines[4], "40026\t");
    EXPECT_EQ(lines[8], "40033\t");
    EXPECT_EQ(lines[1], "40038\t0.00");
    EXPECT_EQ(lines[5], "40011\t0.00%");
}

} // namespace
