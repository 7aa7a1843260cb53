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

#include <vector>

namespace zy::platform {
namespace {
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A temporary of another format this long untouched is no save in progress, even of a program
// that does not lock (rsync's temporaries have the same shape). Those of the format being saved
// are ours: a save holds its temporary locked from the moment it is made until it is renamed.
constexpr time_t kStaleForeignTemporarySeconds = 60;
constexpr int kTemporaryAttempts = 8;

bool IsTemporaryNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".<name>.XXXXXX" with the six characters mkstemp puts in; the name's extension (with its dot) is
// returned in extension, empty when it has none.
bool IsTemporaryName(const std::string& name, std::string& extension) {
    constexpr std::size_t kSuffix = 7; // ".XXXXXX"
    if (name.size() < 1 + 1 + kSuffix || name.front() != '.') return false;
    const std::size_t dot = name.size() - kSuffix;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if (!IsTemporaryNameChar(name[i])) return false;
    const std::string stem = name.substr(1, dot - 1);
    if (stem.empty() || stem == "." || stem == "..") return false;
    const std::size_t extensionDot = stem.rfind('.');
    extension =
        extensionDot == std::string::npos || extensionDot == 0 ? std::string() : stem.substr(extensionDot);
    return true;
}

// Writes all of data to fd; false with the system's error (a full disk is no_space_on_device).
bool WriteAll(int fd, const char* data, std::size_t size, std::error_code& ec) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ec = LastError();
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    ec.clear();
    return true;
}

// The file opened for reading; -1 with the system's error.
int OpenToRead(const std::filesystem::path& file, std::error_code& ec) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ec = LastError();
    return fd;
}

// Reads in to its end, handing each block to write; false with the error of the side that failed.
template <class Write> bool CopyOpenFile(int in, Write&& write, std::error_code& ec) {
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ec = LastError();
            return false;
        }
        if (n == 0) return true;
        if (!write(buffer.data(), static_cast<std::size_t>(n), ec)) return false;
    }
}

} // namespace

int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& extension) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        std::string nameExtension;
        if (!IsTemporaryName(name, nameExtension)) continue;
        const bool sameFormat =
            extension.size() >= 2 && extension.front() == '.' && nameExtension == extension;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        struct stat named {};
        // Only the user's own regular files that no save holds locked, and still under this name
        // once locked (a save that lost its temporary makes a new one).
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (sameFormat || now - st.st_mtime >= kStaleForeignTemporarySeconds) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino) {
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
    // The rename below would replace a file the user made read-only: such a target is refused.
    // access() says writable to root whatever the mode, so the mode's write bits count too.
    struct stat existing {};
    if (stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 || access(m_target.c_str(), W_OK) != 0)) {
        ec = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    // Locked from the start and held until the file is renamed or removed: a save in progress is
    // never taken for a stale one. Another save's clean-up may take a temporary in the moment
    // between its making and its lock: then it is made again.
    for (int attempt = 0; attempt < kTemporaryAttempts && m_fd < 0; ++attempt) {
        std::string pattern = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            ec = LastError();
            return false;
        }
        // A file system without locks saves unlocked, as before; a temporary locked by a clean-up
        // or already unlinked by it is left to it.
        const int lockError = flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        struct stat st {};
        if (lockError == EWOULDBLOCK || (fstat(fd, &st) == 0 && st.st_nlink == 0)) {
            close(fd);
            continue;
        }
        m_fd = fd;
        m_temp = pattern;
    }
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::device_or_resource_busy);
        return false;
    }
    // Temporaries that interrupted saves left in the folder go now.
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
    return WriteAll(m_fd, static_cast<const char*>(data), size, ec);
}

bool AtomicFile::Sync(std::error_code& ec) {
    if (m_fd < 0) {
        ec = std::make_error_code(std::errc::bad_file_descriptor);
        return false;
    }
    if (fsync(m_fd) != 0) {
        ec = LastError();
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Close(std::error_code& ec) {
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0) {
        ec = LastError();
        return false;
    }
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
    // Renamed while still open, so still locked: no clean-up can take it under its temporary name.
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ec = LastError();
        Discard();
        return false;
    }
    m_temp.clear();
    SyncFolder();
    ec.clear();
    // The data were synced before the rename: a late close error loses nothing.
    std::error_code closeError;
    Close(closeError);
    return true;
}

bool AtomicFile::Commit(std::error_code& ec) {
    return Sync(ec) && RenameOverTarget(ec);
}

bool AtomicFile::CommitOver(std::uint64_t device, std::uint64_t inode, std::error_code& ec) {
    if (!Sync(ec)) return false;
    // The exchange puts the file that is at the target now under the temporary's name: locked too,
    // so that no clean-up takes it while it is checked (it may be another file, to go back).
    struct HeldFile {
        int fd;
        ~HeldFile() {
            if (fd >= 0) close(fd);
        }
    } held{open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (held.fd >= 0) flock(held.fd, LOCK_EX | LOCK_NB);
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
        std::error_code closeError;
        Close(closeError);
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

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::error_code& ec) {
    const int in = OpenToRead(source, ec);
    if (in < 0) return false;
    AtomicFile file(target);
    const bool ok = file.Open(ec) &&
                    CopyOpenFile(
                        in,
                        [&file](const char* data, std::size_t size, std::error_code& e) {
                            return file.Write(data, size, e);
                        },
                        ec) &&
                    file.Commit(ec);
    ::close(in);
    return ok;
}

bool CopyToNewFile(const std::filesystem::path& source, const std::filesystem::path& target,
                   std::error_code& ec) {
    const int in = OpenToRead(source, ec);
    if (in < 0) return false;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        ec = LastError();
        ::close(in);
        return false;
    }
    bool ok = CopyOpenFile(
        in,
        [out](const char* data, std::size_t size, std::error_code& e) {
            return WriteAll(out, data, size, e);
        },
        ec);
    ::close(in);
    if (::close(out) != 0 && ok) {
        ec = LastError();
        ok = false;
    }
    // The part written is no copy: it goes, as the file was made here.
    if (!ok) ::unlink(target.c_str());
    return ok;
}

} // namespace zy::platform
