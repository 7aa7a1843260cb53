/*
 * Loads and saves user calibration records and colour gamut sets as archive files, and builds and
 * recognises their paths. Both kinds share one load and one save routine; the public methods add
 * the serializer and, for loading, the size limit. Results are status codes, and messages go
 * through optional callbacks.
 */
#include "app/data/UserCalibFiles.h"

#include "app/core/FileNameHelpers.h"
#include "app/core/FileSizeLimits.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/Archive.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace zy {

namespace {

// Reads into a local record and moves it over only once everything has been read, so a failed load
// leaves the destination unchanged.
template <class Record, class Read>
int LoadFile(const std::string& path, Record& destination, std::uintmax_t limit, const UserCalibFiles::Ui& ui,
             Read read) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (ui.fileError) ui.fileError(UserCalibFiles::kMissingFileText, path);
        return UserCalibFiles::kReadFailed;
    }
    try {
        std::vector<std::byte> bytes;
        // Thrown so that a failed read ends in the same handler, message and code as a damaged
        // archive.
        if (!platform::ReadWholeFile(path, limit, bytes, ec)) throw std::runtime_error(ec.message());
        Archive ar = Archive::ForLoading(std::move(bytes));
        Record record;
        read(ar, record);
        destination = std::move(record);
    } catch (const std::exception&) {
        if (ui.fileError) ui.fileError(UserCalibFiles::kUnreadableFileText, path);
        return UserCalibFiles::kReadFailed;
    }
    return UserCalibFiles::kOk;
}

int SaveBytes(const std::string& path, const std::vector<std::byte>& bytes, bool fromFile,
              const UserCalibFiles::Ui& ui) {
    std::error_code ec;
    // An existing file needs a yes unless fromFile is set; without a confirmation callback the
    // answer counts as no.
    if (!fromFile && std::filesystem::exists(path, ec) && !(ui.confirmOverwrite && ui.confirmOverwrite()))
        return UserCalibFiles::kDeclined;
    platform::AtomicFile file(path);
    if (!file.Open(ec) || !file.Write(bytes.data(), bytes.size(), ec)) {
        if (ui.systemError) ui.systemError(path, ec);
        return UserCalibFiles::kCannotWrite;
    }
    // A failed commit has its own code, so the caller can tell it from a failure to open or write.
    if (!file.Commit(ec)) {
        if (ui.systemError) ui.systemError(path, ec);
        return UserCalibFiles::kCloseFailed;
    }
    return UserCalibFiles::kOk;
}

} // namespace

int UserCalibFiles::LoadUserCalib(const std::string& path, UserCalibData& destination, const Ui& ui) {
    return LoadFile(path, destination, kSettingsFileMaxBytes, ui,
                    [](Archive& ar, UserCalibData& record) { SerializeUserCalibData(&record, ar); });
}

int UserCalibFiles::LoadGamutSet(const std::string& path, ColorGamutSet& destination, const Ui& ui) {
    return LoadFile(path, destination, kColorGamutFileMaxBytes, ui,
                    [](Archive& ar, ColorGamutSet& set) { SerializeColorGamutList(ar, &set); });
}

// The record is serialized in memory first, so an error there is reported through writeError
// before the target file is touched.
int UserCalibFiles::SaveUserCalib(const std::string& path, const UserCalibData& record, bool fromFile,
                                  const Ui& ui) {
    std::vector<std::byte> bytes;
    try {
        Archive ar = Archive::ForStoring();
        // The serializer takes a pointer to a mutable record because it also loads, hence the copy
        // of the const argument.
        UserCalibData copy = record;
        SerializeUserCalibData(&copy, ar);
        bytes = ar.ReleaseBytes();
    } catch (const std::exception& e) {
        if (ui.writeError) ui.writeError(e.what());
        return kCannotWrite;
    }
    return SaveBytes(path, bytes, fromFile, ui);
}

int UserCalibFiles::SaveGamutSet(const std::string& path, const ColorGamutSet& set, bool fromFile,
                                 const Ui& ui) {
    std::vector<std::byte> bytes;
    try {
        Archive ar = Archive::ForStoring();
        ColorGamutSet copy = set;
        SerializeColorGamutList(ar, &copy);
        bytes = ar.ReleaseBytes();
    } catch (const std::exception& e) {
        if (ui.writeError) ui.writeError(e.what());
        return kCannotWrite;
    }
    return SaveBytes(path, bytes, fromFile, ui);
}

// A name containing a slash of either kind is taken as a path of its own and the folder is
// ignored: sub\a becomes sub/a before the extension step.
std::string UserCalibFiles::TargetPath(const std::string& folder, const std::string& name,
                                       const std::string& extension) {
    std::string path;
    if (name.find_first_of("/\\") != std::string::npos) {
        path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
    } else {
        path = folder;
        AppendPathPart(path, name);
    }
    AppendExtension(extension, path);
    return path;
}

// The last dot must come after the last slash, so /a.ccl/file is no list, while a.b.ccl is. The
// comparison is case-sensitive, and only forward slashes count as separators.
bool UserCalibFiles::IsGamutListPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return path.compare(dot, std::string::npos, ".ccl") == 0;
}

} // namespace zy
