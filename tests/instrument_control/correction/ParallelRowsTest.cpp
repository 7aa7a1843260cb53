#include "instrument_control/correction/ParallelRows.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Restricts the calling thread to the given number of its allowed CPUs, restoring the mask after.
class AffinityScope {
public:
    explicit AffinityScope(int cpus) {
        m_ok = sched_getaffinity(0, sizeof(m_saved), &m_saved) == 0;
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        int taken = 0;
        for (int c = 0; c < CPU_SETSIZE && taken < cpus; ++c)
            if (CPU_ISSET(c, &m_saved)) {
                CPU_SET(c, &narrowed);
                ++taken;
            }
        m_ok = m_ok && taken == cpus && sched_setaffinity(0, sizeof(narrowed), &narrowed) == 0;
    }
    ~AffinityScope() { sched_setaffinity(0, sizeof(m_saved), &m_saved); }
    bool Ok() const { return m_ok; }

private:
    cpu_set_t m_saved;
    bool m_ok = false;
};

TEST(ParallelRows, AllCoresFollowsTheAffinityMask) {
    const int all = zy::ParallelRows::AllCores();
    ASSERT_GE(all, 1);
    EXPECT_LE(all, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    for (int cpus : {1, 2}) {
        if (cpus > all) continue;
        AffinityScope scope(cpus);
        ASSERT_TRUE(scope.Ok());
        EXPECT_EQ(zy::ParallelRows::AllCores(), cpus);
    }
    EXPECT_EQ(zy::ParallelRows::AllCores(), all);
}

// Every row is handed out exactly once, whatever the thread count, row count and the steps run
// back to back (a step's workers still leaving while the next one starts).
TEST(ParallelRows, EveryRowOnceAcrossBackToBackSteps) {
    struct Case {
        int threads, rows;
    };
    const Case cases[] = {{1, 0}, {4, 0}, {2, 1}, {8, 3}, {3, 7}, {8, 1000}, {16, 64}, {2, 5000}, {5, 1}};
    for (int round = 0; round < 200; ++round)
        for (const Case& c : cases) {
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.rows));
            zy::ParallelRows::Run(c.threads, c.rows, [&](int begin, int end) {
                ASSERT_LE(0, begin);
                ASSERT_LE(begin, end);
                ASSERT_LE(end, c.rows);
                for (int r = begin; r < end; ++r)
                    hits[static_cast<std::size_t>(r)].fetch_add(1);
            });
            for (int r = 0; r < c.rows; ++r)
                ASSERT_EQ(hits[static_cast<std::size_t>(r)].load(), 1)
                    << "threads " << c.threads << " rows " << c.rows << " row " << r << " round " << round;
        }
}

// No more threads than asked work on a step at once.
TEST(ParallelRows, AtMostTheThreadsAsked) {
    for (int threads : {2, 3, 6}) {
        std::atomic<int> now{0}, most{0};
        zy::ParallelRows::Run(threads, 400, [&](int, int) {
            const int in = now.fetch_add(1) + 1;
            for (int m = most.load(); in > m && !most.compare_exchange_weak(m, in);) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            now.fetch_sub(1);
        });
        EXPECT_LE(most.load(), threads);
        EXPECT_GE(most.load(), 1);
    }
}

} // namespace
