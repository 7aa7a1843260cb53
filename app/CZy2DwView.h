#pragma once

#include <wx/docview.h>

class wxWindow;

namespace zy {

// The data view of a project document, in its child frame.
class CZy2DwView : public wxView {
public:
    CZy2DwView() = default;

    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

private:
    wxWindow* m_canvas = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CZy2DwView);
};

} // namespace zy
