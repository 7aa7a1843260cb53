/*
 * Draws a button from state pictures with its caption centred on top. Loading, scaling and label
 * changes all pass through FitHeightToCaption, which sets the drawing height and shifts the
 * window, after which the caller resizes it to the drawing size. DrawFace then uses these stored
 * sizes, so they must be up to date before a repaint.
 */
#include "app/controls/CZyBTButton.h"

#include "app/controls/SkinPixels.h"

#include <wx/dc.h>

namespace zy {

bool CZyBTButton::Create(const wxString& caption, const wxRect& rect, wxWindow* parent, wxWindowID id,
                         bool focusShowsHover) {
    m_focusShowsHover = focusShowsHover;
    return SkinnedButton::Create(parent, id, caption, rect.GetPosition(), rect.GetSize());
}

void CZyBTButton::SetPressed(bool latched) {
    m_latched = latched;
    Refresh();
}

int CZyBTButton::LoadImages(int stretch, unsigned normal, unsigned pressed, unsigned hover,
                            unsigned disabled) {
    m_stretch = stretch == 1;
    m_images.Load(normal, pressed, hover, disabled);
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        // A stretched button takes its width from the window as it is now; later only
        // SetStretchedWidth changes it.
        m_drawWidth = m_stretch ? GetClientSize().x : m_images.Width();
        FitHeightToCaption();
        ResizeKeepingPlace(m_drawWidth, m_drawHeight);
        SetOwnerDrawn();
    }
    return 1;
}

void CZyBTButton::ScalePictures(int textDpi) {
    if (textDpi <= 96 || !m_images.IsLoaded(StateImageSet::Normal)) return;
    // Integer division rounds down: at 120 dpi a width of 50 becomes 50 * 120 / 96 = 62.
    m_images.Rescale(wxSize(m_images.Width() * textDpi / 96, m_images.Height() * textDpi / 96));
    // Read after Rescale to get the new width; a stretched button keeps the width it has.
    if (!m_stretch) m_drawWidth = m_images.Width();
    FitHeightToCaption();
    ResizeKeepingPlace(m_drawWidth, m_drawHeight);
}

void CZyBTButton::SetStretchedWidth(int width) {
    if (!m_stretch || width <= 0 || width == m_drawWidth) return;
    m_drawWidth = width;
    ResizeKeepingPlace(m_drawWidth, m_drawHeight);
}

void CZyBTButton::SetLabel(const wxString& label) {
    SkinnedButton::SetLabel(label);
    if (FitHeightToCaption()) ResizeKeepingPlace(m_drawWidth, m_drawHeight);
}

// Updates the height and position but leaves the resize to the caller, telling it by the result
// whether the height changed.
bool CZyBTButton::FitHeightToCaption() {
    if (!m_images.IsLoaded(StateImageSet::Normal)) return false;
    const wxString text = GetLabel();
    const int height =
        SkinPixels::CaptionFitHeight(m_images.Height(), text.empty() ? 0 : GetTextExtent(text).y);
    const int lift = (height - m_images.Height()) / 2;
    const bool changed = height != m_drawHeight;
    m_drawHeight = height;
    // Growth is shared above and below the picture's place. With a picture 20 high and a fitted
    // height of 26, lift is 3 and the window moves up 3; when the height returns to 20, it moves
    // down 3 again. The move needs the old m_lift, so that is stored afterwards.
    if (lift != m_lift) Move(GetPosition() + wxPoint(0, m_lift - lift));
    m_lift = lift;
    return changed;
}

wxPoint CZyBTButton::CaptionOrigin(const wxSize& textSize, bool selected) const {
    // Without a picture the drawing size stays 0; the caption is then centred on the window.
    int width = m_stretch ? m_drawWidth : m_images.Width();
    int height = m_drawHeight;
    if (width == 0 || height == 0) {
        width = GetClientSize().x;
        height = GetClientSize().y;
    }
    // For an 80x24 face and 50x14 text this gives (15, 5), or (16, 6) when selected.
    wxPoint origin((width - textSize.x) / 2, (height - textSize.y) / 2);
    if (selected) origin += wxPoint(1, 1);
    return origin;
}

void CZyBTButton::DrawFace(wxDC& dc, const wxImage& background, int slot) {
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        wxImage picture = m_images.Image(slot);
        if (m_stretch) picture = SkinPixels::StretchHorizontally(picture, m_drawWidth);
        // Height is only ever stretched upwards, when the caption needs more room than the picture
        // has.
        if (m_drawHeight > picture.GetHeight())
            picture = SkinPixels::StretchVertically(picture, m_drawHeight);
        if (m_images.HasAlpha()) {
            dc.DrawBitmap(wxBitmap(SkinPixels::BlendOver(picture, background)), 0, 0);
        } else {
            if (picture.HasAlpha()) picture.ClearAlpha(); // decided by slot 0: opaque
            dc.DrawBitmap(wxBitmap(picture), 0, 0);
        }
    }
    const wxString text = GetLabel();
    if (text.empty()) return;
    const wxPoint at = CaptionOrigin(dc.GetTextExtent(text), IsSelected());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (!IsEnabled()) {
        // embossed, as disabled captions are drawn
        dc.SetTextForeground(*wxWHITE);
        // The white copy goes first, one pixel down and right, so the grey text drawn last covers
        // it except at the edge.
        dc.DrawText(text, at + wxPoint(1, 1));
        dc.SetTextForeground(wxColour(0x99, 0x99, 0x99));
    }
    dc.DrawText(text, at);
}

} // namespace zy
