/*
 * Derives per-user folders from the environment, ignoring relative paths in the variables.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

namespace zy::platform {

std::filesystem::path UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome == '/') return dataHome;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return {};
    return std::filesystem::path(home) / ".local" / "share";
}

std::filesystem::path DefaultCalibrationFolder() {
    const std::filesystem::path data = UserDataFolder();
    // Appending to an empty path would give the relative "zy2d/calibration", which depends on the
    // current folder.
    if (data.empty()) return {};
    return data / "zy2d" / "calibration";
}

} // namespace zy::platform
