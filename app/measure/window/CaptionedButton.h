#pragma once

class wxString;

namespace zy {

class CZyBTButton;

// A captioned button with the usual stretched pictures (3271 to 3274) at x, y on a row rowHeight
// high: as wide as width, its pictures stretched to it, and as high as its caption needs, centred on
// the row.
void PlaceCaptionedButton(CZyBTButton* button, int x, int y, int width, int rowHeight);

} // namespace zy
