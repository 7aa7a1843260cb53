/*
 * Passes user messages to an installed hook, or prints them to stderr when there is none. The hook
 * and the print watch are copied under the lock but called outside it, so either may call back
 * into these functions without deadlock.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace zy::platform {
namespace {
std::mutex g_lock;
MessageBoxHook g_hook;
PrintedMessageWatch g_watch;
} // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    MessageBoxHook hook;
    {
        std::lock_guard guard(g_lock);
        hook = g_hook;
    }
    if (hook) {
        hook(text, caption, icon);
        return;
    }
    PrintUserMessage(caption.empty() ? text : caption + ": " + text);
}

// A message already under way holds its own copy, so the previous hook may still run after this
// returns.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard guard(g_lock);
    MessageBoxHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

void PrintUserMessage(const std::string& line) {
    PrintedMessageWatch watch;
    {
        std::lock_guard guard(g_lock);
        watch = g_watch;
    }
    if (watch) watch(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

PrintedMessageWatch SetPrintedMessageWatch(PrintedMessageWatch watch) {
    std::lock_guard guard(g_lock);
    PrintedMessageWatch previous = std::move(g_watch);
    g_watch = std::move(watch);
    return previous;
}

} // namespace zy::platform
