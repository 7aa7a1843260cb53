#include "shared/archive/ArchiveFile.h"

#include "platform/AtomicFile.h"

#include <fstream>
#include <vector>

namespace zy {

bool ArchiveFile::Open(const std::filesystem::path& path, Archive& loaded, std::error_code& ec) {
    ec.clear();
    if (std::filesystem::is_directory(path, ec) || ec) {
        if (!ec) ec = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ec = std::filesystem::exists(path) ? std::make_error_code(std::errc::permission_denied)
                                           : std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    std::vector<std::byte> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto* p = reinterpret_cast<const std::byte*>(chunk);
        bytes.insert(bytes.end(), p, p + in.gcount());
    }
    if (in.bad()) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    loaded = Archive::ForLoading(std::move(bytes));
    return true;
}

bool ArchiveFile::Save(const std::filesystem::path& path, const Archive& stored, std::error_code& ec) {
    return platform::WriteFileAtomically(path, std::span<const std::byte>(stored.Bytes()), ec);
}

} // namespace zy
