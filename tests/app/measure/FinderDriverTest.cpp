#include "app/measure/FinderDriver.h"

#include "ScriptedInstrumentSdk.h"
#include "app/measure/FinderBuffers.h"
#include "shared/NotifyEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using zy::test::ScriptedInstrumentSdk;

namespace {

// The page's views as a record of what the driver handed them.
struct RecordingViews : zy::FinderDriver::Views {
    std::vector<std::string> log;
    PixelRect line{14, 20, 7, 101};
    PixelRect fine{100, 100, 301, 251};
    int band = 30;
    std::vector<int> crossArgs;
    PixelRect source{};
    void SetRangeFrame(const std::uint16_t*) override { log.push_back("range"); }
    PixelRect Line() const override { return line; }
    PixelRect FineRect() const override { return fine; }
    int Band() const override { return band; }
    void FeedCrossSection(const std::uint16_t*, int dark, int x1, int y1, int x2, int y2) override {
        log.push_back("cross");
        crossArgs = {dark, x1, y1, x2, y2};
    }
    void FeedFineTuning(const std::uint16_t*, int k, const PixelRect& s) override {
        log.push_back("fine " + std::to_string(k));
        source = s;
    }
};

struct FinderDriverFixture : ::testing::Test {
    ScriptedInstrumentSdk sdk;
    zy::FinderBuffers buffers;
    RecordingViews views;
    std::vector<std::string> events; // sleeps, messages, dialogs in order
    zy::FinderDriver driver{sdk,
                            buffers.Buffer(1),
                            &views,
                            {[this](int ms) { events.push_back("sleep " + std::to_string(ms)); },
                             [this](int code) { events.push_back("error " + std::to_string(code)); },
                             [this] { events.push_back("cancel"); },
                             [this] { events.push_back("dark count"); },
                             {}}};

    FinderDriverFixture() {
        driver.SetHandle(77);
        sdk.status.event = zy::NOTIFY_FINDER_FRAME; // the library's record of a running finder
    }
};

} // namespace

TEST_F(FinderDriverFixture, ShownRunsTheDarkCountFirstWhenTheLibraryAsks) {
    sdk.refreshDarkCount = 1;
    driver.OnShown();
    EXPECT_EQ((std::vector<std::string>{"GetIsRefreshDarkCount", "SetNotifiedParty", "StartFinder",
                                        "GetFinderImage"}),
              sdk.CallNames());
    EXPECT_EQ((std::vector<std::string>{"dark count", "sleep 200", "sleep 200"}), events);
    EXPECT_EQ(77, sdk.notifiedParty);
    EXPECT_TRUE(driver.m_running);
}

TEST_F(FinderDriverFixture, FirstFrameAttempts) {
    sdk.QueueResults("GetFinderImage", {0, -1101, 1});
    driver.OnShown();
    EXPECT_EQ(3, sdk.CountOf("GetFinderImage"));
    EXPECT_EQ((std::vector<std::string>{"sleep 200", "sleep 200", "sleep 200"}), events);
    EXPECT_EQ((std::vector<std::string>{"range"}), views.log);

    // No frame at all: seven attempts, six waits, no message.
    sdk.ClearCalls();
    events.clear();
    views.log.clear();
    sdk.SetResult("GetFinderImage", 0);
    driver.OnShown();
    EXPECT_EQ(7, sdk.CountOf("GetFinderImage"));
    EXPECT_EQ(6u, events.size());
    EXPECT_TRUE(views.log.empty());
    // Later frame events still update the view.
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 0);
    EXPECT_EQ((std::vector<std::string>{"range"}), views.log);
}

TEST_F(FinderDriverFixture, FrameEventsFeedTheOpenTabOnlyWhileRunning) {
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 5);
    EXPECT_TRUE(views.log.empty());
    EXPECT_EQ(0, sdk.CountOf("GetFinderImage"));

    driver.m_running = true;
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_START, 0);
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_STOPPED, 0);
    EXPECT_EQ((std::vector<std::string>{"range"}), views.log);

    driver.m_feedCrossSection = true;
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 200);
    EXPECT_EQ((std::vector<int>{200, 7, 10, 3, 50}), views.crossArgs);

    driver.m_feedCrossSection = false;
    driver.m_feedFineTuning = true;
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 200);
    EXPECT_EQ("fine 30", views.log.back());
    EXPECT_EQ((PixelRect{35, 35, 165, 140}), views.source);

    driver.OnHidden();
    EXPECT_FALSE(driver.m_running);
    EXPECT_EQ("StopFinder", sdk.CallNames().back());
    const auto before = views.log.size();
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 200);
    EXPECT_EQ(before, views.log.size());
}

