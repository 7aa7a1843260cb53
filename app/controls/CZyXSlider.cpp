/*
 * Draws a vertical slider with a lower and an upper thumb over a tiled track with labelled ticks,
 * and lets the mouse drag the thumbs. RangeSliderModel holds the values, the geometry and the drag
 * state; the methods here pass it input and repaint. Geometry is worked out late: LoadImages and
 * SetHeight invalidate it, and EnsureGeometry fills it in before it is next used. Painting also
 * writes the two values into the buddy windows, and a finished drag sends EVT_ZY_SLIDER_DRAG_END.
 */
#include "app/controls/CZyXSlider.h"

#include "app/controls/FocusFrame.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/PngResource.h"
#include "app/controls/SkinPixels.h"
#include "app/controls/UiFont.h"
#include "app/controls/UserDecimal.h"
#include "app/controls/ZyEditBox.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

namespace zy {

wxDEFINE_EVENT(EVT_ZY_SLIDER_DRAG_END, wxCommandEvent);

namespace {
const wxColour kScale(204, 204, 204);
} // namespace

bool CZyXSlider::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetBackgroundColour(wxColour(0x66, 0x66, 0x66));
    // The parent receives the drag-end event unless m_notify is set to another window later.
    m_notify = parent;
    Bind(wxEVT_PAINT, &CZyXSlider::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CZyXSlider::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CZyXSlider::OnMouseUp, this);
    Bind(wxEVT_MOTION, &CZyXSlider::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZyXSlider::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZyXSlider::OnCaptureLost, this);
    // Losing the keyboard ends the drags; a click that gives it to the slider keeps the drag it
    // begins. Both repaint the focus frame.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Refresh(false);
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        m_model.EndDrags();
        Refresh(false);
        e.Skip();
    });
    return true;
}

int CZyXSlider::LoadImages(unsigned trackId) {
    LoadPngResource(m_track, trackId, false);
    // Loading stops with 0 at the first picture that fails. Earlier ones stay loaded, which is why
    // OnPaint tests each picture separately.
    if (!m_track.IsOk()) return 0;
    LoadPngResource(m_lowerThumb, kLowerThumb, false);
    if (!m_lowerThumb.IsOk()) return 0;
    LoadPngResource(m_upperThumb, kUpperThumb, false);
    if (!m_upperThumb.IsOk()) return 0;
    m_model.SetThumbSizes(m_lowerThumb.GetWidth(), m_lowerThumb.GetHeight(), m_upperThumb.GetWidth(),
                          m_upperThumb.GetHeight());
    // This makes EnsureGeometry run again, now with the new thumb sizes.
    m_model.InvalidateGeometry();
    Refresh();
    return 1;
}

void CZyXSlider::EnsureGeometry() {
    if (m_model.GeometryValid()) return;
    const wxSize size = GetClientSize();
    m_model.SetGeometry(size.x, size.y);
}

void CZyXSlider::SetLow(float value) {
    EnsureGeometry();
    m_model.SetLow(value);
    Refresh();
}

void CZyXSlider::SetHigh(float value) {
    EnsureGeometry();
    m_model.SetHigh(value);
    Refresh();
}

void CZyXSlider::SetRange(float newMin, float newMax) {
    EnsureGeometry();
    m_model.SetRange(newMin, newMax);
    Refresh();
}

void CZyXSlider::SetScaleTicks(const float* values, int count) {
    // A negative count acts as zero and clears the ticks. The values are copied, so the caller's
    // array need not outlive the call.
    m_ticks.assign(values, values + std::max(0, count));
    Refresh();
}

void CZyXSlider::SetHeight(int height) {
    // The new size is set before the geometry is invalidated, so that the next EnsureGeometry
    // reads the new client height.
    SetSize(wxSize(GetSize().x, height));
    m_model.InvalidateGeometry();
    Refresh();
}

// Writes the formatted value into a buddy window, in the way its type needs. OnPaint calls this on
// each repaint, so the text is compared first; writing it each time would cause needless updates
// and could disturb the cursor of an edit field.
void CZyXSlider::SetBuddyText(wxWindow* buddy, float value) {
    if (!buddy) return;
    const wxString text =
        wxString::FromUTF8(RangeSliderModel::Label(m_format, value, UserDecimal::Separator()));
    if (auto* edit = dynamic_cast<ZyEditBox*>(buddy)) {
        if (edit->GetValue() != text) edit->SetValue(text);
    } else if (auto* plain = dynamic_cast<wxTextCtrl*>(buddy)) {
        // Unlike SetValue, ChangeValue sends no text event, so the buddy does not report this as
        // typing.
        if (plain->GetValue() != text) plain->ChangeValue(text);
    } else if (buddy->GetLabel() != text) {
        buddy->SetLabel(text);
    }
}

void CZyXSlider::DrawThumb(wxDC& dc, const wxImage& background, const wxImage& thumb,
                           const RangeSliderModel::Thumb& at) {
    const wxRect area(at.left, at.top, thumb.GetWidth(), thumb.GetHeight());
    // Blending needs a piece of background as large as the thumb, and GetSubImage accepts only a
    // rectangle inside the image. A thumb that reaches over the edge is therefore drawn opaque, as
    // is one without alpha.
    if (thumb.HasAlpha() && wxRect(background.GetSize()).Contains(area)) {
        dc.DrawBitmap(wxBitmap(SkinPixels::BlendOver(thumb, background.GetSubImage(area))),
                      area.GetPosition());
    } else {
        wxImage opaque = thumb;
        if (opaque.HasAlpha()) opaque.ClearAlpha();
        dc.DrawBitmap(wxBitmap(opaque), area.GetPosition());
    }
}

