#pragma once

#include "drawing/Zy2DDrawingExports.h"

namespace zy::draw {

// Zoomed copies of pictures. Only the visible part of the source is taken: it is cropped first, the
// color key (when set) makes its pixels transparent before any smoothing, and only then is it scaled
// into the target rectangle, smoothly up to 800 % and by nearest neighbour above.
class ZoomedCopy {
public:
    // Source size of a zoomed picture: rounded(size / zoom), zoom as a factor.
    static int SourceExtent(int extent, double zoom) { return static_cast<int>(extent / zoom + 0.5); }
    static bool Smooth(double zoom) { return !(zoom > 8.0); }

    // 0 drawn or nothing to draw, 1 when the picture's pixels cannot be had.
    static int Bitmap(cairo_t* cr, int left, int top, int right, int bottom, cairo_surface_t* bitmap,
                      double zoomPercent, int* sourceX, int* sourceY, bool transparent,
                      ZyColorRef transparentColor);
    // 0, or 7 when either context is missing or broken, or the zoom is not positive.
    static int Dc(cairo_t* target, ZyDrawRect targetRect, cairo_t* source, ZyDrawRect sourceRect,
                  int zoomPercent, int sourceX, int sourceY, bool transparent, ZyColorRef transparentColor);

private:
    // Copies the part (x, y, width, height) of `source` into a new image surface; pixels outside the
    // source stay transparent. Null when no surface can be made.
    static cairo_surface_t* Crop(cairo_surface_t* source, int x, int y, int width, int height,
                                 bool transparent, ZyColorRef transparentColor);
    static void PaintScaled(cairo_t* cr, cairo_surface_t* crop, int left, int top, int right, int bottom,
                            bool smooth);
};

} // namespace zy::draw
