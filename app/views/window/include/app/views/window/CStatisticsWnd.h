#pragma once

#include <wx/window.h>

#include <string>

namespace zy {

// The frame of the observation panel's statistics table: white, with a bold grey heading in a band
// 23 pixels high at 96 dpi; the panel places its list in GetContentRect.
class CStatisticsWnd : public wxWindow {
public:
    CStatisticsWnd() = default;
    // heading: string 579 of the language library; face: the user's language's text face.
    CStatisticsWnd(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& heading,
                   const wxString& face = "DejaVu Sans");
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& heading,
                        const wxString& face = "DejaVu Sans");

    // The screen's dots per inch (never below 96); the heading band and font follow it.
    void SetDpi(int dpi);
    int Dpi() const { return m_dpi; }
    // The client rectangle less 4 pixels at each side and the heading band at the top.
    wxRect GetContentRect() const { return ContentRect(GetClientRect(), m_dpi); }
    static wxRect ContentRect(const wxRect& client, int dpi);
    static int HeadingHeight(int dpi);

private:
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxString m_heading;
    wxString m_face = "DejaVu Sans";
    int m_dpi = 96;
};

} // namespace zy
