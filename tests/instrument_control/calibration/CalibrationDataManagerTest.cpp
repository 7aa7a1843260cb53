/*
 * Exercises how CalibrationDataManager names its calibration files and builds temperature,
 * linearity, position and color matrix tables from them. ManagerInFolder sets up a manager on a
 * test folder, and LoaderSet adds a full set of files whose values mostly encode their own index,
 * so expected results can be worked out by hand. Order matters in the setup: the calibration
 * folder comes before the instrument selection, which fixes the paths, and the temperature factors
 * are loaded before the matrices that use them. The last tests write marks into the manager's own
 * tables to tell a kept table from a rebuilt one.
 */
#include "instrument_control/calibration/CalibrationDataManager.h"

#include "TestFolder.h"
#include "platform/ProgramFolder.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

using zy::CalibrationDataManager;

namespace {

// A manager whose calibration folder and lens type table live in a test folder.
struct ManagerInFolder {
    // Declared before the manager, so the folder is constructed first and destroyed last.
    TestFolder folder;
    CalibrationDataManager manager;
    // The fifth record carries 14 rather than 4, so a mix-up of table index and file number shows:
    // index 4 must lead to files named _LS14.
    explicit ManagerInFolder(const std::string& lensTable = "L0,00,1\nL1,01,1\nL2,02,1\nL3,03,1\nL4,14,1\n") {
        TestFolder::WriteText(folder.Path() / "program" / "LenzType_Table.ini", lensTable);
        manager.SetProgramFolder((folder.Path() / "program").string());
        EXPECT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
        // This puts in the single built-in lens record; LoadLensTable then replaces it with the
        // records of the file written above.
        EXPECT_EQ(1, manager.LoadCalibrationFactor());
        EXPECT_EQ(1, manager.LoadLensTable());
        // Selection comes after the folder is set, because the file prefix is built at this moment
        // and does not follow a later folder change.
        manager.SelectInstrument(21000001);
    }
    // Builds the expected stem by hand, apart from the manager's own path code. The argument is
    // the two-digit number from the lens table, not the index into it.
    std::string Stem(const std::string& lens) const { return folder.Str() + "/21000001/21000001_LS" + lens; }
};

} // namespace

TEST(CalibrationDataManager, StartsInTheProgramFolderWithTheBuiltInLensTable) {
    CalibrationDataManager manager;
    const std::string program = zy::platform::ProgramFolder().string() + "/";
    EXPECT_EQ(program, manager.GetProgramFolder());
    EXPECT_EQ(program, manager.GetCalibrationFolder());
    EXPECT_EQ(program + "LenzType_Table.ini", manager.LensTypeTablePath());
    EXPECT_EQ("", manager.GetFilePrefix());
    EXPECT_EQ(0, manager.LensCount());

    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    manager.SelectInstrument(77);
    // The built-in table has one record with number 00, so index 0 is the only valid one; an index
    // past the end or below zero gives an empty stem instead of an error.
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
    // Only the low half of the id counts: 5 * 2^32 + 77 becomes 77, and 0xFFFFFFFF read as a
    // signed 32-bit number becomes -1, sign included in the folder name.
    struct Case {
        std::int64_t id;
        const char* serial;
    } cases[] = {
        {77, "77"}, {(std::int64_t{5} << 32) | 77, "77"}, {0xFFFFFFFFll, "-1"}, {21000001, "21000001"}};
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
    // A small integer passed as a pointer must be refused by its value alone, since address 101
    // cannot be read as a string.
    EXPECT_EQ(zy::ERR_PATH, manager.SetCalibrationFolder(reinterpret_cast<const char*>(std::uintptr_t{101})));
    // None of the refused calls may have touched the folder set before.
    EXPECT_EQ(before, manager.GetCalibrationFolder());

    ASSERT_EQ(1, manager.SetCalibrationFolder((folder.Str() + "/").c_str()));
    // The separator is added without a look at the end of the path, so a path that already ends in
    // one gets two.
    EXPECT_EQ(folder.Str() + "//", manager.GetCalibrationFolder());
    // A later folder change keeps the selection until the next one.
    manager.SelectInstrument(5);
    ASSERT_EQ(1, manager.SetCalibrationFolder(folder.Str().c_str()));
    // The double slash shows that the prefix still comes from the folder in force when instrument
    // 5 was selected.
    EXPECT_EQ(folder.Str() + "//5/5", manager.GetFilePrefix());
}

