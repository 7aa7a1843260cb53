/*
 * Prepares a harness program's start: the GTK environment, the drawing resolution and the data
 * file. PrepareToolkit has to run before GTK starts, which reads these variables then.
 */
#include "tools/harness/HarnessStartup.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zy::harness {

// Returns 0 without --dpi and -1 for a value that is not a whole number from 96 to 480, such as
// "12" or "96x".
int PrepareToolkit(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 0);
    int dpi = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dpi") == 0) {
            char* end = nullptr;
            const long value = std::strtol(argv[i + 1], &end, 10);
            dpi = end != argv[i + 1] && *end == '\0' && value >= 96 && value <= 480 ? static_cast<int>(value)
                                                                                    : -1;
            break;
        }
    // 144 dpi gives a scale of 1.5.
    if (dpi > 0) ::setenv("GDK_DPI_SCALE", std::to_string(dpi / 96.0).c_str(), 1);
    return dpi;
}

int DrawingDpi(int requested) {
    return requested > 0 ? requested : std::max(96, wxScreenDC().GetPPI().y);
}

// A path that is no folder comes back unchanged, even if nothing exists there; a folder without
// .dzy files gives an empty string.
std::string ChooseDataFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return path;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".dzy")
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

} // namespace zy::harness
