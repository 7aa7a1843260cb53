#include "app/controls/SkinnedButton.h"

#include "app/controls/BackgroundProvider.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/renderer.h>

SkinnedButton::SkinnedButton() = default;

bool SkinnedButton::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetLabel(label);
    Bind(wxEVT_PAINT, &SkinnedButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SkinnedButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_DCLICK, &SkinnedButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &SkinnedButton::OnMouseUp, this);
    Bind(wxEVT_MOTION, &SkinnedButton::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &SkinnedButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &SkinnedButton::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SkinnedButton::OnCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &SkinnedButton::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &SkinnedButton::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &SkinnedButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &SkinnedButton::OnKeyUp, this);
    return true;
}

bool SkinnedButton::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    if (!enable) {
        mouseDown_ = spaceDown_ = false;
        if (HasCapture()) ReleaseMouse();
    }
    Refresh();
    return changed;
}

int SkinnedButton::CurrentSlot() const {
    StateImageSet::Inputs in;
    in.disabled = !IsEnabled();
    in.selected = IsSelected();
    in.latched = Latched();
    in.hover = hover_;
    in.focus = focus_;
    in.focusShowsHover = focusShowsHover_;
    return images_.Choose(in);
}

void SkinnedButton::ResizeKeepingPlace(int width, int height) {
    SetSize(wxRect(GetPosition(), wxSize(width, height)));
    SetMinSize(wxSize(width, height));
    Refresh();
}

wxSize SkinnedButton::DoGetBestSize() const {
    if (images_.Width() > 0) return wxSize(images_.Width(), images_.Height());
    return wxControl::DoGetBestSize();
}

void SkinnedButton::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    BackgroundProvider::PaintBehind(*this, dc);
    if (!ownerDrawn_) {
        // Before LoadImages the button still has its template look.
        int flags = IsEnabled() ? 0 : int(wxCONTROL_DISABLED);
        if (IsSelected()) flags |= wxCONTROL_PRESSED;
        if (hover_) flags |= wxCONTROL_CURRENT;
        wxRendererNative::Get().DrawPushButton(this, dc, wxRect(size), flags);
        dc.SetFont(GetFont());
        dc.DrawLabel(GetLabel(), wxRect(size), wxALIGN_CENTER);
    } else {
        dc.SelectObject(wxNullBitmap);
        wxImage background = buffer.ConvertToImage();
        dc.SelectObject(buffer);
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        DrawFace(dc, background, CurrentSlot());
    }
    dc.SelectObject(wxNullBitmap);
    paint.DrawBitmap(buffer, 0, 0);
}

void SkinnedButton::OnMouseDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    mouseDown_ = mouseInside_ = true;
    if (!HasCapture()) CaptureMouse();
    if (FindFocus() != this) SetFocus();
    Refresh();
}

void SkinnedButton::OnMouseUp(wxMouseEvent&) {
    if (!mouseDown_) return;
    const bool inside = mouseInside_;
    mouseDown_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    if (inside && IsEnabled()) Click();
}

void SkinnedButton::OnMotion(wxMouseEvent& event) {
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (mouseDown_ && inside != mouseInside_) {
        mouseInside_ = inside;
        Refresh();
    }
    if (!hover_ && inside) {
        hover_ = true;
        Refresh();
    }
    event.Skip();
}

void SkinnedButton::OnEnter(wxMouseEvent& event) {
    hover_ = true;
    if (mouseDown_) mouseInside_ = true;
    Refresh();
    event.Skip();
}

void SkinnedButton::OnLeave(wxMouseEvent& event) {
    hover_ = false;
    if (mouseDown_) mouseInside_ = false;
    Refresh();
    event.Skip();
}

void SkinnedButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    mouseDown_ = false;
    Refresh();
}

void SkinnedButton::OnSetFocus(wxFocusEvent&) {
    focus_ = true;
    Refresh();
}

void SkinnedButton::OnKillFocus(wxFocusEvent&) {
    focus_ = false;
    spaceDown_ = false;
    Refresh();
}

void SkinnedButton::OnKeyDown(wxKeyEvent& event) {
    Act(keys_.KeyDown(event.GetKeyCode(), wxDynamicCast(GetParent(), wxDialog) != nullptr), event);
}

void SkinnedButton::OnKeyUp(wxKeyEvent& event) {
    Act(keys_.KeyUp(event.GetKeyCode(), event.ShiftDown(), wxDynamicCast(GetParent(), wxDialog) != nullptr),
        event);
}

void SkinnedButton::Act(ButtonKeys::Action action, wxKeyEvent& event) {
    switch (action) {
    case ButtonKeys::Action::Consume:
        return;
    case ButtonKeys::Action::NextControl:
        Navigate(wxNavigationKeyEvent::IsForward);
        return;
    case ButtonKeys::Action::PreviousControl:
        Navigate(wxNavigationKeyEvent::IsBackward);
        return;
    case ButtonKeys::Action::Click:
        if (IsEnabled()) Click();
        return;
    case ButtonKeys::Action::Cancel: {
        auto* dialog = wxDynamicCast(GetParent(), wxDialog);
        int cancelId = dialog->GetEscapeId();
        if (cancelId == wxID_ANY || cancelId == wxID_NONE) cancelId = wxID_CANCEL;
        wxCommandEvent cancel(wxEVT_BUTTON, cancelId);
        cancel.SetEventObject(dialog);
        dialog->ProcessWindowEvent(cancel);
        return;
    }
    case ButtonKeys::Action::Default:
        break;
    }
    // Space: the pressed look while held, a click on release.
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled()) {
        if (event.GetEventType() == wxEVT_KEY_DOWN) {
            if (!spaceDown_) {
                spaceDown_ = true;
                Refresh();
            }
        } else if (spaceDown_) {
            spaceDown_ = false;
            Refresh();
            Click();
        }
        return;
    }
    event.Skip();
}

void SkinnedButton::Click() {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}
