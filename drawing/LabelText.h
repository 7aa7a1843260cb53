#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <string_view>

namespace zy::draw {

struct TextSize {
    int width = 0;
    int height = 0;
};

// Labels of shapes, tool tips and wavelengths: the program's sans faces (DejaVu Sans, with the CJK
// faces for Japanese and Chinese glyphs) at a pixel height scaled by the screen's resolution.
class LabelText {
public:
    // The screen's dots per inch: the resolution of the default Pango font map, which the program sets
    // from the screen at start-up; never below 96.
    static int ScreenDpi();
    // dpi × 10 / −96 (−10 at 96 dpi, −15 at 144); a negative height is the character height in pixels.
    static int LabelFontHeight(int dpi) { return dpi * 10 / -96; }
    // dpi × −7 / 96, the wavelength labels of the chromaticity diagram.
    static int WavelengthFontHeight(int dpi) { return dpi * -7 / 96; }

    // Measures the text as one line (measure given) or draws it with its top-left at (x, y), with a
    // transparent background, in the font of the given height.
    static void DrawLabelString(cairo_t* cr, std::string_view text, int x, int y, ZyColorRef color,
                                int fontHeight, TextSize* measure);
    // Same, in a color given as cairo's red, green and blue.
    static void DrawString(cairo_t* cr, std::string_view text, int x, int y, double red, double green,
                           double blue, int fontHeight, TextSize* measure);
};

} // namespace zy::draw
