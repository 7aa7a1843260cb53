#include "app/frame/window/CChildFrame.h"

namespace zy {

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                         const wxString& title)
    : ChildFrameBase() {
    // Created here rather than by the base's constructor: the frame is realized while it is created,
    // and only from this body on does that reach this class's GTKHandleRealized.
    Create(document, view, parent, wxID_ANY, title);
}

void CChildFrame::GTKHandleRealized() {
    wxWindow::GTKHandleRealized();
}

} // namespace zy
