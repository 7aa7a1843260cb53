/*
 * Provides a white panel with a bold grey heading band, and the rectangle below that band for its
 * content. Create sets up the window, the heading and the event handlers, and the constructor
 * simply runs it. HeadingHeight is the shared measure: OnPaint centres the text in it and
 * ContentRect starts beneath it.
 */
#include "app/views/window/CStatisticsWnd.h"

#include "app/controls/TextResolution.h"

#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>

#include <algorithm>

namespace zy {

CStatisticsWnd::CStatisticsWnd(wxWindow* parent, wxWindowID id, const wxRect& rect,
                               const std::string& heading, const wxString& face) {
    Create(parent, id, rect, heading, face);
}

bool CStatisticsWnd::Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& heading,
                            const wxString& face) {
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxTAB_TRAVERSAL))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_heading = wxString::FromUTF8(heading);
    m_face = face;
    m_dpi = std::max(96, wxScreenDC().GetPPI().x);
    Bind(wxEVT_PAINT, &CStatisticsWnd::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &CStatisticsWnd::OnFocus, this);
    return true;
}

void CStatisticsWnd::SetDpi(int dpi) {
    m_dpi = std::max(96, dpi);
    Refresh();
}

int CStatisticsWnd::HeadingHeight(int dpi) {
    // Multiplying before dividing keeps the integer result close: 120 dpi gives 2760 / 96 = 28.
    // Values below 96 count as 96, so the band is at least 23 pixels high.
    return 23 * std::max(96, dpi) / 96;
}

wxRect CStatisticsWnd::ContentRect(const wxRect& client, int dpi) {
    const int top = client.GetTop() + HeadingHeight(dpi);
    // Both corners are inclusive. A 200 x 100 client at the origin and 96 dpi gives corners (4,
    // 23) and (195, 99), a size of 192 x 77.
    return wxRect(wxPoint(client.GetLeft() + 4, top), wxPoint(client.GetRight() - 4, client.GetBottom()));
}

void CStatisticsWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int band = HeadingHeight(m_dpi);
    // the heading's text follows the text resolution where that is above the screen's
    const int textDpi = std::max(m_dpi, TextDpi(this));
    wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName(m_face).Bold());
    font.SetPixelSize(wxSize(0, 12 * textDpi / 96));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(0x66, 0x66, 0x66));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent(m_heading);
    dc.DrawText(m_heading, 8, (band - text.y) / 2);
}

// Passes the focus to the first child that is shown, enabled and willing to take it; without one,
// nothing is moved.
void CStatisticsWnd::OnFocus(wxFocusEvent& event) {
    event.Skip();
    // The panel's list inside takes the focus.
    for (wxWindow* child : GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->AcceptsFocus()) {
            child->SetFocus();
            break;
        }
}

} // namespace zy
