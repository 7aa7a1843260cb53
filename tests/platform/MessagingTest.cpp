/*
 * Checks the message queue that other threads post to through a handle, and the hook that receives
 * message boxes. The handle is a plain value that outlives its queue, so the tests post to it
 * before, during and after the queue's destruction and expect a refusal once the queue is gone.
 */
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zy::platform;
using namespace std::chrono_literals;

TEST(Messaging, DeliversInOrderFromAnotherThread) {
    MessageQueue queue;
    std::thread worker([h = queue.handle()] {
        for (int i = 0; i < 100; ++i)
            PostMessage(h, 0x1400, 0x1416, i);
    });
    // Joined before Drain, so one call must return all 100.
    worker.join();
    auto all = queue.Drain();
    ASSERT_EQ(all.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(all[i].id, 0x1400u);
        EXPECT_EQ(all[i].wParam, 0x1416u);
        EXPECT_EQ(all[i].lParam, i);
    }
}

TEST(Messaging, UnknownAndUnregisteredHandlesAreDropped) {
    EXPECT_FALSE(PostMessage(0, 1, 2, 3));
    EXPECT_FALSE(PostMessage(0xDEADBEEF, 1, 2, 3));
    WindowHandle stale;
    {
        MessageQueue queue;
        stale = queue.handle();
        EXPECT_TRUE(PostMessage(stale, 1, 2, 3));
    }
    // The queue is gone: posting must not touch its memory (AddressSanitizer watches this).
    EXPECT_FALSE(PostMessage(stale, 1, 2, 3));
}

TEST(Messaging, UnregisterWhilePostingFromManyThreads) {
    // Repeated because the race between posting and unregistering may fall differently each round.
    for (int round = 0; round < 20; ++round) {
        auto queue = std::make_unique<MessageQueue>();
        WindowHandle h = queue->handle();
        std::atomic<bool> go{true};
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t)
            posters.emplace_back([&] {
                while (go)
                    PostMessage(h, 7, 0, 0);
            });
        // Lets the posters get going, so that the queue is destroyed while they post.
        std::this_thread::sleep_for(1ms);
        queue.reset();
        go = false;
        for (auto& p : posters)
            p.join();
        EXPECT_FALSE(PostMessage(h, 7, 0, 0));
    }
}

TEST(MessageBoxHook, RecordsAndRestores) {
    std::vector<std::string> seen;
    auto previous = SetMessageBoxHook([&](const std::string& text, const std::string&,
                                          zy::platform::MessageBoxIcon) { seen.push_back(text); });
    ShowMessageBox("Lib DLL Load Error!");
    // Puts back the hook that was there, so the second box must not reach seen.
    SetMessageBoxHook(previous);
    ShowMessageBox("to stderr");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Lib DLL Load Error!");
}
