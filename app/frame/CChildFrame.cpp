/*
 * Hands its document, view, parent and title to the base frame, with wxID_ANY as window id.
 */
#include "app/frame/CChildFrame.h"

namespace zy {

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                         const wxString& title)
    : ChildFrameBase(document, view, parent, wxID_ANY, title) {}

} // namespace zy
