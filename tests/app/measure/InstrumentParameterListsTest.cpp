/*
 * Checks InstrumentParameterLists against a fake text source that answers every id with "#" plus
 * that id, so an expected entry shows which string id it came from. Lists are fetched by number
 * through List. The contents of lists 1, 4 and 5 follow the lens type, the model variant and the
 * synchronisation frequency, so each test sets that state before it asks for the list. The last
 * test drops the fake and reads the real resource library.
 */
#include "app/measure/InstrumentParameterLists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using zy::InstrumentParameterLists;
using zy::ParameterChoice;

// Texts "#<id>", counting the look-ups of each id.
struct CountingTexts {
    std::map<int, int> loads;
    // The returned function keeps a pointer to this object, so the object must outlive the lists
    // built from it; each test declares it first.
    InstrumentParameterLists::TextSource Source() {
        return [this](int id) -> std::optional<std::string> {
            ++loads[id];
            return "#" + std::to_string(id);
        };
    }
};

// Builds the expected line: three right-aligned columns with two spaces between them. The widths
// are minimums, so "ND 1.5%" gets two leading blanks, while the 12 characters of "   1/30.0000"
// pass through uncut.
std::string Entry(const char* shutter, const char* nd, const char* gain) {
    char text[96];
    std::snprintf(text, sizeof text, "%8s  %9s  %8s", shutter, nd, gain);
    return text;
}

std::vector<ParameterChoice> List(InstrumentParameterLists& lists, int list) {
    // The stale entry proves that GetList replaces the old contents; without it, the checks for
    // empty lists would pass even if the vector were left untouched.
    std::vector<ParameterChoice> out{{99, "stale"}};
    EXPECT_EQ(1, lists.GetList(list, out));
    return out;
}

TEST(InstrumentParameterLists, FixedListsAreBuiltOnceWithTheirIds) {
    CountingTexts texts;
    InstrumentParameterLists lists(texts.Source());
    struct Case {
        int list, count, firstId;
    };
    // Ids run on from firstId: list 0 has five entries, so it needs 50001 to 50005 with the values
    // 0 to 4.
    const Case cases[] = {{0, 5, 50001}, {2, 3, 50051}, {3, 2, 50056},
                          {6, 4, 50086}, {7, 4, 50076}, {8, 3, 50081}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const auto entries = List(lists, c.list);
        ASSERT_EQ(std::size_t(c.count), entries.size());
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(i, entries[std::size_t(i)].value);
            EXPECT_EQ("#" + std::to_string(c.firstId + i), entries[std::size_t(i)].text);
        }
    }
    List(lists, 0);
    EXPECT_EQ(1, texts.loads[50001]);
    // List 4 is built afresh on every request.
    const int gainLoads = texts.loads[50071];
    List(lists, 4);
    List(lists, 4);
    // Two requests must add at least two look-ups of 50071; a single one shared by both would give
    // gainLoads + 1 and fail.
    EXPECT_GT(texts.loads[50071], gainLoads + 1);
}

TEST(InstrumentParameterLists, LensListFollowsTheLensType) {
    CountingTexts texts;
    InstrumentParameterLists lists(texts.Source());
    EXPECT_TRUE(List(lists, 1).empty());
    lists.SetLensTypeField(2);
    ASSERT_EQ(1, lists.SetLensType(2));
    auto entries = List(lists, 1);
    ASSERT_EQ(12u, entries.size());
    EXPECT_EQ(11, entries[11].value);
    EXPECT_EQ("#50031", entries[0].text);
    EXPECT_EQ("#50042", entries[11].text);
    const int counts[] = {9, 6, 12, 1, 1};
    const char* firstTexts[] = {"#50011", "#50021", "#50031", "#50046", "#50047"};
    for (int lens = 0; lens < 5; ++lens) {
        lists.SetLensTypeField(lens);
        ASSERT_EQ(1, lists.SetLensType(lens));
        entries = List(lists, 1);
        EXPECT_EQ(std::size_t(counts[lens]), entries.size());
        EXPECT_EQ(firstTexts[lens], entries[0].text);
    }
    // A refused lens type empties the list instead of leaving the one entry of lens type 4 in
    // place.
    EXPECT_EQ(-1600, lists.SetLensType(5));
    EXPECT_TRUE(List(lists, 1).empty());
}

