/*
 * Moves whole archives between disk and memory, reporting file errors through the error code.
 */
#include "shared/archive/ArchiveFile.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"

#include <vector>

namespace zy {

bool ArchiveFile::Open(const std::filesystem::path& path, std::uintmax_t maxBytes, Archive& loaded,
                       std::error_code& ec) {
    std::vector<std::byte> bytes;
    if (!platform::ReadWholeFile(path, maxBytes, bytes, ec)) return false;
    // Assigned only after a complete read, so a failed Open leaves the caller's archive as it was.
    loaded = Archive::ForLoading(std::move(bytes));
    return true;
}

bool ArchiveFile::Save(const std::filesystem::path& path, const Archive& stored, std::error_code& ec) {
    return platform::WriteFileAtomically(path, std::span<const std::byte>(stored.Bytes()), ec);
}

} // namespace zy
