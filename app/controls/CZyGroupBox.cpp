/*
 * Paints a frame with a shadow line, an optional caption band and either a white filling or the
 * background found behind the control. The caption's measured height fixes the bottom of the band,
 * which both the inner rectangle and the caption rectangle use. Changes of label and size
 * recompute the inner rectangle. Painting goes through a bitmap, so the window receives the
 * finished picture in one step.
 */
#include "app/controls/CZyGroupBox.h"

#include "app/controls/BackgroundProvider.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace zy {

namespace {
const wxColour kFrame(0x99, 0x99, 0x99);
const wxColour kShadow(0xCC, 0xCC, 0xCC);
} // namespace

bool CZyGroupBox::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetLabel(caption);
    Bind(wxEVT_PAINT, &CZyGroupBox::OnPaint, this);
    Bind(wxEVT_SIZE, &CZyGroupBox::OnSize, this);
    // SetLabel returns early for an empty caption, so it cannot be relied on for the first inner
    // rectangle.
    UpdateInnerRect();
    return true;
}

int CZyGroupBox::CaptionLineHeight() const {
    // The DC takes a non-const window; measuring text changes nothing in the box.
    wxClientDC dc(const_cast<CZyGroupBox*>(this));
    dc.SetFont(GetFont());
    // A Japanese or Chinese caption's glyphs come from a taller font than the Latin sample.
    const wxString label = GetLabel();
    const int sample = dc.GetMultiLineTextExtent("WWWg").y;
    return label.empty() ? sample : std::max(sample, dc.GetMultiLineTextExtent(label).y);
}

int CZyGroupBox::BandBottom() const {
    // A box without a caption has no band: only its top frame line is above the inside.
    return GetLabel().empty() ? 1 : CaptionBandBottom(0, CaptionLineHeight());
}

int CZyGroupBox::CaptionFitWidth() const {
    wxClientDC dc(const_cast<CZyGroupBox*>(this));
    dc.SetFont(GetFont());
    // the clip ends one pixel before the right inset
    return dc.GetMultiLineTextExtent(GetLabel()).x + 2 * kCaptionInset + 1;
}

wxRect CZyGroupBox::GetCaptionRect() const {
    wxRect rect(GetClientSize());
    rect.height = BandBottom();
    return rect;
}

void CZyGroupBox::SetLabel(const wxString& label) {
    if (label == GetLabel()) return;
    wxControl::SetLabel(label);
    UpdateInnerRect();
    Refresh();
}

void CZyGroupBox::SetFilled(bool filled) {
    if (filled == m_filled) return;
    m_filled = filled;
    Refresh();
}

void CZyGroupBox::UpdateInnerRect() {
    const wxSize client = GetClientSize();
    const int top = BandBottom();
    // This constructor takes both corners as inside the rectangle. A client area of 200 by 100
    // with a band bottom of 20 gives columns 1 to 197 and rows 20 to 97, clear of the shadow at
    // 198 and 98 and the frame at 199 and 99.
    m_inner = wxRect(wxPoint(1, top), wxPoint(client.x - 2 - 1, client.y - 2 - 1));
}

void CZyGroupBox::OnSize(wxSizeEvent& event) {
    UpdateInnerRect();
    event.Skip();
}

void CZyGroupBox::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    // A bitmap without width or height cannot be drawn into. The paint DC is created before this
    // return because a paint handler must always make one.
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    BackgroundProvider::PaintBehind(*this, dc);
    const int left = 0, top = 0, right = size.x, bottom = size.y;

    dc.SetPen(wxPen(kFrame, 1));
    if (m_filled) {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(left, top, right - left, bottom - top);
    } else {
        // Each line leaves out its end point and the next one starts there, so the four corners
        // are closed.
        dc.DrawLine(left, top, right - 1, top);
        dc.DrawLine(right - 1, top, right - 1, bottom - 1);
        dc.DrawLine(right - 1, bottom - 1, left, bottom - 1);
        dc.DrawLine(left, bottom - 1, left, top);
    }

    dc.SetPen(wxPen(kShadow, 1));
    const wxString label = GetLabel();
    if (label.empty()) {
        dc.DrawLine(right - 2, top + 1, right - 2, bottom - 2);
        dc.DrawLine(left + 2, bottom - 2, right - 2, bottom - 2);
    } else {
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // A caption too long for the box is cut off at the right inset instead of running over the
        // frame.
        dc.SetClippingRegion(wxRect(wxPoint(left + kCaptionInset, top + 3),
                                    wxPoint(right - kCaptionInset - 1, bottom - 3 - 1)));
        dc.DrawText(label, left + kCaptionInset, top + 3);
        dc.DestroyClippingRegion();
        // Measured as for BandBottom, so the lines match the inner rectangle's top. A line height
        // of 16 gives 19 here, the shadow on row 21 and the frame line on row 22.
        const int captionBottom = top + 3 + CaptionLineHeight();

        dc.SetPen(wxPen(kFrame, 1));
        dc.DrawLine(left, captionBottom + 3, right, captionBottom + 3);
        dc.SetPen(wxPen(kShadow, 1));
        dc.DrawLine(left + 2, captionBottom + 2, right - 2, captionBottom + 2);
        dc.DrawLine(right - 2, captionBottom + 2, right - 2, top + 1);
        dc.DrawLine(left + 2, bottom - 2, right - 2, bottom - 2);
        dc.DrawLine(right - 2, bottom - 2, right - 2, captionBottom + 4);
    }

    // The bitmap has to leave the memory DC before another DC may draw it.
    dc.SelectObject(wxNullBitmap);
    paint.DrawBitmap(buffer, 0, 0);
}

} // namespace zy
