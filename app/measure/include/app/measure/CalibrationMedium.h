#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zy {

// Where installation media are mounted: the mount points of CD and DVD file systems (iso9660, udf),
// in the mount table's order. The table's text comes in through a source so tests give their own.
class CalibrationMedium {
public:
    using TableSource = std::function<std::string()>;

    // Reads /proc/self/mounts.
    CalibrationMedium();
    explicit CalibrationMedium(TableSource table);

    std::vector<std::filesystem::path> MediumRoots() const;
    // The first medium's root; empty when there is none.
    std::filesystem::path FirstMediumRoot() const;

    // The instrument's folder: root itself when it is a folder named by the serial number, else
    // "<root>/<serial>" when that is a folder; empty otherwise.
    static std::filesystem::path SerialFolder(const std::filesystem::path& root, int serial);

    // Mount-table fields escape blanks as octal ("\040").
    static std::string DecodeMountField(const std::string& field);

private:
    TableSource m_table;
};

} // namespace zy
