#include "app/frame/window/CStartDlg.h"

#include "app/controls/CSplashImage.h"
#include "app/core/DpiScale.h"

#include <wx/dcbuffer.h>

namespace zy {

CStartDlg::CStartDlg(const SplashTexts& texts, int dpi)
    : wxDialog(nullptr, wxID_ANY, "ZY-Q41w", wxDefaultPosition,
               wxSize(ScaleByDpi(570, dpi) + 6, ScaleByDpi(330, dpi) + 6), wxBORDER_SIMPLE | wxSTAY_ON_TOP),
      m_texts(texts), m_timer(this) {
    // The six pixels are the frame's; the picture takes the client area at its own size (scaled).
    SetClientSize(ScaleByDpi(570, dpi), ScaleByDpi(330, dpi));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // the picture is drawn by the dialog's own paint, under the texts
    m_picture = new CSplashImage(this, wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
    m_picture->Hide();
    m_picture->LoadPicture(kPicture);
    Bind(wxEVT_PAINT, &CStartDlg::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndModal(wxID_OK); });
    m_timer.StartOnce(ShowMilliseconds);
    Centre();
}

void CStartDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    m_picture->Draw(wxRect(size), dc);
    DrawSplashTexts(dc, size, m_texts, size.y - dc.GetTextExtent("Hg").y);
}

void ShowStartupSplash(const SplashTexts& texts, int dpi) {
    CStartDlg splash(texts, dpi);
    splash.SetName("CStartDlg");
    splash.ShowModal();
}

} // namespace zy
