#pragma once

#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/calibration/PlaneBlock.h"
#include "instrument_control/calibration/ZyCalibrationFactor.h"
#include "instrument_control/condition/tagExposureInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zy {

// Knows the calibration folder and every calibration file name of the current instrument, reads
// the files a measurement needs into fixed tables, and owns the work buffers of the XYZ correction.
// Paths use '/'; a folder always ends with one.
class CalibrationDataManager {
public:
    static constexpr int kRawSide = 1000;
    static constexpr int kRawPixels = kRawSide * kRawSide;
    static constexpr int kResultSide = 980;
    static constexpr int kResultPixels = kResultSide * kResultSide;
    static constexpr int kExposureSlots = 8;
    static constexpr int kLinearityEntries = 16384;
    static constexpr int kTemperatureEntries = 1024;
    static constexpr int kSmearDefectValues = 2 * 1000;
    enum Channel { X = 0, Y = 1, Z = 2 };
    static constexpr const char* kLensTypeTableName = "LenzType_Table.ini";
    static constexpr const char* kDefaultLensTable = "16mm,00,1";

    CalibrationDataManager();
    ~CalibrationDataManager();
    CalibrationDataManager(const CalibrationDataManager&) = delete;
    CalibrationDataManager& operator=(const CalibrationDataManager&) = delete;

    // Creates the lens table from its built-in text once; 1, or 0 when memory runs out.
    int LoadCalibrationFactor();
    // Replaces the lens table by the lens type table of the program folder: 1, or ERR_LENS_TABLE
    // when the file cannot be read (the table keeps its records) or holds no lens.
    int LoadLensTable();
    const ZyCalibrationFactor* LensTable() const { return m_lensTable.get(); }
    int LensCount() const { return m_lensTable ? m_lensTable->Count() : 0; }

    // An existing folder (a value below 0x10000 is a resource id, of which there are none here):
    // 1, or ERR_PATH with the old folder kept.
    int SetCalibrationFolder(const char* path);
    std::string GetCalibrationFolder() const { return m_calibrationFolder; }
    // The folder of the running executable, where the lens type table lives.
    std::string GetProgramFolder() const { return m_programFolder; }
    // Tests and tools point the lens type table elsewhere; the program never calls this.
    void SetProgramFolder(const std::string& folder);

    void SelectInstrument(std::int64_t id);
    std::string GetFilePrefix() const { return m_filePrefix; }
    std::string GetInstrumentFolder() const { return m_instrumentFolder; }
    // prefix + "_LS" + the lens number in two digits, empty for a lens the table does not know.
    std::string GetLensFileStem(int lens) const;

    // File names of one lens; empty when the lens is unknown, so nothing relative is ever opened.
    std::string LensTypeTablePath() const { return m_programFolder + kLensTypeTableName; }
    std::string GainTablePath(int lens) const;
    std::string TemperatureTablePath(int lens, int ndStep) const;
    std::string LinearityTablePath(int lens, int gainIndex) const;
    std::string NdPositionMapPath(int lens, int ndPercent, char axis) const;     // axis 'H' or 'V'
    std::string ChannelPositionMapPath(int lens, char channel, char axis) const; // channel 'X' or 'Z'
    std::string DistanceFactorMapPath(int lens, int focusIndex, int ndStep) const;
    std::string ColorMatrixPath(int lens, int ndStep, int row, int column) const; // row, column 1..3
    std::string SmearDefectMapPath(int lens) const;
    std::string DefectMapPath(int lens) const;
    std::string FlatFieldPath(int lens) const;
    std::string UserDefectMapPath() const;

    // ND step 0..6 -> transmittance in percent as the file names carry it.
    static int NdPercent(int ndStep);

