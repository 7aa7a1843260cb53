/*
 * Draws a strip of tabs above a framed page area and turns mouse input into tab changes and
 * scrolling. The model holds selection, hover, pressed button and tab positions; the mouse
 * handlers give it coordinates and repaint the band when it reports a change. A press that changes
 * the tab sends EVT_ZY_TAB_SELECTED, which SetCurSel does not. A press on a scroll button captures
 * the mouse and starts a timer that pages until the release. AddTab passes on the new count
 * without asking for a layout or a repaint, so RecalcLayout has to follow it.
 */
#include "app/controls/CZyDynamicTab.h"

#include "app/controls/PngResource.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

namespace zy {

wxDEFINE_EVENT(EVT_ZY_TAB_SELECTED, wxCommandEvent);

namespace {
const wxColour kFrame(153, 153, 153);
const wxColour kSelectedCaption(40, 150, 190);
constexpr int kFirstDelay = 500;
constexpr int kRepeatDelay = 100;
} // namespace

bool CZyDynamicTab::Create(const wxRect& rect, int textWidth, wxWindow* parent, wxWindowID id,
                           bool clipContent) {
    // The buffered paint DC in OnPaint needs this style, which also keeps the system from erasing
    // the window before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                          wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL))
        return false;
    // The tab pictures are drawn with their straight alpha; the toolkit blends them.
    LoadPngResource(m_tabNormal, 3215, false);
    LoadPngResource(m_tabSelected, 3217, false);
    LoadPngResource(m_tabHover, 3216, false);
    // The rows are the two buttons, the columns the looks OnPaint picks: 0 plain, 1 pressed, 2
    // hovered, 3 disabled.
    const unsigned scroll[2][4] = {{3275, 3276, 3277, 3278}, {3279, 3280, 3281, 3282}};
    for (int b = 0; b < 2; ++b)
        for (int s = 0; s < 4; ++s)
            LoadPngResource(m_scroll[b][s], scroll[b][s], false);
    m_model.SetTextWidth(textWidth);
    m_repeat.SetOwner(this);
    Bind(wxEVT_PAINT, &CZyDynamicTab::OnPaint, this);
    Bind(wxEVT_SIZE, &CZyDynamicTab::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CZyDynamicTab::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CZyDynamicTab::OnMouseUp, this);
    Bind(wxEVT_MOTION, &CZyDynamicTab::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZyDynamicTab::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZyDynamicTab::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CZyDynamicTab::OnTimer, this);
    Bind(wxEVT_KEY_DOWN, &CZyDynamicTab::OnKey, this);
    // DrawTab frames the current tab while the strip has the keyboard, so gaining and losing it
    // both need a repaint.
    auto repaint = [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    };
    Bind(wxEVT_SET_FOCUS, repaint);
    Bind(wxEVT_KILL_FOCUS, repaint);
    m_clipContent = clipContent; // last: it applies from the first resize on
    m_model.RecalcLayout(GetClientSize().x);
    return true;
}

void CZyDynamicTab::AddTab(const wxString& caption) {
    m_captions.push_back(caption);
    // DrawTab indexes m_captions with the model's tab numbers, so the list and the count must
    // change together.
    m_model.SetCount(static_cast<int>(m_captions.size()));
}

void CZyDynamicTab::RemoveAllTabs() {
    m_captions.clear();
    m_model.RemoveAll();
}

void CZyDynamicTab::SetCurSel(int index) {
    m_model.SetCurSel(index);
    Refresh();
}

wxRect CZyDynamicTab::GetContentRect() const {
    const wxSize size = GetClientSize();
    // A client area of 300 by 200 leaves 282 by 157 for the page. A window smaller than the
    // margins gives a size of 0, not a negative one.
    return wxRect(9, 34, std::max(0, size.x - 18), std::max(0, size.y - 34 - 9));
}

void CZyDynamicTab::RecalcLayout() {
    m_model.SetCount(static_cast<int>(m_captions.size()));
    if (m_model.RecalcLayout(GetClientSize().x)) Refresh();
}

void CZyDynamicTab::RefreshBand() {
    RefreshRect(wxRect(0, 0, GetClientSize().x, DynamicTabModel::kTabHeight));
}

// Here i is the place in the visible strip and index the tab's own number: scrolled so that tab 3
// comes first, place 0 shows tab 3.
void CZyDynamicTab::DrawTab(wxDC& dc, int i, int index) {
    const int x = m_model.TabLeft(i);
    const int textWidth = m_model.TextWidth();
    const bool selected = index == m_model.Selection();
    const bool hover = index == m_model.HoverTab();
    // Hover wins over selected, so the current tab under the pointer uses the hover picture and is
    // opened towards its page further down.
    const wxImage& picture = hover ? m_tabHover : selected ? m_tabSelected : m_tabNormal;
    // The right edge is cut from columns 123 to 135, so a narrower picture cannot supply it and is
    // not drawn.
    if (picture.IsOk() && picture.GetWidth() >= 136) {
        const int h = picture.GetHeight();
        // left edge 2 columns, column 2 stretched over the text width, right edge 13 columns
        dc.DrawBitmap(wxBitmap(picture.GetSubImage(wxRect(0, 0, 2, h))), x, 0);
        dc.DrawBitmap(wxBitmap(picture.GetSubImage(wxRect(2, 0, 1, h)).Scale(textWidth, h)), x + 2, 0);
        // With a text width of 60 the left edge covers x and x + 1, the middle x + 2 to x + 61,
        // and this piece x + 62 to x + 74.
        dc.DrawBitmap(wxBitmap(picture.GetSubImage(wxRect(123, 0, 13, h))), x + 2 + textWidth, 0);
    }
    if (selected && hover) {
        // the hovered current tab stays open towards its page
        dc.SetPen(*wxWHITE_PEN);
        // Row 25 holds the top line of the page frame. DrawLine leaves out its end point, so the
        // white stops at x + textWidth + 12.
        dc.DrawLine(x + 2, 25, x + textWidth + 13, 25);
        dc.SetPen(wxPen(kFrame));
        for (int px : {x, x + 1, x + textWidth + 13, x + textWidth + 14})
            dc.DrawPoint(px, 24);
    }
    dc.SetTextForeground(selected ? kSelectedCaption : *wxBLACK);
    const wxRect box(x + 5, 5, std::max(1, textWidth - 6), 18);
    dc.SetClippingRegion(box);
    dc.DrawLabel(m_captions[index], box, wxALIGN_CENTER);
    dc.DestroyClippingRegion();
    // the keyboard's place: the arrows switch from the current tab; the frame fills the tab's inside
    // (clear of its slanted edge) so that a one-digit caption still shows it
    if (selected && HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(x + 3, 6, textWidth + 2, 17));
}

void CZyDynamicTab::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(kFrame));
    dc.SetBrush(*wxWHITE_BRUSH);
    // The frame goes down before the tabs, because DrawTab paints over part of its top line.
    dc.DrawRectangle(0, 25, size.x, size.y - 25);
    dc.SetFont(GetParent() ? GetParent()->GetFont() : GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int drawn = m_model.DrawnCount();
    for (int i = 0; i < drawn; ++i)
        DrawTab(dc, i, m_model.FirstVisible() + i);
    if (m_model.ScrollShown()) {
        for (int b = 0; b < 2; ++b) {
            int look = 0;
            // The order matters: a disabled button never looks pressed or hovered, and a held one
            // looks pressed although the pointer is on it.
            if (m_model.ButtonDisabled(b))
                look = 3;
            else if (b == m_model.PressedButton())
                look = 1;
            else if (b == m_model.HoverButton())
                look = 2;
            // A copy, so that clearing the alpha below leaves the stored picture as it was loaded.
            wxImage picture = m_scroll[b][look];
            if (!picture.IsOk()) continue;
            if (picture.HasAlpha()) picture.ClearAlpha();
            dc.DrawBitmap(wxBitmap(picture),
                          size.x - DynamicTabModel::kButtonsWidth + DynamicTabModel::kButtonSize * b, 1);
        }
    }
}

