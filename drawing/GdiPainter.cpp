/*
 * Turns integer pixel coordinates into cairo paths and fills them in the current color. The
 * context's path is shared by the methods: AddPixelRun and AddEllipsePath only append to it, and
 * the method that called them fills once, which also empties it for the next shape. Thin lines and
 * polygons are built from pixel runs, while wide ones are stroked by cairo between pixel centres.
 * The color stays set until the next SetColor or the end of the painter.
 */
#include "drawing/GdiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace zy::draw {

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0. The top byte is
// ignored; opacity comes from alpha alone.
void SetSourceColorRef(cairo_t* cr, ZyColorRef color, double alpha) {
    cairo_set_source_rgba(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          ((color >> 16) & 0xFF) / 255.0, alpha);
}

GdiPainter::GdiPainter(cairo_t* cr) : m_cr(cr) {
    cairo_save(m_cr);
    // cairo_save does not cover the path, so points left by the caller would otherwise join the
    // first fill.
    cairo_new_path(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    // Rectangles of positive size all wind the same way, so with this rule overlapping ones stay
    // filled instead of cancelling out.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
}

// Brings back color, operator and fill rule, but not the path that the constructor cleared.
GdiPainter::~GdiPainter() {
    cairo_restore(m_cr);
}

void GdiPainter::SetColor(ZyColorRef color) {
    SetSourceColorRef(m_cr, color);
}

void GdiPainter::FillRect(int left, int top, int right, int bottom) {
    // cairo would fill a negative size as a mirrored rectangle, so reversed edges are stopped
    // here; methods that accept them swap first.
    if (right <= left || bottom <= top) return;
    cairo_rectangle(m_cr, left, top, right - left, bottom - top);
    cairo_fill(m_cr);
}

void GdiPainter::SetPixel(int x, int y) {
    FillRect(x, y, x + 1, y + 1);
}

// Only extends the path; nothing shows until the caller fills.
void GdiPainter::AddPixelRun(int x, int y, int length) {
    cairo_rectangle(m_cr, x, y, length, 1);
}

void GdiPainter::Line(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return;
    // Going left, the rectangle begins one past the end point: from x 10 to 5 it covers pixels 6
    // to 10, so the start is drawn and the end is not. Vertical lines do the same with y.
    if (y1 == y2) {
        // Horizontal and vertical lines are the common case: one rectangle each.
        if (x2 > x1)
            FillRect(x1, y1, x2, y1 + 1);
        else
            FillRect(x2 + 1, y1, x1 + 1, y1 + 1);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            FillRect(x1, y1, x1 + 1, y2);
        else
            FillRect(x1, y2 + 1, x1 + 1, y1 + 1);
        return;
    }
    // Bresenham over the longer axis, one pixel per step, the end point left out; pixels of one row
    // are merged into one rectangle.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    int x = x1, y = y1, err = dx - dy;
    int runLeft = x, runRight = x, runY = y;
    // From (0, 0) to (4, 2), dx is 4, dy is 2 and steps is 4. The pixels are (0, 0), (1, 0), (2,
    // 1) and (3, 1), which become two runs of length 2; (4, 2) is left out.
    const int steps = std::max(dx, dy);
    // Counts from 1 because the start pixel is already in the first run.
    for (int i = 1; i < steps; ++i) {
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        // A run can grow on either side, since sx may be -1. On a steep line each step changes the
        // row and so starts a new run.
        if (y == runY && (x == runLeft - 1 || x == runRight + 1)) {
            runLeft = std::min(runLeft, x);
            runRight = std::max(runRight, x);
        } else {
            AddPixelRun(runLeft, runY, runRight - runLeft + 1);
            runLeft = runRight = x;
            runY = y;
        }
    }
    // The loop adds a run only when the next one begins, so the last is still pending here.
    AddPixelRun(runLeft, runY, runRight - runLeft + 1);
    cairo_fill(m_cr);
}

void GdiPainter::WideLine(int x1, int y1, int x2, int y2, int width) {
    if (width <= 1) {
        Line(x1, y1, x2, y2);
        return;
    }
    // Keeps the pen width and cap from reaching later strokes. Unlike Line, this covers both end
    // points, and with round caps a line of no length still leaves a dot.
    cairo_save(m_cr);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(m_cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(m_cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void GdiPainter::RectangleFrame(int left, int top, int right, int bottom, int width) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right <= left || bottom <= top) return;
    const int w = std::max(1, width);
    // Once opposite edges meet there is no inside left, and the side bars below would get a height
    // of zero or less. A frame 6 pixels high with width 3 is filled whole.
    if (2 * w >= right - left || 2 * w >= bottom - top) {
        FillRect(left, top, right, bottom);
        return;
    }
    cairo_rectangle(m_cr, left, top, right - left, w);
    cairo_rectangle(m_cr, left, bottom - w, right - left, w);
    // The side bars fit between the top and bottom bars, so no pixel is covered twice.
    cairo_rectangle(m_cr, left, top + w, w, bottom - top - 2 * w);
    cairo_rectangle(m_cr, right - w, top + w, w, bottom - top - 2 * w);
    cairo_fill(m_cr);
}

void GdiPainter::DottedRectangleFrame(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right <= left || bottom <= top) return;
    bool on = true;
    auto step = [&](int x, int y) {
        if (on) AddPixelRun(x, y, 1);
        on = !on;
    };
    const int r = right - 1, b = bottom - 1;
    // A rectangle one pixel thick has no ring to walk: going around it would pass the same pixels
    // twice.
    if (r == left || b == top) {
        for (int y = top; y <= b; ++y)
            for (int x = left; x <= r; ++x)
                step(x, y);
    } else {
        // Each side stops before its last corner, where the next side starts, so a corner counts
        // once. A 4 by 3 rectangle gives 3 + 2 + 3 + 2 = 10 steps; the total is even, so the
        // pattern closes without two lit pixels meeting.
        for (int x = left; x < r; ++x)
            step(x, top);
        for (int y = top; y < b; ++y)
            step(r, y);
        for (int x = r; x > left; --x)
            step(x, b);
        for (int y = b; y > top; --y)
            step(left, y);
    }
    cairo_fill(m_cr);
}

void GdiPainter::AddEllipsePath(double left, double top, double right, double bottom) {
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    // Scaling by zero would put the context into an error state and stop all later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(m_cr);
    cairo_translate(m_cr, left + rx, top + ry);
    cairo_scale(m_cr, rx, ry);
    // Without a new sub-path, cairo_arc would draw a line from the previous point to the start of
    // the arc.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(m_cr);
    // The path is already held in device space, so undoing the scale before the fill does not
    // change its shape.
    cairo_restore(m_cr);
}

void GdiPainter::EllipseFrame(int left, int top, int right, int bottom, int width) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int w = std::max(1, width);
    cairo_save(m_cr);
    // Both ellipses run in the same direction, so the winding rule would fill the hole; even-odd
    // leaves it open. When the rectangle is too small for a hole, the outer ellipse is filled
    // whole.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddEllipsePath(left, top, right, bottom);
    if (right - left > 2 * w && bottom - top > 2 * w)
        AddEllipsePath(left + w, top + w, right - w, bottom - w);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void GdiPainter::FilledEllipse(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    AddEllipsePath(left, top, right, bottom);
    cairo_fill(m_cr);
}

void GdiPainter::PolygonOutline(const ZyDrawPoint* points, int count, int width) {
    if (points == nullptr || count < 2) return;
    if (width <= 1) {
        for (int i = 0; i < count; ++i) {
            const ZyDrawPoint& a = points[i];
            // The modulo leads the last point back to the first. Each line omits its end point and
            // the next one draws it, so the corners have no gaps.
            const ZyDrawPoint& b = points[(i + 1) % count];
            Line(a.x, a.y, b.x, b.y);
        }
        return;
    }
    cairo_save(m_cr);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(m_cr, points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i)
        cairo_line_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(m_cr);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void GdiPainter::InvertRect(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (right <= left || bottom <= top) return;
    cairo_save(m_cr);
    // Difference with white gives 1 minus the old value, so a channel of 0x30 becomes 0xCF. The
    // save around it keeps the painter's own color and operator.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_rectangle(m_cr, left, top, right - left, bottom - top);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

} // namespace zy::draw
