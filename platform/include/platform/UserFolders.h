#pragma once

#include "platform/PlatformExport.h"

#include <filesystem>

namespace platform {

// The user's data folder of the XDG base directories: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share; empty when neither is usable.
ZY_PLATFORM_API std::filesystem::path UserDataFolder();

// Where this system keeps the instruments' calibration data: <user data folder>/zy2d/calibration.
ZY_PLATFORM_API std::filesystem::path DefaultCalibrationFolder();

} // namespace platform
