#include "MonkeyBacktrace.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZY_MONKEY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZY_MONKEY_SANITIZED 1
#endif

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

[[maybe_unused]] void OnCrash(int signal, siginfo_t*, void* context) {
    char line[96];
    std::snprintf(line, sizeof line, "\nmonkey: crash: signal %d (%s)\n", signal, strsignal(signal));
    Write(line);
#if defined(__x86_64__)
    // A call through a freed object's table jumps to an address in no library, where the unwinder
    // stops: the backtrace starts at the caller, as if that call had returned (the unwinder reads the
    // interrupted registers from this context).
    auto& registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    Dl_info where{};
    if (dladdr(reinterpret_cast<void*>(registers[REG_RIP]), &where) == 0) {
        std::snprintf(line, sizeof line,
                      "monkey: the crash jumped to %#llx, in no library; from its caller:\n",
                      static_cast<unsigned long long>(registers[REG_RIP]));
        Write(line);
        registers[REG_RIP] = *reinterpret_cast<greg_t*>(registers[REG_RSP]);
        registers[REG_RSP] += sizeof(greg_t);
    }
#else
    (void)context;
#endif
    MonkeyBacktrace::Print();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnHang(int signal) {
    // the signal may land on any thread: the main thread's stack is the one wanted
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        pthread_kill(g_mainThread, signal);
        return;
    }
    Write("monkey: hang: backtrace of the main thread:\n");
    MonkeyBacktrace::Print();
    _exit(MonkeyBacktrace::kHangExit);
}

} // namespace

void MonkeyBacktrace::Install() {
    g_mainThread = pthread_self();
    // the first backtrace loads its library: never inside a signal handler
    void* frames[4];
    backtrace(frames, 4);
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);
#ifndef ZY_MONKEY_SANITIZED
    // under the address sanitizer its own report says more
    struct sigaction crash {};
    crash.sa_sigaction = &OnCrash;
    crash.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_SIGINFO;
    for (int signal : kCrashSignals)
        sigaction(signal, &crash, nullptr);
#endif
    struct sigaction hang {};
    hang.sa_handler = &OnHang;
    hang.sa_flags = SA_ONSTACK;
    sigaction(SIGUSR2, &hang, nullptr);
}

void MonkeyBacktrace::Print() {
    void* frames[kFrames];
    const int count = backtrace(frames, kFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}
