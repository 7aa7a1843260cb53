#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

namespace zy {

class CZyBTButton;
class ZyDialog;
struct UpkeepServices;

// The framed white area of the self-diagnosis dialogs and where their animation stands in it, and
// their captioned buttons.
class UpkeepFrame {
public:
    // The dialog's background, then the area white with a 1-pixel 0x999999 border.
    static void Paint(ZyDialog& dialog, wxDC& dc, const wxRect& area);
    // size centred horizontally in area, its middle at `thirds` thirds of the area's height.
    static wxRect CentreAtThird(const wxRect& area, const wxSize& size, int thirds);
    // A button of the usual pictures captioned with string textId at the dialog's top left, for the
    // caller to place: 100 pixels wide, wider where the caption needs it (a larger font).
    static CZyBTButton* AddButton(ZyDialog& dialog, const UpkeepServices& services, int id, int textId);
};

} // namespace zy
