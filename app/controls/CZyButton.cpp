/*
 * Shows a button as one of several state pictures, with the normal picture setting both the size
 * of the control and the size each face is fitted to.
 */
#include "app/controls/CZyButton.h"

#include <wx/dc.h>

namespace zy {

int CZyButton::LoadImages(unsigned normal, unsigned pressed, unsigned hover, unsigned disabled,
                          bool focusShowsHover) {
    m_images.Load(normal, pressed, hover, disabled);
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        ResizeKeepingPlace(m_images.Width(), m_images.Height());
        SetOwnerDrawn();
    }
    m_focusShowsHover = focusShowsHover;
    return 1;
}

void CZyButton::ScalePictures(int textDpi) {
    // The sums are in whole pixels: a picture 25 wide at 120 dpi becomes 25 * 120 / 96 = 31.
    if (textDpi <= 96 || !m_images.IsLoaded(StateImageSet::Normal)) return;
    m_images.Rescale(wxSize(m_images.Width() * textDpi / 96, m_images.Height() * textDpi / 96));
    ResizeKeepingPlace(m_images.Width(), m_images.Height());
}

void CZyButton::SetPressed(bool latched) {
    m_latched = latched;
    Refresh();
}

void CZyButton::DrawFace(wxDC& dc, const wxImage&, int slot) {
    if (!m_images.IsLoaded(StateImageSet::Normal)) return;
    // opaque at slot 0's size, whatever the picture's format
    wxImage picture = m_images.Image(slot).Size(wxSize(m_images.Width(), m_images.Height()), wxPoint(0, 0));
    // Size above crops or pads and does not scale, so a larger state picture loses what lies
    // beyond the normal one.
    if (picture.HasAlpha()) picture.ClearAlpha();
    dc.DrawBitmap(wxBitmap(picture), 0, 0);
}

} // namespace zy
