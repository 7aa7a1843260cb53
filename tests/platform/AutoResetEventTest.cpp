/*
 * Checks that one Set releases one wait, whether it comes before the wait or from another thread,
 * and that Reset discards a pending Set.
 */
#include "platform/AutoResetEvent.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

TEST(AutoResetEvent, OneSetReleasesOneWaitThenResets) {
    zy::platform::AutoResetEvent event;
    EXPECT_FALSE(event.WaitFor(1ms));
    event.Set();
    EXPECT_TRUE(event.WaitFor(1ms));
    EXPECT_FALSE(event.WaitFor(1ms));
    std::thread setter([&] { event.Set(); });
    event.Wait();
    setter.join();
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.WaitFor(1ms));
}
