#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

class wxFileConfig;

namespace zy {

// The program's profile: a wxFileConfig read from one file and written back whole through an atomic
// replace, so an interrupted save leaves the previous file in place.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // $XDG_CONFIG_HOME/ZY-Q41w/ZY-Q41w.conf (XDG_CONFIG_HOME when absolute, else ~/.config).
    static std::filesystem::path DefaultPath();

    // Reads the file when it exists; a missing file gives an empty profile. False when the file is
    // there but cannot be read: the profile is then empty and must not be saved over that file.
    bool Load();
    // Writes the profile; false (and the old file kept) on any failure, with the system's reason.
    bool Save(std::error_code& error);

    wxFileConfig& Config() { return *m_config; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

} // namespace zy
