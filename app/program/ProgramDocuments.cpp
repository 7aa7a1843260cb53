/*
 * Puts the program's document and recent-file operations on top of wx's document manager and file
 * history. The first document in the manager's list counts as the current one, and it is looked up
 * at each call, so nothing here goes stale when a document closes. After a document is created or
 * opened, LinkDocument has to run to tie it to the project.
 */
#include "app/program/ProgramDocuments.h"

#include "app/core/CZy2DProject.h"
#include "app/core/document/CZy2DwDoc.h"
#include "app/frame/window/CZy2DwView.h"

#include <wx/docview.h>
#include <wx/filehistory.h>

namespace zy {

ProgramDocuments::ProgramDocuments(wxDocManager& manager, wxFileHistory& history, CZy2DProject& project)
    : m_manager(manager), m_history(history), m_project(project) {}

wxDocument* ProgramDocuments::Current() {
    const wxList& documents = m_manager.GetDocuments();
    return documents.IsEmpty() ? nullptr : static_cast<wxDocument*>(documents.GetFirst()->GetData());
}

bool ProgramDocuments::HasOpenDocument() {
    return Current() != nullptr;
}

// With no document there is nothing to lose, so the answer is true. Otherwise wx asks about
// unsaved changes, and false means the user cancelled.
bool ProgramDocuments::MayCloseDocument() {
    wxDocument* document = Current();
    return document == nullptr || document->OnSaveModified();
}

void ProgramDocuments::CloseDocument() {
    wxDocument* document = Current();
    if (document == nullptr) return;
    // The user has answered the save prompt already.
    document->Modify(false);
    // true forces the close; with the modified mark cleared above, no second save prompt appears.
    m_manager.CloseDocument(document, true);
}

bool ProgramDocuments::CreateDocument() {
    return m_manager.CreateDocument(wxEmptyString, wxDOC_NEW) != nullptr;
}

bool ProgramDocuments::OpenDocument(const std::string& path) {
    // The path enters the history only after a successful open, so a file that fails is not added.
    if (m_manager.CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) == nullptr) return false;
    Add(path);
    return true;
}

void ProgramDocuments::SetDocumentTitle(const std::string& title) {
    wxDocument* document = Current();
    if (document == nullptr) return;
    document->SetTitle(wxString::FromUTF8(title));
    // the framework tells the views of a new file name only: the window's tab shows the title
    document->OnChangeFilename(true);
}

void ProgramDocuments::LinkDocument() {
    auto* document = dynamic_cast<CZy2DwDoc*>(Current());
    if (document == nullptr) return;
    // The link is set in both directions before the views are told, since they read the project's
    // settings through it.
    m_project.SetDocument(document);
    document->SetProjectMediator(&m_project);
    // The views take the project's display settings as the linked document has them.
    for (wxView* view : document->GetViewsVector())
        if (auto* dataView = dynamic_cast<CZy2DwView*>(view)) dataView->TakeProjectDisplaySettings();
}

int ProgramDocuments::Count() {
    return static_cast<int>(m_history.GetCount());
}

// index must lie between 0 and Count() - 1. Removing an entry shifts the later ones down, so
// indexes obtained earlier no longer fit.
std::string ProgramDocuments::Get(int index) {
    return m_history.GetHistoryFile(index).utf8_string();
}

void ProgramDocuments::Remove(int index) {
    m_history.RemoveFileFromHistory(index);
}

void ProgramDocuments::Add(const std::string& path) {
    m_history.AddFileToHistory(wxString::FromUTF8(path));
}

} // namespace zy
