/*
 * Shows one picture filling the whole window, with an optional caption drawn over it. LoadPicture
 * and SetCaption only store what Draw needs, and each paint event passes the client area to Draw.
 * Draw copies the picture or scales it, then places the caption in the picture's own coordinates,
 * so both keep their relation at any window size.
 */
#include "app/controls/CSplashImage.h"

#include "app/controls/PngResource.h"
#include "app/controls/UiFont.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace zy {

bool CSplashImage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    Bind(wxEVT_PAINT, &CSplashImage::OnPaint, this);
    return true;
}

// A failed load keeps the previous picture, and the result is 1 either way, so callers must check
// IsLoaded.
int CSplashImage::LoadPicture(unsigned id) {
    wxImage image;
    LoadPngResource(image, id, false);
    if (image.IsOk()) {
        m_picture = image;
        if (m_picture.HasAlpha()) m_picture.ClearAlpha(); // copied opaquely
        m_bitmap = wxBitmap(m_picture);
        // Draw reuses the scaled copy by size alone, so without this reset an old picture would
        // stay on screen.
        m_scaled = wxBitmap();
    }
    return 1;
}

CSplashImage::Mode CSplashImage::ChooseMode(int width, int height, int pictureWidth, int pictureHeight) {
    if (width == pictureWidth && height == pictureHeight) return Mode::Copy;
    // Only the width decides: a 400x300 picture drawn at 400x200 counts as Enlarge.
    return width < pictureWidth ? Mode::Shrink : Mode::Enlarge;
}

void CSplashImage::SetCaption(Caption caption) {
    m_caption = std::move(caption);
    Refresh();
}

void CSplashImage::Draw(const wxRect& rect, wxDC& dc) {
    if (!IsLoaded() || rect.width <= 0 || rect.height <= 0) return;
    const Mode mode = ChooseMode(rect.width, rect.height, m_picture.GetWidth(), m_picture.GetHeight());
    if (mode == Mode::Copy) {
        dc.DrawBitmap(m_bitmap, rect.GetTopLeft());
    } else {
        if (!m_scaled.IsOk() || m_scaled.GetSize() != rect.GetSize()) {
            const auto quality = mode == Mode::Shrink ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_HIGH;
            m_scaled = wxBitmap(m_picture.Scale(rect.width, rect.height, quality));
        }
        dc.DrawBitmap(m_scaled, rect.GetTopLeft());
    }
    if (m_caption.text.empty() || m_caption.height <= 0) return;
    // Rounds to nearest: 10 in a picture 400 high, drawn 300 high, gives (3000 + 200) / 400 = 8.
    const auto scaled = [&](int v, int size, int pictureSize) {
        return (v * size + pictureSize / 2) / pictureSize;
    };
    const int height = std::max(1, scaled(m_caption.height, rect.height, m_picture.GetHeight()));
    dc.SetFont(UiFont::Make(m_caption.language, -height, 96));
    dc.SetTextForeground(m_caption.colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(m_caption.text, rect.x + scaled(m_caption.at.x, rect.width, m_picture.GetWidth()),
                rect.y + scaled(m_caption.at.y, rect.height, m_picture.GetHeight()));
}

void CSplashImage::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(wxRect(GetClientSize()), dc);
}

} // namespace zy
