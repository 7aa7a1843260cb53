#pragma once

#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

namespace zy {

class CZyBTButton;
class TextSource;

// The white panel the mura dialogs draw their controls on, with its 1-pixel grey border, and the
// captioned buttons below and beside it.
class MuraContentFrame {
public:
    // content in client coordinates; offset: where the dc's origin lies in the client area.
    static void Paint(wxDC& dc, const wxRect& content, const wxPoint& offset);
    // Gives a captioned button its caption (placeholders expanded) and that width, its picture's middle
    // stretched to it; the height is the button's own (its picture's, or taller where a large font's
    // caption needs it).
    static void SetCaptionWidth(CZyBTButton& button, const TextSource* texts, int width);
    // OK and Cancel both as wide as the wider caption needs by the captioned buttons' width rule
    // (CaptionedButtonWidth, from the templates' 100), Cancel's right edge at cancelRight, OK gap pixels
    // to its left, both centred on centreY.
    static void PlaceOkCancel(wxWindow* dialog, const TextSource* texts, int cancelRight, int gap,
                              int centreY);
};

} // namespace zy
