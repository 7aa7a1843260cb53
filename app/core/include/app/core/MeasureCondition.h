#pragma once

#include <cstdint>
#include <string>

namespace zy {

class Archive;

// How the next measurement is taken: the values the instrument libraries take plus the choice of
// a user calibration by file. Stored in ".szy" files, project files and data files alike.
// Members start at the values a project reset gives them.
struct MeasureCondition {
    static constexpr std::int32_t kWrittenVersion = 1000001;

    std::int32_t version = kWrittenVersion; // the stored version after reading
    std::int16_t lens = 0;                  // 0..4
    std::int16_t focusIndex = 0;            // 0..11
    std::int16_t exposureMode = 1;          // 0 fixed row, 1 automatic, 2 multi-exposure
    std::int16_t syncMode = 0;              // 0 free-running, 1 synchronised
    double syncFrequency = 60.0;            // Hz
    std::int16_t exposureRow = 10;          // 0..20
    std::int16_t accumulation = 1;          // 1..256
    std::int16_t areaLeft = 0;              // measuring area, each 0..979
    std::int16_t areaTop = 0;
    std::int16_t areaRight = 979;
    std::int16_t areaBottom = 979;
    std::int16_t correctionMode = 0;    // smear correction, 0..2
    std::int16_t singleFilter = 0;      // 0, 1
    std::int16_t filterPair = 1;        // 0..2
    std::int16_t userCalibration = 0;   // 1: apply the calibration named by userCalibrationFile
    std::u16string userCalibrationFile; // full path of a ".ucl" or ".ccl" file
    std::int16_t conditionWord = 0;     // kept and stored, not converted
    std::u16string conditionText;       // kept and stored, not converted
    std::int16_t rotation = 0;          // 0..3

    bool operator==(const MeasureCondition&) const = default;
};

// The synchronisation frequencies the instrument takes, in hertz.
inline constexpr double kMinSyncHertz = 4.0;
inline constexpr double kMaxSyncHertz = 2000.0;
// Written so that NaN is outside too.
inline bool IsSyncFrequency(double hertz) {
    return hertz >= kMinSyncHertz && hertz <= kMaxSyncHertz;
}

// Writes or reads the record by the archive's direction; 1 when done, 0 for a null record.
// A refused version or value raises FileException and leaves the record as it was.
int SerializeMeasureCondition(MeasureCondition* condition, Archive& ar);

} // namespace zy
