/*
 * Runs jobs one after another on a single kept thread. Start, Join, Rouse and the loop share one
 * mutex and one condition variable, so each waiter tests its own predicate and changes are
 * announced to all. m_busy spans hand-over to return, while m_job is empty again once the loop has
 * taken it.
 */
#include "instrument_control/measurement/StageThread.h"

#include "instrument_control/measurement/SpinWait.h"

#include <utility>

namespace zy {

StageThread::~StageThread() {
    {
        std::lock_guard guard(m_lock);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void StageThread::Start(std::function<void()> job) {
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [this] { return !m_busy; });
        m_job = std::move(job);
        m_busy = true;
        m_handed.store(true);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    }
    m_changed.notify_all();
}

void StageThread::Rouse() {
    {
        std::lock_guard guard(m_lock);
        if (!m_thread.joinable() || m_busy) return;
        m_roused = true;
    }
    m_changed.notify_all();
}

void StageThread::Join() {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return !m_busy; });
}

void StageThread::Loop() {
    std::unique_lock guard(m_lock);
    for (;;) {
        // A job handed over before the quit still runs.
        m_changed.wait(guard, [this] { return m_quit || m_job || m_roused; });
        if (m_roused && !m_job && !m_quit) {
            m_roused = false;
            // Start needs the lock to hand a job over, so the watch runs without it and reads only
            // the atomic m_handed.
            guard.unlock();
            SpinWhileNot([this] { return m_handed.load(); });
            guard.lock();
            continue;
        }
        m_roused = false;
        // Neither roused nor given a job, the thread can only have been woken by m_quit.
        if (!m_job) return;
        m_handed.store(false);
        std::function<void()> job = std::move(m_job);
        m_job = nullptr;
        guard.unlock();
        job();
        job = nullptr; // what the job holds goes before Join returns
        guard.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace zy