void CZyDynamicTab::OnSize(wxSizeEvent& event) {
    RecalcLayout();
    // RecalcLayout repaints only if the model reports a change, but the page frame follows the
    // window at any size.
    Refresh();
    event.Skip();
}

void CZyDynamicTab::OnMouseDown(wxMouseEvent& event) {
    const DynamicTabModel::PressResult result = m_model.Press(event.GetX(), event.GetY());
    if (result.startRepeat) {
        // With the mouse captured the release arrives here even when the pointer has left the
        // strip, and that release stops the timer.
        if (!HasCapture()) CaptureMouse();
        m_repeatFast = false;
        m_repeat.Start(kFirstDelay);
    }
    if (result.repaint) RefreshBand();
    // The handlers run before this call returns and find the new selection already set in the
    // model.
    if (result.notify) {
        wxCommandEvent changed(EVT_ZY_TAB_SELECTED, GetId());
        changed.SetEventObject(this);
        changed.SetInt(m_model.Selection());
        ProcessWindowEvent(changed);
    }
    event.Skip();
}

void CZyDynamicTab::OnMouseUp(wxMouseEvent& event) {
    // A press on a tab takes no capture, and ReleaseMouse must not be called without one.
    if (HasCapture()) ReleaseMouse();
    if (m_model.Release()) {
        RefreshBand();
        m_repeat.Stop();
    }
    SetFocus();
    event.Skip();
}

void CZyDynamicTab::OnMotion(wxMouseEvent& event) {
    if (m_model.Hover(event.GetX(), event.GetY())) RefreshBand();
    event.Skip();
}

void CZyDynamicTab::OnLeave(wxMouseEvent& event) {
    if (m_model.Leave()) RefreshBand();
    event.Skip();
}

void CZyDynamicTab::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // No button release will follow once the capture is gone, so the press and the timer end here.
    m_model.Release();
    m_repeat.Stop();
    RefreshBand();
}

void CZyDynamicTab::OnTimer(wxTimerEvent&) {
    const int pressed = m_model.PressedButton();
    if (pressed == -1) {
        m_repeat.Stop();
        return;
    }
    // pages only while the pointer stays on the held button
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    // The timer keeps running while the pointer is off the button, so paging resumes when it comes
    // back.
    if (m_model.ButtonAt(at.x, at.y) != pressed) return;
    m_model.ScrollPage();
    if (!m_repeatFast) {
        m_repeatFast = true;
        // Starting a running timer again replaces its interval: the first timed page comes after
        // 500 ms, later ones every 100 ms.
        m_repeat.Start(kRepeatDelay);
    }
    RefreshBand();
}

void CZyDynamicTab::OnKey(wxKeyEvent& event) {
    // Arrow keys stay with the strip, which does nothing with them.
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
        return;
    default:
        event.Skip();
    }
}

} // namespace zy
