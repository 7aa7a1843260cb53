#pragma once

#include "platform/PlatformExport.h"

#include <filesystem>

namespace zy::platform {

// The folder of the running executable.
ZY_PLATFORM_API std::filesystem::path ProgramFolder();

} // namespace zy::platform
