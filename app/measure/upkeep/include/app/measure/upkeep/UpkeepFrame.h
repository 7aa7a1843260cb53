#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

namespace zy {

class ZyDialog;

// The framed white area of the self-diagnosis dialogs and where their animation stands in it.
class UpkeepFrame {
public:
    // The dialog's background, then the area white with a 1-pixel 0x999999 border.
    static void Paint(ZyDialog& dialog, wxDC& dc, const wxRect& area);
    // size centred horizontally in area, its middle at `thirds` thirds of the area's height.
    static wxRect CentreAtThird(const wxRect& area, const wxSize& size, int thirds);
};

} // namespace zy