TEST(CalibrationDataManager, FileNamesPerLensKindAndStep) {
    ManagerInFolder f;
    const auto& m = f.manager;
    // The file kinds write the ND filter in different ways: position maps use the percentage in
    // three digits (step 2 gives 025, step 6 gives 001), while the temperature, distance and
    // matrix files use the step itself. Distance indexes are padded to two digits, so 3 becomes
    // D03. Lens 5 lies just past the five records and, like -1, gives an empty path.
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
        {m.ColorMatrixPath(0, 4, 2, 3), f.Stem("00") + "_ND4.M23"},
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
    // Steps 0 to 6 have their own percentage. The last two entries stand for step 7 and, through
    // the swap in the loop, step -1; both lie outside the range and fall back to 100.
    const int percents[] = {100, 50, 25, 12, 6, 3, 1, 100, 100};
    for (int step = 0; step < 9; ++step)
        EXPECT_EQ(percents[step], CalibrationDataManager::NdPercent(step == 8 ? -1 : step));
}

TEST(CalibrationDataManager, LensTableFromTheProgramFolder) {
    TestFolder folder;
    CalibrationDataManager manager;
    ASSERT_EQ(1, manager.LoadCalibrationFactor());
    manager.SetProgramFolder(folder.Str());
    EXPECT_EQ(zy::ERR_LENS_TABLE, manager.LoadLensTable()); // missing: the table keeps its records
    EXPECT_EQ(1, manager.LensCount());

    TestFolder::WriteText(folder.Path() / "LenzType_Table.ini", "");
    EXPECT_EQ(zy::ERR_LENS_TABLE, manager.LoadLensTable());
    // Unlike a missing file, an empty one is read and clears the table before the error is
    // returned, so the built-in record is gone too.
    EXPECT_EQ(0, manager.LensCount());

    TestFolder::WriteText(folder.Path() / "LenzType_Table.ini", "a,03,1\nb,04,1\n");
    EXPECT_EQ(1, manager.LoadLensTable());
    EXPECT_EQ(2, manager.LensCount());
    // The value is the second column read as a number: record 1 is "b,04,1", so 04 gives 4.
    EXPECT_EQ(4, manager.LensTable()->GetValue(1));
}

namespace {

constexpr int kResultPixels = CalibrationDataManager::kResultPixels;

std::vector<float> Filled(std::size_t count, float value) {
    return std::vector<float>(count, value);
}

// A complete set for lens 0 (stem _LS00), ND step 2 (25 %), focus index 3.
struct LoaderSet : ManagerInFolder {
    // The first table goes with exposure 16666 and factor 0.5, the second with 33333 and 0.25.
    // Both linearity files hold the same values, so a difference between the tables can come only
    // from this row.
    zy::tagExposureInfo row{16666, 0.0f, 0, 0.5f, 33333, 0.0f, 1, 0.25f, 2};
    std::vector<std::pair<std::string, std::size_t>> files; // path, full size in bytes

    LoaderSet() {
        // Three rows of 1024 entries, one row per factor. Entry k of row r holds r * 1000 + k, so
        // a lookup at temperature 25 must give 25, 1025 and 2025.
        std::vector<float> temperature(3 * 1024);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 1024; ++k)
                temperature[r * 1024 + k] = static_cast<float>(r * 1000 + k);
        Write(manager.TemperatureTablePath(0, 2), temperature);
        std::vector<float> linearity(16384);
        for (int k = 0; k < 16384; ++k)
            linearity[k] = static_cast<float>(k);
        Write(manager.LinearityTablePath(0, 0), linearity);
        Write(manager.LinearityTablePath(0, 1), linearity);
        Write(manager.NdPositionMapPath(0, 25, 'H'), Filled(kResultPixels, 0.5f));
        Write(manager.NdPositionMapPath(0, 25, 'V'), Filled(kResultPixels, -0.25f));
        // The loader takes 14 off the columns and 2 off the rows. With 24 and 12 added here, both
        // end up 10 above the pixel's own column and row, the same place as the implicit Y
        // channel.
        std::vector<float> columns(kResultPixels), rows(kResultPixels);
        for (int i = 0; i < kResultPixels; ++i) {
            columns[i] = static_cast<float>(i % 980 + 24);
            rows[i] = static_cast<float>(i / 980 + 12);
        }
        columns[0] = 1214.0f; // 1200 on the raw grid
        columns[1] = 3.0f;    // below the +14 offset
        // A NaN must come out as 0 like a value below the grid, not pass through into the table.
        rows[2] = std::nanf("");
        Write(manager.ChannelPositionMapPath(0, 'X', 'H'), columns);
        Write(manager.ChannelPositionMapPath(0, 'X', 'V'), rows);
        Write(manager.ChannelPositionMapPath(0, 'Z', 'H'), columns);
        Write(manager.ChannelPositionMapPath(0, 'Z', 'V'), rows);
        Write(manager.DistanceFactorMapPath(0, 3, 2), Filled(kResultPixels, 2.0f));
        // Element (i, j) holds 3 * (i - 1) + j, that is 1 to 9 in row order, so swapped rows and
        // columns or a wrong file show up in the product.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                Write(manager.ColorMatrixPath(0, 2, i, j),
                      Filled(kResultPixels, static_cast<float>(3 * (i - 1) + j)));
    }
    void Write(const std::string& path, const std::vector<float>& values) {
        TestFolder::WriteValues(path, values);
        files.push_back({path, values.size() * sizeof(float)});
    }
};

} // namespace

