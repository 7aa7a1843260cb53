#pragma once

#include "drawing/Zy2DDrawingExports.h"

namespace zy::draw {

// The pixel rules every shape of the library follows, written once over a cairo context: no
// anti-aliasing, pixels addressed by their top-left corner, rectangles right and bottom exclusive, a
// line's end point not drawn, wide rectangle and ellipse pens inset into their rectangle. Lines and
// frames become pixel-aligned rectangles, so they land on exact pixels of an image surface and stay
// vectors on an SVG surface. Saves the context on construction and restores it on destruction.
class GdiPainter {
public:
    explicit GdiPainter(cairo_t* cr);
    ~GdiPainter();
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    cairo_t* Context() const { return m_cr; }
    void SetColor(ZyColorRef color);

    void FillRect(int left, int top, int right, int bottom);
    void SetPixel(int x, int y);
    // One-pixel line; the end point is left out, as a following line starts there.
    void Line(int x1, int y1, int x2, int y2);
    // A pen wider than one pixel: round caps, centred on the line through the pixel centres.
    void WideLine(int x1, int y1, int x2, int y2, int width);
    // Frame of `width` pixels inside the rectangle (widths below 1 draw one pixel).
    void RectangleFrame(int left, int top, int right, int bottom, int width);
    // One-pixel frame, one pixel on and one off along the outline from the top-left corner clockwise.
    void DottedRectangleFrame(int left, int top, int right, int bottom);
    void EllipseFrame(int left, int top, int right, int bottom, int width);
    void FilledEllipse(int left, int top, int right, int bottom);
    // Closed outline through the points with a pen of `width` pixels.
    void PolygonOutline(const ZyDrawPoint* points, int count, int width);
    // Inverts every pixel of the rectangle (difference with white), so doing it twice restores them.
    void InvertRect(int left, int top, int right, int bottom);

private:
    void AddPixelRun(int x, int y, int length);
    void AddEllipsePath(double left, double top, double right, double bottom);

    cairo_t* m_cr;
};

// Red, green and blue of a COLORREF as cairo's 0 to 1.
void SetSourceColorRef(cairo_t* cr, ZyColorRef color, double alpha = 1.0);

} // namespace zy::draw
