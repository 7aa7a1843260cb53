#include "instrument_control/calibration/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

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
    void* view = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_fd, 0);
    if (view == MAP_FAILED) {
        Unmap();
        return nullptr;
    }
    m_view = view;
    m_size = static_cast<std::size_t>(st.st_size);
    return m_view;
}

void MappedFile::Unmap() {
    if (m_view) ::munmap(m_view, m_size);
    if (m_fd >= 0) ::close(m_fd);
    m_view = nullptr;
    m_size = 0;
    m_fd = -1;
}

} // namespace zy