    // Loaders. Each maps its files read-only and refuses a missing or short file with
    // ERR_CALIBRATION_FILE. The linearity tables, position maps and colour matrices are kept: they
    // are computed again only when their arguments, file names or files (replaced or rewritten)
    // change.
    int LoadTemperatureFactors(float temperature, int ndStep, std::int16_t lens);
    int LoadLinearityTables(std::int16_t lens, const tagExposureInfo& row, int ndPercent);
    int LoadPositionMaps(std::int16_t lens, int ndStep, int ndPercent);
    int LoadColorMatrices(std::int16_t lens, std::int16_t focusIndex, int ndStep);

    // Threads the table computations may use (1 by default).
    void SetTableThreads(int threads) { m_tableThreads = threads < 1 ? 1 : threads; }
    // The lanes of the table computations: 8 AVX2 where the processor has them (the default), 1 the
    // plain form; for the tests and benchmarks that hold the two side by side.
    void SetTableLanes(int lanes) { m_tableLanes = lanes; }

    // Work buffers (not cleared at construction).
    std::uint8_t* FlagPlane(int channel) { return m_flagPlanes.get() + channel * kRawPixels; }
    std::uint8_t* ExposureFlags(int slot, int channel) {
        return m_exposureFlags.get() + (slot * 3 + channel) * std::size_t(kRawPixels);
    }
    float* ExposurePlane(int channel, int slot) {
        return m_exposurePlanes.get() + (channel * kExposureSlots + slot) * std::size_t(kRawPixels);
    }
    const float* LinearityTable(int table) const { return m_linearity.get() + table * kLinearityEntries; }
    PlaneBlock& WorkResult() { return *m_workResult; }
    std::uint8_t* WorkFlags() { return m_workFlags.get(); }
    const float* ColumnMap(int channel) const {
        return m_positionMaps.get() + (2 * channel) * std::size_t(kResultPixels);
    }
    const float* RowMap(int channel) const {
        return m_positionMaps.get() + (2 * channel + 1) * std::size_t(kResultPixels);
    }
    // One 3 x 3 matrix per result pixel, rows in order.
    const float* ColorMatrices() const { return m_colorMatrices.get(); }
    float TemperatureValue() const { return m_temperatureValue; }
    const std::array<float, 3>& TemperatureFactors() const { return m_temperatureFactors; }

    // User defect maps of the self-diagnosis: raw grid, then the result-grid maps of X, Y, Z.
    // Referenced, never owned.
    void SetUserDefectMap(int index, const std::uint8_t* map) { m_userDefectMaps[index] = map; }
    const std::uint8_t* UserDefectMap(int index) const { return m_userDefectMaps[index]; }

private:
    // What a kept table was computed from: its arguments and the files it read, as read.
    struct TableSources {
        std::vector<double> arguments;
        std::vector<std::string> paths;
        std::vector<MappedFile::Identity> files;
        bool valid = false;
        // Whether the table is kept for these arguments and paths, with every file unchanged.
        bool Current(const std::vector<double>& withArguments,
                     const std::vector<std::string>& withPaths) const;
    };

    std::unique_ptr<ZyCalibrationFactor> m_lensTable;
    std::string m_calibrationFolder;
    std::string m_filePrefix;
    std::string m_instrumentFolder;
    std::string m_programFolder;

    std::unique_ptr<std::uint8_t[]> m_flagPlanes;
    std::unique_ptr<std::uint8_t[]> m_exposureFlags;
    std::array<const std::uint8_t*, 4> m_userDefectMaps{};
    std::unique_ptr<float[]> m_exposurePlanes;
    std::unique_ptr<float[]> m_linearity;
    std::unique_ptr<PlaneBlock> m_workResult;
    std::unique_ptr<std::uint8_t[]> m_workFlags;
    std::unique_ptr<float[]> m_positionMaps;
    float m_temperatureValue = 0.0f;
    std::unique_ptr<float[]> m_colorMatrices;
    std::array<float, 3> m_temperatureFactors{};
    TableSources m_linearitySources, m_positionSources, m_matrixSources;
    int m_tableThreads = 1;
    int m_tableLanes = 8;
};

} // namespace zy
