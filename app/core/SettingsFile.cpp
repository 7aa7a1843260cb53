/*
 * Keeps settings in memory in a wxFileConfig and moves them between that object and one file on
 * disk. Load swaps the object for one parsed from the file, and Save serialises the object to a
 * memory buffer before handing the bytes to an atomic write. Edits stay in memory until Save is
 * called.
 */
#include "app/core/SettingsFile.h"

#include "app/core/FileSizeLimits.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <span>
#include <system_error>
#include <vector>

namespace zy {

SettingsFile::SettingsFile(std::filesystem::path path)
    : m_path(std::move(path)), m_config(std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString,
                                                                       wxEmptyString, wxEmptyString, 0)) {}

SettingsFile::~SettingsFile() = default;

std::filesystem::path SettingsFile::DefaultPath() {
    std::filesystem::path base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value falls back to .config under HOME, or to /.config when HOME
    // is unset too.
    if (configHome != nullptr && *configHome == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "/") / ".config";
    }
    return base / "ZY-Q41w" / "ZY-Q41w.conf";
}

bool SettingsFile::Load() {
    // Replaced before anything is read, so a missing file counts as success with no settings, and
    // a failed read leaves no earlier settings behind.
    m_config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec)) return true;
    std::vector<std::byte> bytes;
    if (!zy::platform::ReadWholeFile(m_path, kSettingsFileMaxBytes, bytes, ec)) return false;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    m_config = std::make_unique<wxFileConfig>(in);
    return true;
}

bool SettingsFile::Save(std::error_code& error) {
    wxMemoryOutputStream out;
    if (!m_config->Save(out)) {
        // a memory stream fails for want of memory alone
        error = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
    // The folder need not exist before the first save.
    std::filesystem::create_directories(m_path.parent_path(), error);
    if (error) return false;
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    const auto* bytes = static_cast<const std::byte*>(buffer->GetBufferStart());
    return zy::platform::WriteFileAtomically(m_path, std::span(bytes, out.GetSize()), error);
}

} // namespace zy
