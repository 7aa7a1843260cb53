#include "app/core/document/CZy2DwDoc.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataFileListing.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectFileOperations.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SystemError.h"
#include "extlibs/res/ResourceIds.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zy {

namespace fs = std::filesystem;

CZy2DwDoc::CZy2DwDoc(Context context) : m_context(std::move(context)) {}

CZy2DwDoc::~CZy2DwDoc() {
    // Whichever way the document goes, the project keeps no link to it.
    if (m_context.project != nullptr) m_context.project->EndDocument(this);
}

void CZy2DwDoc::ShowError(int stringId) {
    if (m_context.dialogs != nullptr) m_context.dialogs->ShowError(stringId);
}

void CZy2DwDoc::ShowRefusal(const std::string& path, const FileRefusal& why) {
    // Only a file that is not there is "missing"; an empty or damaged one is a file that cannot be read.
    const int id = why.reason == FileRefusal::Reason::Missing ? kTextFileMissing : kTextFileUnreadable;
    if (m_context.dialogs != nullptr) m_context.dialogs->ShowFileError(id, path, why);
}

bool CZy2DwDoc::SaveToPath(const std::string& path) {
    ProjectSettings* settings = m_context.project != nullptr ? m_context.project->GetSettings() : nullptr;
    if (settings == nullptr) return false;
    std::error_code ec;
    // Atomic: a failed save leaves the file on disk as it was, and the record in memory too.
    if (!ProjectFile::Save(path, *settings, ec)) {
        // The user is told: a save that only returns false looks like one that worked.
        if (m_context.dialogs != nullptr)
            m_context.dialogs->ShowWriteFailure(path, ec ? ec : std::make_error_code(std::errc::io_error));
        return false;
    }
    settings->changed = 0;
    return true;
}

bool CZy2DwDoc::DoSaveDocument(const wxString& file) {
    return SaveToPath(file.utf8_string());
}

bool CZy2DwDoc::DoOpenDocument(const wxString& file) {
    ProjectSettings* settings = m_context.project != nullptr ? m_context.project->GetSettings() : nullptr;
    if (settings == nullptr) return false;
    FileRefusal why;
    if (ProjectFile::Load(file.utf8_string(), *settings, nullptr, &why) != ProjectFile::LoadResult::Loaded) {
        ResetProjectSettings(settings);
        ShowRefusal(file.utf8_string(), why);
        return false;
    }
    return true;
}

bool CZy2DwDoc::OnCreate(const wxString& path, long flags) {
    if ((flags & wxDOC_NEW) != 0 || path.empty()) return wxDocument::OnCreate(path, flags);
    m_windowPutOff = flags;
    return true;
}

bool CZy2DwDoc::MakeWindowPutOff() {
    if (!m_windowPutOff) return true;
    const long flags = *m_windowPutOff;
    m_windowPutOff.reset();
    wxDocTemplate* maker = GetDocumentTemplate();
    return maker != nullptr && maker->CreateView(this, flags) != nullptr;
}

bool CZy2DwDoc::OnOpenDocument(const wxString& file) {
    const std::string path = file.utf8_string();
    if (CheckProjectFileToOpen(path) != 0) {
        ShowRefusal(path, ProjectFile::ProjectFileRefusal(path));
        return false;
    }
    // A refused document without a window goes with its refusal (the framework deletes it then).
    return wxDocument::OnOpenDocument(file) && MakeWindowPutOff();
}

bool CZy2DwDoc::Save() {
    // Written every time it is chosen: settings applied without marking the project modified (the
    // measurement dialog's) reach the file too. The framework's save would skip a clean document.
    if (GetDocumentSaved() && !GetFilename().empty()) return OnSaveDocument(GetFilename());
    // A new document carries a made-up name until its first save: it goes to the new project's path.
    if (!m_context.newProjectRecord) return false;
    const std::string path = NewProjectFilePath(m_context.newProjectRecord());
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    const bool madeFolder = fs::create_directories(folder, ec);
    if (ec) {
        // The folder is what could not be made: the file's own error would name another cause.
        if (m_context.dialogs != nullptr) m_context.dialogs->ShowWriteFailure(folder.string(), ec);
        return false;
    }
    if (!SaveToPath(path)) {
        // Only a folder this save made goes again, and only while nothing else is in it.
        if (madeFolder) fs::remove(folder, ec);
        return false;
    }
    // The title first: the views take it when they hear of the new file name (the window's tab).
    SetTitle(wxString::FromUTF8(StripFolder(path)));
    SetFilename(wxString::FromUTF8(path), true);
    SetDocumentSaved(true);
    Modify(false);
    return true;
}

bool CZy2DwDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    return Save();
}

bool CZy2DwDoc::SaveAs() {
    if (m_mediator == nullptr || m_context.dialogs == nullptr) return false;
    std::string name, folder;
    m_mediator->GetTitles(name, folder);
    std::string chosen;
    if (!m_context.dialogs->ChooseProjectToSaveAs(folder, name, chosen)) return false;
    const SaveAsTarget target = MakeSaveAsTarget(chosen);
    std::error_code ec;
    if (fs::symlink_status(target.folder, ec).type() != fs::file_type::not_found) {
        ShowError(res::IDS_PROJECT_EXISTS);
        return false;
    }
    std::vector<std::string> files;
    ListDataFiles(folder, files);
    const auto systemError = [this](const std::string& path, const std::error_code& error) {
        if (m_context.dialogs != nullptr) m_context.dialogs->ShowWriteFailure(path, error);
    };
    if (CopyDataFilesToFolder(
            target.folder, files, [this](int id) { ShowError(id); }, systemError) != 0)
        return false;
    if (!SaveToPath(target.file)) {
        // The folder did not exist before: all of it is this Save As's, and none of it may block a
        // retry under the same name or fill the disk.
        RemoveFolderTree(target.folder);
        return false;
    }
    // The copy holds every change: the project it was made from closes without the save prompt.
    Modify(false);
    // Opening the copy closes and deletes this document: nothing of it is used afterwards.
    const auto openProject = m_context.openProject;
    const auto setProjectName = m_context.setProjectName;
    if (openProject) openProject(target.file);
    if (setProjectName) setProjectName(StripFolder(target.file));
    return true;
}

bool CZy2DwDoc::OnCloseDocument() {
    if (m_mediator != nullptr) m_mediator->CloseCurrentData();
    m_currentData = nullptr;
    // The framework's own close (File > Close, the tab's close, exit) ends the project here too.
    if (m_context.project != nullptr) m_context.project->EndDocument(this);
    return wxDocument::OnCloseDocument();
}

} // namespace zy
