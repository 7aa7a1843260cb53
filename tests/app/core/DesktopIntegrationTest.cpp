/*
 * Checks the desktop entry text and the files that registration puts into a data folder. The first
 * test compares only the Exec line, for paths that need quoting or escaping. The second runs
 * Register twice and Unregister twice in a private folder, so the user's own entries stay
 * untouched.
 */
#include "app/core/DesktopIntegration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ExecLine(const std::string& entry) {
    const auto start = entry.find("Exec=");
    // An entry without "Exec=" makes substr throw, which fails the test; a last line without a
    // newline is taken to its end.
    return entry.substr(start, entry.find('\n', start) - start);
}

TEST(DesktopIntegration, ExecLineQuotesTheProgramPath) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // A space, dollar or backquote brings quotes, while a percent sign is only doubled, as a
    // single one would start a field code like %f. In the text itself two backslashes precede each
    // dollar or backquote, because an entry's value is unescaped once as a string and again as a
    // quoted argument.
    const Case cases[] = {
        {"/usr/bin/ZY-Q41w", "Exec=/usr/bin/ZY-Q41w %f"},
        {"/opt/my apps/ZY-Q41w", "Exec=\"/opt/my apps/ZY-Q41w\" %f"},
        {"/o/$HOME`x`/p", "Exec=\"/o/\\\\$HOME\\\\`x\\\\`/p\" %f"},
        {"/o/100%/p", "Exec=/o/100%%/p %f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.exec, ExecLine(zy::DesktopIntegration::DesktopEntryText(c.path)));
    }
}

TEST(DesktopIntegration, RegisterWritesTwoFilesAndUnregisterRemovesExactlyThose) {
    const fs::path home = fs::temp_directory_path() / ("zy_xdg_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "applications");
    // A foreign entry in the same folder shows that Unregister deletes its own files and not the
    // whole folder.
    std::ofstream(home / "applications" / "other.desktop") << "[Desktop Entry]\n";
    zy::DesktopIntegration desktop(home);
    std::string error;
    ASSERT_TRUE(desktop.Register("/usr/bin/ZY-Q41w", error)) << error;
    EXPECT_TRUE(fs::is_regular_file(home / "applications/zy-q41w.desktop"));
    EXPECT_TRUE(fs::is_regular_file(home / "mime/packages/zy-q41w.xml"));
    ASSERT_TRUE(desktop.Register("/usr/bin/ZY-Q41w", error)) << error; // again: unchanged, no failure
    ASSERT_TRUE(desktop.Unregister(error)) << error;
    EXPECT_FALSE(fs::exists(home / "applications/zy-q41w.desktop"));
    EXPECT_FALSE(fs::exists(home / "mime/packages/zy-q41w.xml"));
    EXPECT_TRUE(fs::exists(home / "applications/other.desktop"));
    EXPECT_TRUE(desktop.Unregister(error)); // nothing left to remove is no failure
    fs::remove_all(home);
}

} // namespace
