/*
 * A flag under a mutex that lets one waiter through per signal, since the waiter clears it before
 * returning. A Set before the wait is kept, but several Sets without a waiter count as one.
 */
#include "platform/AutoResetEvent.h"

namespace zy::platform {

void AutoResetEvent::Set() {
    {
        std::lock_guard guard(m_lock);
        m_set = true;
    }
    m_signal.notify_one();
}

void AutoResetEvent::Reset() {
    std::lock_guard guard(m_lock);
    m_set = false;
}

void AutoResetEvent::Wait() {
    std::unique_lock guard(m_lock);
    m_signal.wait(guard, [this] { return m_set; });
    m_set = false;
}

bool AutoResetEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_lock);
    if (!m_signal.wait_for(guard, timeout, [this] { return m_set; })) return false;
    m_set = false;
    return true;
}

} // namespace zy::platform
