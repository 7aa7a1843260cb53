#pragma once

// The random-input session's signals inside its child process: a crash signal prints the crashing
// thread's backtrace before the process dies, and SIGUSR2 (the driver's word that the program stopped
// answering) prints the main thread's backtrace and ends the process with kHangExit. Output goes
// straight to standard error, which the parent reads.
class MonkeyBacktrace {
public:
    static constexpr int kHangExit = 3;
    static constexpr int kAssertionExit = 4;

    // Called on the main thread.
    static void Install();
    // Prints the calling thread's backtrace on standard error.
    static void Print();
};
