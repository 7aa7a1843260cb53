#pragma once

#include "app/controls/ButtonKeys.h"
#include "app/controls/StateImageSet.h"

#include <wx/control.h>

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
    bool IsHover() const { return hover_; }
    bool HasFocusFlag() const { return focus_; }
    bool IsSelected() const { return (mouseDown_ && mouseInside_) || spaceDown_; }

protected:
    // Draws the face into dc (client-sized, already holding what lies behind the button).
    virtual void DrawFace(wxDC& dc, const wxImage& background, int slot) = 0;
    virtual bool Latched() const { return false; }
    void ResizeKeepingPlace(int width, int height);
    // Switches from the template look to the pictures (the owner-drawn style).
    void SetOwnerDrawn() { ownerDrawn_ = true; }

    StateImageSet images_;
    bool focusShowsHover_ = true;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void Act(ButtonKeys::Action action, wxKeyEvent& event);
    void Click();
    wxSize DoGetBestSize() const override;

    ButtonKeys keys_;
    bool hover_ = false;
    bool focus_ = false;
    bool mouseDown_ = false;
    bool mouseInside_ = false;
    bool spaceDown_ = false;
    bool ownerDrawn_ = false;
};
