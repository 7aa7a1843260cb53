#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace zy::platform {
namespace {
std::mutex g_lock;
MessageBoxHook g_hook;
} // namespace

void ShowMessageBox(const std::string& text, const std::string& caption) {
    MessageBoxHook hook;
    {
        std::lock_guard guard(g_lock);
        hook = g_hook;
    }
    if (hook) {
        hook(text, caption);
        return;
    }
    if (caption.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard guard(g_lock);
    MessageBoxHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace zy::platform
