/*
 * Paints the splash background, emblem and texts in one pass. The discs, title and rule need a
 * graphics context and scale with the size; the other texts go straight to the device context and
 * keep fixed margins. If no graphics context can be made, the gradient and those texts still
 * appear.
 */
#include "app/SplashPicture.h"

#include <wx/graphics.h>
#include <wx/settings.h>

#include <memory>

namespace zy {

void DrawSplashPicture(wxDC& dc, const wxSize& size, const SplashTexts& texts, int textBottom) {
    dc.GradientFillLinear(wxRect(size), wxColour(0xFF, 0xFF, 0xFF), wxColour(0xCC, 0xCC, 0xCC), wxSOUTH);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    const double w = size.x;
    const double h = size.y;
    if (gc) {
        // Three overlapping discs of the colour-matching primaries: the analyser's subject.
        const wxColour discs[] = {wxColour(230, 80, 80, 150), wxColour(80, 190, 90, 150),
                                  wxColour(70, 110, 220, 150)};
        const double r = h * 0.22;
        const double cx = w * 0.24;
        const double cy = h * 0.40;
        const double offsets[][2] = {{0, -0.45}, {-0.45, 0.35}, {0.45, 0.35}};
        gc->SetPen(*wxTRANSPARENT_PEN);
        for (int i = 0; i < 3; ++i) {
            gc->SetBrush(wxBrush(discs[i]));
            // The offsets are in radii from the group's centre. At 500 by 300, r is 66 and the
            // centre (120, 120), so the first disc is centred at (120, 90.3) and its box starts at
            // (54, 24.3), 132 wide.
            gc->DrawEllipse(cx + offsets[i][0] * r - r, cy + offsets[i][1] * r - r, 2 * r, 2 * r);
        }
        wxFont title = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        title.SetPixelSize(wxSize(0, static_cast<int>(h * 0.16)));
        title.SetWeight(wxFONTWEIGHT_BOLD);
        gc->SetFont(title, wxColour(0x66, 0x66, 0x66));
        gc->DrawText("ZY-Q41w", w * 0.45, h * 0.26);
        gc->SetPen(wxPen(wxColour(0x99, 0x99, 0x99), 2));
        gc->StrokeLine(w * 0.45, h * 0.50, w * 0.94, h * 0.50);
    }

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
    // Right-aligned: the version ends 8 pixels from the right edge and 4 above textBottom.
    dc.DrawText(version, size.x - versionSize.x - b - 4, textBottom - versionSize.y - b);
}

} // namespace zy
