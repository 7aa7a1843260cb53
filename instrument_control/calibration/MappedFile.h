#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct stat;

namespace zy {

// A calibration file read read-only into memory this object owns, for one load or kept across
// corrections. Owned bytes rather than a mapping: a file that another program truncates or rewrites
// while it is in use can then only be noticed and read again, never fault a reader. Calibration
// files carry no header, so the caller states how many bytes it will read and a shorter file is
// refused: nothing is ever read past what was read in.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Unmap(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The bytes read, or null (after dropping whatever was held) when the file is missing, is not a
    // regular file, cannot be read whole or holds fewer than requiredBytes. The view holds the file
    // up to max(requiredBytes, readBytes) bytes, so a longer file is read to its layout only.
    const void* MapReadOnly(const std::string& path, std::size_t requiredBytes, std::size_t readBytes = 0);
    void Unmap();
    // Whether path still names the file as it was when read (same inode, size and times): an
    // installation renames new files over the old ones and a copy rewrites them in place.
    bool Unchanged(const std::string& path) const;

    const void* View() const { return m_view.get(); }
    // The file's size when it was read.
    std::size_t Size() const { return m_size; }
    template <class T> const T* As() const { return static_cast<const T*>(View()); }

    // Device, inode, size and times of a file: what a table computed from it remembers, to be
    // recomputed only when the file is replaced or modified.
    struct Identity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0; // nanoseconds
        bool operator==(const Identity&) const = default;
    };
    // The identity of the file as it was read (all zero when nothing is held).
    const Identity& FileIdentity() const { return m_identity; }
    // Whether path names a file now whose identity is `identity`.
    static bool HasIdentity(const std::string& path, const Identity& identity);
    static Identity IdentityOf(const struct stat& st);

private:
    struct Release {
        void operator()(std::byte* bytes) const;
    };
    std::unique_ptr<std::byte, Release> m_view;
    std::size_t m_size = 0;
    Identity m_identity;
};

} // namespace zy
