#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zy {

// A thread kept for the life of its owner that runs one job at a time: Start hands a job over,
// Join waits until it has returned. A measurement runs its stages on two of these: starting two
// threads for every measurement cost more than waking two kept ones.
class StageThread {
public:
    StageThread() = default;
    // Waits for a job still running, then ends the thread.
    ~StageThread();
    StageThread(const StageThread&) = delete;
    StageThread& operator=(const StageThread&) = delete;

    // Hands the job over; waits first for a job still running. Never called from the job itself.
    void Start(std::function<void()> job);
    // Until the job handed over last has returned; at once when none runs. Never called from a job.
    void Join();
    // Wakes an idle kept thread to watch for a job for about a millisecond before it sleeps again,
    // so that a Start soon after (once a quick check has passed) finds it awake; nothing runs
    // without a Start. No effect before the first job or while one runs.
    void Rouse();

private:
    void Loop();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::function<void()> m_job; // handed over, not yet taken
    bool m_busy = false;         // a job handed over and not yet returned
    bool m_quit = false;
    bool m_roused = false;             // Rouse asked, not yet seen
    std::atomic<bool> m_handed{false}; // a job handed over, for the roused thread's watch
    std::thread m_thread;              // started with the first job
};

} // namespace zy
