#pragma once

#include "app/controls/StateImageSet.h"

#include <wx/control.h>

namespace zy {

// What the skinned check box and radio button share: the state picture at the left edge, vertically
// centred, over what lies behind the control, the caption (or an icon) after it in dark grey, the
// dotted focus box, and the pressed look while the mouse button is held on it.
class SkinnedToggle : public wxControl {
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size);

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }
    bool HasTransparentBackground() override { return true; }

    int TextGap() const { return m_textGap; }
    void SetTextGap(int gap) {
        m_textGap = gap;
        Refresh();
    }
    // The pictures drawn for 96 dpi enlarged by textDpi / 96, to stand beside a larger caption.
    void ScalePictures(int textDpi);
    int PictureWidth() const { return m_images.Width(); }
    int PictureHeight() const { return m_images.Height(); }
    // The slot drawn now (0 unchecked, 1 checked, 3 disabled).
    int CurrentSlot() const;
    // The picture drawn now: the slot's, except that a disabled control that is checked shows its
    // checked picture greyed, so that a disabled choice still tells which way it stands.
    wxImage CurrentPicture() const;
    bool IsHeld() const { return m_held; }
    bool HasFocusFlag() const { return m_focus; }
    // Where the focus outline goes, before widening (the caption, the icon or the picture).
    wxRect FocusBox(const wxSize& textSize) const;

protected:
    // Repainted when its enabling (or its parent's) changed, not at every update event's Enable.
    void DoEnable(bool enable) override {
        wxControl::DoEnable(enable);
        Refresh();
    }
    virtual bool Checked() const = 0;
    // The control's press, release over it, Space down and Space up.
    virtual void Pressed() = 0;
    virtual void Released() {}
    virtual bool SpaceDown() = 0; // true: consumed
    virtual void SpaceUp() = 0;
    virtual bool ShowsFocusWithoutText() const { return true; }
    // A key down for the toggle's own use before Space; true: handled.
    virtual bool OwnKeyDown(wxKeyEvent& event) {
        (void)event;
        return false;
    }

    void LoadPictures(unsigned unchecked, unsigned checked, unsigned disabled);
    void SendCommand(wxEventType type);

    StateImageSet m_images;
    wxImage m_icon;
    bool m_iconMode = false;
    int m_textGap = 8;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    wxSize DoGetBestSize() const override;

    bool m_held = false;
    bool m_focus = false;
};

} // namespace zy
