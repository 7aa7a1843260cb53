#include "instrument_control/calibration/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

long long Nanoseconds(const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

} // namespace

const void* MappedFile::MapReadOnly(const std::string& path, std::size_t requiredBytes) {
    Unmap();
    if (path.empty()) return nullptr;
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) < requiredBytes) {
        Unmap();
        return nullptr;
    }
    // Populated at once: the correction reads every page, from several threads.
    void* view =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
    if (view == MAP_FAILED) {
        Unmap();
        return nullptr;
    }
    m_view = view;
    m_size = static_cast<std::size_t>(st.st_size);
    m_identity = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<unsigned long long>(st.st_size), Nanoseconds(st.st_mtim),
                  Nanoseconds(st.st_ctim)};
    return m_view;
}

bool MappedFile::Unchanged(const std::string& path) const {
    if (!m_view || path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const Identity now{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                       static_cast<unsigned long long>(st.st_size), Nanoseconds(st.st_mtim),
                       Nanoseconds(st.st_ctim)};
    return now == m_identity;
}

void MappedFile::Unmap() {
    if (m_view) ::munmap(m_view, m_size);
    if (m_fd >= 0) ::close(m_fd);
    m_view = nullptr;
    m_size = 0;
    m_fd = -1;
    m_identity = {};
}

} // namespace zy
