#include "app/controls/CZyBTButton.h"

#include "app/controls/SkinPixels.h"

#include <wx/dc.h>

bool CZyBTButton::Create(const wxString& caption, const wxRect& rect, wxWindow* parent, wxWindowID id,
                         bool focusShowsHover) {
    focusShowsHover_ = focusShowsHover;
    return SkinnedButton::Create(parent, id, caption, rect.GetPosition(), rect.GetSize());
}

int CZyBTButton::LoadImages(int stretch, unsigned normal, unsigned pressed, unsigned hover,
                            unsigned disabled) {
    stretch_ = stretch == 1;
    images_.Load(normal, pressed, hover, disabled);
    if (images_.IsLoaded(StateImageSet::Normal)) {
        drawWidth_ = stretch_ ? GetClientSize().x : images_.Width();
        drawHeight_ = images_.Height();
        ResizeKeepingPlace(drawWidth_, drawHeight_);
        SetOwnerDrawn();
    }
    return 1;
}

wxPoint CZyBTButton::CaptionOrigin(const wxSize& textSize, bool selected) const {
    // Without a picture the drawing size stays 0; the caption is then centred on the window.
    int width = stretch_ ? drawWidth_ : images_.Width();
    int height = stretch_ ? drawHeight_ : images_.Height();
    if (width == 0 || height == 0) {
        width = GetClientSize().x;
        height = GetClientSize().y;
    }
    wxPoint origin((width - textSize.x) / 2, (height - textSize.y) / 2);
    if (selected) origin += wxPoint(1, 1);
    return origin;
}

void CZyBTButton::DrawFace(wxDC& dc, const wxImage& background, int slot) {
    if (images_.IsLoaded(StateImageSet::Normal)) {
        wxImage picture = images_.Image(slot);
        if (stretch_) picture = SkinPixels::StretchHorizontally(picture, drawWidth_);
        if (images_.HasAlpha()) {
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
        dc.DrawText(text, at + wxPoint(1, 1));
        dc.SetTextForeground(wxColour(0x99, 0x99, 0x99));
    }
    dc.DrawText(text, at);
}