TEST(CalibrationDataManagerLoaders, MissingOrShortFilesAreRefused) {
    LoaderSet set;
    auto& m = set.manager;
    using Call = std::function<int()>;
    const Call temperature = [&] { return m.LoadTemperatureFactors(25.0f, 2, 0); };
    const Call linearity = [&] { return m.LoadLinearityTables(0, set.row, 25); };
    const Call positions = [&] { return m.LoadPositionMaps(0, 2, 25); };
    const Call matrices = [&] { return m.LoadColorMatrices(0, 3, 2); };
    // Each file is paired with a load that needs it. The X channel's V map stands with the
    // linearity call on purpose: LoadLinearityTables fails without that position map as well.
    struct Case {
        std::string path;
        Call call;
    } cases[] = {
        {m.TemperatureTablePath(0, 2), temperature},
        {m.LinearityTablePath(0, 1), linearity},
        {m.NdPositionMapPath(0, 25, 'V'), positions},
        {m.ChannelPositionMapPath(0, 'Z', 'H'), positions},
        {m.ChannelPositionMapPath(0, 'X', 'V'), linearity},
        {m.DistanceFactorMapPath(0, 3, 2), matrices},
        {m.ColorMatrixPath(0, 2, 3, 2), matrices},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t size = std::filesystem::file_size(c.path);
        // A good load first, so the refusals below also prove that tables kept from it do not hide
        // a file that has since gone bad.
        EXPECT_EQ(1, c.call());
        // One missing byte is enough for a refusal; the loader may not accept a partly filled
        // table.
        std::filesystem::resize_file(c.path, size - 1);
        EXPECT_EQ(zy::ERR_CALIBRATION_FILE, c.call());
        std::filesystem::resize_file(c.path, 0);
        EXPECT_EQ(zy::ERR_CALIBRATION_FILE, c.call());
        std::filesystem::remove(c.path);
        EXPECT_EQ(zy::ERR_CALIBRATION_FILE, c.call());
        std::filesystem::create_directory(c.path); // a folder of that name is no file either
        EXPECT_EQ(zy::ERR_CALIBRATION_FILE, c.call());
        std::filesystem::remove(c.path);
        // Zeros will do, as only the size is judged here. Writing the file again also matters for
        // the next cases, whose calls may need this one.
        std::vector<char> longer(size + 4, 0);
        TestFolder::WriteBytes(c.path, longer.data(), longer.size());
        EXPECT_EQ(1, c.call()); // extra bytes are never read
    }
    // A lens the table does not know names no file at all.
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE, m.LoadTemperatureFactors(25.0f, 2, 7));
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE, m.LoadColorMatrices(-1, 3, 2));
}

