#include "app/frame/window/CAboutDlg.h"

#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBTButton.h"
#include "app/core/DpiScale.h"

#include <wx/dcbuffer.h>

namespace zy {

CAboutDlg::CAboutDlg(wxWindow* parent, const SplashTexts& texts, const std::string& caption,
                     const std::string& okText, int dpi)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption)), m_texts(texts) {
    SetClientSize(ScaleByDpi(570, dpi), ScaleByDpi(330, dpi));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_background.LoadImages(3268, 3269);
    // the picture is drawn by the dialog's own paint, under the texts
    m_picture = new CSplashImage(this, wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
    m_picture->Hide();
    m_picture->LoadPicture(kPicture);
    m_ok = new CZyBTButton(this, wxID_OK, wxString::FromUTF8(okText.empty() ? std::string("OK") : okText),
                           wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);
    PlaceOk();
    m_ok->SetFocus();
    SetAffirmativeId(wxID_OK);
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
    // The OK button keeps its place: a dialog would otherwise stretch its only child over itself.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        PlaceOk();
        Refresh();
    });
    Centre();
}

void CAboutDlg::PlaceOk() {
    const wxSize size = GetClientSize();
    const wxSize button = m_ok->GetSize();
    m_ok->Move(size.x - 110, size.y - 34 - (button.y - 24) / 2);
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    m_background.Draw(wxRect(size), dc);
    m_picture->Draw(wxRect(size), dc);
    // The version stands right-aligned above the OK button; the other texts keep the splash's places.
    DrawSplashTexts(dc, size, m_texts, m_ok->GetPosition().y);
}

} // namespace zy
