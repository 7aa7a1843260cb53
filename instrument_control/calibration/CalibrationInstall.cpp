/*
 * Copies the entries of one folder into another on a worker thread, while the caller polls an
 * atomic count. Start joins the previous thread, stores the paths and index, lists the source on
 * the caller's thread and only then launches CopyFiles. Those members are plain, so that join is
 * what keeps them from changing under a running copy. The cancel flag is looked at between files,
 * so a cancelled copy still finishes the file in hand.
 */
#include "instrument_control/calibration/CalibrationInstall.h"

#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"
#include "shared/ResultCodes.h"

#include <cctype>
#include <cerrno>
#include <limits>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace zy {

namespace {

bool IsCalibrationFile(const fs::path& name) {
    const std::string extension = name.extension().string();
    // The extension includes its dot, so "x.CAL" gives the four characters ".CAL"; a name without
    // an extension gives an empty string.
    if (extension.size() != 4) return false;
    std::string lower;
    for (char ch : extension)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower == ".cal";
}

// Through a temporary file, so that a failed copy never leaves a half-written file in place of a good one.
bool CopyOne(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A sub-folder cannot be copied either; a FIFO or device is never opened as one.
    const int in = zy::platform::OpenRegularFile(from, std::numeric_limits<std::uintmax_t>::max(), ec);
    if (in < 0) return false;
    zy::platform::AtomicFile out(to);
    bool ok = out.Open(ec);
    std::vector<char> buffer(1 << 20);
    while (ok) {
        // Only a read of 0, the end of the file, leaves the loop with ok still true; an
        // interrupted read is retried.
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.Write(buffer.data(), static_cast<std::size_t>(n), ec);
    }
    ::close(in);
    return ok && out.Commit(ec);
}

} // namespace

CalibrationInstall::CalibrationInstall(Recheck recheck) : m_recheck(std::move(recheck)) {}

// The thread uses this object's members, and destroying a joinable std::thread ends the program,
// so the destructor blocks until the current file is done.
CalibrationInstall::~CalibrationInstall() {
    Cancel();
    Wait();
}

void CalibrationInstall::Wait() {
    // A finished thread stays joinable until joined, so Start must come through here before it
    // assigns m_thread again.
    if (m_thread.joinable()) m_thread.join();
}

bool CalibrationInstall::NamesInstrument(std::string_view path, std::string_view serial) {
    if (serial.empty()) return false;
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    // Searching on from at + 1 tries every occurrence: for serial "12" in "/cal/123/12" the first
    // hit is followed by the digit 3 and rejected, the second ends the path and matches.
    for (std::size_t at = path.find(serial); at != std::string_view::npos; at = path.find(serial, at + 1)) {
        const std::size_t end = at + serial.size();
        if ((at == 0 || !digit(path[at - 1])) && (end == path.size() || !digit(path[end]))) return true;
    }
    return false;
}

int CalibrationInstall::CountCalibrationFiles(const fs::path& source, int& count) {
    std::error_code ec;
    int entries = 0;
    bool calibration = false;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        ++entries;
        calibration = calibration || IsCalibrationFile(it->path().filename());
    }
    // A listing error also ends the loop, so ec is tested here; count is written only on success.
    if (ec || !calibration) return ERR_CALIBRATION_FILE;
    count = entries;
    return RESULT_OK;
}

int CalibrationInstall::Start(int* fileCount, int instrumentIndex, const fs::path& source,
                              const fs::path& destination) {
    Wait();
    *fileCount = 0;
    m_source = source;
    m_destination = destination;
    m_instrumentIndex = instrumentIndex;
    m_copyCount.store(0);
    if (int r = CountCalibrationFiles(source, *fileCount); r != RESULT_OK) return r;
    m_cancel.store(false);
    // Set before the thread exists, so a poll right after Start already sees a running copy.
    m_running.store(true);
    m_thread = std::thread([this] {
        CopyFiles();
        m_running.store(false);
    });
    return RESULT_OK;
}

int CalibrationInstall::CopyFiles() {
    m_copyCount.store(0);
    std::error_code ec;
    fs::directory_iterator it(m_source, ec);
    if (ec) return 0;
    int copied = 0;
    for (const fs::directory_iterator end; !m_cancel.load();) {
        // True only on the first pass, for a folder with no entries: after a last file the loop
        // returns below.
        if (it == end) {
            if (m_recheck) m_recheck(m_instrumentIndex);
            return 1;
        }
        const fs::path name = it->path().filename();
        if (!CopyOne(it->path(), m_destination / name)) {
            m_copyCount.store(-1);
            return 0;
        }
        ++copied;
        it.increment(ec);
        // A failed increment leaves the iterator at the end, so the error must be tested before
        // the end is, or a broken listing would pass for a finished copy.
        if (ec) {
            m_copyCount.store(-1);
            return 0;
        }
        // The last file counts once the instrument has been examined again: a caller that sees
        // the full count may enumerate or select at once.
        if (it == end && m_recheck) m_recheck(m_instrumentIndex);
        m_copyCount.store(copied);
        if (it == end) return 1;
    }
    return 0;
}

} // namespace zy
