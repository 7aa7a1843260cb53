#pragma once

#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

namespace zy {

// The white panel the mura dialogs draw their controls on, with its 1-pixel grey border.
class MuraContentFrame {
public:
    // content in client coordinates; offset: where the dc's origin lies in the client area.
    static void Paint(wxDC& dc, const wxRect& content, const wxPoint& offset);
    // Places OK and Cancel (100 x 24 at 96 dpi, `button`) `fromRight` pixels from the client's right
    // edge at y.
    static void PlaceOkCancel(wxWindow* dialog, int okFromRight, int cancelFromRight, int y,
                              const wxSize& button = wxSize(100, 24));
};

} // namespace zy
