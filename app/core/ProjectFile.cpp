#include "app/core/ProjectFile.h"

#include "app/core/FileSizeLimits.h"
#include "app/core/ProjectSettings.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <exception>

namespace zy {

ProjectFile::LoadResult ProjectFile::Load(const std::filesystem::path& path, ProjectSettings& settings,
                                          std::string* errorText) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) {
        if (errorText) {
            *errorText = ec ? ec.message() : "empty file";
        }
        return LoadResult::MissingOrEmpty;
    }
    Archive ar = Archive::ForStoring();
    if (!ArchiveFile::Open(path, kEvaluationFileMaxBytes, ar, ec)) {
        if (errorText) {
            *errorText = ec.message();
        }
        return LoadResult::Unreadable;
    }
    try {
        ReadProjectSettings(ar, &settings);
    } catch (const std::exception& e) {
        if (errorText) {
            *errorText = e.what();
        }
        return LoadResult::Unreadable;
    }
    return LoadResult::Loaded;
}

bool ProjectFile::Save(const std::filesystem::path& path, const ProjectSettings& settings,
                       std::error_code& ec) {
    Archive ar = Archive::ForStoring();
    try {
        WriteProjectSettings(ar, settings);
    } catch (const std::exception&) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    return ArchiveFile::Save(path, ar, ec);
}

} // namespace zy
