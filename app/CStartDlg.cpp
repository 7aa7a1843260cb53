/*
 * Shows the splash picture in a topmost modal dialog; a one-shot timer started in the constructor
 * ends the modal loop, so ShowStartupSplash blocks its caller until then.
 */
#include "app/CStartDlg.h"

#include "app/core/DpiScale.h"

#include <wx/dcbuffer.h>

namespace zy {

CStartDlg::CStartDlg(const SplashTexts& texts, int dpi)
    : wxDialog(nullptr, wxID_ANY, "ZY-Q41w", wxDefaultPosition,
               wxSize(ScaleByDpi(570, dpi) + 6, ScaleByDpi(330, dpi) + 6), wxBORDER_SIMPLE | wxSTAY_ON_TOP),
      m_texts(texts), m_timer(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CStartDlg::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndModal(wxID_OK); });
    m_timer.StartOnce(ShowMilliseconds);
    Centre();
}

void CStartDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    DrawSplashPicture(dc, size, m_texts, size.y - dc.GetTextExtent("Hg").y);
}

void ShowStartupSplash(const SplashTexts& texts, int dpi) {
    CStartDlg splash(texts, dpi);
    // The picture run finds the splash by this name, and its dialog hook leaves it out by it.
    splash.SetName("CStartDlg");
    splash.ShowModal();
}

} // namespace zy
