#include "app/measure/window/upkeep/ManualOpener.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zy {

namespace {

// The launcher's end, told once; the process object goes with it.
class LauncherProcess : public wxProcess {
public:
    explicit LauncherProcess(std::function<void(int)> ended) : m_ended(std::move(ended)) {}
    void OnTerminate(int, int status) override {
        if (m_ended) m_ended(status);
        delete this;
    }

private:
    std::function<void(int)> m_ended;
};

// xdg-open with the path as an argument of its own (no shell), watched until it ends: it reports
// in its exit status whether a viewer took the file.
bool LaunchDesktopViewer(const std::string& path, std::function<void(int)> ended) {
    // A launcher that is not there is no process to start (and no child's complaint on stderr).
    wxPathList paths;
    paths.AddEnvList("PATH");
    if (paths.FindAbsoluteValidPath("xdg-open").empty()) return false;
    auto* process = new LauncherProcess(std::move(ended));
    const wxString file = wxString::FromUTF8(path);
    const wchar_t* argv[] = {L"xdg-open", file.wc_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0) return true;
    delete process;
    return false;
}

} // namespace

ManualOpener::ManualOpener(const ApplicationSettings& settings, std::string programFolder,
                           UserMessages& messages, Launcher launcher)
    : m_settings(settings), m_programFolder(std::move(programFolder)), m_messages(messages),
      m_launcher(std::move(launcher)) {
    if (!m_launcher) m_launcher = LaunchDesktopViewer;
}

std::string ManualOpener::PathOf(Kind kind) const {
    const std::string& stored =
        kind == Kind::Hardware ? m_settings.HardwareManual : m_settings.SoftwareManual;
    if (!stored.empty()) return stored;
    const char* name = kind == Kind::Hardware ? "Manual(ZY-7700).pdf" : "Manual(ZY-Q41w).pdf";
    return (std::filesystem::path(m_programFolder) / name).string();
}

bool ManualOpener::Open(Kind kind) {
    const std::string path = PathOf(kind);
    // No viewer window of ours reports a missing file, so it is refused here, with its own text: the
    // user has to know whether to look for the file or for a viewer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Refuse(kind, path, kFileMissing);
        return false;
    }
    // A launcher that starts has not shown the file yet: its end says whether it did.
    const std::weak_ptr<int> alive = m_alive;
    const bool started = m_launcher(path, [this, alive, kind, path](int status) {
        if (status == 0 || alive.expired()) return;
        Refuse(kind, path, status == kNoViewerStatus ? kOpenFailed : kViewerFailed, status);
    });
    if (!started) Refuse(kind, path, kOpenFailed);
    return started;
}

void ManualOpener::Refuse(Kind kind, const std::string& path, int message, int status) {
    std::string text = m_messages.Text(message).value_or("");
    if (message == kViewerFailed) {
        // The library checked the text's one conversion (%d).
        if (text.empty())
            text = "The manual could not be opened: the program that was to show it ended with error %d.";
        std::vector<char> out(text.size() + 16);
        std::snprintf(out.data(), out.size(), text.c_str(), status);
        text = out.data();
    } else if (text.empty()) {
        text =
            message == kOpenFailed ? "The manual could not be opened." : "The manual's file was not found:";
    }
    const int title =
        kind == Kind::Hardware ? res::IDS_HARDWARE_MANUAL_TITLE : res::IDS_SOFTWARE_MANUAL_TITLE;
    text += "\n" + m_messages.Text(title).value_or(std::string()) + ": " + path;
    m_messages.Show(message, text, MessageIcon::Error);
}

} // namespace zy
