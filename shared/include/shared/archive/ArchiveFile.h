#pragma once

#include "shared/archive/Archive.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace zy {

// Moves archives between files and memory. Saving is atomic: the target keeps its old content
// unless the whole new content reached the disk.
class ArchiveFile {
public:
    // A loading archive over the whole file; false with ec when the file cannot be read, is not a
    // regular file or holds more than maxBytes, the largest file of its format (see
    // platform::ReadWholeFile).
    static bool Open(const std::filesystem::path& path, std::uintmax_t maxBytes, Archive& loaded,
                     std::error_code& ec);
    // Writes the storing archive's bytes in place of the file.
    static bool Save(const std::filesystem::path& path, const Archive& stored, std::error_code& ec);
};

} // namespace zy
