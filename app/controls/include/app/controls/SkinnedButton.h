#pragma once

#include "app/controls/ButtonKeys.h"
#include "app/controls/StateImageSet.h"

#include <wx/control.h>

namespace zy {

// What the two skinned push buttons share: the state pictures, hover and focus, the pressed look of
// mouse and Space, clicks reported as wxEVT_BUTTON, and the dialog keyboard work (ButtonKeys).
class SkinnedButton : public wxControl {
public:
    SkinnedButton();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = {},
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }
    bool HasTransparentBackground() override { return true; }

    // The slot the button shows now.
    int CurrentSlot() const;
    // The slot it would show without the focus: when it is the same, a dotted frame shows the focus.
    int SlotWithoutFocus() const;
    bool IsHover() const { return m_hover; }
    bool HasFocusFlag() const { return m_focus; }
    bool IsSelected() const { return (m_mouseDown && m_mouseInside) || m_spaceDown; }

protected:
    // Its own or its parent's enabling changed the face. Not on every Enable: update events enable
    // the button again at each idle, and a repaint each time would never end.
    void DoEnable(bool enable) override;
    // Draws the face into dc (client-sized, already holding what lies behind the button).
    virtual void DrawFace(wxDC& dc, const wxImage& background, int slot) = 0;
    virtual bool Latched() const { return false; }
    // A key for the button's own use before the dialog keyboard work; true: handled.
    virtual bool OwnKey(wxKeyEvent& event) {
        (void)event;
        return false;
    }
    void ResizeKeepingPlace(int width, int height);
    // Whether what the last click opened is still up (a list below the button): the button's tip
    // stays away until it ends, or the tip would come up over it.
    virtual bool ClickStillOpen() const { return false; }
    // What the click opened has ended: the tip back (unless one was set meanwhile), and the hover
    // look as the pointer's place now says, since the button heard no leave while it was up.
    void ClickEnded();
    // Switches from the template look to the pictures (the owner-drawn style).
    void SetOwnerDrawn() { m_ownerDrawn = true; }

    StateImageSet m_images;
    bool m_focusShowsHover = true;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // Focus to the next or previous control of the dialog, as Tab and Shift+Tab move it.
    void MoveFocus(bool forward);
    void Act(ButtonKeys::Action action, wxKeyEvent& event);
    void Click();
    // Where the pointer is now, for the hover look when no crossing was heard.
    bool PointerInside() const;
    wxSize DoGetBestSize() const override;

    ButtonKeys m_keys;
    wxString m_heldTip;
    bool m_hover = false;
    bool m_focus = false;
    bool m_mouseDown = false;
    bool m_mouseInside = false;
    bool m_spaceDown = false;
    bool m_ownerDrawn = false;
};

} // namespace zy
