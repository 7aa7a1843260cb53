#pragma once

#include "instrument_control/calibration/MappedFile.h"

#include <cstddef>
#include <string>

namespace zy {

// A calibration file that every correction reads whole (defect map, flat field), kept in memory from
// one correction to the next: reading 4 MB on every measurement costs more than the pixel work that
// reads it. It is read again when the path changes or the file at the path is replaced or modified;
// the kept bytes are the library's own, so a file rewritten meanwhile cannot fault a correction.
class CachedMapping {
public:
    // The view, or null (nothing kept) when the file is missing or holds fewer than requiredBytes.
    // remapped, when given, tells whether the view is freshly read rather than the kept one.
    const void* Map(const std::string& path, std::size_t requiredBytes, bool* remapped = nullptr);

private:
    MappedFile m_file;
    std::string m_path;
};

} // namespace zy
