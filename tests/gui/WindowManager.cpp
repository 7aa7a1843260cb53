/*
 * Runs openbox as a child process on a given display and holds up the constructor until the root
 * window shows that it has taken over, the child has ended or the time is up. The constructor
 * builds the child's environment, spawns it and then polls Announced about every 20 ms. A failed
 * start is reported through m_error, so callers ask Ready() before they rely on it. m_pid is
 * positive just as long as there is a child to end, and the destructor goes by that.
 */
#include "gui/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace guitest {

namespace {

// Whether the root window names a window manager's check window. The display is opened with the
// authority file of its own server, which need not be this process's.
bool Announced(const std::string& display, const std::string& xauthority) {
    // The value is copied because the pointer from getenv may not survive the setenv below. The
    // optional keeps "was unset" apart from "was empty", so the restore can be exact.
    const char* previous = std::getenv("XAUTHORITY");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XAUTHORITY", xauthority.c_str(), 1);
    Display* x = XOpenDisplay(display.c_str());
    if (saved)
        setenv("XAUTHORITY", saved->c_str(), 1);
    else
        unsetenv("XAUTHORITY");
    if (x == nullptr) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // A length of 1 asks for one 32-bit unit, enough for a single window id. Success alone is not
    // enough: a missing property also returns Success, but with type None.
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    XCloseDisplay(x);
    return found;
}

} // namespace

WindowManager::WindowManager(const std::string& display, const std::string& xauthority, int timeoutMs) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited entries are dropped first, since with two DISPLAY entries the child could pick
        // the old one.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XAUTHORITY=", 0) != 0) env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("XAUTHORITY=" + xauthority);
    // These pointers lead into the strings of env, which must not grow or change until the spawn
    // is done.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // its own messages are not the test's
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&m_pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        m_error = "cannot start openbox (is it installed?)";
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Announced(display, xauthority)) {
        int status = 0;
        // A child that has ended is reaped here, so its pid may be reused; -1 keeps the destructor
        // from signalling a stranger.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "openbox ended at its start on " + display;
            return;
        }
        if (std::chrono::steady_clock::now() > end) {
            // The child still runs after a timeout, so m_pid is kept and the destructor ends it.
            m_error = "openbox did not announce itself on " + display;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowManager::~WindowManager() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Blocks until the child is gone, which also leaves no zombie behind.
    waitpid(m_pid, &status, 0);
}

} // namespace guitest