// A burst of frame events before the queued fetch runs costs one fetch, with the newest dark level;
// a fetch queued before the page hid fetches nothing.
TEST_F(FinderDriverFixture, QueuedFetchCoalescesABurstOfFrames) {
    std::vector<std::function<void()>> queued;
    zy::FinderDriver paced{
        sdk, buffers.Buffer(1), &views, {{}, {}, {}, {}, [&queued](std::function<void()> call) {
                                             queued.push_back(call);
                                         }}};
    paced.m_running = true;
    paced.m_feedCrossSection = true;
    paced.OnInstrumentNotify(zy::NOTIFY_FINDER_START, 0);
    for (int dark = 1; dark <= 40; ++dark)
        paced.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, dark);
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(0, sdk.CountOf("GetFinderImage"));
    queued.front()();
    EXPECT_EQ(1, sdk.CountOf("GetFinderImage"));
    EXPECT_EQ((std::vector<std::string>{"range", "cross"}), views.log);
    EXPECT_EQ(40, views.crossArgs.front());

    // the next event queues the next fetch
    paced.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 41);
    ASSERT_EQ(2u, queued.size());
    paced.OnHidden();
    queued.back()();
    EXPECT_EQ(1, sdk.CountOf("GetFinderImage"));
    EXPECT_EQ(2u, views.log.size());
}

TEST_F(FinderDriverFixture, FinderErrorShowsOneMessageAndCancels) {
    driver.OnInstrumentNotify(zy::NOTIFY_FINDER_ERROR, -1101);
    EXPECT_EQ((std::vector<std::string>{"error -1101", "cancel"}), events);
}

TEST_F(FinderDriverFixture, RestartFinderFailures) {
    EXPECT_TRUE(driver.RestartFinder());
    EXPECT_TRUE(events.empty());

    sdk.QueueResults("SetNotifiedParty", {-1101});
    EXPECT_FALSE(driver.RestartFinder());
    EXPECT_EQ((std::vector<std::string>{"error -1101"}), events);

    events.clear();
    sdk.QueueResults("StartFinder", {-1000});
    EXPECT_FALSE(driver.RestartFinder());
    EXPECT_EQ((std::vector<std::string>{"error -1000", "cancel"}), events);
}

TEST_F(FinderDriverFixture, TheRestartRuleOrder) {
    std::vector<std::string> order;
    sdk.ClearCalls();
    const bool ok = zy::ChangeWithFinderRestart(
        driver,
        [&] {
            EXPECT_FALSE(driver.m_running);
            order.push_back("change after " + sdk.CallNames().back());
        },
        [&] { order.push_back("apply after " + sdk.CallNames().back()); });
    EXPECT_TRUE(ok);
    EXPECT_EQ((std::vector<std::string>{"change after StopFinder", "apply after StartFinder"}), order);
    EXPECT_EQ((std::vector<std::string>{"sleep 200"}), events);
    EXPECT_TRUE(driver.m_running);
}

// The library's image call starts a stopped finder and waits for its frame: the driver never makes
// it unless the library's record says the finder runs, nor under a box, and the view keeps its frame.
TEST_F(FinderDriverFixture, NoFetchOfAStoppedOrCoveredFinder) {
    bool covered = false;
    zy::FinderDriver guarded{
        sdk, buffers.Buffer(1), &views, {{}, {}, {}, {}, {}, [&covered] { return covered; }}};
    guarded.m_running = true;
    struct Case {
        std::int32_t lastEvent;
        bool covered;
        bool fetches;
    };
    const Case cases[] = {
        {zy::NOTIFY_FINDER_FRAME, false, true},
        {zy::NOTIFY_FINDER_START, false, true},
        {zy::NOTIFY_FINDER_STOPPED, false, false}, // stopped by someone else since the event
        {zy::NOTIFY_FINDER_ERROR, false, false},
        {zy::NOTIFY_DARKCOUNT_DONE, false, false}, // the dark count stopped it
        {zy::NOTIFY_FINDER_FRAME, true, false},    // a box over the dialog
    };
    for (const Case& c : cases) {
        sdk.ClearCalls();
        views.log.clear();
        sdk.status.event = c.lastEvent;
        covered = c.covered;
        guarded.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 0);
        EXPECT_EQ(c.fetches ? 1 : 0, sdk.CountOf("GetFinderImage")) << c.lastEvent << " " << c.covered;
        EXPECT_EQ(c.fetches ? 1u : 0u, views.log.size()) << c.lastEvent << " " << c.covered;
    }
}

// A finder that did not start is not asked for a first frame (the call would start it and wait), and
// one that ended after its start is not asked again.
TEST_F(FinderDriverFixture, FirstFrameOnlyFromAFinderThatRuns) {
    sdk.QueueResults("StartFinder", {-1101});
    driver.OnShown();
    EXPECT_EQ(0, sdk.CountOf("GetFinderImage"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(driver.m_running); // its later frame events are served

    sdk.ClearCalls();
    sdk.QueueResults("GetFinderImage", {-1101});
    sdk.status.event = zy::NOTIFY_FINDER_ERROR;
    driver.OnShown();
    EXPECT_EQ(1, sdk.CountOf("GetFinderImage"));
    EXPECT_TRUE(events.empty());
}
