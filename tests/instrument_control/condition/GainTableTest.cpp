/*
 * Checks how a gain file is read into a list and applied to exposure rows. Load takes a whole file
 * or nothing: a single line lacking a name or a gain voids the table. ApplyFile puts the gain of
 * line n into the factors of channels whose gain index is n, counting from 0.
 */
#include "instrument_control/condition/GainTable.h"

#include "TestFolder.h"
#include "instrument_control/condition/ExposureTable.h"

#include <gtest/gtest.h>

using zy::GainTable;
using zy::tagExposureInfo;

TEST(GainTable, ReadsLinesAndVoidsAnIncompleteTable) {
    TestFolder folder;
    const auto path = (folder.Path() / "21000001_LS00_GAIN.CAL").string();
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        int result;
        std::vector<float> gains;
    } cases[] = {
        {"three gains", "G1,1.0\nG2,0.49\r\nG4,0.26\n", 1, {1.0f, 0.49f, 0.26f}},
        {"last line without end", "G1,1.0\nG2,0.5", 1, {1.0f, 0.5f}},
        {"extra fields ignored", "G1,0.9,x\n", 1, {0.9f}},
        {"empty file", "", 0, {}},
        {"trailing blank line", "G1,1.0\nG2,0.5\n\n", 0, {}},
        {"line without gain", "G1,1.0\nG2,\nG4,0.25\n", 0, {}},
        {"line without name", ",1.0\n", 0, {}},
        {"missing file", nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file of the one before; otherwise the missing-file case
        // would read the previous text.
        std::filesystem::remove(path);
        if (c.text) TestFolder::WriteText(path, c.text);
        GainTable table;
        EXPECT_EQ(c.result, table.Load(path));
        EXPECT_EQ(c.gains, table.Gains());
    }
}

TEST(GainTable, AppliesPerGainIndexAndKeepsUnknownIndices) {
    TestFolder folder;
    const auto path = (folder.Path() / "gain.CAL").string();
    std::vector<tagExposureInfo> rows;
    // Row 17 has gain indices 0 and 1 and row 18 has 1 and 2, so two lines cover three of those
    // four factors.
    zy::ExposureTable::BuildExposureTable(rows, 0, 0, -1.0);

    TestFolder::WriteText(path, "G1,0.98\nG2,0.51\n");
    ASSERT_EQ(1, GainTable::ApplyFile(path, rows));
    EXPECT_FLOAT_EQ(0.98f, rows[0].gainFactorA);
    EXPECT_FLOAT_EQ(0.98f, rows[17].gainFactorA);
    EXPECT_FLOAT_EQ(0.51f, rows[17].gainFactorB);
    EXPECT_FLOAT_EQ(0.51f, rows[18].gainFactorA);
    EXPECT_FLOAT_EQ(0.25f, rows[18].gainFactorB); // gain index 2 has no line

    // A voided table must leave the rows as the previous call set them, here 0.51 for channel B of
    // row 17.
    const auto before = rows;
    TestFolder::WriteText(path, "G1,2.0\n\n");
    EXPECT_EQ(0, GainTable::ApplyFile(path, rows));
    EXPECT_EQ(before[17].gainFactorB, rows[17].gainFactorB);
    EXPECT_EQ(0, GainTable::ApplyFile("", rows));
}
