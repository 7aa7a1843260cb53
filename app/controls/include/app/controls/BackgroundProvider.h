#pragma once

#include <wx/dc.h>
#include <wx/window.h>

namespace zy {

// GTK cannot read back what a parent has drawn, so a skinned control asks the nearest ancestor that
// provides a background to paint it into the control's own buffer.
class BackgroundProvider {
public:
    virtual ~BackgroundProvider() = default;
    // Paints this window's background into dc, whose origin is at the window's client point `offset`.
    virtual void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) = 0;

    // Paints what lies behind `control` (client size) into dc: the nearest providing ancestor's
    // background at the control's offset in it, else the parent's background colour.
    static void PaintBehind(wxWindow& control, wxDC& dc);
};

} // namespace zy
