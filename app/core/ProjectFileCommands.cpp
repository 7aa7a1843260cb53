#include "app/core/ProjectFileCommands.h"

#include "app/core/CZy2DProject.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FrameMediator.h"
#include "app/core/ProjectFileOperations.h"
#include "app/core/ProjectSettings.h"
#include "extlibs/res/ResourceIds.h"

#include <filesystem>
#include <system_error>

namespace zy {

namespace fs = std::filesystem;

namespace {

// A project named relative to the folder the program started in (the command line) keeps naming it
// from anywhere: in the recent list, the document and the project's folder. "." parts go; ".." parts
// stay, since a symbolic link before one leads elsewhere than the name reads.
std::string AbsoluteProjectPath(const std::string& path) {
    std::error_code ec;
    const fs::path given(path);
    if (path.empty() || given.is_absolute()) return path;
    fs::path full = fs::absolute(given, ec);
    if (ec) return path;
    fs::path kept;
    for (const fs::path& part : full)
        if (part != "." && !part.empty()) kept /= part;
    return kept.string();
}

} // namespace

ProjectFileCommands::ProjectFileCommands(CZy2DProject& project, ProjectDocuments& documents,
                                         DialogLaunchers& dialogs, RecentFiles& recent,
                                         NewProjectRecord& record)
    : m_project(project), m_documents(documents), m_dialogs(dialogs), m_recent(recent), m_record(record) {}

bool ProjectFileCommands::CloseOpenProject() {
    if (!m_documents.HasOpenDocument()) return true;
    if (!m_documents.MayCloseDocument()) return false;
    m_project.CloseCurrentData();
    m_documents.CloseDocument();
    return true;
}

void ProjectFileCommands::CarryLensOver() {
    std::int16_t lens = 0, focus = 0;
    m_project.GetLensSelection(lens, focus);
    if (ProjectSettings* settings = m_project.GetSettings()) zy::CarryLensOver(*settings, lens, focus);
}

void ProjectFileCommands::ShowFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) m_project.SetProjectFolder(path.substr(0, slash));
}

void ProjectFileCommands::OnFileNew() {
    NewProjectRecord record = m_record;
    if (m_dialogs.RunNewProjectDialog(record) != 1) return;
    // The dialog checks the name too; a name that is no file name never reaches the disk.
    if (const int code = ValidateFileName(record.projectName); code != 0) {
        m_dialogs.ShowError(IsDeviceNameCode(code) ? res::IDS_DEVICE_FILE_NAME : res::IDS_BAD_PROJECT_NAME);
        return;
    }
    m_record = record;
    const std::string folder = NewProjectFolder(record);
    const std::string path = NewProjectFilePath(record);
    // The dialog has made the empty project file (and its own folder): a project the user keeps
    // open ends the command with nothing of the new one left behind.
    if (!CloseOpenProject()) {
        RemoveUnwrittenProject(record);
        return;
    }
    m_documents.CreateDocument();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec && size > 0) {
        CarryLensOver();
        m_documents.SetDocumentTitle(StripFolder(path));
        m_documents.LinkDocument();
        m_project.SetProjectFolder(folder);
        m_recent.Add(path);
        return;
    }
    RemoveUnwrittenProject(record);
}

void ProjectFileCommands::RemoveUnwrittenProject(const NewProjectRecord& record) {
    // Only what this command left behind goes, the empty project file and then its folder when
    // nothing else is in it. A folder shared with other projects is never touched.
    std::error_code ec;
    const std::string path = NewProjectFilePath(record);
    if (fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0 && !ec)
        fs::remove(path, ec);
    if (record.createFolder != 0) fs::remove(NewProjectFolder(record), ec);
}

void ProjectFileCommands::OnFileOpen() {
    if (FrameMediator* frame = m_project.GetFrameMediator())
        frame->SetStatus(m_project.LoadString(res::IDS_STATUS_OPENING_PROJECT), 120);
    std::string folder;
    m_project.GetProjectFolder(folder);
    if (folder.empty()) folder = m_record.location;
    std::string path;
    if (m_dialogs.ChooseProjectToOpen(folder, path)) OpenProjectFile(path);
}

