/*
 * Holds the data list's logic apart from any window: sorting rows, finding the row to select after
 * a refresh, renaming a data file and checking a stored column order. Sorting returns row indices
 * and leaves the entries as they are; its date column goes through ParseCatalogDateTime. Renaming
 * builds both paths with DataRowPath, so titles are passed without their extension.
 */
#include "app/frame/DataListRules.h"

#include "app/core/FileNameHelpers.h"

#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <numeric>

namespace zy {

// Seconds since the epoch, reading the text as local time; 0 stands for text or a locale that
// cannot be used. An unknown locale name falls back to "C".
std::int64_t ParseCatalogDateTime(const std::string& text, const std::string& localeName) {
    locale_t locale = newlocale(LC_ALL_MASK, localeName.c_str(), locale_t(0));
    if (locale == locale_t(0)) locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (locale == locale_t(0)) return 0;
    // The text was written as "%x %X" in the same locale; strptime follows the thread's locale.
    const locale_t previous = uselocale(locale);
    std::tm parsed{};
    const char* end = strptime(text.c_str(), "%x %X", &parsed);
    // The thread's earlier locale must be back before the other is freed, as a locale in use must
    // not be freed.
    uselocale(previous);
    freelocale(locale);
    if (end == nullptr || parsed.tm_year < 0) return 0;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    parsed.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parsed);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(seconds);
}

std::vector<std::size_t> SortDataRows(const std::vector<DataCatalogEntry>& entries, int column,
                                      bool ascending, const std::string& localeName) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Columns are 0 path, 1 date and 2 data name; another number keeps the given order.
    if (column < 0 || column > 2) return order;
    std::vector<std::int64_t> dates;
    // Dates are parsed once per entry here, not again in each comparison. Those that cannot be
    // read are 0 and sort before later dates when ascending.
    if (column == 1)
        for (const DataCatalogEntry& entry : entries)
            dates.push_back(ParseCatalogDateTime(entry.dateTime, localeName));
    const auto compare = [&](std::size_t a, std::size_t b) -> int {
        switch (column) {
        case 0:
            return LogicalCompare(entries[a].path, entries[b].path);
        case 1:
            return dates[a] < dates[b] ? -1 : dates[a] > dates[b] ? 1 : 0;
        default: {
            const auto name = [&](std::size_t i) {
                return std::string(entries[i].dataName.begin(), entries[i].dataName.end());
            };
            return LogicalCompare(name(a), name(b));
        }
        }
    };
    // A strict weak order in both directions: equal rows compare equal and keep their order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = compare(a, b);
        // Descending turns the test round instead of reversing the result: keys 1, 2, 1 give rows
        // 1, 0, 2, where a reversed ascending list would give 1, 2, 0.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

// Finds the first title that begins with the selected one, ignoring case: "B" in "A", "b1", "B"
// gives row 1.
int RefreshedRow(const std::vector<std::string>& titles, const std::string& selectedTitle) {
    // The unsigned parameter matters: tolower must not be given a negative char value.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    for (std::size_t row = 0; row < titles.size(); ++row) {
        const std::string& title = titles[row];
        if (title.size() >= selectedTitle.size() &&
            std::equal(selectedTitle.begin(), selectedTitle.end(), title.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<int>(row);
    }
    // With no match the first row is taken, or -1 when the list is empty.
    return titles.empty() ? -1 : 0;
}

std::string DataRowPath(const std::string& folder, const std::string& title) {
    return folder + "/" + title + ".dzy";
}

RenameResult RenameDataFile(const std::string& folder, const std::string& oldTitle,
                            const std::string& newTitle, std::error_code* error) {
    // Must come before the rename, which would report the file's own name as an existing target.
    if (newTitle == oldTitle) return RenameResult::Unchanged;
    if (ValidateFileName(newTitle + ".dzy") != 0) return RenameResult::InvalidName;
    const std::string from = DataRowPath(folder, oldTitle);
    const std::string to = DataRowPath(folder, newTitle);
    // Never replaces: a file of the new name keeps its data.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    // errno is read straight after the failed rename, before another call can change it.
    if (errno == EEXIST) return RenameResult::TargetExists;
    // Set for this result alone; the other results leave the caller's error code untouched.
    if (error != nullptr) *error = std::error_code(errno, std::generic_category());
    return RenameResult::Failed;
}

std::vector<int> StoredColumnOrder(std::int16_t stored, std::int16_t count,
                                   const std::vector<std::int16_t>& order, int columns) {
    std::vector<int> identity(static_cast<std::size_t>(std::max(columns, 0)));
    for (std::size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<int>(i);
    // The length test also guards the copy below, which reads one value per column; surplus values
    // are ignored.
    if (stored != 1 || count != columns || order.size() < identity.size()) return identity;
    std::vector<int> result(order.begin(), order.begin() + columns);
    std::vector<int> sorted = result;
    std::sort(sorted.begin(), sorted.end());
    // Sorting exposes repeated or out-of-range columns: for three columns 2, 0, 1 sorts to 0, 1, 2
    // and is kept, while 0, 0, 2 does not and gives the plain order.
    return sorted == identity ? result : identity;
}

} // namespace zy
