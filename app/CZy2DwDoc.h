#pragma once

#include "app/core/DocumentLink.h"

#include <wx/docview.h>

namespace zy {

// The open project as a document of the framework: the document manager creates, opens, saves and
// closes it; the project reaches it through DocumentLink.
class CZy2DwDoc : public wxDocument, public DocumentLink {
public:
    CZy2DwDoc() = default;

    void SetCurrentData(CurrentData* data) override { m_data = data; }
    void RefreshViews() override { UpdateAllViews(); }
    CurrentData* GetCurrentData() const { return m_data; }

private:
    CurrentData* m_data = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CZy2DwDoc);
};

} // namespace zy
