#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <string_view>

namespace zy::draw {

// The plain overlay shapes. Each takes a valid context and leaves its state as it found it.
class OverlayShapes {
public:
    // Under every colored shape, so that it stays visible on any picture.
    static constexpr ZyColorRef DarkOutline = 0x00191919;

    static void DragRect(cairo_t* cr, ZyDrawRect r);
    static void PolygonDrawDragHandles(cairo_t* cr, ZyDrawRect r, const ZyDrawPoint* points, int count,
                                       int shapeType, int handleSize);
    static void Cross(cairo_t* cr, ZyDrawRect r);
    static void Mark(cairo_t* cr, int x, int y, ZyColorRef color, ZyColorRef outlineColor);
    static void SelectAnyTwoPoints(cairo_t* cr, int x1, int y1, int x2, int y2);
    static void EditLine(cairo_t* cr, int x1, int y1, int x2, int y2, ZyColorRef color);
    static void VHLine(cairo_t* cr, ZyDrawRect r, int x, int y, ZyColorRef color);
    static void Circle(cairo_t* cr, ZyDrawRect r, ZyColorRef color, std::string_view label, int labelX,
                       int labelY);
    static void Rectangle(cairo_t* cr, ZyDrawRect r, ZyColorRef color, std::string_view label, int labelX,
                          int labelY);
    static void Polygon(cairo_t* cr, const ZyDrawPoint* points, int count, ZyColorRef color,
                        std::string_view label, int labelX, int labelY);
    static void Evaluation(cairo_t* cr, ZyDrawRect r, ZyColorRef color, ZyColorRef outlineColor, int width,
                           int number, int labelX, int labelY);

    // A shape's label in the label font, when it is not empty.
    static void DrawShapeLabel(cairo_t* cr, std::string_view label, int x, int y, ZyColorRef color);
};

} // namespace zy::draw
