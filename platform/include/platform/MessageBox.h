#pragma once

#include "platform/PlatformExport.h"

#include <functional>
#include <string>

// Message boxes that a library shows. The default writes to standard error; the program installs a
// real dialog and tests install a recorder.
namespace platform {

using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;

ZY_PLATFORM_API void ShowMessageBox(const std::string& text, const std::string& caption = {});
// Returns the hook that was installed before; an empty hook restores the default.
ZY_PLATFORM_API MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
