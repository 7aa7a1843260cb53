#pragma once

#include "app/core/document/CZy2DwDoc.h"

#include <wx/docview.h>

#include <functional>

namespace zy {

// Makes the project documents with the application's context, and their views with the factory the
// owner gives (the main window's data view with its host); without a factory a document has no view.
class CZy2DwDocTemplate : public wxDocTemplate {
public:
    using ViewFactory = std::function<wxView*()>;

    CZy2DwDocTemplate(wxDocManager* manager, ViewFactory makeView, CZy2DwDoc::Context context);

    // The project is the one kind of document: a path the program opens is a project whatever its
    // extension (the copy Save As made of a name typed with another one). The commands that open a
    // file the user names check its extension themselves.
    bool FileMatchesTemplate(const wxString& path) override;

protected:
    wxDocument* DoCreateDocument() override;
    wxView* DoCreateView() override;

private:
    ViewFactory m_makeView;
    CZy2DwDoc::Context m_context;
};

} // namespace zy
