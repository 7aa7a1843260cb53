#include "app/controls/PngResource.h"

#include "app/res/SkinResources.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

namespace zy {

namespace {

// Colour type 4 (grey and alpha) or 6 (RGBA) in the IHDR chunk, which PNG puts first.
bool StoredWithAlpha(const unsigned char* bytes, std::size_t size) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 33 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    unsigned char colorType = bytes[25];
    return colorType == 4 || colorType == 6;
}

} // namespace

void PremultiplyAlpha(wxImage& image) {
    if (!image.IsOk() || !image.HasAlpha()) return;
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned a = alpha[i];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<unsigned char>((rgb[3 * i + c] * a + 127) / 255);
    }
}

void LoadPngResource(wxImage& image, unsigned id, bool premultiply) {
    image.Destroy();
    const zy::PngResource* resource = zy::FindPngResource(id);
    if (!resource || resource->size == 0) return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(resource->bytes, resource->size);
    wxImage decoded;
    {
        wxLogNull quiet; // a damaged picture is silent: the caller falls back
        if (!decoded.LoadFile(stream, wxBITMAP_TYPE_PNG) || !decoded.IsOk()) return;
    }
    if (StoredWithAlpha(resource->bytes, resource->size)) {
        // wx turns an alpha of only 0 and 255 into a mask, or drops it when all is opaque
        if (!decoded.HasAlpha()) decoded.InitAlpha();
    } else if (decoded.HasAlpha()) {
        decoded.ClearAlpha();
    }
    if (premultiply) PremultiplyAlpha(decoded);
    image = decoded;
}

} // namespace zy
