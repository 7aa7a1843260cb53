/*
 * Appends the paths of one folder's ".dzy" entries to the caller's vector, either as the directory
 * yields them or sorted with LogicalCompare. An error that stops the walk is returned as its code,
 * 0 meaning none, and the names found before it are still delivered.
 */
#include "app/core/DataFileListing.h"

#include "app/core/FileNameHelpers.h"

#include <algorithm>
#include <filesystem>

namespace zy {

int ListDataFiles(const std::string& folder, std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    std::vector<std::string> found;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The size test guards the subtraction for names under four characters. The match is
        // case-sensitive: "A.DZY" is passed over.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dzy") != 0) continue;
        std::error_code statError;
        if (it->is_directory(statError)) continue;
        found.push_back((fs::path(folder) / name).string());
    }
    paths.insert(paths.end(), found.begin(), found.end());
    return ec ? ec.value() : 0;
}

int ListDataFilesInOrder(const std::string& folder, std::vector<std::string>& paths) {
    std::vector<std::string> listed;
    const int result = ListDataFiles(folder, listed);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const std::string& a, const std::string& b) { return LogicalCompare(a, b) < 0; });
    paths.insert(paths.end(), listed.begin(), listed.end());
    return result;
}

} // namespace zy
