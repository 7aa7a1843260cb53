#include "app/measure/RecordedShutterText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zy::InstrumentParameterLists;

std::optional<std::string> Texts(int id) {
    return "#" + std::to_string(id);
}

// The texts the instrument's own lists give for the same model and frequency.
std::vector<zy::ParameterChoice> Reference(int list, int variant, double hertz) {
    InstrumentParameterLists lists(Texts);
    lists.SetModelVariant(variant);
    if (list == InstrumentParameterLists::kSyncList) lists.RebuildSyncList(hertz);
    std::vector<zy::ParameterChoice> out;
    lists.GetList(list, out);
    return out;
}

TEST(RecordedShutterText, RowTextOfTheDataModelAndFrequencyElseTheFirst) {
    zy::RecordedShutterText shutters(Texts);
    const auto variant1 = Reference(4, 1, 0);
    const auto variant0 = Reference(4, 0, 0);
    ASSERT_EQ(19u, variant1.size());
    ASSERT_EQ(20u, variant0.size());
    EXPECT_EQ(variant1[5].text, shutters.Text(4, 5, 60.0, 1));
    EXPECT_EQ(variant0[19].text, shutters.Text(4, 19, 60.0, 0));
    // Row 19 exists only for variant 0: variant 1 falls back to its first entry.
    EXPECT_EQ(variant1[0].text, shutters.Text(4, 19, 60.0, 1));

    const auto sync2000 = Reference(5, 0, 2000.0);
    ASSERT_FALSE(sync2000.empty());
    EXPECT_EQ(sync2000.back().text, shutters.Text(5, int(sync2000.size()) - 1, 2000.0, 0));
    const auto sync60 = Reference(5, 0, 60.0);
    EXPECT_EQ(sync60[2].text, shutters.Text(5, 2, 60.0, 0));
    EXPECT_NE(sync60[2].text, sync2000[2].text);

    // A frequency the lists refuse and kinds other than 4 and 5 give no text.
    EXPECT_EQ("", shutters.Text(5, 0, 3.99, 0));
    EXPECT_EQ("", shutters.Text(3, 0, 60.0, 0));
    EXPECT_EQ("", shutters.Text(-1, 0, 60.0, 0));
}

} // namespace
