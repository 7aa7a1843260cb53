#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// One data file of the project as the data list shows it.
struct DataCatalogEntry {
    std::string path;     // full path of the ".dzy" file; the key
    std::string dateTime; // date and time in the user's locale, "date time"
    std::int32_t resolution = 0;
    std::u16string dataName;
};

// The project's data files, in the order they were added, and which of them is the current data.
// Paths are compared exactly: on this system names that differ in case are different files.
class DataCatalog {
public:
    std::int32_t AddEntry(const std::string& path, const std::u16string& dataName, std::int32_t resolution,
                          const std::string& dateText, const std::string& timeText);
    // 1 when removed, 0 when no entry has the path. The current index follows its entry, or
    // becomes -1 when that entry goes.
    std::int32_t RemoveEntry(const std::string& path);
    // Removes every entry; the current entry becomes current again when its path is added anew.
    void Clear();
    std::int32_t FindEntry(const std::string& path) const;
    void SetEntryPath(const std::string& oldPath, const std::string& newPath);
    std::int32_t SetEntryName(const std::string& path, const std::u16string& dataName);
    // Makes the entry current and returns its index; -1 when not found or already current.
    std::int32_t SelectEntry(const std::string& path);
    // Empty when nothing is current.
    std::string GetCurrentPath() const;

    std::int32_t GetCurrentIndex() const { return m_current; }
    // -1 or an index of an entry; anything else makes nothing current.
    void SetCurrentIndex(std::int32_t index);
    const std::vector<DataCatalogEntry>& Entries() const { return m_entries; }
    std::size_t Count() const { return m_entries.size(); }

private:
    std::int32_t m_current = -1;
    std::vector<DataCatalogEntry> m_entries;
    std::string m_clearedCurrentPath;
};

} // namespace zy
