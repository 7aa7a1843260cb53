#include "app/CAboutDlg.h"

#include "app/core/DpiScale.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>

namespace zy {

CAboutDlg::CAboutDlg(wxWindow* parent, const SplashTexts& texts, const std::string& caption,
                     const std::string& okText, int dpi)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption)), m_texts(texts) {
    SetClientSize(ScaleByDpi(570, dpi), ScaleByDpi(330, dpi));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize client = GetClientSize();
    m_ok = new wxButton(this, wxID_OK, wxString::FromUTF8(okText.empty() ? std::string("OK") : okText),
                        wxPoint(client.x - 110, client.y - 34), wxSize(100, 24));
    SetAffirmativeId(wxID_OK);
    Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
    // The OK button keeps its place: a dialog would otherwise stretch its only child over itself.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        const wxSize size = GetClientSize();
        m_ok->SetSize(size.x - 110, size.y - 34, 100, 24);
        Refresh();
    });
    Centre();
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The version stands right-aligned above the OK button; the other texts keep the splash's places.
    DrawSplashPicture(dc, size, m_texts, m_ok->GetPosition().y);
}

} // namespace zy
