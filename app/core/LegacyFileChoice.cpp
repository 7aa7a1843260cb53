/*
 * Sorts the chosen files into one older project list or a set of CSV groups. An ".mcl" met before
 * any ".csv" ends the walk with 0 and that name alone; otherwise the CSV names are gathered first
 * and reduced to one name per group, with 1 as the result, or -1 when neither kind was chosen.
 */
#include "app/core/LegacyFileChoice.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zy {

namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasExtension(const std::string& name, const char* extension) {
    const std::string e(extension);
    if (name.size() < e.size()) return false;
    return std::equal(e.begin(), e.end(), name.end() - std::ptrdiff_t(e.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

int WalkLegacyFileNames(const std::vector<std::string>& chosen, std::vector<std::string>& names,
                        int& incomplete) {
    names.clear();
    incomplete = 0;
    int result = -1;
    std::vector<std::string> csv;
    for (const std::string& path : chosen) {
        const std::string name = BaseName(path);
        if (HasExtension(name, ".mcl") && csv.empty()) {
            names.push_back(name);
            return 0;
        }
        if (HasExtension(name, ".csv")) {
            csv.push_back(name);
            result = 1;
        }
    }
    std::set<std::string> stems;
    for (const std::string& name : csv) {
        const std::string stem = name.substr(0, name.size() - 4);
        // Accepts stems like "a_X", with at least one character before the underscore.
        const bool suffixed = stem.size() > 2 && stem[stem.size() - 2] == '_' &&
                              std::string("xyzXYZ").find(stem.back()) != std::string::npos;
        if (!suffixed) {
            incomplete = 1;
            continue;
        }
        // The insert succeeds only for a new stem: "a_X.csv" and "a_Y.csv" both reduce to "a", so
        // only the first is listed.
        if (stems.insert(stem.substr(0, stem.size() - 2)).second) names.push_back(name);
    }
    return result;
}

} // namespace zy
