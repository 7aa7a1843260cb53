#pragma once

#include "platform/PlatformExport.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace platform {

// Writes a file so that the target holds either its old content or the whole new one: a temporary
// file in the same folder, flushed and synced, renamed over the target, then the folder synced.
// Nothing reaches the target unless Commit succeeds; destroying an uncommitted file removes the
// temporary.
class ZY_PLATFORM_API AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(std::error_code& ec);
    bool Write(const void* data, std::size_t size, std::error_code& ec);
    bool Commit(std::error_code& ec);
    void Discard();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    int m_fd = -1;
};

ZY_PLATFORM_API bool WriteFileAtomically(const std::filesystem::path& target,
                                         std::span<const std::byte> bytes, std::error_code& ec);

} // namespace platform
