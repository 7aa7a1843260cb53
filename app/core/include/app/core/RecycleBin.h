#pragma once

#include <filesystem>

namespace zy {

// Moves a file to the desktop's trash (freedesktop.org trash layout) so that the user can restore
// it: the home trash, or the trash at the top of the file's own file system when the file lives on
// another one. Nothing is asked or shown. False, with the file left where it was, when no trash
// takes it; the file is never deleted outright.
bool MoveToRecycleBin(const std::filesystem::path& path);

} // namespace zy
