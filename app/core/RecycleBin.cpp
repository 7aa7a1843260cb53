#include "app/core/RecycleBin.h"

#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zy {
namespace {

namespace fs = std::filesystem;

// Percent-encodes everything but the unreserved characters and '/', as trash info files want.
std::string EncodePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    struct stat st {};
    // An existing trash folder must be a real folder of ours, never a link planted elsewhere.
    if (errno != EEXIST || ::lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool PrepareTrash(const fs::path& trash) {
    return MakePrivateFolder(trash) && MakePrivateFolder(trash / "files") &&
           MakePrivateFolder(trash / "info");
}

// Reserves a name by creating its info file exclusively, then moves the file. infoPath is what
// the info file records: absolute for the home trash, relative to the top for a volume's trash.
bool MoveInto(const fs::path& trash, const fs::path& file, const std::string& infoPath) {
    if (!PrepareTrash(trash)) {
        return false;
    }
    const std::string stem = file.filename().string();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + EncodePath(infoPath) + "\nDeletionDate=" + stamp + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + " " + std::to_string(attempt);
        const fs::path infoFile = trash / "info" / (name + ".trashinfo");
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        const bool closed = ::close(fd) == 0;
        struct stat st {};
        const fs::path target = trash / "files" / name;
        if (written && closed && ::lstat(target.c_str(), &st) != 0 && errno == ENOENT &&
            std::rename(file.c_str(), target.c_str()) == 0) {
            return true;
        }
        const int error = errno;
        ::unlink(infoFile.c_str());
        if (written && closed && error == EEXIST) {
            continue;
        }
        errno = error;
        return false;
    }
    return false;
}

fs::path HomeTrash() {
    const fs::path data = zy::platform::UserDataFolder();
    return data.empty() ? fs::path() : data / "Trash";
}

// The mount point of the file system a path lives on: the last parent with the same device.
fs::path TopOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    fs::path top = path;
    for (fs::path parent = path.parent_path(); !parent.empty(); parent = parent.parent_path()) {
        struct stat pst {};
        if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) {
            break;
        }
        top = parent;
        if (parent == parent.root_path()) {
            break;
        }
    }
    return top;
}

} // namespace

namespace {

bool MoveToTrash(const fs::path& path) {
    std::error_code ec;
    const fs::path file = fs::absolute(path, ec).lexically_normal();
    struct stat st {};
    if (ec || file.filename().empty()) {
        errno = ec ? ec.value() : EINVAL;
        return false;
    }
    if (::lstat(file.c_str(), &st) != 0) return false;
    const fs::path home = HomeTrash();
    if (!home.empty()) {
        std::error_code created;
        fs::create_directories(home.parent_path(), created);
        if (MoveInto(home, file, file.string())) {
            return true;
        }
        if (errno != EXDEV) {
            return false;
        }
    }
    // Another file system: its own trash at its top, named for the user.
    const fs::path top = TopOf(file.parent_path());
    if (top.empty()) {
        return false;
    }
    const fs::path trash = top / (".Trash-" + std::to_string(::geteuid()));
    return MoveInto(trash, file, file.lexically_relative(top).string());
}

} // namespace

bool MoveToRecycleBin(const fs::path& path, std::error_code* error) {
    errno = 0;
    if (MoveToTrash(path)) return true;
    // Every refusal comes with the system's reason; one without (a trash folder not ours) is a
    // refused permission.
    if (error != nullptr) *error = std::error_code(errno != 0 ? errno : EACCES, std::generic_category());
    return false;
}

} // namespace zy
