#include "instrument_control/measurement/StageThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Jobs run one after another on the one kept thread, never on the caller's; Join returns only
// once the job has returned, and at once when there is none.
TEST(StageThread, RunsEveryJobOnOneKeptThreadAndJoinWaitsForIt) {
    zy::StageThread stage;
    stage.Join();
    std::vector<std::thread::id> ran;
    std::atomic<int> done{0};
    for (int k = 0; k < 20; ++k) {
        stage.Start([&] {
            if (done.load() % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ran.push_back(std::this_thread::get_id());
            done.fetch_add(1);
        });
        stage.Join();
        ASSERT_EQ(k + 1, done.load());
    }
    ASSERT_EQ(20u, ran.size());
    for (const std::thread::id id : ran) {
        EXPECT_EQ(ran.front(), id);
        EXPECT_NE(std::this_thread::get_id(), id);
    }
}

// A Start while a job runs waits for it; the end of the owner waits for the last job too.
TEST(StageThread, StartAndDestructionWaitForTheRunningJob) {
    std::atomic<int> order{0};
    int first = -1, second = -1;
    {
        zy::StageThread stage;
        stage.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            first = order.fetch_add(1);
        });
        stage.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            second = order.fetch_add(1);
        });
    }
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
}

// A roused thread runs nothing by itself; it runs a job started while it watches and one started
// after it slept again; a rouse while a job runs changes nothing.
TEST(StageThread, RousedThreadRunsOnlyWhatIsStarted) {
    zy::StageThread stage;
    stage.Rouse(); // before the first job: nothing to wake
    std::atomic<int> runs{0};
    stage.Start([&] { runs.fetch_add(1); });
    stage.Join();
    for (const int pauseMs : {0, 5}) {
        const int before = runs.load();
        stage.Rouse();
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        EXPECT_EQ(before, runs.load());
        stage.Start([&] {
            stage.Rouse();
            runs.fetch_add(1);
        });
        stage.Join();
        EXPECT_EQ(before + 1, runs.load());
    }
}

} // namespace
