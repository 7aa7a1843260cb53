#pragma once

#include <wx/image.h>

namespace zy {

// Decodes one of the program's own PNG pictures (app/res) by id. On any failure the image is left
// empty (!IsOk()). A picture stored with alpha always decodes with an alpha channel, also when every
// pixel is opaque, so that "32 bits" is decided by the stored format, not by the pixels.
void LoadPngResource(wxImage& image, unsigned id, bool premultiply);

// Colour channels c of every pixel with alpha a < 255 become (c * a + 127) / 255; opaque pixels and
// the alpha stay. Images without alpha are left alone.
void PremultiplyAlpha(wxImage& image);

} // namespace zy
