#pragma once

#include "app/core/FileRefusal.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace zy {

struct ProjectSettings;

// The project file (".pzy"): the project settings body and nothing else.
class ProjectFile {
public:
    enum class LoadResult {
        Loaded,
        MissingOrEmpty, // refused before anything is read
        Unreadable,     // refused version or value, early end, or the file cannot be read
    };

    // Reads the file into settings. Only a complete body changes the record; after a refusal the
    // record is as it was, and the document decides whether to reset it.
    // refusal tells the user's reason of a refusal.
    static LoadResult Load(const std::filesystem::path& path, ProjectSettings& settings,
                           std::string* errorText = nullptr, FileRefusal* refusal = nullptr);

    // Why a file is refused before anything is read: missing, not a regular file or empty; no
    // reason for a file that may be read.
    static FileRefusal ProjectFileRefusal(const std::filesystem::path& path);

    // Writes the body in place of the file; a failure leaves the old file as it was.
    static bool Save(const std::filesystem::path& path, const ProjectSettings& settings, std::error_code& ec);
};

} // namespace zy
