/*
 * Checks how a long message is cut to a given number of rows and columns: lines are kept from the
 * top, and a closing line made by a callback counts the hidden ones.
 */
#include "app/core/MessageRows.h"

#include <gtest/gtest.h>

#include <string>

using namespace zy;

namespace {

std::string More(int hidden) {
    return "and " + std::to_string(hidden) + " more";
}

std::string Lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i == from ? "" : "\n") + ("f" + std::to_string(i));
    return text;
}

TEST(MessageRows, ALongTextKeepsItsFirstLinesAndCountsTheOthers) {
    const std::string wide = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB"; // four katakana
    const struct {
        const char* what;
        std::string text;
        int rows, columns;
        std::string fitted;
    } cases[] = {
        {"fits", "Failed\n\n" + Lines(1, 3), 5, 40, "Failed\n\n" + Lines(1, 3)},
        {"one row too many", Lines(1, 6), 5, 40, Lines(1, 4) + "\nand 2 more"},
        {"sixty names", "Failed\n\n" + Lines(1, 60), 10, 40, "Failed\n\n" + Lines(1, 7) + "\nand 53 more"},
        // 20 columns wrap onto two rows of 10
        {"long lines wrap", std::string(20, 'a') + "\n" + std::string(20, 'b') + "\nc", 4, 10,
         std::string(20, 'a') + "\nand 2 more"},
        // wide characters take two columns each: 8 columns, one row of 8
        {"wide characters", wide + "\n" + wide + "\n" + wide, 2, 8, wide + "\nand 2 more"},
        {"one endless line", std::string(100, 'x'), 3, 10, std::string(17, 'x') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The notice needs a row of its own: sixty names in 10 rows leave Failed, a blank row and
        // f1 to f7, so the callback gets 60 - 7 = 53.
        EXPECT_EQ(c.fitted, FitMessageRows(c.text, c.rows, c.columns, More));
    }
    // Columns are not bytes: these four characters take 12 bytes but 8 columns, and the text below
    // takes 4 bytes but 3 columns.
    EXPECT_EQ(8, MessageColumns(wide));
    EXPECT_EQ(3, MessageColumns("a\xC3\xA9z"));
}

} // namespace
