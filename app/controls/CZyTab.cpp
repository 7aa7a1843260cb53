/*
 * Draws a tab button in layers: background, state picture, a white bottom line in some states,
 * icon, focus frame and caption. The load methods fill the picture sets, ScalePictures enlarges
 * them for higher text resolutions, and CaptureBackground copies what lies behind the tab.
 * DrawFace asks TabButtonLayout for the state and picture slot, and prefers the captured
 * background to the one it is given. ScalePictures works on what is already loaded, so loading
 * comes first.
 */
#include "app/controls/CZyTab.h"

#include "app/controls/FocusFrame.h"

#include "app/controls/PngResource.h"
#include "app/controls/SkinPixels.h"
#include "app/controls/TabButtonLayout.h"

#include <wx/dcmemory.h>

namespace zy {

int CZyTab::LoadImages(unsigned normal, unsigned selected, unsigned hover, unsigned disabled) {
    m_images.Load(normal, selected, hover, disabled);
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        ResizeKeepingPlace(m_images.Width(), m_images.Height());
        SetOwnerDrawn();
    }
    return 1;
}

int CZyTab::LoadIconImages(int iconX, unsigned normal, unsigned selected, unsigned disabled) {
    m_iconX = iconX;
    const unsigned ids[4] = {normal, selected, 0, disabled};
    for (int i = 0; i < 4; ++i) {
        m_icons[i] = wxImage();
        // Id 0 leaves the slot empty. Slot 2 has no id of its own, so DrawFace uses icon 0 for
        // state 2.
        if (ids[i] == 0) continue;
        LoadPngResource(m_icons[i], ids[i], false);
        if (m_icons[i].IsOk()) {
            // The size kept is that of the last icon that loaded; DrawFace uses this width to
            // place the caption.
            m_iconWidth = m_icons[i].GetWidth();
            m_iconHeight = m_icons[i].GetHeight();
        }
    }
    Refresh();
    return 1;
}

void CZyTab::ScalePictures(int textDpi) {
    // 96 is the unscaled resolution, and nothing is ever scaled down. Icons are scaled in place
    // from their present size: one 20 wide becomes 30 at 144, and a second call at 144 would make
    // it 45.
    if (textDpi <= 96 || !m_images.IsLoaded(StateImageSet::Normal)) return;
    m_images.Rescale(wxSize(m_images.Width() * textDpi / 96, m_images.Height() * textDpi / 96));
    for (wxImage& icon : m_icons)
        if (icon.IsOk())
            icon.Rescale(icon.GetWidth() * textDpi / 96, icon.GetHeight() * textDpi / 96,
                         wxIMAGE_QUALITY_HIGH);
    m_iconX = m_iconX * textDpi / 96;
    m_iconWidth = m_iconWidth * textDpi / 96;
    m_iconHeight = m_iconHeight * textDpi / 96;
    ResizeKeepingPlace(m_images.Width(), m_images.Height());
    // The captured copy was made for the old size, so DrawFace ignores it until CaptureBackground
    // runs again.
    m_supplied = false;
    Refresh();
}

void CZyTab::CaptureBackground(wxDC& dc, int x, int y) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!m_background.IsOk() || m_background.GetSize() != size) m_background = wxBitmap(size);
    wxMemoryDC copy(m_background);
    copy.Blit(0, 0, size.x, size.y, &dc, x, y);
    copy.SelectObject(wxNullBitmap);
    m_supplied = true;
    Refresh();
}

bool CZyTab::OwnKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_SPACE || !m_notifyWindow) return false;
    // Space is claimed on the other key events too, but the command goes out only on release, so
    // holding the key down sends one command, not a stream of them.
    if (event.GetEventType() == wxEVT_KEY_UP) {
        wxCommandEvent command(wxEVT_BUTTON, m_notifyId);
        command.SetEventObject(this);
        m_notifyWindow->ProcessWindowEvent(command);
    }
    return true;
}

void CZyTab::DrawFace(wxDC& dc, const wxImage& provided, int) {
    const wxSize size = GetClientSize();
    wxImage background = provided;
    if (m_supplied && m_background.IsOk()) {
        background = m_background.ConvertToImage();
        dc.DrawBitmap(m_background, 0, 0);
    }
    const int state =
        TabButtonLayout::State(!IsEnabled(), IsSelected(), m_selected, IsHover(), HasFocusFlag());
    int slot = TabButtonLayout::PictureSlot(state, IsHover());
    if (!m_images.IsLoaded(slot)) slot = StateImageSet::Normal;
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        wxImage picture = m_images.Image(slot);
        if (m_images.HasAlpha()) {
            dc.DrawBitmap(wxBitmap(SkinPixels::BlendOver(picture, background)), 0, 0);
        } else {
            // When the set reports no alpha, the picture has to cover the background fully, so its
            // own alpha channel is removed before drawing.
            if (picture.HasAlpha()) picture.ClearAlpha();
            dc.DrawBitmap(wxBitmap(picture), 0, 0);
        }
    }
    if (TabButtonLayout::OpenBottomRow(state, TabButtonLayout::PictureSlot(state, IsHover()))) {
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(0, size.y - 1, size.x - 1, size.y - 1);
    }
    const int iconSlot = m_icons[state].IsOk() ? state : 0;
    const bool iconDrawn = m_icons[iconSlot].IsOk();
    if (iconDrawn) {
        const wxImage& icon = m_icons[iconSlot];
        const int y = (size.y - icon.GetHeight()) / 2;
        // a 32-bit icon is blended by its alpha, a 24-bit one copied
        dc.DrawBitmap(wxBitmap(icon), m_iconX, y);
    }
    // the current tab's picture is the same with and without the keyboard: a frame marks it
    if (HasFocusFlag() && state != 2 && size.x >= 8 && size.y >= 8)
        DrawFocusFrame(dc, wxRect(size).Deflate(2));
    const wxString text = GetLabel();
    if (text.empty()) return;
    const wxSize extent = dc.GetTextExtent(text);
    const int x = TabButtonLayout::CaptionX(iconDrawn, m_iconWidth, m_iconX, size.x, extent.x, IsSelected());
    // The caption of a selected tab sits one pixel lower.
    const int y = (size.y - extent.y) / 2 + (IsSelected() ? 1 : 0);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A disabled caption looks engraved: a white copy one pixel down and right, then the grey text
    // over it, so the order matters. An enabled caption uses the text colour already set on the
    // DC.
    if (!IsEnabled()) {
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, x + 1, y + 1);
        dc.SetTextForeground(wxColour(0x99, 0x99, 0x99));
    }
    dc.DrawText(text, x, y);
}

} // namespace zy
