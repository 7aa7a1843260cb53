/*
 * Builds calibration file names for the selected instrument and turns the files into tables held
 * in fixed buffers. SelectInstrument sets the prefix that every lens file name starts with, and
 * the lens table supplies the number in it, so both must be in place before a loader runs. The
 * temperature factors are read anew on each call, while the linearity tables, position maps and
 * colour matrices are reused as long as their TableSources still match. LoadLinearityTables ends
 * by loading the position maps, and LoadColorMatrices uses the factors that LoadTemperatureFactors
 * left behind.
 */
#include "instrument_control/calibration/CalibrationDataManager.h"

#include "instrument_control/calibration/CalibrationFileSet.h"
#include "instrument_control/calibration/CalibrationTableRows.h"
#include "instrument_control/calibration/MappedFile.h"
#include "platform/ProgramFolder.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>

namespace zy {

namespace {

// "/data/cal" becomes "/data/cal/", a folder that already ends with the separator is unchanged,
// and an empty one becomes "/".
std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The format must take exactly one int: "%02d" turns 7 into "07". Text beyond 31 characters is cut
// off.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// The buffers are deliberately left uninitialised: every load and every correction step writes
// what it later reads, and clearing ~194 MB would commit all of it at once.
CalibrationDataManager::CalibrationDataManager()
    : m_programFolder(WithSeparator(zy::platform::ProgramFolder().string())),
      m_flagPlanes(new std::uint8_t[3 * std::size_t(kRawPixels)]),
      m_exposureFlags(new std::uint8_t[kExposureSlots * 3 * std::size_t(kRawPixels)]),
      m_exposurePlanes(new float[3 * kExposureSlots * std::size_t(kRawPixels)]),
      m_linearity(new float[2 * kLinearityEntries]), m_workResult(new PlaneBlock),
      m_workFlags(new std::uint8_t[kRawPixels]), m_positionMaps(new float[6 * std::size_t(kResultPixels)]),
      m_colorMatrices(new float[9 * std::size_t(kResultPixels)]) {
    // Until SetCalibrationFolder succeeds, calibration files are looked for beside the program.
    m_calibrationFolder = m_programFolder;
}

CalibrationDataManager::~CalibrationDataManager() = default;

int CalibrationDataManager::LoadCalibrationFactor() {
    // An existing table is kept, so a later call does not replace records that LoadLensTable has
    // read.
    if (m_lensTable) return RESULT_OK;
    try {
        m_lensTable = std::make_unique<ZyCalibrationFactor>(kDefaultLensTable);
    } catch (const std::bad_alloc&) {
        m_lensTable.reset();
        return 0;
    }
    return RESULT_OK;
}

int CalibrationDataManager::LoadLensTable() {
    // Starting from the built-in text means that there is a lens table even when the file cannot
    // be read.
    if (!m_lensTable) m_lensTable = std::make_unique<ZyCalibrationFactor>(kDefaultLensTable);
    if (!m_lensTable->LoadFromFile(LensTypeTablePath())) return ERR_LENS_TABLE;
    return m_lensTable->Count() > 0 ? RESULT_OK : ERR_LENS_TABLE;
}

int CalibrationDataManager::SetCalibrationFolder(const char* path) {
    // Values below 0x10000 are string-resource ids; this library has no string resources.
    std::string folder;
    if (path && reinterpret_cast<std::uintptr_t>(path) >= 0x10000) folder = path;
    std::error_code ec;
    // The error_code overload does not throw; a folder that cannot be examined counts as missing.
    if (folder.empty() || !std::filesystem::exists(folder, ec)) return ERR_PATH;
    // The instrument folder and file prefix are not rebuilt here; they follow the new folder at
    // the next SelectInstrument.
    m_calibrationFolder = folder + '/';
    return RESULT_OK;
}

void CalibrationDataManager::SetProgramFolder(const std::string& folder) {
    m_programFolder = WithSeparator(folder);
}

// Only the low 32 bits of the id name the folder, printed as a signed number. With the calibration
// folder "/cal/" and the serial 1234, the instrument folder is "/cal/1234/" and the file prefix
// "/cal/1234/1234". Whether the folder exists is not tested here; a missing one shows up when a
// loader maps its files.
void CalibrationDataManager::SelectInstrument(std::int64_t id) {
    const std::string serial =
        std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(id))));
    m_instrumentFolder = m_calibrationFolder + serial + '/';
    m_filePrefix = m_instrumentFolder + serial;
}

