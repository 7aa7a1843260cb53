#pragma once

#include "app/core/CommandIds.h"
#include "app/core/DialogLaunchers.h"

#include <string>

namespace zy {

class CZy2DProject;

// The framework's document machinery as the project file commands use it.
class ProjectDocuments {
public:
    virtual ~ProjectDocuments() = default;
    virtual bool HasOpenDocument() = 0;
    // The save prompt of a modified document; false when the user keeps it open.
    virtual bool MayCloseDocument() = 0;
    virtual void CloseDocument() = 0;
    // A new document, which writes its project file at once; false when that failed.
    virtual bool CreateDocument() = 0;
    virtual bool OpenDocument(const std::string& path) = 0;
    virtual void SetDocumentTitle(const std::string& title) = 0;
    // The project's document becomes the open one, and the document's mediator the project.
    virtual void LinkDocument() = 0;
};

// The recent-file list: five full paths, the newest first.
class RecentFiles {
public:
    virtual ~RecentFiles() = default;
    virtual int Count() = 0;
    virtual std::string Get(int index) = 0;
    virtual void Remove(int index) = 0;
    // To the top of the list (an entry of the same path moves there).
    virtual void Add(const std::string& path) = 0;
};

// New, Open, the recent files, a project named on the command line and a dropped file. Each first
// closes the open project when the user allows it, then creates or opens the document, links it
// with the project and shows the project's folder. A project created and written (New, an import's
// project) enters the recent-file list as an opened one does. Main thread only.
class ProjectFileCommands {
public:
    static constexpr int kFirstRecentFileCommand = cmd::RecentFile1;
    static constexpr int kLastRecentFileCommand = cmd::RecentFile5;

    // record: the application's "ProjectName", "Location" and "CreateFolder".
    ProjectFileCommands(CZy2DProject& project, ProjectDocuments& documents, DialogLaunchers& dialogs,
                        RecentFiles& recent, NewProjectRecord& record);

    void OnFileNew();
    void OnFileOpen();
    // false for an id outside the recent-file commands.
    bool OnOpenRecentFile(int commandId);
    // The open dialog's choice and a dropped file: ".pzy" exactly, else string 61355.
    void OpenProjectFile(const std::string& path);
    // The command line's project and the copy made by Save As.
    void OpenProjectAtStart(const std::string& path);

    // The older-project import's project steps (CZy2DwApp::PrepareImportProject and
    // CreateImportProject). Prepare closes the open project when the user allows it (cancelled = 1
    // when not), then 1 when the name is a file name, its folder exists or was made (one level), and
    // its project file does not exist yet. A folder that could not be made is shown with the
    // system's reason, and cancelled is 1.
    int PrepareImportProject(const std::string& name, int& cancelled);
    // Creates, writes and links the project: 1. 0 when the name is no file name, when a project
    // file of the name exists already (it is never written over), or when it could not be written;
    // a folder that Prepare made for the name is then removed again. `why`: the text id of the
    // reason for a 0 and the name or path it concerns.
    struct Refusal {
        int stringId = 0;
        std::string path;
    };
    int CreateImportProject(const std::string& name, Refusal* why = nullptr);

private:
    bool CloseOpenProject();
    // The empty file and own folder of a new project that was not written or not opened.
    void RemoveUnwrittenProject(const NewProjectRecord& record);
    void CarryLensOver();
    void ShowFolderOf(const std::string& path);

    CZy2DProject& m_project;
    ProjectDocuments& m_documents;
    DialogLaunchers& m_dialogs;
    RecentFiles& m_recent;
    NewProjectRecord& m_record;
    std::string m_importFolderMade;
};

} // namespace zy
