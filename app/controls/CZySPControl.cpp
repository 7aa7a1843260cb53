/*
 * Draws a spin button split into an upper and a lower half and turns presses into wxSpinEvents.
 * The mouse handlers keep the hover, pressed and upper-half flags; CurrentSlot passes them to
 * SpinLook::Choose to pick the picture, and Step takes its direction from the upper-half flag. A
 * press steps at once, then a timer repeats the step until the button is released or the capture
 * is lost.
 */
#include "app/controls/CZySPControl.h"

#include "app/controls/PngResource.h"
#include "app/controls/SkinPixels.h"

#include <wx/dcbuffer.h>
#include <wx/spinbutt.h>

#include <algorithm>

namespace zy {

bool CZySPControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // wxAutoBufferedPaintDC in OnPaint relies on this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    m_repeat.SetOwner(this);
    Bind(wxEVT_PAINT, &CZySPControl::OnPaint, this);
    Bind(wxEVT_MOTION, &CZySPControl::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &CZySPControl::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZySPControl::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CZySPControl::OnDown, this);
    // The second press of a quick pair arrives as a double click, so without this binding it would
    // not step.
    Bind(wxEVT_LEFT_DCLICK, &CZySPControl::OnDown, this);
    Bind(wxEVT_LEFT_UP, &CZySPControl::OnUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZySPControl::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CZySPControl::OnRepeat, this);
    return true;
}

int CZySPControl::LoadImages() {
    for (std::size_t slot = 0; slot < m_pictures.size(); ++slot) {
        LoadPngResource(m_pictures[slot], SpinLook::kPictures[slot], false);
        m_loaded[slot] = m_pictures[slot].IsOk();
    }
    Refresh();
    return 1;
}

void CZySPControl::SetRange(int min, int max) {
    // Reversed bounds are swapped: SetRange(10, 0) gives 0 to 10, so std::clamp never gets a low
    // bound above the high one.
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    m_value = std::clamp(m_value, m_min, m_max);
}

void CZySPControl::SetValue(int value) {
    m_value = std::clamp(value, m_min, m_max);
}

int CZySPControl::CurrentSlot() const {
    SpinLook::Inputs in;
    in.disabled = !IsEnabled();
    in.pressed = m_pressed;
    in.hover = m_hover;
    in.upperHalf = m_upper;
    in.loaded = m_loaded;
    return SpinLook::Choose(in);
}

int CZySPControl::NextValue(int value, bool up, int min, int max, bool wrap) {
    // For 0 to 10 with wrap, up from 10 gives 0 and down from 0 gives 10. Without wrap both stay
    // where they are.
    if (wrap && up && value >= max) return min;
    if (wrap && !up && value <= min) return max;
    return std::clamp(value + (up ? 1 : -1), min, max);
}

void CZySPControl::StepOnce(bool up) {
    if (!IsEnabled()) return;
    // Step reads its direction from m_upper, so the half under the mouse is saved here and put
    // back afterwards.
    const bool upper = m_upper;
    m_upper = up;
    Step();
    m_upper = upper;
}

void CZySPControl::Step() {
    wxSpinEvent step(m_upper ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    step.SetEventObject(this);
    const int next = NextValue(m_value, m_upper, m_min, m_max, m_wrap);
    step.SetPosition(next);
    // A handler can veto the step while m_value is still the old value; the event carries the
    // proposed one.
    if (ProcessWindowEvent(step) && !step.IsAllowed()) return;
    if (next == m_value) return;
    m_value = next;
    wxSpinEvent changed(wxEVT_SPIN, GetId());
    changed.SetEventObject(this);
    changed.SetPosition(m_value);
    ProcessWindowEvent(changed);
}

void CZySPControl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxImage& picture = m_pictures[CurrentSlot()];
    if (picture.IsOk() && size.x > 0 && size.y > 0)
        dc.DrawBitmap(wxBitmap(SkinPixels::ScaleKeepingEdges(picture, size)), 0, 0);
}

void CZySPControl::OnMotion(wxMouseEvent& event) {
    m_hover = true;
    // This also runs during a press, so dragging to the other half reverses the repeats that
    // follow.
    m_upper = event.GetY() < GetClientSize().y / 2;
    Refresh();
    event.Skip();
}

void CZySPControl::OnEnter(wxMouseEvent& event) {
    m_hover = true;
    m_upper = event.GetY() < GetClientSize().y / 2;
    Refresh();
    event.Skip();
}

void CZySPControl::OnLeave(wxMouseEvent& event) {
    m_hover = false;
    Refresh();
    event.Skip();
}

void CZySPControl::OnDown(wxMouseEvent& event) {
    if (!IsEnabled()) return;
    m_pressed = true;
    m_upper = event.GetY() < GetClientSize().y / 2;
    if (!HasCapture()) CaptureMouse();
    Refresh();
    Step();
    // The first repeat comes after 400 ms, later ones after 60 ms. If the button went up while
    // Step's handlers ran, OnRepeat finds m_pressed false and does not start the timer again.
    m_repeat.StartOnce(400);
}

void CZySPControl::OnUp(wxMouseEvent&) {
    m_pressed = false;
    m_repeat.Stop();
    if (HasCapture()) ReleaseMouse();
    Refresh();
}

void CZySPControl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_pressed = false;
    m_repeat.Stop();
    Refresh();
}

void CZySPControl::OnRepeat(wxTimerEvent&) {
    if (!m_pressed) return;
    Step();
    m_repeat.StartOnce(60);
}

} // namespace zy
