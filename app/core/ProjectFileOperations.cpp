/*
 * Works out where a project's folder and file lie on disk, tests a path before it is opened, and
 * fills a new project folder with copied data files. NewProjectFilePath builds on
 * NewProjectFolder, so the two agree only while the caller passes the same record to both.
 */
#include "app/core/ProjectFileOperations.h"

#include "app/core/FileNameHelpers.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SystemError.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zy {

namespace fs = std::filesystem;

namespace {

// The link itself is looked at, so a dangling symbolic link counts as taken. A lookup that fails
// for another reason, such as a denied permission, also reads as taken.
bool NameTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

} // namespace

std::string NewProjectFolder(const NewProjectRecord& record) {
    std::string folder = record.location;
    if (record.createFolder != 0) AppendPathPart(folder, record.projectName);
    return folder;
}

std::string NewProjectFilePath(const NewProjectRecord& record) {
    std::string path = NewProjectFolder(record);
    std::string name = record.projectName;
    AppendExtension(".pzy", name);
    AppendPathPart(path, name);
    return path;
}

// "/data/run.pzy" gives the folder "/data/run" and the file "/data/run/run.pzy". A dot at the
// start of the name begins no extension, so ".pzy" stays whole as the folder name.
SaveAsTarget MakeSaveAsTarget(const std::string& chosenPath) {
    const std::size_t slash = chosenPath.rfind('/');
    const std::string name = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    SaveAsTarget target;
    target.folder = (slash == std::string::npos ? std::string() : chosenPath.substr(0, slash + 1)) + base;
    target.file = target.folder;
    AppendPathPart(target.file, name);
    return target;
}

bool HasProjectExtension(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".pzy") == 0;
}

int CheckProjectFileToOpen(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec || size == 0 ? res::IDS_FILE_MISSING : 0;
}

// The focus follows the lens: when the lens already matches, the settings keep their own
// focusIndex and the focus argument is ignored.
void CarryLensOver(ProjectSettings& settings, std::int16_t lens, std::int16_t focus) {
    if (settings.measureCondition.lens != lens) {
        settings.measureCondition.lens = lens;
        settings.measureCondition.focusIndex = focus;
    }
}

int CopyDataFilesToFolder(const std::string& folder, const std::vector<std::string>& files,
                          const std::function<void(int stringId)>& showError,
                          const WriteFailureShown& showSystemError) {
    // Requiring a new folder is what permits removing the whole tree after a failed copy below.
    if (NameTaken(folder)) {
        if (showError) showError(res::IDS_PROJECT_EXISTS);
        return -2;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (showSystemError) showSystemError(folder, ec);
        return -2;
    }
    for (const std::string& file : files) {
        std::string target = folder;
        AppendPathPart(target, StripFolder(file));
        if (!platform::CopyFileAtomically(file, target, ec)) {
            RemoveFolderTree(folder);
            // ec still holds the copy's error, since RemoveFolderTree is not given it.
            if (showSystemError) showSystemError(target, ec);
            return -2;
        }
    }
    return 0;
}

} // namespace zy
