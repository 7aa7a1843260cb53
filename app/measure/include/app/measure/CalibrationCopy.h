#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zy {

// Installs one instrument's calibration folder from a medium: the source folder is copied into a
// temporary folder beside the target, with the files of the installed set that the new one does not
// hold, and renamed into place only when every file arrived, so a failure or a cancel leaves the set
// installed before exactly as it was. Every file is a copy of its own in the user's default mode; an
// installed file the user made read-only refuses the install. Start runs the copy on a worker
// thread; the window polls the counters and may Cancel. Run is the same copy on the caller's thread.
class CalibrationCopy {
public:
    enum class Outcome { Running, Copied, Cancelled, Failed };

    // Copies source (".../<serial>") to targetFolder/<source's name>.
    CalibrationCopy(std::filesystem::path source, std::filesystem::path targetFolder);
    ~CalibrationCopy(); // cancels and joins
    CalibrationCopy(const CalibrationCopy&) = delete;
    CalibrationCopy& operator=(const CalibrationCopy&) = delete;

    void Start();
    Outcome Run();
    void Cancel() { m_cancel.store(true); }
    bool Finished() const { return m_outcome.load() != Outcome::Running; }
    // Joins the worker; the outcome.
    Outcome Wait();
    Outcome Result() const { return m_outcome.load(); }

    std::uint64_t BytesDone() const { return m_bytesDone.load(); }
    std::uint64_t BytesTotal() const { return m_bytesTotal.load(); }
    // After a failure: the error and the file it happened on.
    int ErrorCode() const { return m_error; }
    const std::filesystem::path& ErrorPath() const { return m_errorPath; }
    // Whether the failure was in reading the source (else in writing the target).
    bool ErrorWhileReading() const { return m_readFailure; }
    // Whether the failure was on a folder (else on a file).
    bool ErrorOnFolder() const { return m_folderFailure; }
    const std::filesystem::path& Destination() const { return m_destination; }

    // Called before each file is copied; an error it returns fails the copy (tests inject faults).
    std::function<std::error_code(const std::filesystem::path& file)> beforeFile;

private:
    Outcome Copy();
    Outcome Fail(std::error_code error, const std::filesystem::path& path, bool reading = false,
                 bool folder = false);
    // True, failed with the file, when an installed file that the set replaces is read-only.
    bool ReadOnlyInstalled(const std::vector<std::filesystem::directory_entry>& entries);
    // Brings the installed files the new set lacks into temporary; false with the error and its path.
    bool KeepInstalledExtras(const std::filesystem::path& temporary, std::error_code& ec);

    std::filesystem::path m_source;
    std::filesystem::path m_targetFolder;
    std::filesystem::path m_destination;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<Outcome> m_outcome{Outcome::Running};
    std::atomic<std::uint64_t> m_bytesDone{0};
    std::atomic<std::uint64_t> m_bytesTotal{0};
    int m_error = 0;
    std::filesystem::path m_errorPath;
    bool m_readFailure = false;
    bool m_folderFailure = false;
};

} // namespace zy
