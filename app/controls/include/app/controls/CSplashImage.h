#pragma once

#include "app/controls/TextSource.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/window.h>

namespace zy {

// One picture, copied 1:1 when the rectangle has its size, else stretched to fill it. Owners call
// Draw from their paint handler; as a window of its own it paints itself over its client area.
class CSplashImage : public wxWindow {
public:
    enum class Mode { Copy, Shrink, Enlarge };

    CSplashImage() = default;
    CSplashImage(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    // a picture: no Tab stop
    bool AcceptsFocus() const override { return false; }

    // Returns 1 in every case; a missing picture draws nothing.
    int LoadPicture(unsigned id);
    bool IsLoaded() const { return m_picture.IsOk(); }
    int PictureWidth() const { return IsLoaded() ? m_picture.GetWidth() : 0; }
    int PictureHeight() const { return IsLoaded() ? m_picture.GetHeight() : 0; }

    // A text written over the picture in the user's language (the pictures themselves hold none):
    // its top left and pixel height in the picture's pixels, scaled with the picture as it is drawn.
    struct Caption {
        wxString text;
        wxPoint at;
        int height = 0;
        wxColour colour;
        UiLanguage language = UiLanguage::English;
    };
    void SetCaption(Caption caption);
    const Caption& GetCaption() const { return m_caption; }

    // Draws at the rectangle's origin, 1:1 or stretched, with the caption.
    void Draw(const wxRect& rect, wxDC& dc);

    // Shrinking (narrower than the picture) takes plain pixels; enlarging smooths.
    static Mode ChooseMode(int width, int height, int pictureWidth, int pictureHeight);

private:
    void OnPaint(wxPaintEvent& event);

    wxImage m_picture;
    wxBitmap m_bitmap;
    wxBitmap m_scaled; // the last stretched copy, kept while the size stays
    Caption m_caption;
};

} // namespace zy