// The argument is an index into the lens table, whereas the name carries the value stored there:
// if entry 0 holds 3, the stem ends in "_LS03".
std::string CalibrationDataManager::GetLensFileStem(int lens) const {
    if (lens < 0 || lens >= LensCount()) return {};
    return m_filePrefix + "_LS" + Format("%02d", m_lensTable->GetValue(lens));
}

namespace {
std::string Join(const std::string& stem, const std::string& rest) {
    return stem.empty() ? std::string() : stem + rest;
}
} // namespace

std::string CalibrationDataManager::GainTablePath(int lens) const {
    return Join(GetLensFileStem(lens), "_GAIN.CAL");
}

std::string CalibrationDataManager::TemperatureTablePath(int lens, int ndStep) const {
    return Join(GetLensFileStem(lens), "_ND" + std::to_string(ndStep) + "_Temp.CAL");
}

std::string CalibrationDataManager::LinearityTablePath(int lens, int gainIndex) const {
    return Join(GetLensFileStem(lens), "_LG" + std::to_string(gainIndex) + ".CAL");
}

// Takes the percentage in three digits, unlike the other ND names, which carry the step: step 1
// gives "_ND050_H.CAL" here but "_ND1_Temp.CAL" for the temperature table.
std::string CalibrationDataManager::NdPositionMapPath(int lens, int ndPercent, char axis) const {
    return Join(GetLensFileStem(lens), "_ND" + Format("%03d", ndPercent) + "_" + axis + ".CAL");
}

std::string CalibrationDataManager::ChannelPositionMapPath(int lens, char channel, char axis) const {
    return Join(GetLensFileStem(lens), std::string("_") + channel + "_" + axis + ".CAL");
}

std::string CalibrationDataManager::DistanceFactorMapPath(int lens, int focusIndex, int ndStep) const {
    return Join(GetLensFileStem(lens),
                "_D" + Format("%02d", focusIndex) + "_ND" + std::to_string(ndStep) + ".CAL");
}

std::string CalibrationDataManager::ColorMatrixPath(int lens, int ndStep, int row, int column) const {
    return Join(GetLensFileStem(lens),
                "_ND" + std::to_string(ndStep) + ".M" + std::to_string(row) + std::to_string(column));
}

std::string CalibrationDataManager::SmearDefectMapPath(int lens) const {
    return Join(GetLensFileStem(lens), "_SDMap.cal");
}
std::string CalibrationDataManager::DefectMapPath(int lens) const {
    return Join(GetLensFileStem(lens), "_DMAP.CAL");
}
std::string CalibrationDataManager::FlatFieldPath(int lens) const {
    return Join(GetLensFileStem(lens), "_CCD.CAL");
}
// Built on the instrument's prefix without a lens part, so one map serves all its lenses. Before
// any SelectInstrument the prefix is empty, and so is the path.
std::string CalibrationDataManager::UserDefectMapPath() const {
    return Join(m_filePrefix, "_UDMap.Cal");
}

// Each step halves the transmittance, rounded down to a whole percent (25, 12, 6, 3, 1). A step
// outside 0 to 6 counts as no filter, 100.
int CalibrationDataManager::NdPercent(int ndStep) {
    static constexpr int kPercent[] = {100, 50, 25, 12, 6, 3, 1};
    return ndStep >= 0 && ndStep <= 6 ? kPercent[ndStep] : 100;
}

// Interpolates one factor per channel from three tables of 1024 entries, one entry per whole unit
// of temperature. The upper limit keeps the neighbouring entry inside the table: 1022.5 reads
// entries 1022 and 1023. A refused temperature or file leaves the earlier value and factors as
// they were.
int CalibrationDataManager::LoadTemperatureFactors(float temperature, int ndStep, std::int16_t lens) {
    // Written so that NaN is refused too: its integer part would index anywhere.
    if (!(temperature >= 0.0f && temperature < 1023.0f)) return ERR_TEMPERATURE_RANGE;
    MappedFile file;
    const float* table = static_cast<const float*>(
        file.MapReadOnly(TemperatureTablePath(lens, ndStep), 3 * kTemperatureEntries * sizeof(float)));
    if (!table) return ERR_CALIBRATION_FILE;
    m_temperatureValue = temperature;
    const int l = static_cast<int>(temperature);
    const float f = temperature - static_cast<float>(l);
    for (int r = 0; r < 3; ++r) {
        const float* t = table + r * kTemperatureEntries;
        // For 25.25 with entries 1.00 at 25 and 1.04 at 26, the factor is 1.00 + 0.25 * 0.04 =
        // 1.01.
        m_temperatureFactors[r] = f != 0.0f ? t[l] + f * (t[l + 1] - t[l]) : t[l];
    }
    return RESULT_OK;
}

