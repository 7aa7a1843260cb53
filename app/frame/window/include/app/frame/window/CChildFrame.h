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

    // The frame lives in a notebook page, not in a GTK window of its own: the top-level window's
    // realize steps (decorations, the window's resize grip) do not apply to it and only warn.
    void GTKHandleRealized() override;
};

} // namespace zy
