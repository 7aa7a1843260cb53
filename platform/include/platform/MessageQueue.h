#pragma once

#include "platform/Messaging.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// A receiver that collects its messages in a queue, for threads without a window and for tests.
class ZY_PLATFORM_API MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    WindowHandle handle() const { return m_handle; }
    std::optional<Message> Wait(std::chrono::milliseconds timeout);
    std::optional<Message> TryPop();
    std::vector<Message> Drain();
    void Unregister();

private:
    void Push(const Message& message);

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Message> m_messages;
    WindowHandle m_handle = 0;
};

} // namespace platform
