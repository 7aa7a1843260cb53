/*
 * Writes a buffer over a file on a background thread and then gives the buffer back for reuse.
 * Start, TakeBuffer and Finish join a running write before they touch the shared fields, which
 * have no lock. ReturnBuffer does not wait, so it belongs after TakeBuffer with no Start in
 * between.
 */
#include "app/core/DataFileWriteBack.h"

#include "platform/AtomicFile.h"

namespace zy {

DataFileWriteBack::~DataFileWriteBack() {
    if (m_thread.joinable()) m_thread.join();
}

std::vector<std::byte> DataFileWriteBack::TakeBuffer() {
    std::error_code ignored;
    Finish(ignored);
    return std::move(m_bytes);
}

void DataFileWriteBack::ReturnBuffer(std::vector<std::byte> buffer) {
    m_bytes = std::move(buffer);
}

void DataFileWriteBack::Start(std::string path, std::vector<std::byte> bytes, FileIdentity read,
                              std::function<void()> done) {
    std::error_code ignored;
    Finish(ignored);
    m_path = std::move(path);
    m_bytes = std::move(bytes);
    m_read = read;
    m_done = std::move(done);
    m_outcome = Outcome::None;
    m_error.clear();
    try {
        m_thread = std::thread([this] { Write(); });
    } catch (const std::system_error&) {
        Write(); // no thread to be had: written here, as a plain save would be
    }
}

// Runs on the worker, or inside Start when no thread could be made. m_done is called from here, so
// it must not call Finish on the worker: the thread would join itself.
void DataFileWriteBack::Write() {
    platform::AtomicFile file(m_path);
    std::error_code ec;
    const bool written = file.Open(ec) && file.Write(m_bytes.data(), m_bytes.size(), ec) &&
                         file.CommitOver(m_read.device, m_read.inode, ec);
    if (written)
        m_outcome = Outcome::Written;
    else if (ec == std::errc::no_such_file_or_directory || ec == std::errc::operation_canceled)
        m_outcome = Outcome::Skipped; // the file read is gone or replaced: nothing to rewrite
    else
        m_outcome = Outcome::Failed;
    m_error = ec;
    if (m_done) m_done();
}

// Reading the outcome resets it, so a second call gives None.
DataFileWriteBack::Outcome DataFileWriteBack::Finish(std::error_code& ec) {
    if (m_thread.joinable()) m_thread.join();
    const Outcome outcome = m_outcome;
    ec = m_error;
    m_outcome = Outcome::None;
    m_error.clear();
    return outcome;
}

} // namespace zy
