/*
 * Shows a horizontal slider with a labelled scale and turns mouse and key input into thumb moves.
 * The handlers hand their input to m_model, which holds the range, labels, position and geometry,
 * and its answer decides whether to repaint, capture the mouse or notify. Painting and the button
 * handlers first bring the geometry up to date, so drawing and hit testing share the same numbers.
 * Moves during a drag or a held key only repaint; the owner hears through Notify once the button
 * or key is let go, or when the focus goes while the slider is still on screen.
 */
#include "app/controls/CZyYSlider.h"

#include "app/controls/PngResource.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace zy {

// Carries only the control's id and object, not the new value.
wxDEFINE_EVENT(EVT_ZY_VALUE_SLIDER_RELEASED, wxCommandEvent);

namespace {

constexpr unsigned kThumbId = 3243;

} // namespace

// If the base window can't be created, nothing is bound and false goes back to the caller.
bool CZyYSlider::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // wxWANTS_CHARS lets keys such as the arrows reach OnKeyDown instead of being used up by
    // dialog navigation.
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)) return false;
    // wxAutoBufferedPaintDC in OnPaint requires this style; the background is then filled by
    // PaintTo alone, which avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CZyYSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CZyYSlider::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CZyYSlider::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CZyYSlider::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZyYSlider::OnLeave, this);
    Bind(wxEVT_KEY_DOWN, &CZyYSlider::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CZyYSlider::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &CZyYSlider::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CZyYSlider::OnFocus, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZyYSlider::OnCaptureLost, this);
    return true;
}

// Returns 1 only when both images are usable. If the track fails, the thumb isn't tried and keeps
// whatever it held before.
int CZyYSlider::LoadImages(unsigned trackId) {
    LoadPngResource(m_track, trackId, false);
    if (!m_track.IsOk()) return 0;
    LoadPngResource(m_thumb, kThumbId, false);
    return m_thumb.IsOk() ? 1 : 0;
}

// Stores the limits only: there is no repaint here, unlike in SetPos.
void CZyYSlider::SetRange(int minimum, int maximum) {
    m_model.m_min = minimum;
    m_model.m_max = maximum;
}

void CZyYSlider::SetPos(int value) {
    m_model.SetPos(value);
    Refresh();
}

void CZyYSlider::EnsureGeometry() {
    // a slider laid out again (its page resized) places its track and thumb anew
    const wxSize size = GetClientSize();
    // Laying out only on a changed client size keeps this cheap enough to call from each paint and
    // click.
    if (m_model.GeometryValid() && m_model.m_width == size.x && m_model.m_height == size.y) return;
    // Without a thumb image a size of 17 by 38 stands in, so the model still has a thumb to place
    // and hit.
    m_model.SetGeometry(size.x, size.y, m_thumb.IsOk() ? m_thumb.GetWidth() : 17,
                        m_thumb.IsOk() ? m_thumb.GetHeight() : 38);
}

// Handlers run synchronously inside this call. With m_notify set the event goes to it alone;
// otherwise it takes the window's normal route.
void CZyYSlider::Notify() {
    wxCommandEvent event(EVT_ZY_VALUE_SLIDER_RELEASED, GetId());
    event.SetEventObject(this);
    if (m_notify)
        m_notify->ProcessEvent(event);
    else
        ProcessWindowEvent(event);
}

void CZyYSlider::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

