/*
 * Builds a desktop entry and a MIME package as text and installs or removes both below m_dataHome.
 * Registering compares each text with the file already on disk and writes only when they differ,
 * so repeating it with the same executable leaves matching files untouched. The same MimeType
 * constant goes into both texts, which ties the *.pzy pattern to the program's launcher entry. A
 * failure comes back as false, with the path and the system's message in error.
 */
#include "app/core/DesktopIntegration.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"

#include <fstream>
#include <span>
#include <system_error>

namespace zy {

namespace {

// One Exec argument: quoted when it holds a reserved character, with the escapes inside quotes, then
// '%' doubled and every backslash escaped again for the key's string value.
std::string ExecArgument(const std::string& arg) {
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    if (arg.find_first_of(reserved) == std::string::npos) {
        quoted = arg;
    } else {
        quoted = "\"";
        for (char c : arg) {
            // Example: /opt/a$b becomes "/opt/a\$b" with its quotes here, and the second pass
            // doubles the backslash, so the file holds "/opt/a\\$b".
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    std::string value;
    for (char c : quoted) {
        if (c == '%') value += '%';
        if (c == '\\') value += '\\';
        if (c == '\n') {
            value += "\\n";
            continue;
        }
        value += c;
    }
    return value;
}

bool WriteIfDifferent(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::string old;
    std::error_code ec;
    if (zy::platform::ReadWholeFile(path, text.size() + 1, old, ec) && old == text) return true;
    // create_directories resets ec when it succeeds, so a failed read, such as for a file that is
    // not there yet, does not count as an error.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!ec) zy::platform::WriteFileAtomically(path, std::as_bytes(std::span(text.data(), text.size())), ec);
    if (ec) error = path.string() + ": " + ec.message();
    return !ec;
}

} // namespace

std::filesystem::path DesktopIntegration::DesktopEntryPath() const {
    return m_dataHome / "applications" / "zy-q41w.desktop";
}

std::filesystem::path DesktopIntegration::MimePackagePath() const {
    return m_dataHome / "mime" / "packages" / "zy-q41w.xml";
}

std::string DesktopIntegration::DesktopEntryText(const std::filesystem::path& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=ZY-Q41w\n"
           "Comment=Two-Dimensional Color Analyzer\n"
           "Exec=" +
           ExecArgument(executable.string()) +
           " %f\n"
           "Terminal=false\n"
           "Categories=Science;Engineering;\n"
           "MimeType=" +
           std::string(MimeType) + ";\n";
}

std::string DesktopIntegration::MimePackageText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(MimeType) +
           "\">\n"
           "    <comment>ZY-Q41w project</comment>\n"
           "    <glob pattern=\"*.pzy\" case-sensitive=\"true\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool DesktopIntegration::Register(const std::filesystem::path& executable, std::string& error) const {
    // The second file is tried only after the first succeeded, so a false result can leave the
    // desktop entry in place without the MIME package.
    return WriteIfDifferent(DesktopEntryPath(), DesktopEntryText(executable), error) &&
           WriteIfDifferent(MimePackagePath(), MimePackageText(), error);
}

bool DesktopIntegration::Unregister(std::string& error) const {
    bool ok = true;
    for (const std::filesystem::path& path : {DesktopEntryPath(), MimePackagePath()}) {
        std::error_code ec;
        // Removing a file that does not exist sets no error. A real failure does not end the loop,
        // and after two failures error holds the second message.
        std::filesystem::remove(path, ec);
        if (ec) {
            error = path.string() + ": " + ec.message();
            ok = false;
        }
    }
    return ok;
}

} // namespace zy
