/*
 * Hands back the bytes held from the last call while path, size and file state still match, and
 * otherwise maps the path anew.
 */
#include "instrument_control/correction/CachedMapping.h"

namespace zy {

const void* CachedMapping::Map(const std::string& path, std::size_t requiredBytes, bool* remapped) {
    const bool kept =
        m_file.View() && path == m_path && m_file.Size() >= requiredBytes && m_file.Unchanged(path);
    if (remapped) *remapped = !kept;
    if (kept) return m_file.View();
    m_path = path;
    return m_file.MapReadOnly(path, requiredBytes);
}

} // namespace zy
