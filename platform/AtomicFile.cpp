#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy::platform {
namespace {
std::error_code LastError() {
    return {errno, std::generic_category()};
}
} // namespace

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

bool AtomicFile::Commit(std::error_code& ec) {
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
    if (rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ec = LastError();
        Discard();
        return false;
    }
    m_temp.clear();
    std::filesystem::path folder = m_target.parent_path();
    if (folder.empty()) folder = ".";
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    ec.clear();
    return true;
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
