#pragma once

#include <wx/gdicmn.h>

namespace zy {

// Where a check box or radio button puts its parts, and which picture it shows: pure, so that the
// rules are tested without a window.
class ToggleLayout {
public:
    // Picture slot: disabled 3, held down or checked 1, else 0; a slot without a picture gives 0.
    static int Slot(bool disabled, bool held, bool checked, bool checkedLoaded, bool disabledLoaded);
    // The state picture sits at the left edge, vertically centred.
    static int PictureTop(int controlHeight, int pictureHeight) {
        return (controlHeight - pictureHeight) / 2;
    }
    // Caption or icon start after the picture and the gap.
    static int CaptionLeft(int textGap, int pictureWidth) { return textGap + pictureWidth; }
    // The focus box grows by one pixel on each side where it stays inside the control.
    static wxRect WidenFocusBox(const wxRect& box, const wxSize& control);
};

} // namespace zy
