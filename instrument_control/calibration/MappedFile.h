#pragma once

#include <cstddef>
#include <string>

namespace zy {

// A calibration file mapped read-only, for one load or kept across corrections. Calibration files
// carry no header, so the caller states how many bytes it will read and a shorter file is refused:
// nothing is ever read past the mapping.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Unmap(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The view address, or null (after closing whatever was opened) when the file is missing,
    // cannot be mapped or holds fewer than requiredBytes.
    const void* MapReadOnly(const std::string& path, std::size_t requiredBytes);
    void Unmap();
    // Whether path still names the mapped file as it was when mapped (same inode, size and times):
    // an installation replaces files by renaming new ones over them, which this notices.
    bool Unchanged(const std::string& path) const;

    const void* View() const { return m_view; }
    std::size_t Size() const { return m_size; }
    template <class T> const T* As() const { return static_cast<const T*>(m_view); }

private:
    int m_fd = -1;
    void* m_view = nullptr;
    std::size_t m_size = 0;
    struct Identity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0; // nanoseconds
        bool operator==(const Identity&) const = default;
    } m_identity;
};

} // namespace zy
