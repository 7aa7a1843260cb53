#pragma once

// First: tabmdi.h tests wxUSE_AUI before it includes anything.
#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

namespace zy {

using ChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

// The frame of one document's view inside the main window; it adds nothing to the framework's.
class CChildFrame : public ChildFrameBase {
public:
    CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title);
};

} // namespace zy
