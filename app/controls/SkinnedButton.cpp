#include "app/controls/SkinnedButton.h"

#include "app/controls/BackgroundProvider.h"
#include "app/controls/FocusFrame.h"
#include "app/controls/TabStops.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/renderer.h>
#include <wx/tooltip.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <vector>

namespace zy {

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
    Bind(wxEVT_IDLE, &SkinnedButton::OnIdle, this);
    return true;
}

bool SkinnedButton::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    if (!enable) {
        m_mouseDown = m_spaceDown = false;
        if (HasCapture()) ReleaseMouse();
    }
    return changed;
}

void SkinnedButton::DoEnable(bool enable) {
    wxControl::DoEnable(enable);
    // A disabled button hears no leave: disabled under the pointer and enabled again once the pointer
    // has gone, it kept its hover look. The look comes from where the pointer is now.
    m_hover = enable && PointerInside();
    Refresh();
}

int SkinnedButton::CurrentSlot() const {
    StateImageSet::Inputs in;
    in.disabled = !IsEnabled();
    in.selected = IsSelected();
    in.latched = Latched();
    in.hover = m_hover;
    in.focus = m_focus;
    in.focusShowsHover = m_focusShowsHover;
    return m_images.Choose(in);
}

void SkinnedButton::ResizeKeepingPlace(int width, int height) {
    SetSize(wxRect(GetPosition(), wxSize(width, height)));
    SetMinSize(wxSize(width, height));
    Refresh();
}

int SkinnedButton::SlotWithoutFocus() const {
    StateImageSet::Inputs in;
    in.disabled = !IsEnabled();
    in.selected = IsSelected();
    in.latched = Latched();
    in.hover = m_hover;
    in.focus = false;
    in.focusShowsHover = m_focusShowsHover;
    return m_images.Choose(in);
}

wxSize SkinnedButton::DoGetBestSize() const {
    if (m_images.Width() > 0) return wxSize(m_images.Width(), m_images.Height());
    return wxControl::DoGetBestSize();
}

void SkinnedButton::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    BackgroundProvider::PaintBehind(*this, dc);
    if (!m_ownerDrawn) {
        // Before LoadImages the button still has its template look.
        int flags = IsEnabled() ? 0 : int(wxCONTROL_DISABLED);
        if (IsSelected()) flags |= wxCONTROL_PRESSED;
        if (m_hover) flags |= wxCONTROL_CURRENT;
        if (m_focus) flags |= wxCONTROL_FOCUSED;
        wxRendererNative::Get().DrawPushButton(this, dc, wxRect(size), flags);
        dc.SetFont(GetFont());
        dc.DrawLabel(GetLabel(), wxRect(size), wxALIGN_CENTER);
    } else {
        dc.SelectObject(wxNullBitmap);
        wxImage background = buffer.ConvertToImage();
        dc.SelectObject(buffer);
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        const int slot = CurrentSlot();
        DrawFace(dc, background, slot);
        // a face whose pictures do not show the focus gets the frame
        if (m_focus && slot == SlotWithoutFocus() && size.x >= 8 && size.y >= 8)
            DrawFocusFrame(dc, wxRect(size).Deflate(2));
    }
    dc.SelectObject(wxNullBitmap);
    paint.DrawBitmap(buffer, 0, 0);
}

void SkinnedButton::OnMouseDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    m_mouseDown = m_mouseInside = true;
    if (!HasCapture()) CaptureMouse();
    if (FindFocus() != this) SetFocus();
    Refresh();
}

void SkinnedButton::OnMouseUp(wxMouseEvent&) {
    if (!m_mouseDown) return;
    const bool inside = m_mouseInside;
    m_mouseDown = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    if (inside && IsEnabled()) Click();
}

void SkinnedButton::OnMotion(wxMouseEvent& event) {
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (m_mouseDown && inside != m_mouseInside) {
        m_mouseInside = inside;
        Refresh();
    }
    if (!m_hover && inside) {
        m_hover = true;
        Refresh();
    }
    event.Skip();
}

void SkinnedButton::OnEnter(wxMouseEvent& event) {
    m_hover = true;
    if (m_mouseDown) m_mouseInside = true;
    Refresh();
    event.Skip();
}

