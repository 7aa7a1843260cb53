/*
 * Generates calibration sets in a temporary folder and reads them back through the same
 * CalibrationDataManager the instrument code uses. A test fills in options with SmallSet, runs the
 * tool through Generate and then opens the result with a Reader, which must come last because its
 * constructor already loads files. One test sends modelled sensor reads through the loaded tables
 * and matrices and expects the original scene back. The others check which files load, which
 * status each lens gets, and when a second run skips, replaces or refuses a set.
 */
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"

#include "TestFolder.h"
#include "extlibs/zy5kusba/SensorModel.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/LensCalibrationStatus.h"
#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/calibration/PinnedTimeZone.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/condition/ExposureTable.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sys/stat.h>

using zy::CalibrationDataManager;
using zy5kcal::CalibrationSetGenerator;
using zy5kcal::GeneratorOptions;

namespace {

// Two lenses and two ND steps keep the set small while leaving gaps to test. The lens table goes
// into the program folder where Reader looks for it, and that folder is created here.
GeneratorOptions SmallSet(const TestFolder& folder) {
    GeneratorOptions o;
    o.folder = (folder.Path() / "calibration").string();
    o.lensTablePath = (folder.Path() / "program" / "LenzType_Table.ini").string();
    std::filesystem::create_directories(folder.Path() / "program");
    o.lenses = {0, 3};
    o.ndSteps = {0, 2};
    return o;
}

// Opens a generated set in the order folder, common tables, instrument. SmallSet leaves the serial
// number at its default, so the default here has to agree with the generator's. A constructor
// can't use the fatal ASSERT macros, hence EXPECT.
struct Reader {
    CalibrationDataManager manager;
    explicit Reader(const TestFolder& folder, std::int32_t serial = 21000001) {
        manager.SetProgramFolder((folder.Path() / "program").string());
        EXPECT_EQ(1, manager.SetCalibrationFolder((folder.Path() / "calibration").string().c_str()));
        EXPECT_EQ(1, manager.LoadCalibrationFactor());
        EXPECT_EQ(1, manager.LoadLensTable());
        manager.SelectInstrument(serial);
    }
};

// Runs the tool once, expects the given result and returns the error text so that a caller can
// look into it.
std::string Generate(const GeneratorOptions& options, CalibrationSetGenerator::Result expected) {
    std::string error;
    CalibrationSetGenerator generator(options);
    EXPECT_EQ(expected, generator.Run(error)) << error;
    return error;
}

// The library's linearisation and flat field applied to one read of the sensor.
double Linearised(CalibrationDataManager& m, int table, double perRead, int rawPixel) {
    const float* lut = m.LinearityTable(table);
    const int k = static_cast<int>(perRead);
    // The interpolation needs entry k and the one after it. A read of 100.25 gives lut[100] plus a
    // quarter of the step to lut[101]; a read outside the table gives -1, which no scene value
    // matches.
    if (k < 0 || k + 1 >= CalibrationDataManager::kLinearityEntries) return -1.0;
    const double linear = lut[k] + (perRead - k) * (lut[k + 1] - lut[k]);
    zy::MappedFile flat;
    // The flat field is that of lens 0, so the caller must have loaded the tables of lens 0 as
    // well.
    const void* view =
        flat.MapReadOnly(m.FlatFieldPath(0), CalibrationDataManager::kRawPixels * sizeof(float));
    return view ? linear * flat.As<float>()[rawPixel] : 0.0;
}

} // namespace

TEST(CalibrationSetGenerator, LoadersReadTheGeneratedSet) {
    TestFolder folder;
    Generate(SmallSet(folder), CalibrationSetGenerator::Generated);
    Reader r(folder);
    auto& m = r.manager;
    // The lens table lists five lenses although the set holds data for only two: its length does
    // not follow from the lenses asked for.
    EXPECT_EQ(5, m.LensCount());
    for (std::int16_t lens : {0, 3}) {
        SCOPED_TRACE(lens);
        std::vector<zy::tagExposureInfo> rows;
        zy::ExposureTable::BuildExposureTable(rows, 0, lens, -1.0);
        // The rows must use ND step 0 or 2, as SmallSet has no colour matrices for other steps.
        for (int row : {9, 19}) {
            const int nd = rows[row].ndStep;
            EXPECT_EQ(1, m.LoadTemperatureFactors(25.3f, nd, lens));
            EXPECT_EQ(1, m.LoadLinearityTables(lens, rows[row], CalibrationDataManager::NdPercent(nd)));
            EXPECT_EQ(1, m.LoadColorMatrices(lens, 0, nd));
        }
        int minimum = 0, maximum = 0;
        ASSERT_TRUE(zy::ConditionRecord::FocusRange(lens, minimum, maximum));
        EXPECT_EQ(1, m.LoadColorMatrices(lens, static_cast<std::int16_t>(maximum), 2));
        // One position past the end of the lens's focus range has no matrices, so the load must
        // fail rather than fall back on the last ones.
        EXPECT_EQ(zy::ERR_CALIBRATION_FILE,
                  m.LoadColorMatrices(lens, static_cast<std::int16_t>(maximum + 1), 2));
        zy::MappedFile file;
        EXPECT_NE(nullptr, file.MapReadOnly(m.DefectMapPath(lens), 4'000'000));
        EXPECT_NE(nullptr, file.MapReadOnly(m.FlatFieldPath(lens), 4'000'000));
        EXPECT_NE(nullptr, file.MapReadOnly(m.SmearDefectMapPath(lens), 8000));
        zy::ConditionRecord record;
        EXPECT_EQ(1, record.ApplyGainTable(m.GainTablePath(lens)));
    }
    // Only the asked-for steps and lenses.
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE, m.LoadColorMatrices(0, 0, 1));
    // Lens 1 is in the lens table but was not asked for, so it has no files.
    EXPECT_EQ(zy::ERR_CALIBRATION_FILE, m.LoadTemperatureFactors(25.0f, 6, 1));
    // The tool leaves the user's own defect map alone and writes none.
    EXPECT_FALSE(std::filesystem::exists(m.UserDefectMapPath()));
}

