/*
 * Shows one of three bitmaps as a radio button and reports a click or the space key as
 * wxEVT_RADIOBUTTON. Input does not change the checked state: the picture switches only when
 * SetValue is called, so whoever handles the event has to set the new values, including clearing
 * the other buttons of a group.
 */
#include "app/measure/window/LensRadio.h"

#include "app/controls/PngResource.h"

#include <wx/dcbuffer.h>
#include <wx/pen.h>

namespace zy {

namespace {
wxBitmap Picture(unsigned id) {
    wxImage image;
    LoadPngResource(image, id, false);
    // A picture that did not load becomes an invalid bitmap, which OnPaint leaves out; the focus
    // frame is still drawn.
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
} // namespace

LensRadio::LensRadio(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS), m_unchecked(Picture(3265)),
      m_checkedPicture(Picture(3266)), m_disabled(Picture(3267)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &LensRadio::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &LensRadio::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &LensRadio::OnKeyDown, this);
    // Gaining and losing focus share one handler, because both only need a repaint to add or
    // remove the dotted frame.
    Bind(wxEVT_SET_FOCUS, &LensRadio::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &LensRadio::OnFocus, this);
}

void LensRadio::SetValue(bool checked) {
    if (checked == m_checked) return;
    m_checked = checked;
    Refresh();
}

void LensRadio::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Disabled wins over checked: a disabled button looks the same in both states.
    const wxBitmap& picture = !IsEnabled() ? m_disabled : m_checked ? m_checkedPicture : m_unchecked;
    if (picture.IsOk()) {
        const wxSize size = GetClientSize();
        dc.DrawBitmap(picture, (size.x - picture.GetWidth()) / 2, (size.y - picture.GetHeight()) / 2, true);
    }
    if (HasFocus()) {
        dc.SetPen(wxPen(wxColour(0x66, 0x66, 0x66), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(GetClientRect());
    }
}

void LensRadio::Report() {
    wxCommandEvent event(wxEVT_RADIOBUTTON, GetId());
    event.SetEventObject(this);
    // The value is 1 even if the button was already checked, so handlers can get repeated reports
    // for the same choice.
    event.SetInt(1);
    ProcessWindowEvent(event);
}

void LensRadio::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (!IsEnabled() || !GetClientRect().Contains(event.GetPosition())) return;
    SetFocus();
    Report();
}

void LensRadio::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled()) {
        // Space is consumed here; other keys are skipped so that their default handling goes on.
        Report();
        return;
    }
    event.Skip();
}

void LensRadio::OnFocus(wxFocusEvent& event) {
    event.Skip();
    Refresh();
}

} // namespace zy
