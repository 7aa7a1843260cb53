/*
 * Finds mounted optical discs by the file system type in a mount table, and below a chosen root
 * the folder named after an instrument's serial number. The table comes from a replaceable source,
 * by default the kernel's own list. MediumRoots asks that source again on every call and keeps
 * nothing between calls. With no disc FirstMediumRoot gives an empty path, which SerialFolder
 * answers with an empty path too.
 */
#include "app/measure/CalibrationMedium.h"

#include <fstream>
#include <sstream>

namespace zy {

namespace fs = std::filesystem;

CalibrationMedium::CalibrationMedium()
    : m_table([]() -> std::string {
          // A kernel file: its size reads as 0, so it is read as a stream.
          std::ifstream file("/proc/self/mounts");
          std::ostringstream text;
          text << file.rdbuf();
          return text.str();
      }) {}

CalibrationMedium::CalibrationMedium(TableSource table) : m_table(std::move(table)) {}

// Turns each backslash followed by three octal digits into one character: "/media/My\040Disc"
// becomes "/media/My Disc". A backslash without three such digits after it is copied as it stands.
std::string CalibrationMedium::DecodeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i >= 4) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<fs::path> CalibrationMedium::MediumRoots() const {
    std::vector<fs::path> roots;
    std::istringstream lines(m_table ? m_table() : std::string());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // Decoded only after the line is split, since a decoded blank would cut the mount point in
        // two.
        if (type == "iso9660" || type == "udf") roots.emplace_back(DecodeMountField(mountPoint));
    }
    return roots;
}

fs::path CalibrationMedium::FirstMediumRoot() const {
    const std::vector<fs::path> roots = MediumRoots();
    return roots.empty() ? fs::path() : roots.front();
}

fs::path CalibrationMedium::SerialFolder(const fs::path& root, int serial) {
    if (root.empty()) return {};
    const std::string name = std::to_string(serial);
    std::error_code ec;
    // The user may pick the instrument's own folder as well as the one that holds it.
    const fs::path chosen = root.filename().empty() ? root.parent_path() : root;
    // For "/mnt/1234/" the part after the last slash is empty, so the parent path supplies the
    // name "1234" to compare.
    if (chosen.filename() == name && fs::is_directory(chosen, ec)) return chosen;
    const fs::path folder = root / name;
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

} // namespace zy
