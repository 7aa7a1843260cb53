/*
 * Draws the overlay shapes by layering passes of a GdiPainter, most of them a wider dark or
 * outline pass first and a narrower colored one on top. The order of the passes matters, since a
 * later pass covers an earlier one. Shapes with a label close the painter's block first, so its
 * state is restored before DrawShapeLabel hands the text to LabelText. The drag handles are the
 * exception: they invert the picture instead of using a color.
 */
#include "drawing/OverlayShapes.h"

#include "drawing/GdiPainter.h"
#include "drawing/LabelText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zy::draw {

void OverlayShapes::DrawShapeLabel(cairo_t* cr, std::string_view label, int x, int y, ZyColorRef color) {
    if (label.empty()) return;
    // The height is worked out from the screen's resolution on each call, so a label follows a
    // change of it.
    LabelText::DrawLabelString(cr, label, x, y, color, LabelText::LabelFontHeight(LabelText::ScreenDpi()),
                               nullptr);
}

void OverlayShapes::DragRect(cairo_t* cr, ZyDrawRect r) {
    // A drag may run in any direction, so the edges are put in order before the test for an empty
    // rectangle.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (r.left == r.right || r.top == r.bottom) return;
    GdiPainter painter(cr);
    painter.SetColor(DarkOutline);
    painter.RectangleFrame(r.left, r.top, r.right, r.bottom, 1);
    painter.SetColor(0x00FFFFFF);
    // White lands on every second pixel of the dark frame, so light and dark alternate along the
    // outline.
    painter.DottedRectangleFrame(r.left, r.top, r.right, r.bottom);
}

void OverlayShapes::PolygonDrawDragHandles(cairo_t* cr, ZyDrawRect r, const ZyDrawPoint* points, int count,
                                           int shapeType, int handleSize) {
    GdiPainter painter(cr);
    const int s = handleSize, half = handleSize / 2;
    // Type 3 puts handles on the points. Without points it goes on to the four corners of r.
    if (shapeType == 3 && points != nullptr && count > 0) {
        // These handles are 2 * half wide: a handleSize of 7 gives 6 pixels, from x - 3 to x + 2.
        // Two points at the same place invert twice and so cancel out.
        for (int i = 0; i < count; ++i)
            painter.InvertRect(points[i].x - half, points[i].y - half, points[i].x + half,
                               points[i].y + half);
        return;
    }
    // These keep the full handleSize: 7 covers x - 3 to x + 3.
    auto handle = [&](int x, int y) { painter.InvertRect(x - half, y - half, x - half + s, y - half + s); };
    handle(r.left, r.top);
    handle(r.right, r.top);
    handle(r.left, r.bottom);
    handle(r.right, r.bottom);
    // Type 2 adds the middles of the four edges. The division truncates, so edges 10 and 21 give
    // 15.
    if (shapeType == 2) {
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        handle(r.left, cy);
        handle(r.right, cy);
        handle(cx, r.top);
        handle(cx, r.bottom);
    }
}

void OverlayShapes::Cross(cairo_t* cr, ZyDrawRect r) {
    GdiPainter painter(cr);
    // Red and green full, blue zero: yellow.
    painter.SetColor(0x0000FFFF);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    painter.Line(r.left, cy, r.right, cy);
    painter.Line(cx, r.top, cx, r.bottom);
    painter.RectangleFrame(r.left, r.top, r.right, r.bottom, 1);
}

void OverlayShapes::Mark(cairo_t* cr, int x, int y, ZyColorRef color, ZyColorRef outlineColor) {
    GdiPainter painter(cr);
    painter.SetColor(outlineColor);
    // Three parallel lines per arm make it three pixels thick. Each arm covers 9 pixels, x + 1 to
    // x + 9 on the right, because the end point is left out.
    for (int k = -1; k <= 1; ++k) {
        painter.Line(x + 1, y + k, x + 10, y + k);
        painter.Line(x - 1, y + k, x - 10, y + k);
        painter.Line(x + k, y + 1, x + k, y + 10);
        painter.Line(x + k, y - 1, x + k, y - 10);
    }
    painter.SetColor(color);
    // The arms start one pixel away from the centre, so the centre needs its own pixel.
    painter.SetPixel(x, y);
    // Ends at x + 8, one pixel short of the outline, which stays visible as a tip.
    painter.Line(x + 1, y, x + 9, y);
    painter.Line(x - 1, y, x - 9, y);
    painter.Line(x, y + 1, x, y + 9);
    painter.Line(x, y - 1, x, y - 9);
}

