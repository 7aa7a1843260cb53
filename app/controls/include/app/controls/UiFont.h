#pragma once

#include "app/controls/TextSource.h"

#include <wx/font.h>

namespace zy {

// The program's text face per language: Noto Sans CJK JP (Japanese), Noto Sans CJK SC (Chinese),
// DejaVu Sans (English), so that CJK glyphs never come out as boxes.
class UiFont {
public:
    static wxString Face(UiLanguage language);
    // height < 0: a pixel height at 96 dpi, scaled to `dpi` (never below 96); height > 0: points.
    static wxFont Make(UiLanguage language, int height, int dpi, bool bold = false);
};

} // namespace zy