int CalibrationDataManager::LoadLinearityTables(std::int16_t lens, const tagExposureInfo& row,
                                                int ndPercent) {
    // The exposure is a divisor in the scale below, so zero must not get through.
    if (row.exposureA <= 0 || row.exposureB <= 0) return ERR_CALIBRATION_MAP;
    const struct {
        std::int32_t gainIndex, exposure;
        float gainFactor;
    } channels[2] = {{row.gainIndexA, row.exposureA, row.gainFactorA},
                     {row.gainIndexB, row.exposureB, row.gainFactorB}};
    // Everything that enters the tables is listed here, or a change of it would go unnoticed. A
    // double holds each 32-bit integer and float exactly, so comparing for equality is reliable.
    const std::vector<double> arguments = {
        double(lens),           double(row.gainIndexA), double(row.exposureA),  double(row.gainFactorA),
        double(row.gainIndexB), double(row.exposureB),  double(row.gainFactorB)};
    std::vector<std::string> paths = {LinearityTablePath(lens, row.gainIndexA),
                                      LinearityTablePath(lens, row.gainIndexB)};
    if (!m_linearitySources.Current(arguments, paths)) {
        // Cleared before the first write: if the second file is missing, the half-renewed tables
        // are not taken for current next time.
        m_linearitySources.valid = false;
        m_linearitySources.files.assign(2, {});
        for (int t = 0; t < 2; ++t) {
            MappedFile file;
            const float* source =
                static_cast<const float*>(file.MapReadOnly(paths[t], kLinearityEntries * sizeof(float)));
            if (!source) return ERR_CALIBRATION_FILE;
            m_linearitySources.files[t] = file.FileIdentity();
            // Counts per 1/60 s: the tables are calibrated for a 16.67 ms exposure.
            const float scale = 16666.666f / static_cast<float>(channels[t].exposure);
            // With an exposure of 33333 the scale is about 0.5, so a source entry of 1000 and a
            // gain factor of 1 give about 500.
            float* table = m_linearity.get() + t * kLinearityEntries;
            for (int k = 0; k < kLinearityEntries; ++k)
                table[k] = source[k] * scale * channels[t].gainFactor;
        }
        m_linearitySources.arguments = arguments;
        m_linearitySources.paths = std::move(paths);
        m_linearitySources.valid = true;
    }
    // Runs even when the linearity tables were current, because the maps depend on the ND step and
    // keep their own sources.
    return LoadPositionMaps(lens, row.ndStep, ndPercent);
}

// Compares the stored arguments and names first and goes to the files only when those agree. The
// files vector must run parallel to paths, which holds once a loader has set valid.
bool CalibrationDataManager::TableSources::Current(const std::vector<double>& withArguments,
                                                   const std::vector<std::string>& withPaths) const {
    if (!valid || arguments != withArguments || paths != withPaths) return false;
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (!MappedFile::HasIdentity(paths[k], files[k])) return false;
    return true;
}