TEST(CalibrationSetGenerator, SetUndoesTheSensorModel) {
    TestFolder folder;
    // Both passes share one folder, so the second replaces the plain set before a new Reader opens
    // it.
    for (bool nonTrivial : {false, true}) {
        SCOPED_TRACE(nonTrivial);
        auto options = SmallSet(folder);
        options.nonTrivial = nonTrivial;
        options.force = true;
        Generate(options, CalibrationSetGenerator::Generated);
        Reader r(folder);
        auto& m = r.manager;
        zy5k::SensorModel sensor;
        // X, Y, Z; dim enough that the longest row with gain 4 stays below the 14-bit limit.
        const double scene[3] = {4.0, 5.0, 3.0};
        sensor.setUniformScene(static_cast<float>(scene[0]), static_cast<float>(scene[1]),
                               static_cast<float>(scene[2]));
        zy::ConditionRecord record;
        ASSERT_EQ(1, record.ApplyGainTable(m.GainTablePath(0)));
        // The same 10 returns below as entry 0 of the position maps when nothing is shifted.
        const int rawRow = 10, rawColumn = 10; // under result pixel 0
        for (int row : {9, 18}) {
            SCOPED_TRACE(row);
            const auto& info = record.Table()[row];
            ASSERT_EQ(1, m.LoadTemperatureFactors(25.0f, info.ndStep, 0));
            ASSERT_EQ(1, m.LoadLinearityTables(0, info, CalibrationDataManager::NdPercent(info.ndStep)));
            ASSERT_EQ(1, m.LoadColorMatrices(0, 0, info.ndStep));
            // Filter 1 gives X and 2 gives Z on channel B, filter 0 gives Y on channel A.
            const struct {
                // The entries stand in the order X, Y, Z, to match the scene and the matrix
                // columns, so the filters run 1, 0, 2. The table number is 0 for channel A and 1
                // for channel B.
                int filter, table, exposure, gain;
            } channels[3] = {{1, 1, info.exposureB, info.gainIndexB},
                             {0, 0, info.exposureA, info.gainIndexA},
                             {2, 1, info.exposureB, info.gainIndexB}};
            double linear[3];
            for (int ch = 0; ch < 3; ++ch) {
                const auto& c = channels[ch];
                const zy5k::CaptureSettings settings{c.filter, info.ndStep, c.exposure, c.gain, 1};
                // The dark level is taken off first, since the linearity table is looked up with
                // the signal alone.
                double perRead =
                    sensor.expectedRead(settings, rawRow, rawColumn) - sensor.darkLevel(settings);
                if (nonTrivial) {
                    // The forward model the non-trivial set undoes: vignetting and crosstalk.
                    double mixed = 0.0;
                    for (int j = 0; j < 3; ++j)
                        mixed += zy5kcal::NonTrivialModel::kCrosstalk[ch][j] * scene[j];
                    // The read already follows scene[ch], so dividing by it and multiplying by the
                    // mixed value swaps one for the other. If crosstalk raised X from 4.0 to 4.4,
                    // the read would grow by 1.1, before vignetting.
                    perRead *= zy5kcal::NonTrivialModel::Vignetting(rawRow, rawColumn) * mixed / scene[ch];
                }
                // The flat field is stored row by row with 1000 pixels each, so row 10, column 10
                // is entry 10010.
                linear[ch] = Linearised(m, c.table, perRead, rawRow * 1000 + rawColumn);
            }
            for (int i = 0; i < 3; ++i) {
                double value = 0.0;
                // The matrix is stored row by row: row i mixes the three channels into result i.
                for (int j = 0; j < 3; ++j)
                    value += m.ColorMatrices()[i * 3 + j] * linear[j];
                // The tolerance is relative, 0.0004 for X at 4.0. Both exposure rows have to
                // arrive at the same scene, so exposure, gain and ND step must all have been
                // divided out.
                EXPECT_NEAR(scene[i], value, 1e-4 * scene[i]);
            }
        }
        ASSERT_EQ(1, m.LoadPositionMaps(0, 0, 100));
        // With a shift of 1, X is expected at column 12, row 11 and Z at column 9, row 12. Whole
        // numbers this small are exact in a float, so plain equality will do.
        const float shift = nonTrivial ? 1.0f : 0.0f;
        // X lands two columns right and one row down on the sensor, Z one column left and two rows down.
        EXPECT_EQ(10.0f + 2 * shift, m.ColumnMap(CalibrationDataManager::X)[0]);
        EXPECT_EQ(10.0f + shift, m.RowMap(CalibrationDataManager::X)[0]);
        EXPECT_EQ(10.0f - shift, m.ColumnMap(CalibrationDataManager::Z)[0]);
        EXPECT_EQ(10.0f + 2 * shift, m.RowMap(CalibrationDataManager::Z)[0]);
    }
}

