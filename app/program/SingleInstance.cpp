/*
 * Keeps the program to one running copy per user with a lock, and lets a second start bring the
 * first forward through a local socket. AnotherIsRunning tries the lock first: if it is held
 * elsewhere, it connects as a client and executes the raise topic; otherwise it opens the socket
 * as server with the caller's callback. Release undoes both.
 */
#include "app/program/SingleInstance.h"

#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

constexpr const char* RaiseTopic = "raise";

class RaiseConnection : public wxConnection {
public:
    explicit RaiseConnection(std::function<void()> raise) : m_raise(std::move(raise)) {}
    bool OnExec(const wxString& topic, const wxString&) override {
        if (topic == RaiseTopic && m_raise) m_raise();
        return true;
    }

private:
    std::function<void()> m_raise;
};

class RaiseServer : public wxServer {
public:
    explicit RaiseServer(std::function<void()> raise) : m_raise(std::move(raise)) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        if (topic != RaiseTopic) return nullptr;
        return new RaiseConnection(m_raise);
    }

private:
    std::function<void()> m_raise;
};

} // namespace

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() {
    Release();
}

std::string SingleInstance::SocketPath() {
    // The runtime folder is the user's own (mode 0700); without it the home folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path folder;
    // Only an absolute path counts; an unset, empty or relative value falls back to the home
    // folder.
    if (runtime != nullptr && *runtime == '/')
        folder = runtime;
    else
        folder = wxGetHomeDir().utf8_string();
    return (folder / ".ZY-Q41w-instance").string();
}

bool SingleInstance::AnotherIsRunning(std::function<void()> raise) {
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create("ZY-Q41w-" + wxGetUserId() + ".lock")) {
        m_checker.reset();
        return false; // no lock to be had: run rather than refuse
    }
    const wxString service = wxString::FromUTF8(SocketPath());
    if (m_checker->IsAnotherRunning()) {
        m_checker.reset();
        wxClient client;
        std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", service, RaiseTopic));
        if (connection) connection->Execute(RaiseTopic);
        // True even when the connection failed: the lock alone decides that another copy runs.
        return true;
    }
    // A socket left by a program that ended abnormally is ours to replace: we hold the lock.
    std::error_code ec;
    std::filesystem::remove(SocketPath(), ec);
    auto server = std::make_unique<RaiseServer>(std::move(raise));
    // If the socket cannot be made, the program still runs and keeps the lock, but later starts
    // cannot raise it.
    if (server->Create(service)) {
        ::chmod(SocketPath().c_str(), 0600);
        m_server = std::move(server);
    }
    return false;
}

// The socket goes before the lock. The other way round, a new start could take the lock and create
// its socket, only for this one to delete it. m_server is set only in the copy that made the
// socket, so a second start leaves the first one's alone.
void SingleInstance::Release() {
    if (m_server) {
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove(SocketPath(), ec);
    }
    m_checker.reset();
}

} // namespace zy
