#pragma once

#include "platform/PlatformExport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// An event that releases one waiter per Set and then resets itself.
class ZY_PLATFORM_API AutoResetEvent {
public:
    void Set();
    void Reset();
    void Wait();
    // False on time-out.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_set = false;
};

} // namespace platform
