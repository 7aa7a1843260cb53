#include "app/controls/CZyButton.h"

#include <wx/dc.h>

int CZyButton::LoadImages(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled,
                          bool focusShowsHover) {
    images_.Load(normal, pressed, hover, disabled);
    if (images_.IsLoaded(StateImageSet::Normal)) {
        ResizeKeepingPlace(images_.Width(), images_.Height());
        SetOwnerDrawn();
    }
    focusShowsHover_ = focusShowsHover;
    return 1;
}

void CZyButton::SetPressed(bool latched) {
    latched_ = latched;
    Refresh();
}

void CZyButton::DrawFace(wxDC& dc, const wxImage&, int slot) {
    if (!images_.IsLoaded(StateImageSet::Normal)) return;
    // opaque at slot 0's size, whatever the picture's format
    wxImage picture = images_.Image(slot).Size(wxSize(images_.Width(), images_.Height()), wxPoint(0, 0));
    if (picture.HasAlpha()) picture.ClearAlpha();
    dc.DrawBitmap(wxBitmap(picture), 0, 0);
}
