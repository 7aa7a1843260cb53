/*
 * Does the calendar arithmetic for diagnosis reminders: whether a diagnosis is due, until when a
 * notice is put off, and whether that time has passed. Days are built as local time and normalised
 * by mktime, which carries surplus days and months over. Dates that are missing or cannot be
 * converted count as due or over, so a damaged setting leads to a reminder instead of silencing
 * it.
 */
#include "app/measure/MaintenanceSchedule.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace zy {

namespace {

constexpr std::time_t kSecondsPerDay = 86400;

std::tm LocalDay(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1; // the library decides
    return t;
}

} // namespace

bool MaintenanceSchedule::IsDiagnosisDue(const DiagnosisDate& last, int intervalDays, std::time_t now) {
    if (last.year <= 0 || last.month <= 0 || last.day <= 0) return true;
    // The day may exceed the month's length: 1 March with 30 days becomes day 31, and 20 March
    // becomes day 50, which mktime turns into 19 April.
    std::tm t = LocalDay(last.year, last.month, last.day + intervalDays, 23, 59, 59);
    const std::time_t end = std::mktime(&t);
    if (end == static_cast<std::time_t>(-1)) return true;
    // Division drops the fraction, so the last day itself is already due: with the end at 31 March
    // 23:59:59, midnight that morning leaves 86399 seconds, which gives 0, while one second
    // earlier gives 1.
    return (end - now) / kSecondsPerDay <= 0;
}

CalendarDate MaintenanceSchedule::PostponedNoticeDate(std::time_t now, int choice) {
    std::tm today{};
    localtime_r(&now, &today);
    std::tm t = LocalDay(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday, 23, 59, 59);
    switch (choice) {
    case 1:
        t.tm_mday += 7;
        break;
    case 2:
        t.tm_mday += 30;
        break;
    case 3:
        // A day the target month lacks runs on into the next one: 31 August becomes 3 March, or 2
        // March in a leap year.
        t.tm_mon += 6;
        break;
    case 4:
        t.tm_year += 1;
        break;
    default:
        t.tm_mday += 1;
        break;
    }
    std::mktime(&t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

bool MaintenanceSchedule::IsCalendarDate(const CalendarDate& date) {
    if (date.year < 1900 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    // 1900 has 28 days in February and 2000 has 29.
    const int last = days[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= last;
}

bool MaintenanceSchedule::PostponementOver(const CalendarDate& stored, std::time_t now) {
    if (stored == CalendarDate{} || !IsCalendarDate(stored)) return true;
    // The postponement ends as the stored day begins, at local midnight.
    std::tm t = LocalDay(stored.year, stored.month, stored.day, 0, 0, 0);
    const std::time_t start = std::mktime(&t);
    if (start == static_cast<std::time_t>(-1)) return true;
    return start - now <= 0;
}

std::string MaintenanceSchedule::ShortDateText(const CalendarDate& date) {
    std::tm t{};
    t.tm_year = date.year - 1900;
    t.tm_mon = date.month - 1;
    t.tm_mday = date.day;
    // The user's locale as an object: the process locale is never switched.
    static const locale_t user = [] {
        locale_t l = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
        return l != static_cast<locale_t>(nullptr)
                   ? l
                   : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    char buffer[64];
    const std::size_t n =
        user != static_cast<locale_t>(nullptr) ? strftime_l(buffer, sizeof buffer, "%x", &t, user) : 0;
    // strftime_l returns 0 when the text does not fit and leaves the buffer undefined, so it is
    // filled afresh.
    if (n == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", date.year, date.month, date.day);
        return buffer;
    }
    return std::string(buffer, n);
}

} // namespace zy
