#pragma once

#include "file_import/LegacyProject.h"

#include <filesystem>

namespace zy {
class Archive;
}

namespace zy::fileimport {

// Reads the blocks of an older ".mcp" project file. Fields are stored as they are read, so a file
// that ends early keeps what was read before the end (the header of the previous measurement, the
// defaults of the measurement block); every count is checked against the bytes left.
class LegacyProjectReader {
public:
    // Header, measurement block, one text, evaluation block. False when the file could not be
    // opened (nothing changed) or ended inside the header (the fields it did not reach are the
    // previous measurement's); a file that ends later or holds an impossible count stops the
    // reading where it happened and still gives true.
    static bool Load(const std::filesystem::path& path, LegacyProject& project);

    static void ReadHeader(Archive& ar, LegacyProject& project);
    // Resets the block to its defaults, then reads it. `trailingByte`: the single byte that blocks
    // above version 1000008 carry after field 70 (absent in the ".mct" file's copy of the block).
    static void ReadMeasurementBlock(Archive& ar, LegacyMeasurement& block, bool trailingByte);
    static void ReadEvaluationBlock(Archive& ar, LegacyProject& project);

    // The largest ".mcp" file read (far beyond any real project).
    static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
};

} // namespace zy::fileimport
