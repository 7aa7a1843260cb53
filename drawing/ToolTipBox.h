#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <string_view>

namespace zy::draw {

// A translucent value box beside the mouse: white text on black of the caller's opacity (alpha 0 to
// 255), with a soft three-pixel shadow from alpha 71 on. The only shape drawn anti-aliased.
class ToolTipBox {
public:
    static constexpr int ShadowFromAlpha = 71;

    // The box for a text of the given size: right of and below the point by 15 pixels, or ending at
    // the point where it would come within 15 pixels of the bounds' right or bottom edge.
    static ZyDrawRect Place(ZyDrawRect bounds, int x, int y, int textWidth, int textHeight);
    static void Draw(cairo_t* cr, ZyDrawRect bounds, std::string_view text, int x, int y, int alpha);

private:
    static void FillAlphaRect(cairo_t* cr, int alpha, ZyDrawRect r);
    static void DrawSoftShadow(cairo_t* cr, int alpha, ZyDrawRect r);
};

} // namespace zy::draw
