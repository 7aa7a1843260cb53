#pragma once

#include "shared/DiagnosisDate.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"

#include <ctime>
#include <functional>
#include <string>

namespace zy {

// The instrument commands behind the maintenance information. The controller wires the command
// senders in; each returns the sender's result code (1 on success).
class PeriodicCalibrationCommands {
public:
    virtual ~PeriodicCalibrationCommands() = default;
    // "pdr": year, month, day and interval; out is written only on success.
    virtual int ReadPeriodicCalibration(PeriodicCalibrationInfo& out) = 0;
    // "pds" with the new reference date and interval.
    virtual int WritePeriodicCalibration(int year, int month, int day, int intervalMonths) = 0;
    // The "gau"/"gdt" sequence for units 0 and 1.
    virtual int ReadMaintenanceCounters(int out[2]) = 0;
};

// Periodic-calibration dates, maintenance counters and the date of the user defect map.
// Dates are local calendar dates; "now" comes from an injectable clock.
class PeriodicCalibration {
public:
    using Clock = std::function<std::time_t()>;
    struct Date {
        int year, month, day;
        auto operator<=>(const Date&) const = default;
    };

    // Without a clock the computer's current time is used.
    explicit PeriodicCalibration(Clock now = {});

    // Model variant 1: reads the reference date, repairs it from the instrument's date when the
    // instrument holds none, and tells whether calibration is due: 1, ERR_PERIODIC_CALIBRATION_DUE
    // or the failing command's code. Other variants: four zeros and 1.
    int CheckPeriodicCalibration(const InstrumentProperty& property, PeriodicCalibrationInfo& out,
                                 PeriodicCalibrationCommands& commands) const;
    // Model variant 1 reads the counters; other variants return 1 with out untouched.
    static int ReadMaintenanceCounters(const InstrumentProperty& property, int out[2],
                                       PeriodicCalibrationCommands& commands);
    // Local date of the last write of filePrefix + "_UDMap.Cal"; zeros when there is none. Always 1.
    static int ReadDiagnosisDate(const std::string& filePrefix, DiagnosisDate& out);

    // A day its month lacks becomes the first of the following month.
    static Date Normalise(Date date);
    static Date AddMonths(Date date, long long months);
    Date Today() const;

private:
    Clock m_now;
};

} // namespace zy
