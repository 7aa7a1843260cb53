#pragma once

#include "drawing/Zy2DDrawingExports.h"

namespace zy::draw {

// The arrow of a chromaticity shift: a shaft from (x1, y1) to (x2, y2), an open (types 1 to 3) or
// closed (types 4 to 6) head of 6, 12 or 18 pixels at (x2, y2), and an optional circle.
class ColorShiftArrow {
public:
    struct Head {
        int length = 0; // 0: no head
        bool closed = false;
        ZyDrawPoint p1{};
        ZyDrawPoint p2{};
    };

    static Head ComputeHead(int arrowType, int x1, int y1, int x2, int y2);
    static void Draw(cairo_t* cr, ZyColorRef color, int arrowType, int x1, int y1, int x2, int y2,
                     bool circle, ZyDrawRect circleRect);
};

} // namespace zy::draw