// Computes six planes of 980 x 980 floats, a column and a row coordinate for X, Y and Z. Y has no
// map files of its own: its coordinates come from the pixel's position and, with an ND filter, the
// ND maps. The order of the paths matters, since the computation picks its inputs by index.
int CalibrationDataManager::LoadPositionMaps(std::int16_t lens, int ndStep, int ndPercent) {
    const std::vector<double> arguments = {double(lens), double(ndStep), double(ndPercent)};
    // nd H, nd V (with an ND filter), then H and V of X and of Z.
    std::vector<std::string> paths;
    if (ndStep != 0)
        paths = {NdPositionMapPath(lens, ndPercent, 'H'), NdPositionMapPath(lens, ndPercent, 'V')};
    for (const char name : {'X', 'Z'})
        for (const char axis : {'H', 'V'})
            paths.push_back(ChannelPositionMapPath(lens, name, axis));
    if (m_positionSources.Current(arguments, paths)) return RESULT_OK;
    // Stays false on a failed run, so partly overwritten maps are computed again at the next call.
    m_positionSources.valid = false;
    const bool nd = ndStep != 0;
    const std::size_t first = nd ? 2 : 0;
    float* const maps = m_positionMaps.get();
    const int lanes = m_tableLanes;
    // Each pixel's six coordinates in one pass over the files' rows. X's and Z's are one run over the
    // chunk; Y's carry the column and row numbers, so they go a row at a time.
    const auto compute = [&](std::size_t begin, std::size_t count, const float* const* in) {
        // Null stands for no ND shift, as neither ND file is in the list at step 0.
        const float* ndh = nd ? in[0] : nullptr;
        const float* ndv = nd ? in[1] : nullptr;
        // Steps from 0 to 2, passing over Y, which is handled below.
        for (int channel = X; channel <= Z; channel += 2) {
            // Each channel has its column plane at 2 * channel and its row plane right after it,
            // the layout ColumnMap and RowMap rely on; Z uses planes 4 and 5.
            float* columns = maps + (2 * channel) * std::size_t(kResultPixels) + begin;
            float* rows = columns + kResultPixels;
            // The channel maps are stored with +14 (H) and +2 (V).
            const std::size_t k = first + (channel == X ? 0 : 2);
            // With an ND filter X reads inputs 2 and 3 and Z reads 4 and 5; without one they read
            // 0, 1 and 2, 3.
            CalibrationTableRows::OffsetCoordinates(lanes, ndh, in[k], 14.0f, columns, count);
            CalibrationTableRows::OffsetCoordinates(lanes, ndv, in[k + 1], 2.0f, rows, count);
        }
        // Writes a full row per step, so a chunk has to start at a row boundary and hold whole
        // rows.
        for (std::size_t rowStart = 0; rowStart < count; rowStart += kResultSide) {
            const std::size_t i0 = begin + rowStart;
            // The 980-pixel result side sits centred in the 1000-pixel raw side, hence the margin
            // of 10: pixel 1960 is in result row 2 and gets 12.
            const float row = static_cast<float>(i0 / kResultSide + 10);
            float* columns = maps + (2 * Y) * std::size_t(kResultPixels) + i0;
            float* rows = columns + kResultPixels;
            CalibrationTableRows::ColumnCoordinates(lanes, ndh ? ndh + rowStart : nullptr, 10, columns,
                                                    kResultSide);
            CalibrationTableRows::RowCoordinates(lanes, ndv ? ndv + rowStart : nullptr, row, rows,
                                                 kResultSide);
        }
    };
    CalibrationFileSet files;
    if (!files.Run(paths, kResultSide, kResultSide, m_tableThreads, compute)) return ERR_CALIBRATION_FILE;
    // The sources are recorded and marked valid only after the whole run has succeeded.
    m_positionSources.arguments = arguments;
    m_positionSources.files = files.Identities();
    m_positionSources.paths = std::move(paths);
    m_positionSources.valid = true;
    return RESULT_OK;
}

// The temperature factors count as arguments, so LoadTemperatureFactors must run first for the
// same measurement; a changed temperature then leads to new matrices even though the files are the
// same.
int CalibrationDataManager::LoadColorMatrices(std::int16_t lens, std::int16_t focusIndex, int ndStep) {
    const std::vector<double> arguments = {double(lens),
                                           double(focusIndex),
                                           double(ndStep),
                                           m_temperatureFactors[0],
                                           m_temperatureFactors[1],
                                           m_temperatureFactors[2]};
    // The distance factors, then the nine elements row by row.
    std::vector<std::string> paths = {DistanceFactorMapPath(lens, focusIndex, ndStep)};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            paths.push_back(ColorMatrixPath(lens, ndStep, i, j));
    if (m_matrixSources.Current(arguments, paths)) return RESULT_OK;
    m_matrixSources.valid = false;
    const std::array<float, 3> factors = m_temperatureFactors;
    float* const matrices = m_colorMatrices.get();
    const int lanes = m_tableLanes;
    // Each pixel's nine coefficients together, in one pass over the files' rows.
    const auto compute = [&](std::size_t begin, std::size_t count, const float* const* in) {
        // Input 0 is the distance factor map and inputs 1 to 9 are the matrix elements. Each pixel
        // owns nine consecutive floats, so a chunk that begins at pixel 980 writes from float 8820
        // on.
        CalibrationTableRows::MatrixCoefficients(lanes, in[0], in + 1, factors, matrices + begin * 9, count);
    };
    CalibrationFileSet files;
    if (!files.Run(paths, kResultSide, kResultSide, m_tableThreads, compute)) return ERR_CALIBRATION_FILE;
    m_matrixSources.arguments = arguments;
    m_matrixSources.files = files.Identities();
    m_matrixSources.paths = std::move(paths);
    m_matrixSources.valid = true;
    return RESULT_OK;
}

} // namespace zy
