#include "app/measure/CalibrationCopy.h"

#include "platform/AtomicFile.h"

#include <sys/stat.h>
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

CalibrationCopy::Outcome CalibrationCopy::Fail(std::error_code error, const fs::path& path, bool reading,
                                               bool folder) {
    m_error = error.value();
    m_errorPath = path;
    m_readFailure = reading;
    m_folderFailure = folder;
    return Outcome::Failed;
}

bool CalibrationCopy::ReadOnlyInstalled(const std::vector<fs::directory_entry>& entries) {
    for (const fs::directory_entry& entry : entries) {
        std::error_code ec;
        if (!entry.is_regular_file(ec)) continue;
        const fs::path installed = m_destination / entry.path().lexically_relative(m_source);
        struct stat st {};
        // The mode's write bits count for root too, as for every other write of the program.
        if (::lstat(installed.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ((st.st_mode & 0222) == 0 || ::access(installed.c_str(), W_OK) != 0)) {
            Fail(std::make_error_code(std::errc::permission_denied), installed);
            return true;
        }
    }
    return false;
}

bool CalibrationCopy::KeepInstalledExtras(const fs::path& temporary, std::error_code& ec) {
    // The set is copied into the folder, as onto it: what the new set does not hold (the user defect
    // map that self-diagnosis wrote) stays. Linked into the new folder beside it, so that a failure
    // still leaves the old folder whole.
    fs::recursive_directory_iterator it(m_destination, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(m_destination);
        const fs::path target = temporary / relative;
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        std::error_code exists;
        if (const fs::file_status there = fs::symlink_status(target, exists); fs::exists(there)) {
            // the new set's file in place of an old folder: nothing of that folder stays
            if (fs::is_directory(status) && !fs::is_directory(there)) it.disable_recursion_pending();
            continue;
        }
        if (fs::is_directory(status)) {
            fs::create_directory(target, ec);
        } else if (fs::is_regular_file(status)) {
            fs::create_hard_link(it->path(), target, ec);
            if (ec) {
                // Where no link can be made (a file system without links, or another one mounted
                // inside the set): a copy, with the file's mode as the link would keep it.
                ec.clear();
                if (platform::CopyToNewFile(it->path(), target, ec))
                    fs::permissions(target, status.permissions(), ec);
            }
        } else if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
        }
        if (ec) {
            m_errorPath = m_destination / relative;
            return false;
        }
    }
    if (ec) m_errorPath = m_destination;
    return !ec;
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
    if (ec) return Fail(ec, m_targetFolder, false, true);
    // An installed file the user made read-only is refused, as every write refuses one, before
    // anything is written.
    if (ReadOnlyInstalled(entries)) return Outcome::Failed;

    const fs::path temporary = TemporaryBeside(m_destination, "install");
    const auto discard = [&temporary] {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    };
    fs::create_directory(temporary, ec);
    // The temporary is ours: the user is told of the folder it was to be made in.
    if (ec) return Fail(ec, m_targetFolder, false, true);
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
                return Fail(ec, m_destination / relative, false, true);
            }
            continue;
        }
        if (!entry.is_regular_file(ec)) continue; // links and devices are not calibration data
        if (beforeFile) ec = beforeFile(entry.path());
        // A copy of its own, made with the user's default mode: never a link that shares the
        // source's file, nor the medium's read-only mode, which would refuse the next install.
        if (!ec) platform::CopyToNewFile(entry.path(), target, ec);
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
    if (replacing && !KeepInstalledExtras(temporary, ec)) {
        discard();
        return Fail(ec, m_errorPath, false, fs::is_directory(m_errorPath));
    }
    const fs::path previous = TemporaryBeside(m_destination, "previous");
    if (replacing) {
        fs::rename(m_destination, previous, ec);
        if (ec) {
            discard();
            return Fail(ec, m_destination, false, true);
        }
    }
    fs::rename(temporary, m_destination, ec);
    if (ec) {
        std::error_code ignored;
        if (replacing) fs::rename(previous, m_destination, ignored);
        discard();
        return Fail(ec, m_destination, false, true);
    }
    if (replacing) fs::remove_all(previous, ec);
    return Outcome::Copied;
}

} // namespace zy
