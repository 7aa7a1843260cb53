#pragma once

#include <string>
#include <sys/types.h>

// A window manager (openbox) on a display of a test's own, as a desktop has one: it frames, places and
// stacks the windows. Started for the test that needs it and ended when it goes out of scope.
namespace guitest {

class WindowManager {
public:
    // Starts it on display (":N") with that display's authority file, and waits until it has announced
    // itself on the root window (_NET_SUPPORTING_WM_CHECK): the windows mapped after that are its.
    WindowManager(const std::string& display, const std::string& xauthority, int timeoutMs = 30000);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Ready() const { return m_error.empty(); }
    // Why it is not ready.
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_error;
};

} // namespace guitest
