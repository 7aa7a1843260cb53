#pragma once

#include <filesystem>
#include <string>

namespace zy {

// The desktop entry of the program and the MIME type of its project files (*.pzy), kept under the
// user's data folder so that the desktop opens project files with this program.
class DesktopIntegration {
public:
    static constexpr const char* MimeType = "application/x-zy-q41w-project";

    explicit DesktopIntegration(std::filesystem::path dataHome) : m_dataHome(std::move(dataHome)) {}

    std::filesystem::path DesktopEntryPath() const;
    std::filesystem::path MimePackagePath() const;

    // Writes both files (atomically) when they are missing or differ; false with the reason on failure.
    bool Register(const std::filesystem::path& executable, std::string& error) const;
    // Removes exactly the two files; false when one of them could not be removed.
    bool Unregister(std::string& error) const;

    static std::string DesktopEntryText(const std::filesystem::path& executable);
    static std::string MimePackageText();

private:
    std::filesystem::path m_dataHome;
};

} // namespace zy
