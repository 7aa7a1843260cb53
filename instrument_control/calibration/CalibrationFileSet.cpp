#include "instrument_control/calibration/CalibrationFileSet.h"

#include "instrument_control/correction/ParallelRows.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

// A set whose files change while they are read is read again a few times, then refused.
constexpr int kReadAttempts = 4;

// Whether all `count` bytes at `offset` arrived.
bool ReadAt(int fd, std::byte* into, std::size_t count, std::size_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false; // an error, or the file shrank under us
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The chunk buffer of the calling thread, kept for the thread's life: table threads are the kept
// correction workers, so a rebuild allocates nothing once they have read a set of this size.
float* ThreadBuffer(std::size_t values) {
    thread_local std::vector<float> buffer;
    if (buffer.size() < values) buffer.resize(values);
    return buffer.data();
}

} // namespace

bool CalibrationFileSet::Open(const std::vector<std::string>& paths, std::size_t requiredBytes) {
    Close();
    for (const std::string& path : paths) {
        if (path.empty()) return false;
        // Non-blocking, so that a FIFO at the path is refused below instead of waiting for a writer.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        m_descriptors.push_back(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
            static_cast<unsigned long long>(st.st_size) < requiredBytes)
            return false;
        m_identities.push_back(MappedFile::IdentityOf(st));
    }
    return true;
}

bool CalibrationFileSet::Unchanged() const {
    for (std::size_t k = 0; k < m_descriptors.size(); ++k) {
        struct stat st {};
        if (::fstat(m_descriptors[k], &st) != 0 || !(MappedFile::IdentityOf(st) == m_identities[k]))
            return false;
    }
    return true;
}

void CalibrationFileSet::Close() {
    for (const int fd : m_descriptors)
        ::close(fd);
    m_descriptors.clear();
    m_identities.clear();
}

bool CalibrationFileSet::Run(const std::vector<std::string>& paths, int rows, int rowValues, int threads,
                             const Compute& compute) {
    const std::size_t rowBytes = std::size_t(rowValues) * sizeof(float);
    const std::size_t chunkValues = std::size_t(kChunkRows) * std::size_t(rowValues);
    const std::size_t files = paths.size();
    if (files > kMaxFiles) return false;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (!Open(paths, std::size_t(rows) * rowBytes)) {
            Close();
            return false;
        }
        std::atomic<bool> failed{false};
        ParallelRows::Run(threads, rows, [&](int begin, int end) {
            float* buffer = ThreadBuffer(files * chunkValues);
            const float* sources[kMaxFiles];
            for (int row = begin; row < end && !failed.load(std::memory_order_relaxed); row += kChunkRows) {
                const std::size_t count = std::size_t(std::min(kChunkRows, end - row)) * rowValues;
                for (std::size_t k = 0; k < files; ++k) {
                    float* into = buffer + k * chunkValues;
                    if (!ReadAt(m_descriptors[k], reinterpret_cast<std::byte*>(into), count * sizeof(float),
                                std::size_t(row) * rowBytes)) {
                        failed.store(true);
                        return;
                    }
                    sources[k] = into;
                }
                compute(std::size_t(row) * rowValues, count, sources);
            }
        });
        if (!failed.load() && Unchanged()) {
            for (const int fd : m_descriptors)
                ::close(fd);
            m_descriptors.clear();
            return true;
        }
    }
    Close();
    return false;
}

} // namespace zy
