/*
 * Keeps an ordered list of file entries and the index of the current one, with -1 for no
 * selection. Entries are looked up by a linear search for the exact path, so of two entries with
 * one path the first is used. Clear remembers the current entry's path, and when AddEntry brings
 * that path back it is selected again, so the selection survives a rebuild of the list.
 * SelectEntry and SetCurrentIndex can drop that memory.
 */
#include "app/core/DataCatalog.h"

namespace zy {

std::int32_t DataCatalog::AddEntry(const std::string& path, const std::u16string& dataName,
                                   std::int32_t resolution, const std::string& dateText,
                                   const std::string& timeText) {
    // an unknown date (both texts empty) stays empty, not a lone blank
    const std::string when = dateText.empty() && timeText.empty() ? std::string() : dateText + " " + timeText;
    m_entries.push_back(DataCatalogEntry{path, when, resolution, dataName});
    const auto index = static_cast<std::int32_t>(m_entries.size() - 1);
    if (m_current == -1 && !m_clearedCurrentPath.empty() && path == m_clearedCurrentPath) {
        m_current = index;
        m_clearedCurrentPath.clear();
    }
    return index;
}

std::int32_t DataCatalog::RemoveEntry(const std::string& path) {
    const std::int32_t index = FindEntry(path);
    if (index < 0) return 0;
    m_entries.erase(m_entries.begin() + index);
    // Left where it was, the index would name the next file, and a save of the current data
    // would overwrite it.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    return 1;
}

void DataCatalog::Clear() {
    // Must come before the list is emptied, because GetCurrentPath looks the path up in m_entries.
    m_clearedCurrentPath = GetCurrentPath();
    m_entries.clear();
    m_current = -1;
}

std::int32_t DataCatalog::FindEntry(const std::string& path) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].path == path) return static_cast<std::int32_t>(i);
    return -1;
}

void DataCatalog::SetEntryPath(const std::string& oldPath, const std::string& newPath) {
    const std::int32_t index = FindEntry(oldPath);
    if (index >= 0) m_entries[std::size_t(index)].path = newPath;
}

std::int32_t DataCatalog::SetEntryName(const std::string& path, const std::u16string& dataName) {
    const std::int32_t index = FindEntry(path);
    if (index >= 0) m_entries[std::size_t(index)].dataName = dataName;
    return index;
}

// The result -1 covers an unknown path and the entry that is already current, so an index comes
// back only when the selection has changed.
std::int32_t DataCatalog::SelectEntry(const std::string& path) {
    const std::int32_t index = FindEntry(path);
    if (index < 0 || index == m_current) return -1;
    m_current = index;
    m_clearedCurrentPath.clear();
    return index;
}

std::string DataCatalog::GetCurrentPath() const {
    if (m_current < 0 || std::size_t(m_current) >= m_entries.size()) return {};
    return m_entries[std::size_t(m_current)].path;
}

// An index outside the list selects nothing, which keeps m_current either -1 or valid.
void DataCatalog::SetCurrentIndex(std::int32_t index) {
    m_current = (index >= 0 && std::size_t(index) < m_entries.size()) ? index : -1;
    m_clearedCurrentPath.clear();
}

} // namespace zy
