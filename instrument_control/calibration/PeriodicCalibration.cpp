/*
 * Decides whether periodic calibration is due and reads related maintenance data.
 * CheckPeriodicCalibration fetches the reference date and interval through the commands, writes a
 * replacement to the instrument if the date is invalid, and compares the resulting due date with
 * today. The date arithmetic rests on AddMonths, which counts in months and leaves days that do
 * not exist to Normalise.
 */
#include "instrument_control/calibration/PeriodicCalibration.h"

#include "shared/ResultCodes.h"

#include <sys/stat.h>

namespace zy {

namespace {

bool IsLeap(long long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(long long year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Day 31 passes for every month; AddMonths later moves a day that the target month lacks.
bool IsStoredDateValid(const PeriodicCalibrationInfo& info) {
    return info.year >= 2000 && info.year <= 2100 && info.month >= 1 && info.month <= 12 && info.day >= 1 &&
           info.day <= 31;
}

} // namespace

PeriodicCalibration::PeriodicCalibration(Clock now) : m_now(std::move(now)) {
    if (!m_now) m_now = [] { return std::time(nullptr); };
}

// A month outside 1 to 12 is returned as it is, because DaysInMonth would index past its table. 31
// April becomes 1 May. The call to AddMonths comes back here with day 1, which every month has, so
// the recursion ends.
PeriodicCalibration::Date PeriodicCalibration::Normalise(Date date) {
    if (date.month < 1 || date.month > 12) return date;
    if (date.day > DaysInMonth(date.year, date.month)) return AddMonths({date.year, date.month, 1}, 1);
    return date;
}

PeriodicCalibration::Date PeriodicCalibration::AddMonths(Date date, long long months) {
    // Counted in whole months so that a negative or huge interval from the device stays defined.
    const long long total = static_cast<long long>(date.year) * 12 + (date.month - 1) + months;
    long long year = total / 12;
    long long month = total % 12;
    // Division truncates toward zero, so a total of -1 gives year 0, remainder -1; this turns it
    // into December of year -1.
    if (month < 0) {
        month += 12;
        --year;
    }
    return Normalise({static_cast<int>(year), static_cast<int>(month) + 1, date.day});
}

PeriodicCalibration::Date PeriodicCalibration::Today() const {
    const std::time_t now = m_now();
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int PeriodicCalibration::CheckPeriodicCalibration(const InstrumentProperty& property,
                                                  PeriodicCalibrationInfo& out,
                                                  PeriodicCalibrationCommands& commands) const {
    if (property.modelVariant != 1) {
        out = {};
        return RESULT_OK;
    }
    // Read into a local so that a failed command leaves the caller's out untouched.
    PeriodicCalibrationInfo read{};
    int result = commands.ReadPeriodicCalibration(read);
    if (result != RESULT_OK) return result;
    out = read;
    const Date today = Today();
    if (!IsStoredDateValid(out)) {
        // The instrument holds no reference date: two months after the instrument's own date
        // decides whether that date (14 months) or today (12 months) becomes the reference.
        const InstrumentDate& entry = property.dates[0];
        const Date base = Normalise({entry.year, entry.month, entry.day});
        // With an instrument date of 31 January 2024 the candidate is 31 March 2024. From that day
        // on, 31 January with 14 months is stored, due 31 March 2025; on 30 March it is still 30
        // March with 12 months.
        const Date candidate = AddMonths(base, 2);
        const PeriodicCalibrationInfo repaired =
            candidate <= today ? PeriodicCalibrationInfo{base.year, base.month, base.day, 14}
                               : PeriodicCalibrationInfo{today.year, today.month, today.day, 12};
        result = commands.WritePeriodicCalibration(repaired.year, repaired.month, repaired.day,
                                                   repaired.intervalMonths);
        if (result != RESULT_OK) return result;
        out = repaired;
    }
    const Date due = AddMonths({out.year, out.month, out.day}, out.intervalMonths);
    // Dates compare by year, month, then day, and the due day itself already counts as due.
    return due <= today ? ERR_PERIODIC_CALIBRATION_DUE : RESULT_OK;
}

int PeriodicCalibration::ReadMaintenanceCounters(const InstrumentProperty& property, int out[2],
                                                 PeriodicCalibrationCommands& commands) {
    if (property.modelVariant != 1) return RESULT_OK;
    return commands.ReadMaintenanceCounters(out);
}

int PeriodicCalibration::ReadDiagnosisDate(const std::string& filePrefix, DiagnosisDate& out) {
    // Zeroed first, so every early return below reports no date.
    out = {};
    if (filePrefix.empty()) return RESULT_OK;
    struct stat st {};
    if (::stat((filePrefix + "_UDMap.Cal").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return RESULT_OK;
    std::tm local{};
    if (!localtime_r(&st.st_mtime, &local)) return RESULT_OK;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    return RESULT_OK;
}

} // namespace zy
