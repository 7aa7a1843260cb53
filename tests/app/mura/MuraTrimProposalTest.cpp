/*
 * Checks the trim rectangle proposed from an evaluation range, its display text, and the list of
 * data files that is stepped through. The list receives its existence check and its error report
 * as callbacks, so the tests need no files on disk. A step removes each missing file it meets and
 * carries on, which shifts the indexes behind it.
 */
#include "app/mura/MuraTrimProposal.h"
#include "app/mura/MuraDataList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using zy::MuraTrimRect;

TEST(MuraTrimProposal, ScalesFoundRangesAndFallsBackToTheWholeImage) {
    struct Case {
        tagEvalRangeRect range;
        std::int16_t mode;
        int size;
        MuraTrimRect trim;
    };
    // Mode 1 scales the range from the data size to 980: at size 490 the factor is 2 and 349
    // becomes 698, at 196 it is 5 and 69 becomes 345. A side shorter than 100 pixels after scaling
    // gives the whole image: 0 to 98 is 99 high and falls back, 10 to 109 is exactly 100 and
    // stays.
    for (const Case& c : {
             Case{{100, 100, 349, 299}, 1, 490, {200, 200, 698, 598}}, // found on 490 data
             Case{{100, 100, 349, 299}, 0, 490, {100, 100, 349, 299}}, // hand-made: 980 pixels already
             Case{{20, 30, 69, 99}, 1, 196, {100, 150, 345, 495}},
             Case{{0, 0, 59, 499}, 0, 980, {0, 0, 979, 979}}, // 60 x 500
             Case{{0, 0, 499, 98}, 1, 980, {0, 0, 979, 979}},
             Case{{10, 10, 109, 109}, 1, 980, {10, 10, 109, 109}},
         }) {
        EXPECT_EQ(zy::ProposeMuraTrim(c.range, c.mode, c.size), c.trim) << c.range.left << " mode " << c.mode;
    }
}

TEST(MuraTrimProposal, TextShowsCornersAndSizes) {
    // Both edges count towards a size, 979 - 0 + 1 = 980, and coordinates are padded to three
    // digits.
    EXPECT_EQ(zy::MuraTrimText({0, 0, 979, 979}, "W", "H"), "(000,000) (979,979)\nW - 980 H - 980");
    EXPECT_EQ(zy::MuraTrimText({200, 5, 698, 598}, "W", "H"), "(200,005) (698,598)\nW - 499 H - 594");
}

TEST(MuraDataList, NextDropsAMissingFileAndShowsTheOneAfter) {
    zy::MuraDataList list({"A", "B", "C", "D"});
    std::vector<std::string> errors;
    const std::set<std::string> present{"A", "C", "D"};
    auto exists = [&](const std::filesystem::path& p) { return present.contains(p.string()); };
    auto missing = [&](const std::filesystem::path& p) { errors.push_back(p.string()); };
    // The list starts at A. B is reported and removed, so C moves up to index 1 and becomes
    // current.
    ASSERT_TRUE(list.Next(exists, missing));
    EXPECT_EQ(errors, std::vector<std::string>{"B"});
    EXPECT_EQ(list.Paths().size(), 3u);
    EXPECT_EQ(list.Paths()[list.CurrentIndex()], "C");
    EXPECT_TRUE(list.CanGoBack());
    EXPECT_TRUE(list.CanGoForward());
    ASSERT_TRUE(list.Next(exists, missing));
    EXPECT_EQ(list.Paths()[list.CurrentIndex()], "D");
    EXPECT_FALSE(list.CanGoForward());
}

TEST(MuraDataList, StepsBackPastMissingFilesAndSurvivesAnEmptiedList) {
    zy::MuraDataList list({"A", "B", "C"});
    auto none = [](const std::filesystem::path&) { return false; };
    auto notB = [](const std::filesystem::path& p) { return p != "B"; };
    int errors = 0;
    auto missing = [&](const std::filesystem::path&) { ++errors; };
    ASSERT_TRUE(list.Next(notB, missing)); // B missing: C follows
    EXPECT_EQ(list.Paths()[list.CurrentIndex()], "C");
    ASSERT_TRUE(list.Previous(notB, missing));
    EXPECT_EQ(list.Paths()[list.CurrentIndex()], "A");
    EXPECT_EQ(errors, 1);
    // The step returns true although the list is now empty, so a caller has to look at Paths()
    // before using CurrentIndex(), which is back at 0.
    EXPECT_TRUE(list.Next(none, missing)); // C then A missing
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(list.Paths().empty());
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_FALSE(list.CanGoBack());
    EXPECT_FALSE(list.CanGoForward());
}

} // namespace
