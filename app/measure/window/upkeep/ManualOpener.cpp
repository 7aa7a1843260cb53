#include "app/measure/window/upkeep/ManualOpener.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/utils.h>

#include <filesystem>
#include <system_error>

namespace zy {

ManualOpener::ManualOpener(const ApplicationSettings& settings, std::string programFolder,
                           UserMessages& messages, Launcher launcher)
    : m_settings(settings), m_programFolder(std::move(programFolder)), m_messages(messages),
      m_launcher(std::move(launcher)) {
    if (!m_launcher)
        m_launcher = [](const std::string& path) {
            return wxLaunchDefaultApplication(wxString::FromUTF8(path));
        };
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
    const bool exists = std::filesystem::is_regular_file(path, error);
    if (exists && m_launcher(path)) return true;
    const int message = exists ? kOpenFailed : kFileMissing;
    const int title =
        kind == Kind::Hardware ? res::IDS_HARDWARE_MANUAL_TITLE : res::IDS_SOFTWARE_MANUAL_TITLE;
    std::string text = m_messages.Text(message).value_or(exists ? "The manual could not be opened."
                                                                : "The manual's file was not found:");
    text += "\n" + m_messages.Text(title).value_or(std::string()) + ": " + path;
    m_messages.Show(message, text, MessageIcon::Error);
    return false;
}

} // namespace zy
