/*
 * Works out, lens by lens, whether the calibration data on this computer can be used with an
 * instrument. Check collects the lens table and one file time per lens; Evaluate turns these and
 * the property's dates into status bytes without file access of its own. It separates uncalibrated
 * lenses first, then compares dates, then lets lenses 2 to 4 share a good result, and each step
 * relies on the one before.
 */
#include "instrument_control/calibration/LensCalibrationStatus.h"

#include "instrument_control/calibration/CalibrationDataManager.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

// With tm_isdst at -1, mktime itself finds out whether daylight saving time applies. It also
// carries excess days over, so 31 April, which IsCalibrated accepts, counts as 1 May.
std::time_t LocalMidnight(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace

const InstrumentDate& LensCalibrationStatus::LensDate(const InstrumentProperty& property, int lens) {
    // Entry 0 is the instrument's own date, hence the + 1: lens 4 gives min(4, 2) + 1 = 3. The
    // lens must be 0 or more.
    return property.dates[std::min(lens, 2) + 1];
}

bool LensCalibrationStatus::IsCalibrated(const InstrumentDate& date) {
    return date.year > 0 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

bool LensCalibrationStatus::IsOutOfDate(const InstrumentDate& lensDate, std::time_t fileTime) {
    std::tm utc{};
    if (!gmtime_r(&fileTime, &utc)) return true;
    // For a file written on 10 June UTC, a lens date of 11 June is one day later and still passes;
    // 12 June is two days later and out of date.
    const std::time_t fileDay = LocalMidnight(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    const std::time_t lensDay = LocalMidnight(lensDate.year, lensDate.month, lensDate.day);
    if (lensDay <= fileDay) return false;
    const auto wholeDays = static_cast<long long>(std::difftime(lensDay, fileDay) / 86400.0);
    return wholeDays >= 2;
}

LensCalibrationStatus::FileTime LensCalibrationStatus::ReadFileTime(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Non-blocking: a FIFO in place of the file must not hold up the enumeration.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // A directory can be opened for reading too, so it has to be ruled out here.
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    if (!ok) return std::nullopt;
    return st.st_mtime;
}

int LensCalibrationStatus::Evaluate(InstrumentProperty& property, int lensCount,
                                    std::span<const FileTime> fileTimes) {
    if (lensCount <= 0) return ERR_LENS_TABLE;
    // The property has five status bytes, whatever the table holds.
    const int n = std::min(lensCount, kLensCount);
    // Provisional result: 2 is final, while 1 can still become 0 below.
    for (int k = 0; k < n; ++k)
        property.lensStatus[k] = IsCalibrated(LensDate(property, k)) ? 1 : 2;
    for (int k = 0; k < n; ++k) {
        if (property.lensStatus[k] == 2) continue;
        const FileTime time = k < static_cast<int>(fileTimes.size()) ? fileTimes[k] : std::nullopt;
        property.lensStatus[k] = !time || IsOutOfDate(LensDate(property, k), *time) ? 1 : 0;
    }
    // Lenses 2-4 share one calibration date, so one usable data set makes all of them usable.
    bool sharedUsable = false;
    for (int k = 2; k < n; ++k)
        sharedUsable = sharedUsable || property.lensStatus[k] == 0;
    if (sharedUsable)
        for (int k = 2; k < n; ++k)
            if (property.lensStatus[k] != 2) property.lensStatus[k] = 0;
    return RESULT_OK;
}

int LensCalibrationStatus::Check(CalibrationDataManager& manager, std::int64_t instrumentId,
                                 InstrumentProperty& property) {
    manager.SelectInstrument(instrumentId);
    if (manager.LoadLensTable() != RESULT_OK) return ERR_LENS_TABLE;
    const int n = std::min(manager.LensCount(), kLensCount);
    std::array<FileTime, kLensCount> times{};
    for (int k = 0; k < n; ++k)
        times[k] = ReadFileTime(manager.TemperatureTablePath(k, 6));
    return Evaluate(property, manager.LensCount(), std::span<const FileTime>(times.data(), n));
}

} // namespace zy
