#pragma once

#include "shared/InstrumentProperty.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

namespace zy {

class CalibrationDataManager;

// Which lenses of an instrument have usable calibration data on this computer. Writes the five
// status bytes of the property: 0 usable, 1 data missing or older than the lens's calibration
// date, 2 lens not calibrated on the instrument.
class LensCalibrationStatus {
public:
    static constexpr int kLensCount = 5;

    // Last write of a lens's "_ND6_Temp.CAL", or nothing when it cannot be opened for reading.
    using FileTime = std::optional<std::time_t>;

    // The whole check for one instrument: selects it in the manager, reloads the lens type table
    // from the program folder and looks at each lens's file. 1, or ERR_LENS_TABLE when the table
    // cannot be read or holds no lens (status bytes unchanged).
    static int Check(CalibrationDataManager& manager, std::int64_t instrumentId,
                     InstrumentProperty& property);

    // The rules alone. lensCount: records of the lens type table, 0 or less when it could not be
    // read (then ERR_LENS_TABLE and nothing changes). fileTimes[k] belongs to lens k; a lens
    // without an entry counts as missing. Lenses at or beyond lensCount keep their status byte.
    static int Evaluate(InstrumentProperty& property, int lensCount, std::span<const FileTime> fileTimes);

    // The date entry of a lens: lens 0 entry 1, lens 1 entry 2, lenses 2-4 share entry 3.
    static const InstrumentDate& LensDate(const InstrumentProperty& property, int lens);
    // Year above 0, month 1..12, day 1..31.
    static bool IsCalibrated(const InstrumentDate& date);
    // The data of a calibrated lens is out of date when its date lies two whole days or more
    // after the file's write date (taken as a UTC date, compared at local midnight).
    static bool IsOutOfDate(const InstrumentDate& lensDate, std::time_t fileTime);

    // Reads the last-write time of the file, nothing when it cannot be opened for reading.
    static FileTime ReadFileTime(const std::string& path);
};

} // namespace zy
