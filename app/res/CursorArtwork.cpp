/*
 * Paints cursor pictures as cairo vector paths, picking the routine for a role from one table in
 * Draw. Coordinates are in a 32 x 32 unit box with y growing downwards. Most shapes build a path
 * and finish it with Ink, which consumes the path, so the next shape starts from an empty one. The
 * helpers leave colour, line width, cap and join changed in the caller's context, so a routine
 * must set what it depends on rather than expect defaults.
 */
#include "app/res/CursorArtwork.h"

#include <cmath>
#include <functional>

namespace zy {
namespace {

constexpr double kCentre = 16.0;

// Strokes the current path twice: a wide white rim, then the black line.
void Ink(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The extra 2 units leave one unit of white on each side of the black line: a width of 1.5
    // gets a rim stroke of 3.5.
    cairo_set_line_width(cr, width + 2.0);
    // Keeps the path for the black pass; the plain stroke at the end then clears it.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The tip lies at (x, y) and angle is the direction it points in. The two barbs run 5 units back
// at 0.6 radians to either side: a tip at (29, 16) with angle 0 has barbs near (24.9, 13.2) and
// (24.9, 18.8).
void ArrowHead(cairo_t* cr, double x, double y, double angle, bool filled) {
    const double size = 5.0;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - size * std::cos(angle - 0.6), y - size * std::sin(angle - 0.6));
    cairo_line_to(cr, x - size * std::cos(angle + 0.6), y - size * std::sin(angle + 0.6));
    cairo_close_path(cr);
    if (filled) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill_preserve(cr);
    }
    Ink(cr, 1.0);
}

// A double arrow through the centre; degrees counter-clockwise from the x axis.
void DoubleArrow(cairo_t* cr, double degrees) {
    // Negated because cairo's y axis points down: 45 degrees gives dx = 7.07 and dy = -7.07, so
    // the line's far end is at the upper right.
    const double angle = -degrees * M_PI / 180.0;
    const double dx = 10 * std::cos(angle), dy = 10 * std::sin(angle);
    cairo_move_to(cr, kCentre - dx, kCentre - dy);
    cairo_line_to(cr, kCentre + dx, kCentre + dy);
    Ink(cr, 1.5);
    // The tips sit 12.5 units from the centre while the line ends at 10, so its round end is
    // hidden inside the head, whose base is about 4.1 units behind the tip.
    ArrowHead(cr, kCentre + dx * 1.25, kCentre + dy * 1.25, angle, true);
    ArrowHead(cr, kCentre - dx * 1.25, kCentre - dy * 1.25, angle + M_PI, true);
}

// The handle is drawn first so that the lens and its rim are painted over its inner end.
void Magnifier(cairo_t* cr, bool plus, bool minus) {
    cairo_move_to(cr, 18.5, 18.5);
    cairo_line_to(cr, 27.0, 27.0);
    Ink(cr, 3.0);
    // The path is empty after Ink; with a point left over, cairo_arc would join it to the circle
    // by a straight line.
    cairo_arc(cr, 12.0, 12.0, 7.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    Ink(cr, 1.5);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    // Ink left round caps set, which would lengthen each bar of the sign by 0.75 at both ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (plus && minus) {
        // both buttons zoom: a small plus over a small minus
        cairo_move_to(cr, 9.5, 9.5);
        cairo_line_to(cr, 14.5, 9.5);
        cairo_move_to(cr, 12.0, 7.0);
        cairo_line_to(cr, 12.0, 12.0);
        cairo_move_to(cr, 9.5, 14.5);
        cairo_line_to(cr, 14.5, 14.5);
    } else {
        // The horizontal bar serves both signs: alone it is the minus, and the upright added below
        // makes it a plus.
        cairo_move_to(cr, 8.5, 12.0);
        cairo_line_to(cr, 15.5, 12.0);
        if (plus) {
            cairo_move_to(cr, 12.0, 8.5);
            cairo_line_to(cr, 12.0, 15.5);
        }
    }
    cairo_stroke(cr);
}

void Pointer(cairo_t* cr) {
    const double points[][2] = {{3, 2}, {3, 23}, {8, 18}, {11.5, 26}, {14.5, 24.7}, {11, 17}, {17.5, 17}};
    cairo_move_to(cr, points[0][0], points[0][1]);
    // The first pass repeats the starting point, which adds only a zero-length segment to the
    // closed outline.
    for (const auto& p : points)
        cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
    // Mitred corners keep the tip pointed, where the round joins of Ink would blunt it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2.0);
    // Rim before fill: the black covers the inner half of the 2-unit stroke, leaving one unit of
    // white outside the outline.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

// A hand as fingers (capsules) over a palm: drawn three times, grown by a white rim, grown by the
// black outline, then the white fill, so that only the outline of the whole hand shows.
void Hand(cairo_t* cr, bool grabbing) {
    // A finger's centre line and thickness. The round caps reach half the width past the ends: the
    // first open finger starts at y = 6 with width 3.5, so its tip is at 4.25.
    struct Capsule {
        double x0, y0, x1, y1, width;
    };
    const Capsule open[] = {{12.25, 6, 12.25, 17, 3.5},
                            {15.75, 4.5, 15.75, 17, 3.5},
                            {19.25, 6, 19.25, 17, 3.5},
                            {22.5, 8.5, 22.5, 18, 3.2},
                            {7.5, 14.5, 11, 20.5, 3.5}};
    const Capsule closed[] = {{12.25, 12.5, 12.25, 16, 3.5},
                              {15.75, 12, 15.75, 16, 3.5},
                              {19.25, 12.5, 19.25, 16, 3.5},
                              {22.5, 13.5, 22.5, 17, 3.2},
                              {9.5, 17.5, 11.5, 20, 3.5}};
    const Capsule* fingers = grabbing ? closed : open;
    // Draws the whole hand enlarged by grow units on every side. Fingers gain 2 * grow in stroke
    // width, half of it on each side; the palm gains the same margin from an outline stroked 2 *
    // grow wide around its fill.
    const auto shapes = [&](double grow) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, fingers[i].x0, fingers[i].y0);
            cairo_line_to(cr, fingers[i].x1, fingers[i].y1);
            cairo_set_line_width(cr, fingers[i].width + 2 * grow);
            cairo_stroke(cr);
        }
        // the palm, narrowing to the wrist
        cairo_move_to(cr, 10.5, 15);
        cairo_line_to(cr, 24.1, 15);
        cairo_line_to(cr, 24.1, 21);
        cairo_curve_to(cr, 24.1, 24, 22, 25.5, 21, 27);
        cairo_line_to(cr, 13.5, 27);
        cairo_curve_to(cr, 12, 25, 10.5, 23, 10.5, 20);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * grow);
        if (grow > 0) cairo_stroke_preserve(cr);
        cairo_fill(cr);
    };
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The passes must run from large to small, as each covers the middle of the one before.
    // Growing by 2, 1 and 0 leaves one unit of white rim and one unit of black outline.
    shapes(2.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    shapes(1.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    shapes(0.0);
    // the gaps between the fingers
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Neighbouring fingers touch, so the white fill merges them: the first ends at 12.25 + 1.75 =
    // 14, just where the second begins. These lines part them again.
    cairo_set_line_width(cr, 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double top = grabbing ? 13.0 : 9.0;
    for (double x : {14.0, 17.5, 20.9}) {
        // The gap beside the last finger starts 1.5 units lower, since that finger is shorter.
        cairo_move_to(cr, x, top + (x > 20 ? 1.5 : 0));
        cairo_line_to(cr, x, 17.5);
    }
    cairo_stroke(cr);
}

void CrossHair(cairo_t* cr, bool ring) {
    // The half unit centres the line on 16.5, so its black part covers 16 to 17: one whole pixel
    // column at scale 1, not two blurred ones.
    cairo_move_to(cr, kCentre + 0.5, 3);
    cairo_line_to(cr, kCentre + 0.5, 30);
    cairo_move_to(cr, 3, kCentre + 0.5);
    cairo_line_to(cr, 30, kCentre + 0.5);
    Ink(cr, 1.0);
    if (ring) {
        cairo_arc(cr, kCentre + 0.5, kCentre + 0.5, 6.0, 0, 2 * M_PI);
        Ink(cr, 1.0);
    }
}

void Move(cairo_t* cr, bool held) {
    // Quarter turns give right, down, left and up in cairo's axes. Each arm ends at 10 and its
    // head's tip is at 13, so the head covers the arm's end.
    for (int k = 0; k < 4; ++k) {
        const double angle = k * M_PI / 2;
        cairo_move_to(cr, kCentre, kCentre);
        cairo_line_to(cr, kCentre + 10 * std::cos(angle), kCentre + 10 * std::sin(angle));
        Ink(cr, 2.0);
        ArrowHead(cr, kCentre + 13 * std::cos(angle), kCentre + 13 * std::sin(angle), angle, held);
    }
    if (held) {
        cairo_rectangle(cr, kCentre - 3, kCentre - 3, 6, 6);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill_preserve(cr);
        Ink(cr, 1.0);
    }
}

// Lines 2 units wide on whole units, so that they stay crisp at 96 dpi.
// The panel splitter: two upright bars with arrows pointing away from them.
void Splitter(cairo_t* cr) {
    for (double x : {14.0, 18.0}) {
        cairo_move_to(cr, x, 7);
        cairo_line_to(cr, x, 25);
    }
    Ink(cr, 2.0);
    cairo_move_to(cr, 11, kCentre);
    cairo_line_to(cr, 5, kCentre);
    cairo_move_to(cr, 21, kCentre);
    cairo_line_to(cr, 27, kCentre);
    Ink(cr, 2.0);
    ArrowHead(cr, 3, kCentre, M_PI, true);
    ArrowHead(cr, 29, kCentre, 0, true);
}

} // namespace

bool CursorArtwork::Draw(cairo_t* cr, const std::string& role) {
    // Built once, on the first call. std::function lets plain drawing functions and the lambdas
    // that fix a routine's flags share one table.
    static const std::pair<const char*, std::function<void(cairo_t*)>> kArt[] = {
        {"arrow", Pointer},
        {"zoom-in", [](cairo_t* c) { Magnifier(c, true, false); }},
        {"zoom-out", [](cairo_t* c) { Magnifier(c, false, true); }},
        {"zoom", [](cairo_t* c) { Magnifier(c, true, true); }},
        {"hand", [](cairo_t* c) { Hand(c, false); }},
        {"hand-grab", [](cairo_t* c) { Hand(c, true); }},
        {"cross", [](cairo_t* c) { CrossHair(c, false); }},
        {"end-held", [](cairo_t* c) { CrossHair(c, true); }},
        {"move", [](cairo_t* c) { Move(c, false); }},
        {"move-held", [](cairo_t* c) { Move(c, true); }},
        {"size-we", [](cairo_t* c) { DoubleArrow(c, 0); }},
        {"size-ns", [](cairo_t* c) { DoubleArrow(c, 90); }},
        {"size-nwse", [](cairo_t* c) { DoubleArrow(c, -45); }},
        {"size-nesw", [](cairo_t* c) { DoubleArrow(c, 45); }},
        {"split-we", Splitter},
    };
    for (const auto& [name, draw] : kArt)
        if (role == name) {
            draw(cr);
            return true;
        }
    // Nothing has been painted at this point, and the context is as the caller passed it.
    return false;
}

} // namespace zy
