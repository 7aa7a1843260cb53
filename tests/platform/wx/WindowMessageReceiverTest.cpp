/*
 * Checks that messages posted from a worker thread reach a window's handler on the main thread, in
 * order and with their full parameters, and that none arrive once the window is destroyed. A wx
 * event handler stands in for the window and records what its receiver delivers. No event loop
 * runs here, so the tests pump pending events by hand through the fixture, which also starts wx
 * for each test.
 */
#include "platform/wx/WindowMessageReceiver.h"

#include <wx/app.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace platform = zy::platform;

namespace {

using platform::EVT_WINDOW_MESSAGE;
using platform::WindowMessageEvent;
using platform::WindowMessageReceiver;

using namespace std::chrono_literals;

// Stands for a window: an event handler that owns its receiver for its whole life.
class RecordingWindow : public wxEvtHandler {
public:
    RecordingWindow() : m_receiver(*this) { Bind(EVT_WINDOW_MESSAGE, &RecordingWindow::OnMessage, this); }
    platform::WindowHandle Handle() const { return m_receiver.Handle(); }

    std::vector<platform::Message> received;
    bool offMainThread = false;

private:
    void OnMessage(WindowMessageEvent& event) {
        if (!wxThread::IsMain()) offMainThread = true;
        received.push_back({event.Message(), event.WParam(), event.LParam()});
    }
    // Declared last, so it is destroyed first, while received and the handler base still exist.
    WindowMessageReceiver m_receiver;
};

class WindowMessages : public testing::Test {
protected:
    // Runs queued events until pred holds or the time is up.
    template <typename Pred> bool PumpUntil(Pred pred, std::chrono::milliseconds limit = 10s) {
        // pred is tested before the clock, so what the last pump brought in still counts after the
        // limit.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            wxTheApp->ProcessPendingEvents();
            std::this_thread::sleep_for(100us);
        }
        return true;
    }
    // Outlives the windows, which are locals of the test bodies.
    wxInitializer m_init;
};

TEST_F(WindowMessages, ArriveOnTheMainThreadInOrderWithTheirParameters) {
    RecordingWindow window;
    // Bit 40 in wParam is lost if the value is cut to 32 bits on the way, and the negative lParam
    // shows up a lost sign.
    std::thread worker([h = window.Handle()] {
        for (int i = 0; i < 500; ++i)
            platform::PostMessage(h, 0x0400 + 100, std::uint64_t{1} << 40 | i, -i);
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return window.received.size() == 500; }));
    EXPECT_FALSE(window.offMainThread);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(window.received[i].id, 0x0400u + 100);
        EXPECT_EQ(window.received[i].wParam, std::uint64_t{1} << 40 | i);
        EXPECT_EQ(window.received[i].lParam, -i);
    }
}

TEST_F(WindowMessages, NoneArriveAfterTheWindowIsDestroyedHalfWay) {
    // The worker pauses at message 6000 until the window is gone, which happens after at least
    // 5000 have arrived, so the last 4000 posts are meant to meet a dead handle.
    constexpr int kCount = 10000;
    auto window = std::make_unique<RecordingWindow>();
    const platform::WindowHandle handle = window->Handle();
    std::atomic<int> accepted{0};
    std::atomic<int> refusedBeforeAccepted{0};
    std::atomic<bool> destroyed{false};
    std::thread worker([&] {
        bool refused = false;
        for (int i = 0; i < kCount; ++i) {
            // the second part goes out once the window is gone, however slow the main thread is
            if (i == kCount * 6 / 10)
                for (int wait = 0; !destroyed && wait < 20000; ++wait)
                    std::this_thread::sleep_for(1ms);
            if (platform::PostMessage(handle, 7, static_cast<std::uint64_t>(i), 0)) {
                if (refused) refusedBeforeAccepted++;
                accepted++;
            } else {
                refused = true;
            }
            if (i % 50 == 49) std::this_thread::sleep_for(200us);
        }
    });
    std::vector<platform::Message> seen;
    ASSERT_TRUE(PumpUntil([&] { return window->received.size() >= kCount / 2; }));
    seen = window->received;
    const bool offMain = window->offMainThread;
    window.reset(); // the worker is still posting
    // Set only after the destruction is complete, as the worker takes it for the sign to post on.
    destroyed = true;
    worker.join();
    // whatever was still queued for the window goes with it; pumping now must reach nothing freed
    for (int i = 0; i < 20; ++i)
        wxTheApp->ProcessPendingEvents();

    EXPECT_FALSE(offMain);
    ASSERT_GE(seen.size(), static_cast<std::size_t>(kCount / 2));
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i].wParam, i) << "gap or reorder at " << i;
    // Accepted messages still queued at the destruction are dropped, so fewer may be seen than
    // were accepted.
    EXPECT_LE(seen.size(), static_cast<std::size_t>(accepted.load()));
    EXPECT_LE(accepted.load(), kCount * 6 / 10);
    EXPECT_EQ(refusedBeforeAccepted.load(), 0) << "a post succeeded after the handle was unregistered";
    EXPECT_FALSE(platform::PostMessage(handle, 7, 0, 0));
}

} // namespace