TEST(InstrumentParameterLists, ExposureListOfBothModelVariants) {
    CountingTexts texts;
    InstrumentParameterLists lists(texts.Source());
    lists.SetModelVariant(1);
    auto entries = List(lists, 4);
    // Three runs make up the 19 rows: 0 to 4 lengthen the shutter from 1/2048 to 1/128 at the
    // weakest ND, 5 to 11 hold 1/64 while ND rises to 100%, and 12 to 18 lengthen the shutter
    // again up to 2/1.
    ASSERT_EQ(19u, entries.size());
    EXPECT_EQ(Entry("1/2048", "ND 1.5%", "#50071"), entries[0].text);
    EXPECT_EQ(Entry("1/1024", "ND 1.5%", "#50071"), entries[1].text);
    EXPECT_EQ(Entry("1/128", "ND 1.5%", "#50071"), entries[4].text);
    const char* nd[] = {"ND 1.5%", "ND 3.0%", "ND 6.0%", "ND 12.5%", "ND 25.0%", "ND 50.0%", "ND 100.0%"};
    for (int row = 5; row <= 11; ++row)
        EXPECT_EQ(Entry("1/64", nd[row - 5], "#50071"), entries[std::size_t(row)].text) << row;
    EXPECT_EQ(Entry("1/2", "ND 100.0%", "#50071"), entries[16].text);
    EXPECT_EQ(Entry("1/1", "ND 100.0%", "#50071"), entries[17].text);
    EXPECT_EQ(Entry("2/1", "ND 100.0%", "#50071"), entries[18].text);
    EXPECT_EQ(18, entries[18].value);

    lists.SetModelVariant(0);
    entries = List(lists, 4);
    // Variant 0 stops at 1/1 and goes on by raising the gain text, so rows 17 to 19 differ only in
    // their last column.
    ASSERT_EQ(20u, entries.size());
    EXPECT_EQ(Entry("1/1", "ND 100.0%", "#50071"), entries[17].text);
    EXPECT_EQ(Entry("1/1", "ND 100.0%", "#50072"), entries[18].text);
    EXPECT_EQ(Entry("1/1", "ND 100.0%", "#50073"), entries[19].text);
}

// Returns the complete entry texts, not just the shutter column, after checking that the values
// count up from 0 without gaps.
std::vector<std::string> SyncShutters(InstrumentParameterLists& lists, double hertz) {
    EXPECT_EQ(1, lists.RebuildSyncList(hertz));
    std::vector<std::string> shutters;
    int position = 0;
    for (const ParameterChoice& entry : List(lists, 5)) {
        EXPECT_EQ(position++, entry.value);
        shutters.push_back(entry.text);
    }
    return shutters;
}

