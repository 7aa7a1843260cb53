#pragma once

#include "platform/PlatformExport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zy::platform {

// Why a whole-file read was refused before reading, beside the system's own errors.
enum class FileReadError {
    NotRegularFile = 1, // a device, FIFO or socket: it may never end or never answer
    TooLarge,           // larger than any file of the format
};
ZY_PLATFORM_API const std::error_category& FileReadCategory();
inline std::error_code make_error_code(FileReadError e) {
    return {static_cast<int>(e), FileReadCategory()};
}

// Opens a file for reading only when it is a regular file of at most maxBytes bytes; returns the
// descriptor (the caller closes it) or -1 with ec set as ReadWholeFile sets it. The open itself
// never blocks, so a FIFO named like a data file is refused instead of hanging its reader.
ZY_PLATFORM_API int OpenRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                    std::error_code& ec);

// Reads a whole regular file of at most maxBytes bytes. Refused before anything is read or
// allocated: a missing file (no_such_file_or_directory), a folder (is_a_directory), anything
// else that is not a regular file, and a larger file. Never blocks on a FIFO and never throws.
ZY_PLATFORM_API bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                   std::vector<std::byte>& bytes, std::error_code& ec);
ZY_PLATFORM_API bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                   std::string& text, std::error_code& ec);

} // namespace zy::platform

template <> struct std::is_error_code_enum<zy::platform::FileReadError> : std::true_type {};
