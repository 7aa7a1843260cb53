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
    // One read of the size the file has now; a file that grows meanwhile is read to its end.
    std::vector<std::byte> bytes;
    std::error_code sizeError;
    const auto expected = std::filesystem::file_size(path, sizeError);
    if (!sizeError && expected > 0) {
        bytes.resize(static_cast<std::size_t>(expected));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
        in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    }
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
