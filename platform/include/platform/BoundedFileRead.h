#pragma once

#include "platform/PlatformExport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// Why a whole-file read was refused before reading, beside the system's own errors.
enum class FileReadError {
    NotRegularFile = 1, // a device, FIFO or socket: it may never end or never answer
    TooLarge,           // larger than any file of the format
};
ZY_PLATFORM_API const std::error_category& FileReadCategory();
inline std::error_code make_error_code(FileReadError e) {
    return {static_cast<int>(e), FileReadCategory()};
}

// Reads a whole regular file of at most maxBytes bytes. Refused before anything is read or
// allocated: a missing file (no_such_file_or_directory), a folder (is_a_directory), anything
// else that is not a regular file, and a larger file. Never blocks on a FIFO and never throws.
ZY_PLATFORM_API bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                   std::vector<std::byte>& bytes, std::error_code& ec);
ZY_PLATFORM_API bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                   std::string& text, std::error_code& ec);

} // namespace platform

template <> struct std::is_error_code_enum<platform::FileReadError> : std::true_type {};
