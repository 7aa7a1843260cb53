/*
 * Draws a shaft and builds its head from the direction that leads back from the tip to the start.
 * Draw gets the two rear corners from ComputeHead and joins them with one-pixel lines. The lines
 * follow each other so that the end pixel one of them omits is the start of another.
 */
#include "drawing/ColorShiftArrow.h"

#include "drawing/GdiPainter.h"

#include <cmath>

namespace zy::draw {

ColorShiftArrow::Head ColorShiftArrow::ComputeHead(int arrowType, int x1, int y1, int x2, int y2) {
    Head head;
    // A type outside 1 to 6 keeps length 0, which Draw takes as no head.
    if (arrowType < 1 || arrowType > 6) return head;
    head.closed = arrowType >= 4;
    // Type 5 gives (5 - 1) % 3 + 1 = 2, so a closed head of 12 pixels.
    head.length = 6 * ((arrowType - 1) % 3 + 1);
    // Pointing back along the shaft; each offset truncated toward zero.
    const double theta = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x1 - x2));
    const double l = head.length, c = std::cos(theta), s = std::sin(theta);
    // The corners lie l back from the tip and l / 2 to either side. For type 1 from (100, 0) to
    // (0, 0), theta is 0, so p1 is (6, 3) and p2 is (6, -3).
    head.p1 = {x2 + static_cast<int>(std::trunc(l * c - (l / 2) * s)),
               y2 + static_cast<int>(std::trunc((l / 2) * c + l * s))};
    head.p2 = {x2 + static_cast<int>(std::trunc(l * c + (l / 2) * s)),
               y2 + static_cast<int>(std::trunc(l * s - (l / 2) * c))};
    return head;
}

void ColorShiftArrow::Draw(cairo_t* cr, ZyColorRef color, int arrowType, int x1, int y1, int x2, int y2,
                           bool circle, ZyDrawRect circleRect) {
    GdiPainter painter(cr);
    painter.SetColor(color);
    // No shift, no arrow: a head without a direction would point left as a lone "<".
    const bool shift = x1 != x2 || y1 != y2;
    if (shift) painter.Line(x1, y1, x2, y2);
    const Head head = shift ? ComputeHead(arrowType, x1, y1, x2, y2) : Head{};
    if (head.length > 0) {
        // Starts at the tip, the pixel the shaft left out.
        painter.Line(x2, y2, head.p1.x, head.p1.y);
        if (head.closed) {
            painter.Line(head.p1.x, head.p1.y, head.p2.x, head.p2.y);
            painter.Line(head.p2.x, head.p2.y, x2, y2);
        } else {
            painter.Line(head.p2.x, head.p2.y, x2, y2);
        }
    }
    if (circle) painter.EllipseFrame(circleRect.left, circleRect.top, circleRect.right, circleRect.bottom, 1);
}

} // namespace zy::draw
