#pragma once

#include "shared/DiagnosisDate.h"

#include <ctime>
#include <string>

namespace zy {

// A local calendar date (year, month 1..12, day 1..31).
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const CalendarDate&) const = default;
};

// The dates of the instrument's upkeep, in local time as the C library converts it (the process's
// time zone; daylight saving decided by the library). `now` is the caller's clock.
class MaintenanceSchedule {
public:
    // Self-diagnosis is due from 00:00:00 of the day intervalDays after the last diagnosis: the
    // whole days between that day's 23:59:59 and now, truncated toward zero, are 0 or fewer. A date
    // that does not convert (the all-zero date of an unreadable defect map) is due.
    static bool IsDiagnosisDue(const DiagnosisDate& last, int intervalDays, std::time_t now);

    // Postponement choices of the periodic-calibration notice: 1 day, 7 days, 30 days, 6 months, 1 year.
    static constexpr int kChoiceCount = 5;
    // Today + the choice, normalised as mktime does (30 January + 30 days is 1 March, 31 August +
    // 6 months 3 March); a choice outside 0..4 counts as the first.
    static CalendarDate PostponedNoticeDate(std::time_t now, int choice);
    // Whether the notice shows again: from 00:00:00 of the stored day on. All zeros is no
    // postponement, and so is a stored date that is not a calendar date.
    static bool PostponementOver(const CalendarDate& stored, std::time_t now);

    static bool IsCalendarDate(const CalendarDate& date);
    // The date in the user's locale's short form ("%x" of the environment's locale).
    static std::string ShortDateText(const CalendarDate& date);
};

} // namespace zy