void OverlayShapes::SelectAnyTwoPoints(cairo_t* cr, int x1, int y1, int x2, int y2) {
    GdiPainter painter(cr);
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        // A cairo context selects no brush: the box's inside stays the white of the fill.
        painter.SetColor(0x00FFFFFF);
        // The white fill covers 3 by 3 pixels and the black frame the ring around it, 5 by 5 in
        // all.
        painter.FillRect(x - 1, y - 1, x + 2, y + 2);
        painter.SetColor(0x00000000);
        painter.RectangleFrame(x - 2, y - 2, x + 3, y + 3, 1);
    }
}

void OverlayShapes::EditLine(cairo_t* cr, int x1, int y1, int x2, int y2, ZyColorRef color) {
    GdiPainter painter(cr);
    painter.SetColor(DarkOutline);
    // The dark line and discs come first, so that the colored discs, 4 across on 6, keep a dark
    // rim.
    painter.WideLine(x1, y1, x2, y2, 3);
    painter.FilledEllipse(x1 - 3, y1 - 3, x1 + 3, y1 + 3);
    painter.FilledEllipse(x2 - 3, y2 - 3, x2 + 3, y2 + 3);
    painter.SetColor(color);
    painter.FilledEllipse(x1 - 2, y1 - 2, x1 + 2, y1 + 2);
    painter.FilledEllipse(x2 - 2, y2 - 2, x2 + 2, y2 + 2);
    // Omits the pixel at (x2, y2), which the colored disc there has already covered.
    painter.Line(x1, y1, x2, y2);
}

void OverlayShapes::VHLine(cairo_t* cr, ZyDrawRect r, int x, int y, ZyColorRef color) {
    GdiPainter painter(cr);
    painter.SetColor(color);
    // Zero is a valid position; only negative values switch a line off.
    if (y >= 0) painter.Line(r.left, y, r.right, y);
    if (x >= 0) painter.Line(x, r.top, x, r.bottom);
}

void OverlayShapes::Circle(cairo_t* cr, ZyDrawRect r, ZyColorRef color, std::string_view label, int labelX,
                           int labelY) {
    {
        GdiPainter painter(cr);
        painter.SetColor(DarkOutline);
        painter.EllipseFrame(r.left, r.top, r.right, r.bottom, 3);
        painter.SetColor(color);
        // With left 0 and right 20, the dark ring takes columns 0 to 2 and 17 to 19 at its widest,
        // and the colored one columns 2 and 18.
        painter.EllipseFrame(r.left + 2, r.top + 2, r.right - 1, r.bottom - 1, 1);
    }
    DrawShapeLabel(cr, label, labelX, labelY, color);
}

void OverlayShapes::Rectangle(cairo_t* cr, ZyDrawRect r, ZyColorRef color, std::string_view label, int labelX,
                              int labelY) {
    {
        GdiPainter painter(cr);
        painter.SetColor(DarkOutline);
        painter.RectangleFrame(r.left, r.top, r.right, r.bottom, 3);
        painter.SetColor(color);
        // One pixel in from each edge is the middle of the three dark pixels, so the color has a
        // dark line on both sides.
        painter.RectangleFrame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 1);
    }
    DrawShapeLabel(cr, label, labelX, labelY, color);
}

void OverlayShapes::Polygon(cairo_t* cr, const ZyDrawPoint* points, int count, ZyColorRef color,
                            std::string_view label, int labelX, int labelY) {
    // Returns before the label too, so a polygon without an outline has no label.
    if (points == nullptr || count < 2) return;
    {
        GdiPainter painter(cr);
        painter.SetColor(DarkOutline);
        // The wide pen is centred on the pixel centres that the thin outline runs through, which
        // leaves dark on both sides of the color.
        painter.PolygonOutline(points, count, 3);
        painter.SetColor(color);
        painter.PolygonOutline(points, count, 1);
    }
    DrawShapeLabel(cr, label, labelX, labelY, color);
}

void OverlayShapes::Evaluation(cairo_t* cr, ZyDrawRect r, ZyColorRef color, ZyColorRef outlineColor,
                               int width, int number, int labelX, int labelY) {
    {
        GdiPainter painter(cr);
        painter.SetColor(outlineColor);
        painter.RectangleFrame(r.left, r.top, r.right, r.bottom, 2 * width);
        painter.SetColor(color);
        // A pen of width 0 draws one pixel.
        painter.RectangleFrame(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 2 * width - 2);
    }
    // Zero is a number like the others and shows as "(0)".
    if (number >= 0) DrawShapeLabel(cr, "(" + std::to_string(number) + ")", labelX, labelY, color);
}

} // namespace zy::draw
