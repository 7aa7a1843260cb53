#pragma once

#include <functional>
#include <memory>
#include <string>

class wxSingleInstanceChecker;
class wxTCPServer;

namespace zy {

// One running program per user. The first start holds the lock and listens on a local socket in the
// user's runtime folder; a later start asks it there to raise its window and ends.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();

    // True when another instance runs (it has been asked to come forward); otherwise this process
    // becomes the one instance. raise is what the first instance does when asked.
    bool AnotherIsRunning(std::function<void()> raise);
    void Release();

    static std::string SocketPath();

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<wxTCPServer> m_server;
};

} // namespace zy