TEST(CalibrationDataManagerLoaders, TemperatureFactors) {
    LoaderSet set;
    auto& m = set.manager;
    // Values between two entries are interpolated: 25.5 lies halfway between 25 and 26. The valid
    // range is from 0 up to but not including 1023, the last index of a row. A temperature outside
    // it, or NaN, returns -1250 and leaves the factors of the last good load, so the refused cases
    // must stay behind the 1022.75 one.
    struct Case {
        float temperature;
        int result;
        std::array<float, 3> factors;
    } cases[] = {
        {25.0f, 1, {25.0f, 1025.0f, 2025.0f}},
        {25.5f, 1, {25.5f, 1025.5f, 2025.5f}},
        {0.0f, 1, {0.0f, 1000.0f, 2000.0f}},
        {1022.75f, 1, {1022.75f, 2022.75f, 3022.75f}},
        {1023.0f, -1250, {1022.75f, 2022.75f, 3022.75f}},
        {-0.5f, -1250, {1022.75f, 2022.75f, 3022.75f}},
        {std::nanf(""), -1250, {1022.75f, 2022.75f, 3022.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temperature);
        EXPECT_EQ(c.result, m.LoadTemperatureFactors(c.temperature, 2, 0));
        EXPECT_EQ(c.factors, m.TemperatureFactors());
    }
    // The stored temperature is kept along with the factors, so the two still belong together
    // after a refusal.
    EXPECT_EQ(1022.75f, m.TemperatureValue());
}

TEST(CalibrationDataManagerLoaders, LinearityTablesScaleByExposureAndGain) {
    LoaderSet set;
    auto& m = set.manager;
    ASSERT_EQ(1, m.LoadLinearityTables(0, set.row, 25));
    // Entries are scaled to an exposure of 16666.666 and then multiplied by the row's factor. For
    // the second table the scale is about 0.5, so entry 8000 becomes about 8000 * 0.5 * 0.25 =
    // 1000.
    const float scaleA = 16666.666f / 16666.0f;
    const float scaleB = 16666.666f / 33333.0f;
    for (int k : {0, 1, 8000, 16383}) {
        EXPECT_EQ(static_cast<float>(k) * scaleA * 0.5f, m.LinearityTable(0)[k]);
        EXPECT_EQ(static_cast<float>(k) * scaleB * 0.25f, m.LinearityTable(1)[k]);
    }
    auto zeroB = set.row;
    zeroB.exposureB = 0;
    // With this file gone, a load that opened files first would return ERR_CALIBRATION_FILE. The
    // other code proves that the zero exposure, a divisor in the scale, is caught earlier.
    std::filesystem::remove(m.LinearityTablePath(0, 0));
    EXPECT_EQ(zy::ERR_CALIBRATION_MAP, m.LoadLinearityTables(0, zeroB, 25)); // before any file
}

TEST(CalibrationDataManagerLoaders, PositionMapsAddOffsetsAndClampToTheRawGrid) {
    LoaderSet set;
    auto& m = set.manager;
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    using C = CalibrationDataManager;
    // The result grid is 980 by 980, so the last pixel is column 979, row 979: 979 + 10 + 0.5 =
    // 989.5 and 979 + 10 - 0.25 = 988.75.
    const int last = kResultPixels - 1;
    // Y is implicit: (c + 10, r + 10) plus the ND offsets (+0.5, -0.25).
    EXPECT_EQ(10.5f, m.ColumnMap(C::Y)[0]);
    EXPECT_EQ(9.75f, m.RowMap(C::Y)[0]);
    EXPECT_EQ(989.5f, m.ColumnMap(C::Y)[last]);
    EXPECT_EQ(988.75f, m.RowMap(C::Y)[last]);
    for (int channel : {C::X, C::Z}) {
        // The planted pixels: 1214 - 14 + 0.5 = 1200.5 lies past the grid and becomes 999, 3 - 14
        // + 0.5 = -10.5 becomes 0, and the NaN row becomes 0.
        EXPECT_EQ(999.0f, m.ColumnMap(channel)[0]);
        EXPECT_EQ(0.0f, m.ColumnMap(channel)[1]);
        EXPECT_EQ(0.0f, m.RowMap(channel)[2]);
        EXPECT_EQ(989.5f, m.ColumnMap(channel)[last]);
        EXPECT_EQ(988.75f, m.RowMap(channel)[last]);
    }
    // ND step 0 opens no ND map at all.
    std::filesystem::remove(m.NdPositionMapPath(0, 25, 'H'));
    // The H map was just removed, so this succeeds only if step 0 skips it; the offsets of 0.5 and
    // -0.25 vanish as well.
    ASSERT_EQ(1, m.LoadPositionMaps(0, 0, 100));
    EXPECT_EQ(10.0f, m.ColumnMap(C::Y)[0]);
    EXPECT_EQ(10.0f, m.RowMap(C::X)[0]);
}

TEST(CalibrationDataManagerLoaders, ColorMatricesCombineElementTemperatureAndDistance) {
    LoaderSet set;
    auto& m = set.manager;
    // The matrices take their factors from this load, so it has to come first.
    ASSERT_EQ(1, m.LoadTemperatureFactors(25.0f, 2, 0));
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    const float factors[3] = {25.0f, 1025.0f, 2025.0f};
    // First, middle and last pixel. The nine values of a pixel lie together in row order, and the
    // factor follows the column: row 1, column 2 gives 6 * 2025 * 2 = 24300.
    for (int p : {0, 480000, kResultPixels - 1})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(static_cast<float>(3 * i + j + 1) * factors[j] * 2.0f,
                          m.ColorMatrices()[p * 9 + i * 3 + j]);
}

// Every pixel of the rebuilt tables against the plain per-pixel forms, bit for bit, over random
// files (NaN, values past the grid, negative zero among them), with and without ND maps and on one
// and on several table threads.
TEST(CalibrationDataManagerLoaders, RebuiltTablesMatchThePlainFormsBitForBit) {
    LoaderSet set;
    auto& m = set.manager;
    // A fixed seed, so a failure can be repeated.
    std::mt19937 random(11);
    // Reaches beyond both ends of the grid, so both sides of the clamp are used.
    std::uniform_real_distribution<float> spread(-30.0f, 1030.0f);
    const auto randomPlane = [&] {
        std::vector<float> values(kResultPixels);
        for (float& v : values)
            v = spread(random);
        values[7] = std::nanf("");
        values[8] = -0.0f;
        // Exactly 0 once the column offset of 14 is taken off, right on the lower edge of the
        // clamp.
        values[9] = 14.0f;
        return values;
    };
    // Keeps what was written under each path, so the plain forms below work from the same values
    // as the loader.
    std::map<std::string, std::vector<float>> files;
    for (const std::string& path :
         {m.NdPositionMapPath(0, 25, 'H'), m.NdPositionMapPath(0, 25, 'V'),
          m.ChannelPositionMapPath(0, 'X', 'H'), m.ChannelPositionMapPath(0, 'X', 'V'),
          m.ChannelPositionMapPath(0, 'Z', 'H'), m.ChannelPositionMapPath(0, 'Z', 'V'),
          m.DistanceFactorMapPath(0, 3, 2)}) {
        files[path] = randomPlane();
        TestFolder::WriteValues(path, files[path]);
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            const std::string path = m.ColorMatrixPath(0, 2, i, j);
            files[path] = randomPlane();
            TestFolder::WriteValues(path, files[path]);
        }
    // Written as a negated comparison so that NaN, for which every comparison is false, goes to 0
    // with the negatives. Negative zero passes the test and keeps its sign, and 999.5 stays as it
    // is, since only 1000 and above become 999.
    const auto clamp = [](float v) { return !(v >= 0.0f) ? 0.0f : v >= 1000.0f ? 999.0f : v; };
    // Compares the bytes, because == would call 0 and -0 equal and a NaN unequal to itself.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    ASSERT_EQ(1, m.LoadTemperatureFactors(25.5f, 2, 0));
    for (const int threads : {1, 5}) {
        m.SetTableThreads(threads);
        // Switching between step 2 and step 0 changes the arguments on each load, also from the
        // first thread count to the second, so tables kept from the load before cannot pass for a
        // fresh result.
        for (const int ndStep : {2, 0}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, ND step " << ndStep);
            ASSERT_EQ(1, m.LoadPositionMaps(0, ndStep, ndStep ? 25 : 100));
            const std::vector<float>* nd[2] = {nullptr, nullptr};
            if (ndStep != 0) {
                nd[0] = &files[m.NdPositionMapPath(0, 25, 'H')];
                nd[1] = &files[m.NdPositionMapPath(0, 25, 'V')];
            }
            int wrong = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // Channel 1 also gets 'Z' here, but its h and v are not used: Y is worked out from
                // the pixel index.
                const char name = channel == 0 ? 'X' : 'Z';
                const std::vector<float>& h = files[m.ChannelPositionMapPath(0, name, 'H')];
                const std::vector<float>& v = files[m.ChannelPositionMapPath(0, name, 'V')];
                for (int i = 0; i < kResultPixels; ++i) {
                    // The order of the float operations is part of the check: the channel offset
                    // is taken off first and the result then added to the ND value. Another order
                    // could round differently and fail the comparison.
                    float x = nd[0] ? (*nd[0])[i] : 0.0f;
                    float y = nd[1] ? (*nd[1])[i] : 0.0f;
                    if (channel == 1) {
                        x += static_cast<float>(i % 980 + 10);
                        y += static_cast<float>(i / 980 + 10);
                    } else {
                        x += h[i] - 14.0f;
                        y += v[i] - 2.0f;
                    }
                    // Mismatches are counted and checked once per load, which avoids a test
                    // message for each of the 960400 pixels.
                    wrong += !same(clamp(x), m.ColumnMap(channel)[i]) + !same(clamp(y), m.RowMap(channel)[i]);
                }
            }
            EXPECT_EQ(0, wrong);
        }
        // The thread count is added to the temperature, giving 26.5 and then 30.5, so the matrices
        // of the first round are out of date in the second and get built with the new thread
        // count.
        ASSERT_EQ(1, m.LoadTemperatureFactors(25.5f + static_cast<float>(threads), 2, 0)); // a rebuild
        ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
        const std::vector<float>& distance = files[m.DistanceFactorMapPath(0, 3, 2)];
        int wrong = 0;
        // Here e runs over the matrix in row order while file names count from 1: e = 5 is row 1,
        // column 2, so it reads the M23 file and uses factor 2.
        for (int e = 0; e < 9; ++e) {
            const std::vector<float>& element = files[m.ColorMatrixPath(0, 2, 1 + e / 3, 1 + e % 3)];
            const float factor = m.TemperatureFactors()[e % 3];
            for (int i = 0; i < kResultPixels; ++i)
                wrong += !same(element[i] * factor * distance[i], m.ColorMatrices()[i * 9 + e]);
        }
        EXPECT_EQ(0, wrong);
    }
}