TEST(CalibrationSetGenerator, FileTimesAndGapsGiveEveryLensStatus) {
    // File times are compared with calendar dates, so the outcome must not depend on the time zone
    // of the machine.
    PinnedTimeZone tz;
    TestFolder folder;
    auto options = SmallSet(folder);
    options.lenses = {0, 1, 2, 3, 4};
    options.ndSteps = {0};
    // Lens 4 is generated as well, but a table of four lenses ends at lens 3.
    options.lensCount = 4;
    options.missingLenses = {1, 2};
    options.staleLenses = {0};
    Generate(options, CalibrationSetGenerator::Generated);
    Reader r(folder);
    EXPECT_EQ(4, r.manager.LensCount());
    InstrumentProperty property{};
    // Starts all five at 2, so each 0 or 1 expected below must have been written by Check.
    std::memset(property.lensStatus, 2, 5);
    for (int e = 0; e < 4; ++e)
        property.dates[e] = {2019, 1, 1, 0, 0};
    property.dates[2] = {2019, 1, 0, 0, 0}; // lens 1 not calibrated on the instrument
    EXPECT_EQ(1, zy::LensCalibrationStatus::Check(r.manager, 21000001, property));
    // Lens 0 stale, lens 1 not calibrated, lens 2 without data but served by lens 3, lens 4 beyond the table.
    EXPECT_EQ((std::vector<int>{1, 2, 0, 0, 2}),
              std::vector<int>(property.lensStatus, property.lensStatus + 5));
    // Only the day changes, from 0 to 1, which makes the date a real one and moves lens 1 from
    // status 2 to 1.
    property.dates[2] = {2019, 1, 1, 0, 0};
    EXPECT_EQ(1, zy::LensCalibrationStatus::Check(r.manager, 21000001, property));
    EXPECT_EQ(1, property.lensStatus[1]); // calibrated, but no data here
}

TEST(CalibrationSetGenerator, SkipsAPresentSetAndKeepsForeignFiles) {
    TestFolder folder;
    auto options = SmallSet(folder);
    Generate(options, CalibrationSetGenerator::Generated);
    Generate(options, CalibrationSetGenerator::AlreadyThere);

    // Identical contents share their storage.
    CalibrationSetGenerator generator(options);
    // Hard links to one file share its inode number, so the size of this set is the number of
    // files really stored.
    std::set<ino_t> inodes;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(generator.InstrumentFolder())) {
        struct stat st {};
        ASSERT_EQ(0, ::stat(entry.path().c_str(), &st));
        inodes.insert(st.st_ino);
        ++files;
    }
    EXPECT_GT(files, 90u);
    EXPECT_LT(inodes.size(), 20u);

    // Other options replace the set, dropping what they no longer ask for.
    options.missingLenses = {3};
    Generate(options, CalibrationSetGenerator::Generated);
    Reader r(folder);
    // Lens 3 was in the first set, so its file must have been deleted, while lens 0 keeps its own.
    EXPECT_FALSE(std::filesystem::exists(r.manager.TemperatureTablePath(3, 6)));
    EXPECT_TRUE(std::filesystem::exists(r.manager.TemperatureTablePath(0, 6)));

    // A lost lens type table is written again.
    std::filesystem::remove(options.lensTablePath);
    // The options are unchanged, so without the missing table this run would report AlreadyThere.
    Generate(options, CalibrationSetGenerator::Generated);
    EXPECT_TRUE(std::filesystem::exists(options.lensTablePath));

    // Files the tool did not write are not replaced without --force.
    auto foreign = SmallSet(folder);
    // Another serial number has its own folder, so the set written above plays no part in this
    // case.
    foreign.serial = 77;
    TestFolder::WriteText(folder.Path() / "calibration" / "77" / "77_LS00_CCD.CAL", "real data");
    const std::string error = Generate(foreign, CalibrationSetGenerator::Failed);
    // The message has to name the option that lets the user go ahead.
    EXPECT_NE(std::string::npos, error.find("--force"));
    // Nine bytes is the length of "real data": the refused run left the file as it was.
    EXPECT_EQ(9u, std::filesystem::file_size(folder.Path() / "calibration" / "77" / "77_LS00_CCD.CAL"));
}
