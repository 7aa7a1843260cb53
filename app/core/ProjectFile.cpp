/*
 * Loads and saves project settings by way of an in-memory archive. A failed load is described by a
 * LoadResult, an optional message and an optional FileRefusal, with the size tested first, then
 * the opening, then the content. Exceptions derived from std::exception that the settings reader
 * or writer throws are turned into results here.
 */
#include "app/core/ProjectFile.h"

#include "app/core/FileSizeLimits.h"
#include "app/core/ProjectSettings.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <exception>

namespace zy {

ProjectFile::LoadResult ProjectFile::Load(const std::filesystem::path& path, ProjectSettings& settings,
                                          std::string* errorText, FileRefusal* refusal) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) {
        if (errorText) {
            *errorText = ec ? ec.message() : "empty file";
        }
        // Looks at the path again to tell apart what the test above lumps together: a missing
        // file, a directory or other non-regular file, and an empty one.
        if (refusal) *refusal = ProjectFileRefusal(path);
        return LoadResult::MissingOrEmpty;
    }
    Archive ar = Archive::ForStoring();
    if (!ArchiveFile::Open(path, kEvaluationFileMaxBytes, ar, ec)) {
        if (errorText) {
            *errorText = ec.message();
        }
        if (refusal) *refusal = FileRefusal::FromOpenError(ec);
        return LoadResult::Unreadable;
    }
    try {
        ReadProjectSettings(ar, &settings);
    } catch (const std::exception& e) {
        if (errorText) {
            *errorText = e.what();
        }
        if (refusal) *refusal = FileRefusal::Because(FileRefusal::Reason::Damaged);
        return LoadResult::Unreadable;
    }
    // Clears a refusal the caller may still hold from an earlier load.
    if (refusal) *refusal = {};
    return LoadResult::Loaded;
}

FileRefusal ProjectFile::ProjectFileRefusal(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec because status() can set ec for a missing path too; the other order would
    // report it as a System refusal.
    if (status.type() == std::filesystem::file_type::not_found)
        return FileRefusal::Because(FileRefusal::Reason::Missing);
    if (ec) return {FileRefusal::Reason::System, ec};
    if (status.type() != std::filesystem::file_type::regular)
        return FileRefusal::Because(FileRefusal::Reason::NotRegularFile);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {FileRefusal::Reason::System, ec};
    return size == 0 ? FileRefusal::Because(FileRefusal::Reason::Empty) : FileRefusal{};
}

bool ProjectFile::Save(const std::filesystem::path& path, const ProjectSettings& settings,
                       std::error_code& ec) {
    Archive ar = Archive::ForStoring();
    // The settings go to memory first, so an exception here comes before the file is touched. Its
    // text is dropped, and the caller sees invalid_argument.
    try {
        WriteProjectSettings(ar, settings);
    } catch (const std::exception&) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    return ArchiveFile::Save(path, ar, ec);
}

} // namespace zy
