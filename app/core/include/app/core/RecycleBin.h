#pragma once

#include <filesystem>
#include <system_error>

namespace zy {

// Moves a file to the desktop's trash (freedesktop.org trash layout) so that the user can restore
// it: the home trash, or the trash at the top of the file's own file system when the file lives on
// another one. Nothing is asked or shown. False, with the file left where it was, when no trash
// takes it; the file is never deleted outright. error, when given, receives the system's reason.
bool MoveToRecycleBin(const std::filesystem::path& path, std::error_code* error = nullptr);

} // namespace zy
