/*
 * Reads a whole regular file into a byte vector or a string, refusing one above the caller's size
 * limit. Both ReadWholeFile overloads go through ReadInto, which gets a checked descriptor from
 * OpenRegularFile and closes it itself. Failures come back in ec, either as system errors or as
 * the two conditions of the category defined here.
 */
#include "platform/BoundedFileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zy::platform {

namespace {

class FileReadCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "file read"; }
    std::string message(int value) const override {
        switch (static_cast<FileReadError>(value)) {
        case FileReadError::NotRegularFile:
            return "not a regular file";
        case FileReadError::TooLarge:
            return "larger than any file of its format";
        }
        return "file read error";
    }
};

// The bytes are gathered in a local buffer and moved to out only on success, so a failed read
// leaves the caller's buffer as it was. An empty file succeeds with an empty buffer.
template <class Buffer>
bool ReadInto(const std::filesystem::path& path, std::uintmax_t maxBytes, Buffer& out, std::error_code& ec) {
    const int fd = OpenRegularFile(path, maxBytes, ec);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        ec = std::error_code(errno, std::generic_category());
    } else {
        try {
            // Read to the size it had when opened; a file that shrinks meanwhile is read to its end.
            Buffer bytes(static_cast<std::size_t>(st.st_size), typename Buffer::value_type{});
            std::size_t done = 0;
            ok = true;
            while (done < bytes.size()) {
                // One read may return less than asked for, so each continues at done until the
                // buffer is full.
                const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    ec = std::error_code(errno, std::generic_category());
                    ok = false;
                    break;
                }
                if (got == 0) break;
                done += static_cast<std::size_t>(got);
            }
            // Drops the zero-filled tail when the file ended early.
            bytes.resize(done);
            if (ok) out = std::move(bytes);
        } catch (const std::bad_alloc&) {
            ec = std::make_error_code(std::errc::not_enough_memory);
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

// On success the caller owns the descriptor and must close it; on every refusal it is closed here
// and -1 returned. The checks use fstat on the open descriptor, so they hold for the very file
// that will be read, even if the path is replaced meanwhile.
int OpenRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::error_code& ec) {
    ec.clear();
    // Non-blocking, so that opening a FIFO returns at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ec = std::error_code(errno, std::generic_category());
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ec = std::error_code(errno, std::generic_category());
    } else if (S_ISDIR(st.st_mode)) {
        ec = std::make_error_code(std::errc::is_a_directory);
    } else if (!S_ISREG(st.st_mode)) {
        ec = FileReadError::NotRegularFile;
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ec = FileReadError::TooLarge;
    } else {
        // Reads of a regular file then block as usual.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

const std::error_category& FileReadCategory() {
    // Error codes compare categories by address, so there must be just one instance.
    static const FileReadCategoryImpl category;
    return category;
}

bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<std::byte>& bytes,
                   std::error_code& ec) {
    return ReadInto(path, maxBytes, bytes, ec);
}

bool ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& text,
                   std::error_code& ec) {
    return ReadInto(path, maxBytes, text, ec);
}

} // namespace zy::platform
