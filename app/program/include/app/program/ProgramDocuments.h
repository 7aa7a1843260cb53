/*
 * Declares one adapter that serves two interfaces, open-document handling and the recent-file
 * list, so that project file commands need not know the toolkit's classes.
 */
#pragma once

#include "app/core/ProjectFileCommands.h"

class wxDocManager;
class wxDocument;
class wxFileHistory;

namespace zy {

class CZy2DProject;

// The framework's document manager and recent-file list as the project file commands use them.
class ProgramDocuments : public ProjectDocuments, public RecentFiles {
public:
    ProgramDocuments(wxDocManager& manager, wxFileHistory& history, CZy2DProject& project);

    bool HasOpenDocument() override;
    bool MayCloseDocument() override;
    void CloseDocument() override;
    bool CreateDocument() override;
    bool OpenDocument(const std::string& path) override;
    void SetDocumentTitle(const std::string& title) override;
    void LinkDocument() override;

    int Count() override;
    std::string Get(int index) override;
    void Remove(int index) override;
    void Add(const std::string& path) override;

private:
    wxDocument* Current();

    // Held by reference, so all three must outlive this object; ProgramRoot declares its
    // m_documents after them, and members are destroyed in reverse order.
    wxDocManager& m_manager;
    wxFileHistory& m_history;
    CZy2DProject& m_project;
};

} // namespace zy
