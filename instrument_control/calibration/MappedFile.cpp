/*
 * Reads the start of a file into an aligned buffer and accepts it only if the file kept the same
 * identity from before the read until after it. MapReadOnly stores buffer, size and identity
 * together on success, and Unchanged later compares that identity with whatever the path names by
 * then. Every call to MapReadOnly drops the old contents first, so pointers from an earlier call
 * become invalid even when the new one fails.
 */
#include "instrument_control/calibration/MappedFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

constexpr std::align_val_t kAlignment{64};
// A file that changes while it is read is read again a few times, then refused.
constexpr int kReadAttempts = 4;

long long Nanoseconds(const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Closes the descriptor on every way out of MapReadOnly. Copying is disabled because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Whether all `count` bytes from the start of the file arrived.
bool ReadWhole(int fd, std::byte* into, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // The explicit offset leaves the file position alone, so a new attempt starts at byte 0
        // without a seek.
        const ssize_t got = ::pread(fd, into + done, count - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false; // an error, or the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

MappedFile::Identity MappedFile::IdentityOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// Memory from the aligned operator new[] must go back through the matching aligned delete, which
// the default deleter would not call.
void MappedFile::Release::operator()(std::byte* bytes) const {
    ::operator delete[](bytes, kAlignment);
}

const void* MappedFile::MapReadOnly(const std::string& path, std::size_t requiredBytes,
                                    std::size_t readBytes) {
    Unmap();
    if (path.empty()) return nullptr;
    // Non-blocking, so that a FIFO at the path is refused below instead of waiting for a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return nullptr;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        struct stat before {};
        if (::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size <= 0 ||
            static_cast<unsigned long long>(before.st_size) < requiredBytes)
            return nullptr;
        const std::size_t size = static_cast<std::size_t>(before.st_size);
        // With requiredBytes 100 and readBytes 0, a 500-byte file yields 100 bytes; with readBytes
        // 1000 it yields all 500. Size() reports 500 in both cases, so it can exceed what the view
        // holds.
        const std::size_t count = std::min(size, std::max(requiredBytes, readBytes));
        std::unique_ptr<std::byte, Release> bytes(
            static_cast<std::byte*>(::operator new[](count, kAlignment)));
        struct stat after {};
        // If this fails, the buffer is freed at the end of the pass and the next one takes a fresh
        // size and identity.
        if (ReadWhole(fd.get(), bytes.get(), count) && ::fstat(fd.get(), &after) == 0 &&
            IdentityOf(after) == IdentityOf(before)) {
            m_view = std::move(bytes);
            m_size = size;
            m_identity = IdentityOf(after);
            return m_view.get();
        }
    }
    return nullptr;
}

bool MappedFile::Unchanged(const std::string& path) const {
    if (!m_view || path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return IdentityOf(st) == m_identity;
}

void MappedFile::Unmap() {
    m_view.reset();
    m_size = 0;
    m_identity = {};
}

} // namespace zy
