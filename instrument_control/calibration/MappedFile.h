#pragma once

#include <cstddef>
#include <string>

namespace zy {

// A calibration file mapped read-only for the duration of one load. Calibration files carry no
// header, so the caller states how many bytes it will read and a shorter file is refused: nothing
// is ever read past the mapping.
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

    const void* View() const { return m_view; }
    std::size_t Size() const { return m_size; }
    template <class T> const T* As() const { return static_cast<const T*>(m_view); }

private:
    int m_fd = -1;
    void* m_view = nullptr;
    std::size_t m_size = 0;
};

} // namespace zy
