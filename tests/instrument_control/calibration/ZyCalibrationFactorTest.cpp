/*
 * Checks the table that ZyCalibrationFactor builds from comma-separated text, where three fields
 * make one record of name, value and factor. The same parsing is tried on a string and on a file,
 * followed by what a load leaves behind when the file is empty or missing.
 */
#include "instrument_control/calibration/ZyCalibrationFactor.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

using zy::ZyCalibrationFactor;

TEST(ZyCalibrationFactor, ParsesTextInGroupsOfThree) {
    // Empty fields are skipped before grouping, so "a,,1,2" is one record. Numbers are read as far
    // as they go: " -7abc" gives -7 and "zz" gives 0. An incomplete last group is dropped.
    struct Case {
        const char* text;
        std::vector<std::string> names;
        std::vector<int> values;
        std::vector<float> factors;
    } cases[] = {
        {"16mm,00,1", {"16mm"}, {0}, {1.0f}},
        {"a,,1,2", {"a"}, {1}, {2.0f}},
        {"a,1", {}, {}, {}},
        {"16mm,00,1,35mm,01,1", {"16mm", "35mm"}, {0, 1}, {1.0f, 1.0f}},
        {",,x y, -7abc,0.5e1,,", {"x y"}, {-7}, {5.0f}},
        {"n,zz,q,m,3", {"n"}, {0}, {0.0f}},
        {"", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZyCalibrationFactor table(c.text);
        ASSERT_EQ(static_cast<int>(c.names.size()), table.Count());
        EXPECT_EQ(c.names, table.Names());
        for (int i = 0; i < table.Count(); ++i) {
            EXPECT_EQ(c.values[i], table.GetValue(i));
            EXPECT_FLOAT_EQ(c.factors[i], table.Records()[i].factor);
        }
        EXPECT_EQ(0, table.GetValue(-1));
        EXPECT_EQ(0, table.GetValue(table.Count()));
    }
}

TEST(ZyCalibrationFactor, LoadFromFileReplacesRecordsLineByLine) {
    TestFolder folder;
    const auto path = folder.Path() / "LenzType_Table.ini";
    // Grouping starts afresh on each line: the lone "wide" is dropped and does not take fields
    // from the line after it.
    TestFolder::WriteText(path, "16mm,00,1\r\n35mm,07,1\n\nwide,\n50mm,03,1");
    ZyCalibrationFactor table("old,9,1");
    EXPECT_EQ(1, table.LoadFromFile(path.string()));
    ASSERT_EQ(3, table.Count());
    EXPECT_EQ((std::vector<std::string>{"16mm", "35mm", "50mm"}), table.Names());
    EXPECT_EQ(7, table.GetValue(1));
    EXPECT_EQ(3, table.GetValue(2));
}

TEST(ZyCalibrationFactor, EmptyFileEmptiesAndMissingFileKeepsTheTable) {
    TestFolder folder;
    ZyCalibrationFactor table("16mm,00,1");
    EXPECT_EQ(0, table.LoadFromFile((folder.Path() / "missing.ini").string()));
    EXPECT_EQ(1, table.Count());

    TestFolder::WriteText(folder.Path() / "empty.ini", "");
    EXPECT_EQ(1, table.LoadFromFile((folder.Path() / "empty.ini").string()));
    EXPECT_EQ(0, table.Count());
    EXPECT_EQ(0, table.GetValue(0));
}
