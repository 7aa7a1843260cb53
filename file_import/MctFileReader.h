#pragma once

#include "file_import/Zy2DFileImport.h"

#include <filesystem>
#include <optional>

namespace zy {
class Archive;
}

namespace zy::fileimport {

// The ".mct" description of an older project folder: three values from its very end.
class MctFileReader {
public:
    // The folder's ".mct" file: names that end in ".mct" in any letter case, sorted, the last
    // taken; it counts only when its extension is exactly ".mct".
    static std::optional<std::filesystem::path> FindMctFile(const std::filesystem::path& folder);
    // Sections A to F; nothing when the file cannot be read or ends early.
    static std::optional<LegacyMctValues> LoadMctFile(const std::filesystem::path& path);
    static LegacyMctValues Read(Archive& ar);

    static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
};

} // namespace zy::fileimport