void ProjectFileCommands::OpenProjectFile(const std::string& named) {
    const std::string path = AbsoluteProjectPath(named);
    if (!HasProjectExtension(path)) {
        m_dialogs.ShowError(res::IDS_NOT_PROJECT_FILE);
        return;
    }
    if (!CloseOpenProject()) return;
    const bool opened = m_documents.OpenDocument(path);
    CarryLensOver();
    if (opened) {
        m_documents.LinkDocument();
        ShowFolderOf(path);
    }
    m_record.projectName = StripFolder(path);
}

bool ProjectFileCommands::OnOpenRecentFile(int commandId) {
    if (commandId < kFirstRecentFileCommand || commandId > kLastRecentFileCommand) return false;
    if (FrameMediator* frame = m_project.GetFrameMediator())
        frame->SetStatus(m_project.LoadString(res::IDS_STATUS_OPENING_PROJECT), 120);
    const int entry = commandId - kFirstRecentFileCommand;
    if (entry >= m_recent.Count()) return true;
    if (!CloseOpenProject()) return true;
    const std::string path = m_recent.Get(entry);
    if (m_documents.OpenDocument(path)) {
        CarryLensOver();
        m_documents.LinkDocument();
        ShowFolderOf(path);
        m_record.projectName = StripFolder(path);
    } else {
        m_recent.Remove(entry);
    }
    return true;
}

void ProjectFileCommands::OpenProjectAtStart(const std::string& named) {
    const std::string path = AbsoluteProjectPath(named);
    if (!CloseOpenProject()) return;
    // A refused project leaves no project open, and so no folder of its in the data list.
    if (!m_documents.OpenDocument(path) || !m_documents.HasOpenDocument()) return;
    m_documents.LinkDocument();
    ShowFolderOf(path);
}

int ProjectFileCommands::PrepareImportProject(const std::string& name, int& cancelled) {
    m_importFolderMade.clear();
    if (m_documents.HasOpenDocument() && !m_documents.MayCloseDocument()) {
        cancelled = 1;
        return 0;
    }
    m_project.CloseCurrentData();
    if (m_documents.HasOpenDocument()) m_documents.CloseDocument();
    // The name becomes a folder and a file: nothing that leads out of the location.
    if (ValidateFileName(name) != 0) return 0;
    NewProjectRecord record = m_record;
    record.projectName = name;
    const std::string folder = NewProjectFolder(record);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (record.createFolder == 0) return 0;
        if (!fs::create_directory(folder, ec)) {
            // A folder that cannot be made is no name already taken: the user learns which and why,
            // and the import ends there.
            if (ec && ec != std::errc::file_exists) {
                m_dialogs.ShowWriteFailure(folder, ec);
                cancelled = 1;
            }
            return 0;
        }
        m_importFolderMade = folder;
    }
    if (fs::symlink_status(NewProjectFilePath(record), ec).type() != fs::file_type::not_found) return 0;
    cancelled = 0;
    return 1;
}

int ProjectFileCommands::CreateImportProject(const std::string& name, Refusal* why) {
    const auto refuse = [why](int stringId, const std::string& path) {
        if (why != nullptr) *why = {stringId, path};
        return 0;
    };
    if (const int code = ValidateFileName(name); code != 0)
        return refuse(IsDeviceNameCode(code) ? res::IDS_DEVICE_FILE_NAME : res::IDS_BAD_PROJECT_NAME, name);
    NewProjectRecord record = m_record;
    record.projectName = name;
    const std::string folder = NewProjectFolder(record);
    const std::string path = NewProjectFilePath(record);
    std::error_code ec;
    // The new document writes itself under this name: an existing project stays as it is.
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found)
        return refuse(res::IDS_IMPORT_PROJECT_EXISTS, path);
    m_record.projectName = name;
    m_documents.CreateDocument();
    const auto size = fs::file_size(path, ec);
    if (!ec && size > 0) {
        m_documents.SetDocumentTitle(name);
        m_documents.LinkDocument();
        m_project.SetProjectFolder(folder);
        m_importFolderMade.clear();
        m_recent.Add(path);
        return 1;
    }
    if (!ec && size == 0) fs::remove(path, ec);
    if (!m_importFolderMade.empty() && m_importFolderMade == folder) RemoveFolderTree(folder);
    m_importFolderMade.clear();
    return refuse(res::IDS_IMPORT_PROJECT_NOT_MADE, path);
}

} // namespace zy
