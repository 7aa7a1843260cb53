#include "app/frame/window/SplashTexts.h"

#include <wx/settings.h>

namespace zy {

void DrawSplashTexts(wxDC& dc, const wxSize& size, const SplashTexts& texts, int textBottom) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPixelSize(wxSize(0, texts.fontPixelHeight));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(51, 51, 51));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int b = 4;
    const wxString copyright = wxString::FromUTF8(texts.copyright);
    const wxString product = wxString::FromUTF8(texts.productLine);
    const wxString version = wxString::FromUTF8(texts.versionTitle);
    const int lineHeight = dc.GetTextExtent("Hg").y;
    const int copyrightTop = size.y - lineHeight - b;
    dc.DrawText(copyright, b + 4, copyrightTop);
    dc.DrawText(product, b + 4, copyrightTop - lineHeight - 2 * b);
    const wxSize versionSize = dc.GetTextExtent(version);
    dc.DrawText(version, size.x - versionSize.x - b - 4, textBottom - versionSize.y - b);
}

} // namespace zy
