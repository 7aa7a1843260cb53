#pragma once

#include "app/core/document/CZy2DwDoc.h"

#include <wx/docview.h>

namespace zy {

// Makes the project documents with the application's context; the view class is the main
// window's.
class CZy2DwDocTemplate : public wxDocTemplate {
public:
    CZy2DwDocTemplate(wxDocManager* manager, wxClassInfo* viewClass, CZy2DwDoc::Context context);

protected:
    wxDocument* DoCreateDocument() override;

private:
    CZy2DwDoc::Context m_context;
};

} // namespace zy
