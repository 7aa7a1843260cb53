#include "app/frame/window/DataWndBase.h"

namespace zy {

DataWndBase::DataWndBase(wxWindow* parent, int kind, int paneId)
    : wxPanel(parent, wxID_ANY), m_kind(kind), m_paneId(paneId) {
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SIZE, &DataWndBase::OnSize, this);
}

void DataWndBase::OnSize(wxSizeEvent& event) {
    // Size changes caused by the frame's own resizing are not the user's layout.
    if (!m_frameResizing) m_layoutChanged = true;
    event.Skip();
}

} // namespace zy
