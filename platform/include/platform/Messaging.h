#pragma once

#include "platform/PlatformExport.h"

#include <cstdint>
#include <functional>

// Window messages between threads and libraries. A receiver registers a delivery function and gets
// an opaque handle; posting to a handle calls that function on the posting thread, and the function
// moves the message to the receiver's own thread (a queue, or wx's thread-safe event queue). Posting
// to a handle that is unknown or already unregistered drops the message.
namespace platform {

using WindowHandle = std::uint64_t; // 0 means "no window"

struct Message {
    std::uint32_t id = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

using MessageSink = std::function<void(const Message&)>;

ZY_PLATFORM_API WindowHandle RegisterReceiver(MessageSink sink);
// After it returns, the sink is never called again and may be destroyed.
ZY_PLATFORM_API void UnregisterReceiver(WindowHandle handle);
// Returns false when the handle names no receiver (the message is dropped).
ZY_PLATFORM_API bool PostMessage(WindowHandle handle, std::uint32_t id, std::uint64_t wParam,
                                 std::int64_t lParam);

} // namespace platform
