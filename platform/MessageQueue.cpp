/*
 * Turns messages posted from other threads into a first-in, first-out queue. The constructor
 * registers a sink that runs Push on the posting thread, while Wait, TryPop and Drain take
 * messages out under the same lock.
 */
#include "platform/MessageQueue.h"

namespace zy::platform {

MessageQueue::MessageQueue() {
    m_handle = RegisterReceiver([this](const Message& m) { Push(m); });
}

MessageQueue::~MessageQueue() {
    // UnregisterReceiver waits for a Push still running, so the queue, lock and condition variable
    // are destroyed only after their last use.
    Unregister();
}

void MessageQueue::Unregister() {
    if (m_handle != 0) {
        UnregisterReceiver(m_handle);
        m_handle = 0;
    }
}

void MessageQueue::Push(const Message& message) {
    {
        std::lock_guard guard(m_lock);
        m_messages.push_back(message);
    }
    m_ready.notify_all();
}

std::optional<Message> MessageQueue::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_lock);
    if (!m_ready.wait_for(guard, timeout, [this] { return !m_messages.empty(); })) return std::nullopt;
    Message m = m_messages.front();
    m_messages.pop_front();
    return m;
}

std::optional<Message> MessageQueue::TryPop() {
    std::lock_guard guard(m_lock);
    if (m_messages.empty()) return std::nullopt;
    Message m = m_messages.front();
    m_messages.pop_front();
    return m;
}

std::vector<Message> MessageQueue::Drain() {
    std::lock_guard guard(m_lock);
    std::vector<Message> all(m_messages.begin(), m_messages.end());
    m_messages.clear();
    return all;
}

} // namespace zy::platform
