#include "instrument_control/calibration/CalibrationDataManager.h"

#include "instrument_control/calibration/TestFolder.h"
#include "platform/ProgramFolder.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

using zy::CalibrationDataManager;

namespace {

// A manager whose calibration folder and lens type table live in a test folder.
struct ManagerInFolder {
    TestFolder folder;
    CalibrationDataManager manager;
    explicit ManagerInFolder(const std::string& lensTable = "L0,00,1\nL1,01,1\nL2,02,1\nL3,03,1\nL4,14,1\n") {
        TestFolder::WriteText(folder.Path() / "program" / "LenzType_Table.ini", lensTable);
        manager.SetProgramFolder((folder.Path() / "program").string());
        EXPECT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
        EXPECT_EQ(1, manager.LoadCalibrationFactor());
        EXPECT_EQ(1, manager.LoadLensTable());
        manager.SelectInstrument(21000001);
    }
    std::string Stem(const std::string& lens) const { return folder.Str() + "/21000001/21000001_LS" + lens; }
};

} // namespace

TEST(CalibrationDataManager, StartsInTheProgramFolderWithTheBuiltInLensTable) {
    CalibrationDataManager manager;
    const std::string program = platform::ProgramFolder().string() + "/";
    EXPECT_EQ(program, manager.GetProgramFolder());
    EXPECT_EQ(program, manager.GetCalibrationFolder());
    EXPECT_EQ(program + "LenzType_Table.ini", manager.LensTypeTablePath());
    EXPECT_EQ("", manager.GetFilePrefix());
    EXPECT_EQ(0, manager.LensCount());

    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    manager.SelectInstrument(77);
    EXPECT_EQ(1, manager.LensCount());
    EXPECT_EQ(program + "77/77_LS00", manager.GetLensFileStem(0));
    EXPECT_EQ("", manager.GetLensFileStem(1));
    EXPECT_EQ("", manager.GetLensFileStem(-1));
}

TEST(CalibrationDataManager, SelectInstrumentUsesTheSignedLow32Bits) {
    TestFolder folder;
    CalibrationDataManager manager;
    ASSERT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
    const std::string base = folder.Str() + "/";
    struct Case {
        std::int64_t id;
        const char* serial;
    } cases[] = {{77, "77"}, {(std::int64_t{5} << 32) | 77, "77"}, {0xFFFFFFFFll, "-1"}, {21000001, "21000001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        manager.SelectInstrument(c.id);
        EXPECT_EQ(base + c.serial + "/", manager.GetInstrumentFolder());
        EXPECT_EQ(base + c.serial + "/" + c.serial, manager.GetFilePrefix());
    }
}

TEST(CalibrationDataManager, SetCalibrationFolderNeedsAnExistingPathAndAlwaysAppendsASeparator) {
    TestFolder folder;
    CalibrationDataManager manager;
    const std::string before = manager.GetCalibrationFolder();
    EXPECT_EQ(zy::ERR_PATH, manager.SetCalibrationFolder((folder.Str() + "/nothing").c_str()));
    EXPECT_EQ(zy::ERR_PATH, manager.SetCalibrationFolder(""));
    EXPECT_EQ(zy::ERR_PATH, manager.SetCalibrationFolder(nullptr));
    EXPECT_EQ(zy::ERR_PATH, manager.SetCalibrationFolder(reinterpret_cast<const char*>(std::uintptr_t{101})));
    EXPECT_EQ(before, manager.GetCalibrationFolder());

    ASSERT_EQ(1, manager.SetCalibrationFolder((folder.Str() + "/").c_str()));
    EXPECT_EQ(folder.Str() + "//", manager.GetCalibrationFolder());
    // A later folder change keeps the selection until the next one.
    manager.SelectInstrument(5);
    ASSERT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
    EXPECT_EQ(folder.Str() + "//5/5", manager.GetFilePrefix());
}

TEST(CalibrationDataManager, FileNamesPerLensKindAndStep) {
    ManagerInFolder f;
    const auto& m = f.manager;
    struct Case {
        std::string actual, expected;
    } cases[] = {
        {m.GetLensFileStem(4), f.Stem("14")},
        {m.GainTablePath(1), f.Stem("01") + "_GAIN.CAL"},
        {m.TemperatureTablePath(0, 6), f.Stem("00") + "_ND6_Temp.CAL"},
        {m.LinearityTablePath(2, 1), f.Stem("02") + "_LG1.CAL"},
        {m.NdPositionMapPath(0, CalibrationDataManager::NdPercent(2), 'H'), f.Stem("00") + "_ND025_H.CAL"},
        {m.NdPositionMapPath(0, CalibrationDataManager::NdPercent(6), 'V'), f.Stem("00") + "_ND001_V.CAL"},
        {m.ChannelPositionMapPath(3, 'Z', 'V'), f.Stem("03") + "_Z_V.CAL"},
        {m.DistanceFactorMapPath(2, 11, 0), f.Stem("02") + "_D11_ND0.CAL"},
        {m.DistanceFactorMapPath(0, 3, 5), f.Stem("00") + "_D03_ND5.CAL"},
        {m.ColourMatrixPath(0, 4, 2, 3), f.Stem("00") + "_ND4.M23"},
        {m.SmearDefectMapPath(0), f.Stem("00") + "_SDMap.cal"},
        {m.DefectMapPath(0), f.Stem("00") + "_DMAP.CAL"},
        {m.FlatFieldPath(0), f.Stem("00") + "_CCD.CAL"},
        {m.UserDefectMapPath(), f.folder.Str() + "/21000001/21000001_UDMap.Cal"},
        {m.TemperatureTablePath(5, 6), ""},
        {m.DefectMapPath(-1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, c.actual);
    }
    const int percents[] = {100, 50, 25, 12, 6, 3, 1, 100, 100};
    for (int step = 0; step < 9; ++step) EXPECT_EQ(percents[step], CalibrationDataManager::NdPercent(step == 8 ? -1 : step));
}

TEST(CalibrationDataManager, LensTableFromTheProgramFolder) {
    TestFolder folder;
    CalibrationDataManager manager;
    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    manager.SetProgramFolder(folder.Str());
    EXPECT_EQ(zy::ERR_LENS_TABLE, manager.LoadLensTable());  // missing: the table keeps its records
    EXPECT_EQ(1, manager.LensCount());

    TestFolder::WriteText(folder.Path() / "LenzType_Table.ini", "");
    EXPECT_EQ(zy::ERR_LENS_TABLE, manager.LoadLensTable());
    EXPECT_EQ(0, manager.LensCount());

    TestFolder::WriteText(folder.Path() / "LenzType_Table.ini", "a,03,1\nb,04,1\n");
    EXPECT_EQ(1, manager.LoadLensTable());
    EXPECT_EQ(2, manager.LensCount());
    EXPECT_EQ(4, manager.LensTable()->GetValue(1));
}
