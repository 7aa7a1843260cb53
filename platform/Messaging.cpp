/*
 * Maps handles to receivers in one process-wide table and runs a receiver's sink on the thread
 * that posts. The table's lock covers only the lookup; the sink runs under the receiver's own
 * lock, so a slow sink does not hold up posts to others. As that lock is not recursive, a sink
 * must not post to or unregister its own handle.
 */
#include "platform/Messaging.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace zy::platform {
namespace {

struct Receiver {
    std::mutex deliveryLock; // held while the sink runs, so that unregistering waits for it
    bool alive = true;
    MessageSink sink;
};

struct Registry {
    std::mutex lock;
    WindowHandle next = 0x10000; // never 0, never a small integer that looks like an id
    std::unordered_map<WindowHandle, std::shared_ptr<Receiver>> receivers;
};

Registry& registry() {
    static Registry* r = new Registry; // outlives every static destructor that might still post
    return *r;
}

} // namespace

WindowHandle RegisterReceiver(MessageSink sink) {
    auto receiver = std::make_shared<Receiver>();
    receiver->sink = std::move(sink);
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // Handles count up and are not reused, so a stale one cannot reach a later receiver.
    WindowHandle handle = r.next++;
    r.receivers.emplace(handle, std::move(receiver));
    return handle;
}

void UnregisterReceiver(WindowHandle handle) {
    std::shared_ptr<Receiver> receiver;
    {
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        auto it = r.receivers.find(handle);
        if (it == r.receivers.end()) return;
        receiver = std::move(it->second);
        r.receivers.erase(it);
    }
    std::lock_guard delivery(receiver->deliveryLock);
    receiver->alive = false;
    receiver->sink = nullptr;
}

bool PostMessage(WindowHandle handle, std::uint32_t id, std::uint64_t wParam, std::int64_t lParam) {
    if (handle == 0) return false;
    std::shared_ptr<Receiver> receiver;
    {
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        auto it = r.receivers.find(handle);
        if (it == r.receivers.end()) return false;
        receiver = it->second;
    }
    std::lock_guard delivery(receiver->deliveryLock);
    // Unregistering may finish between the lookup and this lock; the shared pointer then still
    // holds the receiver, but its sink is gone.
    if (!receiver->alive || !receiver->sink) return false;
    receiver->sink(Message{id, wParam, lParam});
    return true;
}

} // namespace zy::platform
