#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// The random-input session's guard inside its child process: a crash signal prints the main thread's
// backtrace before the process dies, and a main thread that stops answering for longer than the
// limit has its backtrace printed and the process ended with kHangExit. Output goes straight to
// standard error, which the parent reads.
class MonkeyWatchdog {
public:
    static constexpr int kHangExit = 3;
    static constexpr int kAssertionExit = 4;

    explicit MonkeyWatchdog(std::chrono::seconds limit);
    ~MonkeyWatchdog();
    MonkeyWatchdog(const MonkeyWatchdog&) = delete;
    MonkeyWatchdog& operator=(const MonkeyWatchdog&) = delete;

    // The main thread is alive: called between inputs.
    void Beat();
    // Prints the calling thread's backtrace on standard error.
    static void PrintBacktrace();

private:
    void Watch();

    std::chrono::seconds m_limit;
    std::atomic<long long> m_lastBeat{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
