#include "app/controls/CSplashImage.h"

#include "app/controls/PngResource.h"

#include <wx/dcclient.h>

bool CSplashImage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    Bind(wxEVT_PAINT, &CSplashImage::OnPaint, this);
    return true;
}

int CSplashImage::LoadPicture(unsigned id) {
    wxImage image;
    LoadPngResource(image, id, false);
    if (image.IsOk()) {
        picture_ = image;
        if (picture_.HasAlpha()) picture_.ClearAlpha(); // copied opaquely
        bitmap_ = wxBitmap(picture_);
        scaled_ = wxBitmap();
    }
    return 1;
}

CSplashImage::Mode CSplashImage::ChooseMode(int width, int height, int pictureWidth, int pictureHeight) {
    if (width == pictureWidth && height == pictureHeight) return Mode::Copy;
    return width < pictureWidth ? Mode::Shrink : Mode::Enlarge;
}

void CSplashImage::Draw(const wxRect& rect, wxDC& dc) {
    if (!IsLoaded() || rect.width <= 0 || rect.height <= 0) return;
    const Mode mode = ChooseMode(rect.width, rect.height, picture_.GetWidth(), picture_.GetHeight());
    if (mode == Mode::Copy) {
        dc.DrawBitmap(bitmap_, rect.GetTopLeft());
        return;
    }
    if (!scaled_.IsOk() || scaled_.GetSize() != rect.GetSize()) {
        const auto quality = mode == Mode::Shrink ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_HIGH;
        scaled_ = wxBitmap(picture_.Scale(rect.width, rect.height, quality));
    }
    dc.DrawBitmap(scaled_, rect.GetTopLeft());
}

void CSplashImage::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(wxRect(GetClientSize()), dc);
}
