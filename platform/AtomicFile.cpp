#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy::platform {
namespace {
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A temporary this long untouched is no save in progress, even of a program that does not lock.
constexpr time_t kStaleTemporarySeconds = 60;

bool IsTemporaryNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".<name>.XXXXXX" with the six characters mkstemp puts in, where <name> ends in extension.
bool IsOurTemporaryName(const std::string& name, const std::string& extension) {
    constexpr std::size_t kSuffix = 7; // ".XXXXXX"
    if (name.size() < 1 + extension.size() + kSuffix + 1 || name.front() != '.') return false;
    const std::size_t dot = name.size() - kSuffix;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!IsTemporaryNameChar(name[i])) return false;
    const std::string stem = name.substr(1, dot - 1);
    return stem.size() > extension.size() &&
           stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0;
}

} // namespace

int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& extension) {
    if (extension.size() < 2 || extension.front() != '.') return 0; // only named formats
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsOurTemporaryName(name, extension)) continue;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // Only the user's own regular files, long untouched, that no save holds locked.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            now - st.st_mtime >= kStaleTemporarySeconds && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
        }
        close(fd);
    }
    closedir(dir);
    return removed;
}

AtomicFile::AtomicFile(std::filesystem::path target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open(std::error_code& ec) {
    Discard();
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
    m_fd = mkstemp(pattern.data());
    if (m_fd < 0) {
        ec = LastError();
        return false;
    }
    m_temp = pattern;
    // Held until the file is renamed or removed: a save in progress is never taken for a stale one.
    flock(m_fd, LOCK_EX | LOCK_NB);
    // Temporaries that an interrupted save of this format left in the folder go now.
    RemoveStaleTemporaries(folder, m_target.extension().string());
    // Keep the target's permissions where there is one; new files get the usual 0644 under umask.
    struct stat st {};
    mode_t mode = 0666;
    if (stat(m_target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    fchmod(m_fd, mode);
    ec.clear();
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size, std::error_code& ec) {
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ec = LastError();
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    ec.clear();
    return true;
}

bool AtomicFile::SyncAndClose(std::error_code& ec) {
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    if (fsync(m_fd) != 0) {
        ec = LastError();
        Discard();
        return false;
    }
    if (close(m_fd) != 0) {
        m_fd = -1;
        ec = LastError();
        Discard();
        return false;
    }
    m_fd = -1;
    return true;
}

void AtomicFile::SyncFolder() const {
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

bool AtomicFile::RenameOverTarget(std::error_code& ec) {
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ec = LastError();
        Discard();
        return false;
    }
    m_temp.clear();
    SyncFolder();
    ec.clear();
    return true;
}

bool AtomicFile::Commit(std::error_code& ec) {
    return SyncAndClose(ec) && RenameOverTarget(ec);
}

bool AtomicFile::CommitOver(std::uint64_t device, std::uint64_t inode, std::error_code& ec) {
    if (!SyncAndClose(ec)) return false;
    const auto isExpected = [&](const char* path) {
        struct stat st {};
        return lstat(path, &st) == 0 && std::uint64_t(st.st_dev) == device &&
               std::uint64_t(st.st_ino) == inode;
    };
    // The exchange fails on a target that is gone; afterwards the temporary's name holds the file
    // that was there, to be checked and removed.
    if (renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) == 0) {
        if (!isExpected(m_temp.c_str())) {
            // Another file took the target's place after it was read: it goes back.
            if (renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_EXCHANGE) != 0) {
                // The other file is under the temporary's name: over ours, or left there, never removed.
                rename(m_temp.c_str(), m_target.c_str());
                m_temp.clear();
            }
            SyncFolder();
            Discard();
            ec = std::make_error_code(std::errc::operation_canceled);
            return false;
        }
        unlink(m_temp.c_str());
        m_temp.clear();
        SyncFolder();
        ec.clear();
        return true;
    }
    const int exchangeError = errno;
    if (exchangeError != EINVAL && exchangeError != ENOSYS) {
        ec = exchangeError == ENOENT ? std::make_error_code(std::errc::no_such_file_or_directory)
                                     : std::error_code(exchangeError, std::generic_category());
        Discard();
        return false;
    }
    // A file system without the exchange: check, then replace.
    if (!isExpected(m_target.c_str())) {
        struct stat st {};
        ec = std::make_error_code(lstat(m_target.c_str(), &st) != 0 ? std::errc::no_such_file_or_directory
                                                                    : std::errc::operation_canceled);
        Discard();
        return false;
    }
    return RenameOverTarget(ec);
}

void AtomicFile::Discard() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::byte> bytes,
                         std::error_code& ec) {
    AtomicFile file(target);
    return file.Open(ec) && file.Write(bytes.data(), bytes.size(), ec) && file.Commit(ec);
}

} // namespace zy::platform
