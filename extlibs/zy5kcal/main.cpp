// zy5kcal: writes the calibration set of a simulated instrument (README.md beside this file).

#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "platform/ProgramFolder.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The defaults named here repeat those of GeneratorOptions and main, so a change there needs a
// change here.
const char* const kUsage =
    "usage: zy5kcal [options]\n"
    "  --folder DIR          calibration folder (default $XDG_DATA_HOME/zy2d/calibration)\n"
    "  --serial N            instrument serial number (default 21000001)\n"
    "  --lens-table FILE     where LenzType_Table.ini goes (default: beside zy5kcal)\n"
    "  --no-lens-table       do not write the lens type table\n"
    "  --lens-count N        records of the lens type table (default 5)\n"
    "  --lenses LIST         lenses to write, e.g. 0,2 (default 0,1,2,3,4)\n"
    "  --nd-steps LIST       ND steps to write (default 0,1,2,3,4,5,6)\n"
    "  --missing-lens N      write no data for lens N (repeatable)\n"
    "  --stale-lens N        date lens N's data before its calibration (repeatable)\n"
    "  --stale-date Y-M-D    the date stale data carries (default 2000-01-01)\n"
    "  --counts-per-unit K   sensor counts per scene unit per 16.667 ms (default: the simulator's)\n"
    "  --non-trivial         vignetting, X/Z position shift and crosstalk\n"
    "  --user-defect-map     also write an all-good user defect map\n"
    "  --force               write the set even when it is already there\n"
    "  --quiet               print nothing unless something fails\n";

// Accepts a decimal number that fills the whole text and fits 32 bits; on failure value stays as
// it was.
bool ParseInt(std::string_view text, int& value) {
    // strtol needs a terminating zero, which a string_view does not promise.
    std::string s(text);
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The empty text needs its own test: strtol would give 0 with end at the terminator, which
    // looks like success.
    if (s.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The list replaces the defaults instead of adding to them. "0,2" gives 0 and 2; "0,,2" fails at
// its empty item, and an empty text fails because no value was found.
bool ParseList(std::string_view text, std::vector<int>& values) {
    values.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        int v = 0;
        // Without a comma, substr takes the rest of the text, and the loop ends after this item.
        if (!ParseInt(text.substr(0, comma), v)) return false;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return !values.empty();
}

// Reads year, month and day as a UTC date at midnight; 2000-01-01 gives 946684800.
bool ParseDate(const std::string& text, std::time_t& time) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // The extra %c catches trailing text: "2000-01-01x" fills four fields instead of three and is
    // refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d%c", &year, &month, &day, &tail) != 3 || month < 1 || month > 12 ||
        day < 1 || day > 31)
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // timegm ignores the local time zone, so the same option gives the same file time on any
    // machine.
    time = ::timegm(&tm);
    return true;
}

} // namespace

// Returns 0 when the set was written or already there, 1 when Run failed and 2 for a bad command
// line.
int main(int argc, char** argv) {
    zy5kcal::GeneratorOptions options;
    // These two defaults depend on the user and the program's place, so they are set before the
    // options are read, which may replace them.
    options.folder = zy5kcal::CalibrationSetGenerator::DefaultCalibrationFolder();
    options.lensTablePath = (zy::platform::ProgramFolder() / "LenzType_Table.ini").string();
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It fails when the option comes last.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        int n = 0;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--folder")
            ok = value(options.folder) && !options.folder.empty();
        else if (arg == "--serial")
            ok = value(v) && ParseInt(v, options.serial);
        else if (arg == "--lens-table")
            ok = value(options.lensTablePath) && !options.lensTablePath.empty();
        else if (arg == "--no-lens-table")
            options.lensTablePath.clear();
        else if (arg == "--lens-count")
            ok = value(v) && ParseInt(v, options.lensCount);
        else if (arg == "--lenses")
            ok = value(v) && ParseList(v, options.lenses);
        else if (arg == "--nd-steps")
            ok = value(v) && ParseList(v, options.ndSteps);
        else if (arg == "--missing-lens" || arg == "--stale-lens") {
            // n is added even when parsing fails, but the test of ok below then ends the program
            // before the list is used.
            ok = value(v) && ParseInt(v, n);
            (arg == "--missing-lens" ? options.missingLenses : options.staleLenses).push_back(n);
        } else if (arg == "--stale-date")
            ok = value(v) && ParseDate(v, options.staleTime);
        else if (arg == "--counts-per-unit") {
            ok = value(v);
            // strtod sets end only when a value was given; the ok test in front keeps the null
            // pointer from being read. An empty value gives 0 and is refused by the comparison.
            char* end = nullptr;
            options.countsPerUnit = ok ? std::strtod(v.c_str(), &end) : 0.0;
            ok = ok && *end == '\0' && options.countsPerUnit > 0.0;
        } else if (arg == "--non-trivial")
            options.nonTrivial = true;
        else if (arg == "--user-defect-map")
            options.userDefectMap = true;
        else if (arg == "--force")
            options.force = true;
        else if (arg == "--quiet")
            quiet = true;
        else
            ok = false;
        // Stops at the first bad option, before anything is written. The message names the option,
        // not its value.
        if (!ok) {
            std::fprintf(stderr, "zy5kcal: bad or incomplete option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // The generator takes its own copy, so options.serial can still be used for the messages
    // below.
    zy5kcal::CalibrationSetGenerator generator(options);
    std::string error;
    switch (generator.Run(error)) {
    case zy5kcal::CalibrationSetGenerator::Generated:
        if (!quiet)
            std::printf("zy5kcal: wrote the calibration set of %d in %s\n", options.serial,
                        generator.InstrumentFolder().c_str());
        return 0;
    case zy5kcal::CalibrationSetGenerator::AlreadyThere:
        if (!quiet)
            std::printf("zy5kcal: the calibration set of %d is already in %s\n", options.serial,
                        generator.InstrumentFolder().c_str());
        return 0;
    default:
        std::fprintf(stderr, "zy5kcal: %s\n", error.c_str());
        return 1;
    }
}