void SkinnedButton::OnLeave(wxMouseEvent& event) {
    m_hover = false;
    if (m_mouseDown) m_mouseInside = false;
    Refresh();
    event.Skip();
}

void SkinnedButton::OnIdle(wxIdleEvent& event) {
    // A leave can be lost: while a modal dialog opened by a key holds the grab, the toolkit sends the
    // pointer's crossing to the dialog. Whatever moves the pointer wakes the idle, which looks.
    if (m_hover && !PointerInside()) {
        m_hover = false;
        Refresh();
    }
    event.Skip();
}

bool SkinnedButton::PointerInside() const {
    return IsShownOnScreen() && GetScreenRect().Contains(wxGetMousePosition());
}

void SkinnedButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_mouseDown = false;
    Refresh();
}

void SkinnedButton::OnSetFocus(wxFocusEvent&) {
    m_focus = true;
    Refresh();
}

void SkinnedButton::OnKillFocus(wxFocusEvent&) {
    m_focus = false;
    m_spaceDown = false;
    Refresh();
}

void SkinnedButton::OnKeyDown(wxKeyEvent& event) {
    if (OwnKey(event)) return;
    Act(m_keys.KeyDown(event.GetKeyCode(), dynamic_cast<wxDialog*>(GetParent()) != nullptr,
                       dynamic_cast<wxDialog*>(wxGetTopLevelParent(this)) != nullptr),
        event);
}

void SkinnedButton::OnKeyUp(wxKeyEvent& event) {
    if (OwnKey(event)) return;
    Act(m_keys.KeyUp(event.GetKeyCode(), event.ShiftDown(), dynamic_cast<wxDialog*>(GetParent()) != nullptr),
        event);
}

void SkinnedButton::Act(ButtonKeys::Action action, wxKeyEvent& event) {
    switch (action) {
    case ButtonKeys::Action::Consume:
        return;
    case ButtonKeys::Action::NextControl:
        MoveFocus(true);
        return;
    case ButtonKeys::Action::PreviousControl:
        MoveFocus(false);
        return;
    case ButtonKeys::Action::Click:
        if (IsEnabled()) Click();
        return;
    case ButtonKeys::Action::Cancel: {
        auto* dialog = dynamic_cast<wxDialog*>(GetParent());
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
            if (!m_spaceDown) {
                m_spaceDown = true;
                Refresh();
            }
        } else if (m_spaceDown) {
            m_spaceDown = false;
            Refresh();
            Click();
        }
        return;
    }
    event.Skip();
}

void SkinnedButton::MoveFocus(bool forward) {
    if (dynamic_cast<wxDialog*>(GetParent()) != nullptr) {
        Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
        return;
    }
    // On a dialog's page the toolkit's move ends on the page itself, where no control has the keys:
    // the next stop in the dialog's Tab order instead.
    wxWindow* top = wxGetTopLevelParent(this);
    std::vector<wxWindow*> stops;
    CollectTabStops(top, stops);
    const int at = StopHolding(stops, this, top);
    if (at < 0 || stops.size() < 2) return;
    const int count = static_cast<int>(stops.size());
    FocusTabStop(stops[static_cast<std::size_t>((at + (forward ? 1 : count - 1)) % count)]);
}

void SkinnedButton::Click() {
    // The tip is put away while the command runs: a dialog it opens takes the pointer without a
    // leave, and the tip would stay drawn over the window after that dialog closes. It comes back
    // unless the command gave the button another, once what the command opened has ended.
    if (const wxString tip = GetToolTipText(); !tip.empty()) {
        m_heldTip = tip;
        UnsetToolTip();
    }
    wxWeakRef<SkinnedButton> self(this);
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
    if (!self || ClickStillOpen()) return;
    ClickEnded();
}

void SkinnedButton::ClickEnded() {
    if (!m_heldTip.empty() && GetToolTip() == nullptr) SetToolTip(m_heldTip);
    m_heldTip.clear();
    // Nor does the button hear the leave: the pointer that went with the dialog or list is looked for.
    const bool hover = PointerInside();
    if (hover != m_hover && (!hover || IsEnabled())) {
        m_hover = hover;
        Refresh();
    }
}

} // namespace zy
