#pragma once

#include "instrument_control/calibration/MappedFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zy {

// Calibration planes (row-major floats, no header) read band by band straight into the tables
// computed from them: each table thread reads only the rows it computes, a chunk of rows of every file
// at a time into a buffer it keeps, so no file is first copied whole into fresh memory and the reads
// run on all table threads. The files' identities are taken when opened and checked after the
// reads; a file that changed or shrank meanwhile makes the whole read start again (a few times),
// then the set is refused.
class CalibrationFileSet {
public:
    CalibrationFileSet() = default;
    ~CalibrationFileSet() { Close(); }
    CalibrationFileSet(const CalibrationFileSet&) = delete;
    CalibrationFileSet& operator=(const CalibrationFileSet&) = delete;

    // compute(firstValue, count, sources): sources[k] holds values firstValue .. firstValue+count-1
    // of file k. Chunks never overlap and together cover every row once.
    using Compute =
        std::function<void(std::size_t firstValue, std::size_t count, const float* const* sources)>;

    // Reads every file (each a regular file of at least rows * rowValues floats; extra bytes are never
    // read) on up to `threads` threads and runs compute over all its rows. False for more than
    // kMaxFiles files or when a file is missing, short, not a regular file or keeps changing while read;
    // compute may then have run on some rows.
    bool Run(const std::vector<std::string>& paths, int rows, int rowValues, int threads,
             const Compute& compute);

    // The identity of each file as it was read by the last successful Run.
    const std::vector<MappedFile::Identity>& Identities() const { return m_identities; }

    // Rows read in one chunk. Each read is a system call, which costs more than the copy of a few
    // rows (on a virtual machine most of all); 32 rows of ten 980-value files (1.25 MB) still stay
    // in a core's own caches, and on all cores a thread's band is about one chunk.
    static constexpr int kChunkRows = 32;
    static constexpr std::size_t kMaxFiles = 16;

private:
    bool Open(const std::vector<std::string>& paths, std::size_t requiredBytes);
    bool Unchanged() const;
    void Close();

    std::vector<int> m_descriptors;
    std::vector<MappedFile::Identity> m_identities;
};

} // namespace zy
