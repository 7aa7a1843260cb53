#include "instrument_control/correction/ParallelRows.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zy {

namespace {

constexpr int kBandsPerThread = 4;

// Worker threads kept for the life of the library: a correction runs several parallel steps, and
// starting threads (with fresh stacks) for each would cost more than some of the steps.
class WorkerPool {
public:
    ~WorkerPool() {
        {
            std::lock_guard guard(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        for (auto& worker : m_workers)
            worker.join();
    }

    void Run(int threads, int rows, const std::function<void(int, int)>& work) {
        std::lock_guard runGuard(m_runLock); // one parallel step at a time
        std::unique_lock guard(m_lock);
        while (static_cast<int>(m_workers.size()) < threads - 1)
            m_workers.emplace_back([this] { WorkerLoop(); });
        m_work = &work;
        m_bands = std::min(rows, threads * kBandsPerThread);
        m_rows = rows;
        m_next = 0;
        m_unfinished = m_bands;
        m_seats = threads - 1; // workers beyond the thread count stay asleep
        ++m_generation;
        guard.unlock();
        m_wake.notify_all();
        guard.lock();
        RunBands(guard);
        m_finished.wait(guard, [this] { return m_unfinished == 0; });
        m_work = nullptr;
    }

private:
    static int BandStart(int band, int bands, int rows) {
        return static_cast<int>(static_cast<long long>(rows) * band / bands);
    }

    // Takes bands until none is left; called with m_lock held.
    void RunBands(std::unique_lock<std::mutex>& guard) {
        while (m_next < m_bands) {
            const int band = m_next++;
            const auto* work = m_work;
            const int bands = m_bands, rows = m_rows;
            guard.unlock();
            (*work)(BandStart(band, bands, rows), BandStart(band + 1, bands, rows));
            guard.lock();
            if (--m_unfinished == 0) m_finished.notify_one();
        }
    }

    void WorkerLoop() {
        unsigned seen = 0;
        std::unique_lock guard(m_lock);
        for (;;) {
            m_wake.wait(guard,
                        [&] { return m_quit || (m_generation != seen && m_next < m_bands && m_seats > 0); });
            if (m_quit) return;
            seen = m_generation;
            --m_seats;
            RunBands(guard);
        }
    }

    std::mutex m_runLock;
    std::mutex m_lock;
    std::condition_variable m_wake, m_finished;
    std::vector<std::thread> m_workers;
    const std::function<void(int, int)>* m_work = nullptr;
    int m_bands = 0, m_rows = 0, m_next = 0, m_unfinished = 0, m_seats = 0;
    unsigned m_generation = 0;
    bool m_quit = false;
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
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace zy
