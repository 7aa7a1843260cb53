#pragma once

#include "platform/PlatformExport.h"

#include <functional>
#include <string>

// Message boxes that a library shows. The default prints them on standard error (console tools);
// the program installs a hook that shows a real box; tests install a recorder.
namespace zy::platform {

enum class MessageBoxIcon { None, Error };

using MessageBoxHook =
    std::function<void(const std::string& text, const std::string& caption, MessageBoxIcon icon)>;

ZY_PLATFORM_API void ShowMessageBox(const std::string& text, const std::string& caption = {},
                                    MessageBoxIcon icon = MessageBoxIcon::None);
// Returns the hook that was installed before; an empty hook restores the default.
ZY_PLATFORM_API MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The one way a user message reaches standard error: the default of ShowMessageBox and the
// printed boxes of unattended runs. A watcher sees each line first (the window tests fail on one).
ZY_PLATFORM_API void PrintUserMessage(const std::string& line);
using PrintedMessageWatch = std::function<void(const std::string& line)>;
// Returns the watcher that was installed before.
ZY_PLATFORM_API PrintedMessageWatch SetPrintedMessageWatch(PrintedMessageWatch watch);

} // namespace zy::platform
