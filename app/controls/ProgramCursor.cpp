/*
 * Turns PNG bytes into mouse cursors sized for the screen's dpi. ProgramCursor looks in its cache
 * first; on a miss ProgramCursorImage decodes a picture, scales it and attaches the hotspot. An
 * unknown id or a picture that fails to decode ends in the standard arrow.
 */
#include "app/controls/ProgramCursor.h"

#include "app/res/CursorResources.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace zy {

namespace {

wxImage Decode(const unsigned char* bytes, std::size_t size) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(bytes, size);
    wxImage image;
    wxLogNull quiet; // a damaged picture is silent: the caller falls back
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG) || !image.IsOk()) return {};
    // wx turns an alpha of only 0 and 255 into a mask; the cursor wants the channel
    if (!image.HasAlpha()) image.InitAlpha();
    return image;
}

// 96 dpi is scale one, and the result goes to the nearest pixel: 32 pixels at 120 dpi give 40.
int Scaled(int pixels, int dpi) {
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

} // namespace

wxImage ProgramCursorImage(unsigned id, int dpi) {
    const CursorPicture* picture = FindCursorPicture(id);
    if (!picture) return {};
    dpi = std::max(96, dpi);
    const bool large = dpi > 96;
    wxImage image =
        large ? Decode(picture->png2x, picture->png2xSize) : Decode(picture->png, picture->pngSize);
    if (!image.IsOk()) return {};
    const int width = Scaled(picture->width, dpi), height = Scaled(picture->height, dpi);
    if (image.GetWidth() != width || image.GetHeight() != height)
        image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    // The cap at the last column keeps the hotspot inside the picture after scaling and rounding.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, std::min(width - 1, Scaled(picture->hotX, dpi)));
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, std::min(height - 1, Scaled(picture->hotY, dpi)));
    return image;
}

const wxCursor& ProgramCursor(unsigned id, int dpi) {
    static std::map<std::pair<unsigned, int>, wxCursor> made;
    const CursorPicture* picture = FindCursorPicture(id);
    const int width = picture ? Scaled(picture->width, std::max(96, dpi)) : 0;
    // Dpi values that round to the same width share one cursor, and unknown ids share the single
    // entry (0, 0).
    const auto key = std::make_pair(picture ? id : 0u, width);
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    const wxImage image = ProgramCursorImage(id, dpi);
    wxCursor cursor = image.IsOk() ? wxCursor(image) : wxCursor(wxCURSOR_ARROW);
    if (!cursor.IsOk()) cursor = wxCursor(wxCURSOR_ARROW);
    // A fallback arrow is stored too, so a failed picture is not decoded again for that key. Map
    // entries do not move, so the returned reference stays valid when later cursors are added.
    return made.emplace(key, cursor).first->second;
}

const wxCursor& ProgramCursor(unsigned id, const wxWindow* window) {
    return ProgramCursor(id, window ? std::max(96, window->GetDPI().y) : 96);
}

} // namespace zy
