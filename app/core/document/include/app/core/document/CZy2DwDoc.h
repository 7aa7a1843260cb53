#pragma once

#include "app/core/DialogLaunchers.h"
#include "app/core/DocumentLink.h"

#include <wx/docview.h>

#include <functional>
#include <optional>
#include <string>

namespace zy {

class CZy2DProject;
class ProjectMediator;
struct CurrentData;

// The document of the one open project. It holds no project data: the project file is the
// project's settings record, and the data files lie beside it in the project folder.
class CZy2DwDoc : public wxDocument, public DocumentLink {
public:
    // What the document needs of the application, handed in by the document template.
    struct Context {
        CZy2DProject* project = nullptr;
        DialogLaunchers* dialogs = nullptr;
        std::function<NewProjectRecord()> newProjectRecord;
        // Opens a project file as the current project (the application's OpenProjectAtStart).
        std::function<void(const std::string& path)> openProject;
        std::function<void(const std::string& name)> setProjectName;
    };

    explicit CZy2DwDoc(Context context);
    ~CZy2DwDoc() override;
    CZy2DwDoc(const CZy2DwDoc&) = delete;
    CZy2DwDoc& operator=(const CZy2DwDoc&) = delete;

    void SetProjectMediator(ProjectMediator* mediator) { m_mediator = mediator; }
    CurrentData* GetCurrentData() const { return m_currentData; }

    // DocumentLink.
    void SetCurrentData(CurrentData* data) override { m_currentData = data; }
    void RefreshViews() override { UpdateAllViews(); }

    // A project being opened gets its window only once its file has been read: a refused file shows
    // nothing of itself (no tab, no project menus) behind its refusal, nor after it.
    bool OnCreate(const wxString& path, long flags) override;
    // A new project is written to disk at once.
    bool OnNewDocument() override;
    // A missing (string 971), empty or unopenable file (string 725) is refused before anything is
    // read; a damaged one (string 725) when it is read. Each message names the file and says why.
    bool OnOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;
    bool DoOpenDocument(const wxString& file) override;
    bool Save() override;
    // A new project folder with copies of the data files, then the new project opened.
    bool SaveAs() override;
    bool OnCloseDocument() override;

private:
    bool SaveToPath(const std::string& path);
    // The window put off by OnCreate, made now; whether it could be (true when none waits).
    bool MakeWindowPutOff();
    void ShowError(int stringId);
    // The refused project file named, with the reason.
    void ShowRefusal(const std::string& path, const FileRefusal& why);

    Context m_context;
    ProjectMediator* m_mediator = nullptr;
    CurrentData* m_currentData = nullptr;
    // The flags of the window put off until the file has been read.
    std::optional<long> m_windowPutOff;
};

} // namespace zy
