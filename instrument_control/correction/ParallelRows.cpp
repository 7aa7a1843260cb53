#include "instrument_control/correction/ParallelRows.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

namespace zy {

namespace {

constexpr int kBandsPerThread = 4;

// Worker threads kept for the life of the library: a correction runs several parallel steps, and
// starting threads (with fresh stacks) for each would cost more than some of the steps. A step is
// handed over with atomics only: workers sleep on the generation counter (a futex, after a short
// spin) and take bands and seats without a lock, so the start and end of a step cost a few wake-ups.
class WorkerPool {
public:
    ~WorkerPool() {
        m_quit.store(true);
        m_generation.fetch_add(1);
        m_generation.notify_all();
        for (auto& worker : m_workers)
            worker.join();
    }

    void Run(int threads, int rows, const std::function<void(int, int)>& work) {
        std::lock_guard runGuard(m_runLock); // one parallel step at a time
        while (static_cast<int>(m_workers.size()) < threads - 1)
            m_workers.emplace_back([this, seen = m_generation.load()] { WorkerLoop(seen); });
        const int bands = std::min(rows, threads * kBandsPerThread);
        m_work.store(&work, std::memory_order_relaxed);
        m_bands.store(bands, std::memory_order_relaxed);
        m_rows.store(rows, std::memory_order_relaxed);
        m_next.store(0, std::memory_order_relaxed);
        m_unfinished.store(bands, std::memory_order_relaxed);
        m_seats.store(threads - 1); // workers beyond the thread count stay asleep
        m_generation.fetch_add(1);
        m_generation.notify_all();
        RunBands();
        for (int left = m_unfinished.load(); left != 0; left = m_unfinished.load())
            m_unfinished.wait(left);
        // No worker may take a seat of this step from here on; wait for those still inside, who
        // would otherwise read the next step's bands half set up.
        m_seats.store(0);
        for (int inside = m_inside.load(); inside != 0; inside = m_inside.load())
            m_inside.wait(inside);
    }

private:
    static int BandStart(int band, int bands, int rows) {
        return static_cast<int>(static_cast<long long>(rows) * band / bands);
    }

    // Takes bands until none is left.
    void RunBands() {
        const auto* work = m_work.load(std::memory_order_relaxed);
        const int bands = m_bands.load(std::memory_order_relaxed),
                  rows = m_rows.load(std::memory_order_relaxed);
        for (int band = m_next.fetch_add(1); band < bands; band = m_next.fetch_add(1)) {
            (*work)(BandStart(band, bands, rows), BandStart(band + 1, bands, rows));
            if (m_unfinished.fetch_sub(1) == 1) m_unfinished.notify_one();
        }
    }

    bool TakeSeat() {
        int seats = m_seats.load();
        while (seats > 0 && !m_seats.compare_exchange_weak(seats, seats - 1)) {
        }
        return seats > 0;
    }

    // `seen` is the generation before the step that started this thread, so that it joins that step.
    void WorkerLoop(unsigned seen) {
        for (;;) {
            m_generation.wait(seen);
            seen = m_generation.load();
            if (m_quit.load()) return;
            // Counted inside before the seat is taken, so that the caller cannot see the step over
            // while this thread is about to join it.
            m_inside.fetch_add(1);
            if (TakeSeat()) RunBands();
            if (m_inside.fetch_sub(1) == 1) m_inside.notify_one();
        }
    }

    std::mutex m_runLock;
    std::vector<std::thread> m_workers;
    std::atomic<const std::function<void(int, int)>*> m_work{nullptr};
    std::atomic<int> m_bands{0}, m_rows{0}, m_next{0}, m_unfinished{0}, m_seats{0}, m_inside{0};
    std::atomic<unsigned> m_generation{0};
    std::atomic<bool> m_quit{false};
};

WorkerPool& Pool() {
    static WorkerPool pool;
    return pool;
}

} // namespace

void ParallelRows::Run(int threads, int rows, const std::function<void(int, int)>& work) {
    threads = std::clamp(threads, 1, std::max(rows, 1));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    Pool().Run(threads, rows, work);
}

int ParallelRows::AllCores() {
    // The CPUs this process may run on (taskset, cgroup cpusets), not the machine's: more workers than
    // allowed CPUs only take turns and wait for each other at every step.
    for (int cpus = 1024; cpus <= 65536; cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int allowed = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return std::max(1, allowed);
        if (errno != EINVAL) break; // EINVAL: the kernel's mask is larger than ours
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace zy