void CZyXSlider::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    EnsureGeometry();
    const int w = m_model.Width(), h = m_model.Height();
    if (w <= 0 || h <= 0) return;
    wxBitmap buffer(w, h);
    wxMemoryDC dc(buffer);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const int w1 = m_lowerThumb.IsOk() ? m_lowerThumb.GetWidth() : 0;
    if (m_track.IsOk()) {
        wxImage track = m_track;
        if (track.HasAlpha()) track.ClearAlpha();
        const wxBitmap tile(track);
        dc.SetClippingRegion(0, 0, w, h - 1); // the tiles end at H - 1
        // With h at 100 and a track picture 40 high, tiles start at 0, 40 and 80, and the clipping
        // cuts the last one after row 98.
        for (int y = 0; y < h - 1; y += track.GetHeight())
            dc.DrawBitmap(tile, w1 / 2, y);
        dc.DestroyClippingRegion();
    }
    // With equal ends there is no scale to place the ticks on, so none are drawn.
    if (!m_ticks.empty() && m_model.Max() != m_model.Min()) {
        dc.SetPen(wxPen(kScale, 1));
        dc.SetFont(UiFont::Make(UiLanguage::English, -10, GetDPI().y));
        dc.SetTextForeground(kScale);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (float v : m_ticks) {
            const int y = m_model.TickY(v);
            dc.DrawLine(1, y, w1 + 1, y);
            const wxString label =
                wxString::FromUTF8(RangeSliderModel::Label(m_format, v, UserDecimal::Separator()));
            const wxSize extent = dc.GetTextExtent(label);
            // The label is centred on its tick: at y 50, text 12 high starts at 44.
            dc.DrawText(label, w1 + 6, y - extent.y / 2);
        }
    }
    // True for a positive or a negative scale, false for zero and for NaN, in which case no thumb
    // is drawn.
    const bool placed = m_model.ValuesPerPixel() > 0 || m_model.ValuesPerPixel() < 0;
    if (placed && (m_lowerThumb.IsOk() || m_upperThumb.IsOk())) {
        // The bitmap is taken out of the DC while its pixels are read. Both thumbs are blended
        // against this one picture of the track and ticks, made before either is drawn.
        dc.SelectObject(wxNullBitmap);
        const wxImage background = buffer.ConvertToImage();
        dc.SelectObject(buffer);
        if (m_lowerThumb.IsOk()) DrawThumb(dc, background, m_lowerThumb, m_model.Lower());
        if (m_upperThumb.IsOk()) DrawThumb(dc, background, m_upperThumb, m_model.Upper());
    }
    // The buddies are updated here and not in the setters, so they change at the next paint. A
    // slider with no width or height returns earlier and leaves them as they are.
    SetBuddyText(m_lowerBuddy, m_model.Low());
    SetBuddyText(m_upperBuddy, m_model.High());
    // light dots on the dark track while the slider has the keyboard
    if (HasFocus()) DrawFocusFrame(dc, wxRect(0, 0, w, h), *wxWHITE);
    dc.SelectObject(wxNullBitmap);
    paint.DrawBitmap(buffer, 0, 0);
}

void CZyXSlider::OnMouseDown(wxMouseEvent& event) {
    EnsureGeometry();
    const RangeSliderModel::Grab grab = m_model.Press(event.GetX(), event.GetY());
    auto clear = [](CZyCKBox* box, bool& automatic) {
        // Grabbing a thumb by hand switches off its checked box and the automatic flag that goes
        // with it. Without a checked box the flag stays as it was.
        if (box && box->GetCheck() == 1) {
            box->SetCheck(0);
            automatic = false;
        }
    };
    if (grab.lower) clear(m_lowerCheck, m_lowerAutomatic);
    if (grab.upper) clear(m_upperCheck, m_upperAutomatic);
    if ((grab.lower || grab.upper) && !HasCapture()) CaptureMouse();
    event.Skip();
}

void CZyXSlider::OnMotion(wxMouseEvent& event) {
    // While a drag holds the mouse, its release arrives as a button-up event of its own.
    const bool leftDown = event.LeftIsDown() || HasCapture();
    // With the button down but no drag, the model is not told of the move, so a press that grabbed
    // nothing cannot turn into a drag. With the button up it is told, even during a drag.
    if (m_model.Dragging() || !leftDown) {
        // Read before Move, so that a move which ends the drag is still followed by a repaint.
        const bool was = m_model.Dragging();
        m_model.Move(event.GetY(), leftDown);
        if (was) Refresh();
    }
    event.Skip();
}

void CZyXSlider::OnMouseUp(wxMouseEvent& event) {
    // The mouse is released first, so the handler of the drag-end event runs without the capture.
    if (HasCapture()) ReleaseMouse();
    if (m_model.Release()) {
        Refresh();
        wxCommandEvent done(EVT_ZY_SLIDER_DRAG_END, GetId());
        done.SetEventObject(this);
        done.SetInt(255);
        if (m_notify) m_notify->ProcessWindowEvent(done);
    }
    event.Skip();
}

void CZyXSlider::OnLeave(wxMouseEvent& event) {
    // While the drag holds the mouse, leaving the slider does not end it.
    if (!HasCapture()) m_model.EndDrags();
    event.Skip();
}

void CZyXSlider::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // A drag cut short this way sends no drag-end event; only OnMouseUp does.
    m_model.EndDrags();
    Refresh();
}

} // namespace zy
