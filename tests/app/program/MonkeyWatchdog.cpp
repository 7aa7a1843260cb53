/*
 * Reports crashes and hangs of the main thread on standard error. The constructor must run on the
 * main thread, whose id it keeps; it installs the signal handlers and starts a thread running
 * Watch. Watch compares the time of the last Beat with the limit and, once it is passed, sends
 * SIGUSR2 so that the main thread prints its own stack and exits.
 */
#include "MonkeyWatchdog.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFrames = 64;

pthread_t g_mainThread;
// An endless recursion ends in a SIGSEGV on an exhausted stack: its handler runs on a stack of its own.
alignas(16) char g_alternateStack[1 << 16];

void Write(const char* text) {
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

void OnCrash(int signal) {
    char line[96];
    std::snprintf(line, sizeof line, "\nmonkey: crash: signal %d (%s)\n", signal, strsignal(signal));
    Write(line);
    MonkeyWatchdog::PrintBacktrace();
    // The signal is blocked while its handler runs, so the raised one arrives on return and the
    // process still dies by that signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnHang(int) {
    Write("monkey: backtrace of the main thread:\n");
    MonkeyWatchdog::PrintBacktrace();
    _exit(MonkeyWatchdog::kHangExit);
}

long long Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

MonkeyWatchdog::MonkeyWatchdog(std::chrono::seconds limit) : m_limit(limit) {
    g_mainThread = pthread_self();
    // the first backtrace loads its library: never inside a signal handler
    void* frames[4];
    backtrace(frames, 4);
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction crash {};
    crash.sa_handler = &OnCrash;
    crash.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signal : kCrashSignals)
        sigaction(signal, &crash, nullptr);
    struct sigaction hang {};
    hang.sa_handler = &OnHang;
    hang.sa_flags = SA_ONSTACK;
    sigaction(SIGUSR2, &hang, nullptr);
    // Without this first beat the thread would measure from 0 on the steady clock and could report
    // a hang at once.
    Beat();
    m_thread = std::thread([this] { Watch(); });
}

MonkeyWatchdog::~MonkeyWatchdog() {
    m_stop = true;
    // Waits for Watch to wake from its sleep, usually 200 ms at most.
    m_thread.join();
}

void MonkeyWatchdog::Beat() {
    m_lastBeat = Now();
}

void MonkeyWatchdog::PrintBacktrace() {
    void* frames[kFrames];
    const int count = backtrace(frames, kFrames);
    // Writes directly to the descriptor; backtrace_symbols would call malloc, which a crashed heap
    // may not survive.
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void MonkeyWatchdog::Watch() {
    const long long limit = static_cast<long long>(m_limit.count()) * 1000;
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // With a limit of 10 s, a gap of 10000 ms passes and 10001 ms counts as a hang.
        if (Now() - m_lastBeat.load() <= limit) continue;
        char line[96];
        std::snprintf(line, sizeof line, "\nmonkey: hang: no answer from the main loop for %lld s\n",
                      static_cast<long long>(m_limit.count()));
        Write(line);
        pthread_kill(g_mainThread, SIGUSR2);
        // a main thread that cannot even take the signal
        std::this_thread::sleep_for(std::chrono::seconds(3));
        Write("monkey: the main thread did not answer the signal\n");
        _exit(kHangExit);
    }
}
