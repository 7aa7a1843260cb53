#pragma once

#include "platform/PlatformExport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace zy::platform {

// Writes a file so that the target holds either its old content or the whole new one: a temporary
// file in the same folder, flushed and synced, renamed over the target, then the folder synced.
// Nothing reaches the target unless Commit succeeds; destroying an uncommitted file removes the
// temporary. The temporary, ".<name>.XXXXXX", is locked from its making until it is renamed;
// opening one removes the stale temporaries that killed saves left in the folder. A target that
// is there and read-only (no write bit, or not writable by the user) is refused with
// permission_denied rather than replaced.
class ZY_PLATFORM_API AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(std::error_code& ec);
    bool Write(const void* data, std::size_t size, std::error_code& ec);
    bool Commit(std::error_code& ec);
    // Commit only over the file that is there now with this device and inode, the file a caller
    // read: a target deleted, moved or replaced meanwhile stays as it is (no_such_file_or_directory,
    // or operation_canceled when another file took its place).
    bool CommitOver(std::uint64_t device, std::uint64_t inode, std::error_code& ec);
    void Discard();

private:
    bool Sync(std::error_code& ec);
    bool Close(std::error_code& ec);
    void SyncFolder() const;
    // Renames the synced temporary over the target; on failure the temporary is removed.
    bool RenameOverTarget(std::error_code& ec);

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    int m_fd = -1;
};

// Removes from folder the temporaries ".<name>.XXXXXX" of saves that were interrupted: the user's
// own regular files that no save holds locked. Those of another format than extension (with its
// dot: the format being saved, whose temporaries are ours) only when unchanged for a minute: other
// programs that do not lock make such names too. Nothing else is touched. Returns how many went.
ZY_PLATFORM_API int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& extension);

ZY_PLATFORM_API bool WriteFileAtomically(const std::filesystem::path& target,
                                         std::span<const std::byte> bytes, std::error_code& ec);

// Copies source's bytes to target the same way, reporting the system's own error (a full disk is
// no_space_on_device, where std::filesystem::copy_file turns a short copy into io_error).
ZY_PLATFORM_API bool CopyFileAtomically(const std::filesystem::path& source,
                                        const std::filesystem::path& target, std::error_code& ec);

// Copies source's bytes into target, a file it makes (refused when one is there) in the user's
// default mode, with the same reading and writing as CopyFileAtomically and so the same errors; a
// failed copy removes what it wrote. Not synced: for a folder of copies put in place as a whole.
ZY_PLATFORM_API bool CopyToNewFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                   std::error_code& ec);

} // namespace zy::platform
