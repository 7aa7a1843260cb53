/*
 * Finds the executable's folder through Linux's /proc/self/exe link, or uses the current folder
 * when that cannot be read.
 */
#include "platform/ProgramFolder.h"

namespace zy::platform {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

} // namespace zy::platform