// Draws into whatever DC it is given and fetches the geometry itself, so it doesn't depend on a
// paint event.
void CZyYSlider::PaintTo(wxDC& dc) {
    EnsureGeometry();
    const int W = m_model.m_width;
    const int H = m_model.m_height;
    const bool enabled = IsEnabled();
    dc.SetBackground(wxBrush(m_background));
    dc.Clear();
    if (m_track.IsOk()) {
        const int kw = m_track.GetWidth();
        const int kh = m_track.GetHeight();
        const int th = m_model.m_thumbHeight;
        // Centres the track on a thumb that ends 5 pixels above the bottom: with H 80, thumb
        // height 38 and track height 10, y is 80 - 24 - 5 = 51.
        const int y = H - (th + kh) / 2 - 5;
        dc.DrawBitmap(wxBitmap(m_track.GetSubImage(wxRect(0, 0, kw / 2, kh))), 20, y, true);
        const wxBitmap middle(m_track.GetSubImage(wxRect(kw / 3, 0, std::max(kw / 3, 1), kh)));
        // The middle third is tiled between the two halves. With kw 30 and W 203, tiles 10 wide
        // start at 35, 45 and so on to 165; the last runs to 175, and the right half, drawn
        // afterwards from 168, goes over the excess. The step of at least 1 keeps the loop moving
        // for a track under 3 pixels wide.
        for (int x = 20 + kw / 2; x < W - kw / 2 - 20; x += std::max(kw / 3, 1))
            dc.DrawBitmap(middle, x, y, true);
        dc.DrawBitmap(wxBitmap(m_track.GetSubImage(wxRect(kw / 2, 0, kw - kw / 2, kh))), W - kw / 2 - 20, y,
                      true);
    }
    dc.SetFont(GetFont());
    // A lambda because the scale is drawn at one of two moments: beneath the thumb when enabled,
    // over it when disabled.
    auto scale = [&] {
        dc.SetPen(wxPen(enabled ? wxColour(150, 150, 150) : wxColour(220, 220, 220), 1));
        dc.DrawLine(20, H - 42, W - 20, H - 42);
        for (const auto& label : m_model.m_labels) {
            // A negative position ends the list; labels after it aren't looked at.
            if (label.position < 0) break;
            const int x = m_model.TickX(label.position);
            // A value of -1 marks a plain tick: a shorter line and no text.
            if (label.value == -1) {
                dc.DrawLine(x, H - 42, x, H - 54);
                continue;
            }
            dc.DrawLine(x, H - 42, x, H - 57);
            const wxString text = wxString::FromUTF8(m_model.LabelText(label));
            const wxSize extent = dc.GetTextExtent(text);
            dc.SetTextForeground(enabled ? GetForegroundColour() : wxColour(160, 160, 160));
            dc.DrawText(text, m_model.LabelLeft(x, extent.x), H - 57 - extent.y);
        }
    };
    if (enabled) scale();
    if (m_thumb.IsOk()) {
        // Blend by the thumb's own alpha over what is drawn already; washed out when disabled.
        wxImage thumb = m_thumb.Copy();
        // The mix is with the flat m_background colour. For example, colour 200 over background
        // 100 at alpha 128 gives (200 * 128 + 100 * 127) / 255 = 150; disabled, that doubles to
        // 300 and is capped at 255.
        if (thumb.HasAlpha()) {
            const unsigned char* alpha = thumb.GetAlpha();
            unsigned char* rgb = thumb.GetData();
            const wxColour bg = m_background;
            for (int k = 0; k < thumb.GetWidth() * thumb.GetHeight(); ++k) {
                const int a = alpha[k];
                const int back[3] = {bg.Red(), bg.Green(), bg.Blue()};
                for (int c = 0; c < 3; ++c) {
                    int v = (rgb[3 * k + c] * a + back[c] * (255 - a)) / 255;
                    if (!enabled) v = std::min(255, v * 2);
                    rgb[3 * k + c] = static_cast<unsigned char>(v);
                }
            }
            // The alpha is already worked into the colours; left in place, DrawBitmap would apply
            // it a second time.
            thumb.ClearAlpha();
        }
        dc.DrawBitmap(wxBitmap(thumb), m_model.m_thumbLeft, m_model.m_thumbTop);
    }
    if (!enabled) scale();
    if (HasFocus()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(51, 153, 204), 1));
        dc.DrawRectangle(0, 0, W, H);
        dc.SetPen(wxPen(wxColour(48, 48, 48), 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(1, 1, W - 2, H - 2);
    }
}

void CZyYSlider::OnLeftDown(wxMouseEvent& event) {
    EnsureGeometry();
    SetFocus();
    // Capture is taken only for a press the model accepts, and never twice, since wxWidgets
    // asserts on a window capturing again.
    if (m_model.ButtonDown(event.GetX(), event.GetY()) && !HasCapture()) CaptureMouse();
}

void CZyYSlider::OnLeftUp(wxMouseEvent& event) {
    EnsureGeometry();
    const bool notify = m_model.ButtonUp(event.GetX(), event.GetY());
    // Capture is given back before Notify, so a handler that opens a dialog or another window
    // finds the mouse free.
    if (HasCapture()) ReleaseMouse();
    if (notify) {
        Refresh();
        Notify();
    }
}

void CZyYSlider::OnMotion(wxMouseEvent& event) {
    if (m_model.MouseMove(event.GetX())) Refresh();
}

void CZyYSlider::OnLeave(wxMouseEvent& event) {
    // A captured drag goes on outside the control.
    if (!HasCapture()) m_model.MouseLeave();
    event.Skip();
}

// Keys the model doesn't use are skipped on, so that others can still handle them.
void CZyYSlider::OnKeyDown(wxKeyEvent& event) {
    if (m_model.Key(event.GetKeyCode()))
        Refresh();
    else
        event.Skip();
}

void CZyYSlider::OnKeyUp(wxKeyEvent& event) {
    event.Skip();
    // what the keys moved the thumb to takes effect as a mouse release's does
    if (m_model.KeyReleased()) Notify();
}

void CZyYSlider::OnFocus(wxFocusEvent& event) {
    Refresh();
    event.Skip();
    // The key comes up in another window (Tab pressed before it was let go). Not while the window
    // goes (a dialog that ends): the owner may have stopped what the notification would start.
    if (event.GetEventType() == wxEVT_KILL_FOCUS && IsShownOnScreen() && m_model.KeyReleased()) Notify();
}

// wxWidgets demands a handler for this event from windows that capture the mouse. The capture is
// already gone, so ReleaseMouse must not be called; the drag just ends, without a notification.
void CZyYSlider::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_model.MouseLeave();
}

} // namespace zy
