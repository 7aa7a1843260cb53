#include "app/measure/CalibrationCopy.h"

#include <unistd.h>

#include <random>
#include <vector>

namespace zy {

namespace fs = std::filesystem;

namespace {

fs::path TemporaryBeside(const fs::path& destination, const char* what) {
    std::random_device random;
    const std::string name = "." + destination.filename().string() + "." + what + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(random());
    return destination.parent_path() / name;
}

} // namespace

CalibrationCopy::CalibrationCopy(fs::path source, fs::path targetFolder)
    : m_source(std::move(source)), m_targetFolder(std::move(targetFolder)) {
    fs::path name = m_source.filename();
    if (name.empty()) name = m_source.parent_path().filename();
    m_destination = m_targetFolder / name;
}

CalibrationCopy::~CalibrationCopy() {
    Cancel();
    if (m_worker.joinable()) m_worker.join();
}

void CalibrationCopy::Start() {
    m_outcome.store(Outcome::Running);
    m_worker = std::thread([this] { m_outcome.store(Copy()); });
}

CalibrationCopy::Outcome CalibrationCopy::Run() {
    m_outcome.store(Outcome::Running);
    const Outcome outcome = Copy();
    m_outcome.store(outcome);
    return outcome;
}

CalibrationCopy::Outcome CalibrationCopy::Wait() {
    if (m_worker.joinable()) m_worker.join();
    return m_outcome.load();
}

CalibrationCopy::Outcome CalibrationCopy::Fail(std::error_code error, const fs::path& path, bool reading) {
    m_error = error.value();
    m_errorPath = path;
    m_readFailure = reading;
    return Outcome::Failed;
}

void CalibrationCopy::InstallFile(const fs::path& source, const fs::path& target, std::error_code& ec) {
    // A set on the same file system (one generated on this computer) costs no second copy of its
    // bytes; a medium, another file system or a refused link gets a copy.
    fs::create_hard_link(source, target, ec);
    if (!ec) {
        ++m_linkedFiles;
        return;
    }
    ec.clear();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
}

CalibrationCopy::Outcome CalibrationCopy::Copy() {
    std::error_code ec;
    // The files first, so that the progress has its total before any byte moves.
    std::vector<fs::directory_entry> entries;
    for (fs::recursive_directory_iterator it(m_source, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(*it);
        if (it->is_regular_file(ec)) m_bytesTotal += it->file_size(ec);
        if (ec) return Fail(ec, it->path(), true);
    }
    if (ec) return Fail(ec, m_source, true);
    fs::create_directories(m_targetFolder, ec);
    if (ec) return Fail(ec, m_targetFolder);

    const fs::path temporary = TemporaryBeside(m_destination, "install");
    const auto discard = [&temporary] {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    };
    fs::create_directory(temporary, ec);
    // The temporary is ours: the user is told of the folder it was to be made in.
    if (ec) return Fail(ec, m_targetFolder);
    for (const fs::directory_entry& entry : entries) {
        if (m_cancel.load()) {
            discard();
            return Outcome::Cancelled;
        }
        const fs::path relative = entry.path().lexically_relative(m_source);
        const fs::path target = temporary / relative;
        if (entry.is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec) {
                discard();
                return Fail(ec, m_destination / relative);
            }
            continue;
        }
        if (!entry.is_regular_file(ec)) continue; // links and devices are not calibration data
        if (beforeFile) ec = beforeFile(entry.path());
        if (!ec) InstallFile(entry.path(), target, ec);
        if (ec) {
            discard();
            // A source that reads is not what failed: the file it was to become is named.
            const bool sourceReads = ::access(entry.path().c_str(), R_OK) == 0;
            return sourceReads ? Fail(ec, m_destination / relative) : Fail(ec, entry.path(), true);
        }
        m_bytesDone += entry.file_size(ec);
        ec.clear();
    }
    if (m_cancel.load()) {
        discard();
        return Outcome::Cancelled;
    }

    // The old set moves aside, the new one into its place, then the old one goes.
    const bool replacing = fs::exists(m_destination, ec);
    const fs::path previous = TemporaryBeside(m_destination, "previous");
    if (replacing) {
        fs::rename(m_destination, previous, ec);
        if (ec) {
            discard();
            return Fail(ec, m_destination);
        }
    }
    fs::rename(temporary, m_destination, ec);
    if (ec) {
        std::error_code ignored;
        if (replacing) fs::rename(previous, m_destination, ignored);
        discard();
        return Fail(ec, m_destination);
    }
    if (replacing) fs::remove_all(previous, ec);
    return Outcome::Copied;
}

} // namespace zy