TEST(InstrumentParameterLists, SynchronisedListsForTheirFrequencies) {
    CountingTexts texts;
    InstrumentParameterLists lists(texts.Source());
    EXPECT_TRUE(List(lists, 5).empty());
    lists.SetModelVariant(1);

    const char* nd[] = {"ND 1.5%", "ND 3.0%", "ND 6.0%", "ND 12.5%", "ND 25.0%", "ND 50.0%"};
    auto sixty = SyncShutters(lists, 60.0);
    // The shutter's denominator is half the frequency: 60 Hz gives 30. Six ND steps at 1/30 are
    // followed by six doublings from 1/30 to 32/30 at full ND, 12 rows in all.
    ASSERT_EQ(12u, sixty.size());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Entry("   1/30.0000", nd[i], "#50071"), sixty[std::size_t(i)]);
    EXPECT_EQ(Entry("   1/30.0000", "ND 100.0%", "#50071"), sixty[6]);
    EXPECT_EQ(Entry("   2/30.0000", "ND 100.0%", "#50071"), sixty[7]);
    EXPECT_EQ(Entry("  32/30.0000", "ND 100.0%", "#50071"), sixty[11]);

    auto fast = SyncShutters(lists, 2000.0);
    // At 2000 Hz the shutter first doubles from 1 to 8 at the weakest ND (4 rows), then ND rises
    // at 16/1000 (6 rows), then 16 to 1024 follow at full ND (7 rows).
    ASSERT_EQ(17u, fast.size());
    EXPECT_EQ(Entry("   1/1000.0000", "ND 1.5%", "#50071"), fast[0]);
    EXPECT_EQ(Entry("   8/1000.0000", "ND 1.5%", "#50071"), fast[3]);
    EXPECT_EQ(Entry("  16/1000.0000", "ND 1.5%", "#50071"), fast[4]);
    EXPECT_EQ(Entry("  16/1000.0000", "ND 50.0%", "#50071"), fast[9]);
    EXPECT_EQ(Entry("  16/1000.0000", "ND 100.0%", "#50071"), fast[10]);
    EXPECT_EQ(Entry("1024/1000.0000", "ND 100.0%", "#50071"), fast[16]);

    auto slow = SyncShutters(lists, 4.0);
    ASSERT_EQ(9u, slow.size());
    EXPECT_EQ(Entry("   1/2.0000", "ND 100.0%", "#50071"), slow[6]);
    EXPECT_EQ(Entry("   2/2.0000", "ND 100.0%", "#50071"), slow[7]);
    EXPECT_EQ(Entry("   4/2.0000", "ND 100.0%", "#50071"), slow[8]);

    lists.SetModelVariant(0);
    auto gains = SyncShutters(lists, 60.0);
    // Full ND ends at 16/30 here, and two gain rows take the place of 32/30: 6 + 5 + 2 = 13.
    ASSERT_EQ(13u, gains.size());
    EXPECT_EQ(Entry("   8/30.0000", "ND 100.0%", "#50071"), gains[9]);
    EXPECT_EQ(Entry("  16/30.0000", "ND 100.0%", "#50071"), gains[10]);
    EXPECT_EQ(Entry("  16/30.0000", "ND 100.0%", "#50072"), gains[11]);
    EXPECT_EQ(Entry("  16/30.0000", "ND 100.0%", "#50073"), gains[12]);

    // 4.0 was accepted above, so 3.99 lies just under the limit. The refusal also clears the list
    // built for 60 Hz.
    EXPECT_EQ(-1626, lists.RebuildSyncList(3.99));
    EXPECT_TRUE(List(lists, 5).empty());
    EXPECT_EQ(60.0, lists.SyncFrequency()); // the refused frequency is not stored
}

TEST(InstrumentParameterLists, NdTextsAndTheirLimits) {
    std::string text = "previous";
    EXPECT_EQ(-1600, InstrumentParameterLists::NdText(7, text));
    EXPECT_EQ("previous", text);
    // The index is not a position in the ND arrays used above, where "ND 6.0%" stands at 2.
    EXPECT_EQ(1, InstrumentParameterLists::NdText(4, text));
    EXPECT_EQ("ND 6.0%", text);
}

TEST(InstrumentParameterLists, TheResourceLibraryGivesRealTexts) {
    InstrumentParameterLists lists;
    ASSERT_TRUE(lists.HasResourceLibrary());
    const auto lenses = List(lists, 0);
    ASSERT_EQ(5u, lenses.size());
    EXPECT_EQ("Standard lens", lenses[0].text);
    // List 5 is still empty here because no frequency has been set, so the inner loop checks
    // nothing for it.
    for (int id = 2; id <= 8; ++id)
        for (const ParameterChoice& entry : List(lists, id))
            EXPECT_FALSE(entry.text.empty()) << id;
}

} // namespace
