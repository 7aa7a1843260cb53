#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>

namespace zy {

// Copies every file of a source folder into an instrument's folder on a worker thread, one
// installation at a time, while the caller polls the count and may cancel.
class CalibrationInstall {
public:
    // Runs on the copy thread after the last file: the instrument's calibration is examined again.
    using Recheck = std::function<void(int instrumentIndex)>;

    explicit CalibrationInstall(Recheck recheck);
    ~CalibrationInstall();
    CalibrationInstall(const CalibrationInstall&) = delete;
    CalibrationInstall& operator=(const CalibrationInstall&) = delete;

    bool Running() const { return m_running.load(); }
    // Counts the source and starts the copy: 1, or ERR_CALIBRATION_FILE (no thread) when the source
    // holds no calibration file.
    int Start(int* fileCount, int instrumentIndex, const std::filesystem::path& source,
              const std::filesystem::path& destination);
    // Entries of the source (sub-folders too): 1, or ERR_CALIBRATION_FILE when it holds no ".cal" file
    // (any letter case) or cannot be listed.
    static int CountCalibrationFiles(const std::filesystem::path& source, int& count);
    // The serial number as a token of the source path: not inside a longer number.
    static bool NamesInstrument(std::string_view path, std::string_view serial);

    // Files copied so far (the last one once the re-check is over); -1 after a copy error.
    int CopyCount() const { return m_copyCount.load(); }
    void Cancel() { m_cancel.store(true); }
    // Waits for a running copy to end.
    void Wait();

private:
    // 1 finished, 0 failed or cancelled.
    int CopyFiles();

    Recheck m_recheck;
    std::filesystem::path m_source;
    std::filesystem::path m_destination;
    int m_instrumentIndex = -1;
    std::atomic<int> m_copyCount{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace zy
