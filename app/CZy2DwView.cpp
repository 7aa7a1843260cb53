/*
 * Gives a document its child window inside the application's parent frame, and takes that window
 * down again when the view closes; nothing is drawn on the white panel.
 */
#include "app/CZy2DwView.h"

#include "app/frame/CChildFrame.h"

#include <wx/app.h>
#include <wx/panel.h>

namespace zy {

wxIMPLEMENT_DYNAMIC_CLASS(CZy2DwView, wxView);

bool CZy2DwView::OnCreate(wxDocument* document, long flags) {
    if (!wxView::OnCreate(document, flags)) return false;
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (parent == nullptr) return false;
    auto* frame = new CChildFrame(document, this, parent, document->GetUserReadableName());
    m_canvas = new wxPanel(frame);
    m_canvas->SetBackgroundColour(*wxWHITE);
    SetFrame(frame);
    frame->Show();
    return true;
}

void CZy2DwView::OnDraw(wxDC*) {}

bool CZy2DwView::OnClose(bool deleteWindow) {
    // The base class asks the document to close first; a refusal there leaves the view and its
    // frame untouched.
    if (!wxView::OnClose(deleteWindow)) return false;
    Activate(false);
    if (deleteWindow && GetFrame() != nullptr) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

} // namespace zy
