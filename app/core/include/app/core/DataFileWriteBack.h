#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace zy {

// The file a load read, by device and inode: a write-back replaces that file and no other.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// The rewrite of a data file that its load enlarged, on a thread of its own: opening the data does
// not wait for the disk. The file holds its old content until the whole new one is on the disk, and
// is replaced only while it is still the file that was read (one deleted, moved or saved anew
// meanwhile stays so). One write at a time; its owner finishes it before it reads or writes a file
// again, and destroying the object waits for it.
class DataFileWriteBack {
public:
    enum class Outcome { None, Written, Skipped, Failed };

    DataFileWriteBack() = default;
    ~DataFileWriteBack();
    DataFileWriteBack(const DataFileWriteBack&) = delete;
    DataFileWriteBack& operator=(const DataFileWriteBack&) = delete;

    // The buffer a file's bytes are collected in, the one the last write used: no write touches
    // fresh memory after the first. Only while no write is in progress.
    std::vector<std::byte> TakeBuffer();
    void ReturnBuffer(std::vector<std::byte> buffer);

    // Starts writing bytes in place of the file at path; done, when given, is called on the writing
    // thread once the write is over. A write still in progress is finished first.
    void Start(std::string path, std::vector<std::byte> bytes, FileIdentity read, std::function<void()> done);
    bool InProgress() const { return m_thread.joinable(); }
    // Waits for the write; its outcome once (then None), with the error of a failed write.
    Outcome Finish(std::error_code& ec);
    // The file of the last write started.
    const std::string& Path() const { return m_path; }

private:
    void Write();

    std::thread m_thread;
    std::string m_path;
    std::vector<std::byte> m_bytes;
    FileIdentity m_read;
    std::function<void()> m_done;
    Outcome m_outcome = Outcome::None;
    std::error_code m_error;
};

} // namespace zy
