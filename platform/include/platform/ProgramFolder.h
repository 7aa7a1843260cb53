#pragma once

#include "platform/PlatformExport.h"

#include <filesystem>

namespace platform {

// The folder of the running executable.
ZY_PLATFORM_API std::filesystem::path ProgramFolder();

} // namespace platform