namespace {

// Rewrites a file in place (same inode) and moves its modification time on, as a copy over it would.
void RewriteInPlace(const std::string& path, float value) {
    const auto before = std::filesystem::last_write_time(path);
    const std::vector<float> values(kResultPixels, value);
    // Opening for both reading and writing leaves the file in place instead of truncating it. The
    // stream is a temporary, closed at the end of this statement, so the write cannot move the
    // time again after it is set below. A linearity file grows through this, which does no harm as
    // the extra bytes are not read.
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
        .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(float)));
    // Set from the old time, so the change shows even if the rewrite falls within one tick of the
    // file clock.
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
}

} // namespace

// The matrices and position maps are kept between loads of the same condition: a mark put into the
// kept table survives such a load, and goes as soon as an argument, the temperature factors or a
// file (rewritten in place or replaced) changes, or after a failed load.
TEST(CalibrationDataManagerLoaders, KeptTablesAreRenewedOnlyWhenTheirSourcesChange) {
    LoaderSet set;
    auto& m = set.manager;
    ASSERT_EQ(1, m.LoadTemperatureFactors(25.0f, 2, 0));
    // Both pointers are taken before the first load of these tables and used to the end, so the
    // test relies on the manager filling the same storage each time.
    auto* matrices = const_cast<float*>(m.ColorMatrices());
    auto* columns = const_cast<float*>(m.ColumnMap(CalibrationDataManager::X));
    constexpr float kMark = -7.0f;
    const auto mark = [&] {
        // Index 5 is row 1, column 2 of the first pixel's matrix, normally 6 * 2025 * 2; in the
        // column map it is simply pixel 5.
        matrices[5] = kMark;
        columns[5] = kMark;
    };
    const float m11 = 1.0f * 25.0f * 2.0f;
    const std::string element = m.ColorMatrixPath(0, 2, 1, 1);
    const std::string distance = m.DistanceFactorMapPath(0, 3, 2);
    const std::string channel = m.ChannelPositionMapPath(0, 'X', 'H');
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    mark();
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    EXPECT_EQ(kMark, matrices[5]);
    EXPECT_EQ(kMark, columns[5]);

    // An element rewritten in place, then replaced by a new file.
    RewriteInPlace(element, 3.0f);
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    EXPECT_EQ(3.0f * 25.0f * 2.0f, matrices[0]);
    // Only the file of the first element changed, yet the mark on another element is gone: one
    // changed source renews the whole set.
    EXPECT_EQ(6.0f * 2025.0f * 2.0f, matrices[5]);
    TestFolder::WriteValues(element + ".new", Filled(kResultPixels, 1.0f));
    // The rename puts a different file under the old name, which must be noticed just like changed
    // contents.
    std::filesystem::rename(element + ".new", element);
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    EXPECT_EQ(m11, matrices[0]);

    // Other temperature factors; back again.
    mark();
    ASSERT_EQ(1, m.LoadTemperatureFactors(26.0f, 2, 0));
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    EXPECT_EQ(1.0f * 26.0f * 2.0f, matrices[0]);
    EXPECT_EQ(6.0f * 2026.0f * 2.0f, matrices[5]);
    ASSERT_EQ(1, m.LoadTemperatureFactors(25.0f, 2, 0));
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    EXPECT_EQ(m11, matrices[0]);

    // A failed load keeps nothing as current: the next good one computes again.
    mark();
    // Renaming away and back leaves the file itself and its modification time unchanged, so on its
    // return nothing about the sources looks new. Only the failed load in between can make the
    // next one compute again.
    std::filesystem::rename(distance, distance + ".away");
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE, m.LoadColorMatrices(0, 3, 2));
    std::filesystem::rename(distance + ".away", distance);
    ASSERT_EQ(1, m.LoadColorMatrices(0, 3, 2));
    EXPECT_EQ(6.0f * 2025.0f * 2.0f, matrices[5]);

    // The position maps: another ND step, then a channel map rewritten in place.
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    // The mark in the column map outlived the matrix rebuilds and the failed matrix load, so the
    // two tables are tracked apart from each other.
    EXPECT_EQ(kMark, columns[5]);
    ASSERT_EQ(1, m.LoadPositionMaps(0, 0, 100));
    // Pixel 5 holds 5 + 24 = 29 in the channel file, less 14 gives 15; with ND step 2 the offset
    // of 0.5 comes back on top.
    EXPECT_EQ(15.0f, columns[5]);
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    EXPECT_EQ(15.5f, columns[5]);
    RewriteInPlace(channel, 100.0f);
    ASSERT_EQ(1, m.LoadPositionMaps(0, 2, 25));
    // The rewritten file holds 100 everywhere: 100 - 14 + 0.5 = 86.5.
    EXPECT_EQ(86.5f, columns[5]);
}

