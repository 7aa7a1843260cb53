/*
 * Picks a font face by interface language and builds a font from it, where a negative height means
 * pixels at 96 dpi and other values are point sizes.
 */
#include "app/controls/UiFont.h"

#include <algorithm>

namespace zy {

wxString UiFont::Face(UiLanguage language) {
    switch (language) {
    case UiLanguage::Japanese:
        return "Noto Sans CJK JP";
    case UiLanguage::Chinese:
        return "Noto Sans CJK SC";
    case UiLanguage::English:
        break;
    }
    return "DejaVu Sans";
}

wxFont UiFont::Make(UiLanguage language, int height, int dpi, bool bold) {
    // Pixel heights grow with the screen but never shrink below 96 dpi: -12 at 144 dpi gives 18
    // pixels.
    wxFontInfo info =
        height < 0 ? wxFontInfo(wxSize(0, -height * std::max(dpi, 96) / 96)) : wxFontInfo(height);
    info.FaceName(Face(language)).Family(wxFONTFAMILY_SWISS);
    if (bold) info.Bold();
    return wxFont(info);
}

} // namespace zy
