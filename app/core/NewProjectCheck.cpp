#include "app/core/NewProjectCheck.h"

#include "app/core/FileNameHelpers.h"
#include "app/core/ProjectFileOperations.h"
#include "extlibs/res/ResourceIds.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zy {

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";
// Characters no project name may hold; the full stop keeps the name from looking like an extension.
constexpr const char* kForbidden = "<>:\"/\\|?*.";

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// A file of the project's name in the way, or a name too long for the file system: the name is what
// the user changes, not the folder.
bool NameAtFault(int error) {
    return error == EEXIST || error == ENAMETOOLONG;
}

} // namespace

std::string NewProjectCheck::Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool NewProjectCheck::CanAccept(const std::string& name, const std::string& folder) {
    return !Trim(name).empty() && !Trim(folder).empty();
}

NewProjectCheck::Outcome NewProjectCheck::CreateProject(const NewProjectRecord& typed) {
    Outcome out;
    out.record = typed;
    // The name that enabled OK is the name used: blanks around it would end up in the file names.
    out.record.projectName = Trim(typed.projectName);
    const std::string& name = out.record.projectName;
    // The project commands refuse what ValidateFileName refuses too (device names, control
    // characters): refused here, before anything is made.
    const int code = ValidateFileName(name);
    if (name.empty() || name.find_first_of(kForbidden) != std::string::npos || code != 0) {
        out.stringId = IsDeviceNameCode(code) ? res::IDS_DEVICE_FILE_NAME : res::IDS_BAD_PROJECT_NAME;
        return out;
    }
    const std::string folder = NewProjectFolder(out.record);
    const std::string path = NewProjectFilePath(out.record);
    if (CharacterCount(path) > kMaxPathCharacters) {
        out.stringId = res::IDS_BAD_PROJECT_NAME;
        return out;
    }

    bool madeFolder = false;
    struct stat info {};
    const int statResult = ::stat(folder.c_str(), &info);
    const int statError = errno;
    if (statResult == 0 && S_ISDIR(info.st_mode)) {
        if (out.record.createFolder != 0) {
            // The project would share its folder with another one.
            out.stringId = res::IDS_PROJECT_EXISTS;
            return out;
        }
    } else if (out.record.createFolder == 0) {
        // Missing, or a file where the folder should be.
        out.systemError = statResult == 0 ? ENOTDIR : statError;
        out.failedPath = folder;
        out.folderRefused = true;
        return out;
    } else if (::mkdir(folder.c_str(), 0777) != 0) {
        out.systemError = errno;
        out.failedPath = folder;
        out.folderRefused = !NameAtFault(out.systemError);
        return out;
    } else {
        madeFolder = true;
    }

    if (::lstat(path.c_str(), &info) == 0) {
        out.stringId = res::IDS_PROJECT_EXISTS;
        return out;
    }
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        out.systemError = errno;
        out.failedPath = path;
        out.folderRefused = !NameAtFault(out.systemError);
        if (madeFolder) ::rmdir(folder.c_str());
        return out;
    }
    ::close(fd);
    out.accepted = true;
    out.path = path;
    return out;
}

} // namespace zy