// The linearity tables are kept the same way: a mark survives a load of the same row and goes when
// the row's exposure or a table file (rewritten in place) changes.
TEST(CalibrationDataManagerLoaders, KeptLinearityTablesAreRenewedWhenTheRowOrAFileChanges) {
    LoaderSet set;
    auto& m = set.manager;
    ASSERT_EQ(1, m.LoadLinearityTables(0, set.row, 25));
    auto* table = const_cast<float*>(m.LinearityTable(0));
    const float scaleA = 16666.666f / 16666.0f;
    table[5] = -7.0f;
    ASSERT_EQ(1, m.LoadLinearityTables(0, set.row, 25));
    EXPECT_EQ(-7.0f, table[5]);
    auto longer = set.row;
    longer.exposureA = 33333;
    ASSERT_EQ(1, m.LoadLinearityTables(0, longer, 25));
    // With the longer exposure the scale is about 0.5, so entry 5 becomes about 5 * 0.5 * 0.5 =
    // 1.25.
    EXPECT_EQ(5.0f * (16666.666f / 33333.0f) * 0.5f, table[5]);
    table[5] = -7.0f;
    // Going back to the first row must compute again: only the latest row is kept, not one table
    // per row.
    ASSERT_EQ(1, m.LoadLinearityTables(0, set.row, 25));
    EXPECT_EQ(5.0f * scaleA * 0.5f, table[5]);
    table[5] = -7.0f;
    RewriteInPlace(m.LinearityTablePath(0, 0), 2.0f);
    ASSERT_EQ(1, m.LoadLinearityTables(0, set.row, 25));
    // The file now holds 2 in each entry, so entry 5 comes to about 2 * 1 * 0.5 = 1 instead of
    // 2.5.
    EXPECT_EQ(2.0f * scaleA * 0.5f, table[5]);
}
