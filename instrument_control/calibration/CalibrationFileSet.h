#pragma once

#include "instrument_control/calibration/MappedFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zy {

// Calibration planes (row-major floats, no header) read band by band straight into the tables
// computed from them: each table thread reads only the rows it computes, a few rows of every file at
// a time into a buffer it keeps, so no file is first copied whole into fresh memory and the reads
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

    // Rows read in one chunk: a chunk of every file stays in the core's own cache while it is used.
    static constexpr int kChunkRows = 8;
    static constexpr std::size_t kMaxFiles = 16;

private:
    bool Open(const std::vector<std::string>& paths, std::size_t requiredBytes);
    bool Unchanged() const;
    void Close();

    std::vector<int> m_descriptors;
    std::vector<MappedFile::Identity> m_identities;
};

} // namespace zy
