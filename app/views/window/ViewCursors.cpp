/*
 * Draws the view cursors with cairo instead of loading them from resources. Art maps a cursor id
 * to a shape, a variant and a hot spot, and Draw turns that into strokes on a 32 by 32 surface.
 * ViewCursor converts the result to a wxCursor with transparency and keeps it for later calls,
 * while ViewCursorImage puts the same drawing on grey as a plain image.
 */
#include "app/views/window/ViewCursors.h"

#include "app/views/PseudoColorViewState.h"

#include <cairo.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace zy {

namespace {

constexpr int kSide = 32;

enum class Shape { Magnifier, Move, Cross, DoubleArrow };

struct CursorArt {
    Shape shape;
    int variant; // magnifier: 1 plus, -1 minus, 2 both; move: 1 filled; cross: 1 ring; arrow: angle
    int hotX, hotY;
};

// Our own pictures of the view cursors: black shapes with a white rim, so they read on any colour.
const std::map<int, CursorArt>& Art() {
    // Several ids share one picture, such as CURSOR_PAN and CURSOR_OVER_ITEM. The magnifier's hot
    // spot is its lens centre (12, 12), the others' the middle of the square.
    static const std::map<int, CursorArt> art = {
        {CURSOR_ZOOM_IN, {Shape::Magnifier, 1, 12, 12}},
        {CURSOR_ZOOM_OUT, {Shape::Magnifier, -1, 12, 12}},
        {CURSOR_TWO_BUTTON_ZOOM, {Shape::Magnifier, 2, 12, 12}},
        {CURSOR_PAN, {Shape::Move, 0, 16, 16}},
        {CURSOR_PANNING, {Shape::Move, 1, 16, 16}},
        {CURSOR_OVER_ITEM, {Shape::Move, 0, 16, 16}},
        {CURSOR_MOVING_ITEM, {Shape::Move, 1, 16, 16}},
        {CURSOR_ADD, {Shape::Cross, 0, 16, 16}},
        {CURSOR_MOVING_END, {Shape::Cross, 1, 16, 16}},
        {CURSOR_END_VERTICAL, {Shape::DoubleArrow, 90, 16, 16}},
        {CURSOR_END_HORIZONTAL, {Shape::DoubleArrow, 0, 16, 16}},
        {CURSOR_END_FALLING, {Shape::DoubleArrow, -45, 16, 16}},
        {CURSOR_END_RISING, {Shape::DoubleArrow, 45, 16, 16}},
    };
    return art;
}

// Strokes the current path twice: a wide white rim, then the black line.
void Ink(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Two units wider leaves one unit of white on each side: width 3 gives a rim of 5 under a line
    // of 3. The first stroke preserves the path for the second, which clears it.
    cairo_set_line_width(cr, width + 2.0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The tip is at (x, y) and angle, in radians, is where it points. The back corners lie 5 units
// behind, 0.6 to either side: tip (29, 16) at angle 0 gives about (24.9, 18.8) and (24.9, 13.2).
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

void Draw(cairo_t* cr, const CursorArt& a) {
    const double c = 16.0;
    switch (a.shape) {
    case Shape::Magnifier:
        // The handle comes first, so the white lens covers its upper end.
        cairo_move_to(cr, 18.5, 18.5);
        cairo_line_to(cr, 27.0, 27.0);
        Ink(cr, 3.0);
        cairo_arc(cr, 12.0, 12.0, 7.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        Ink(cr, 1.5);
        cairo_move_to(cr, 8.5, 12.0);
        cairo_line_to(cr, 15.5, 12.0);
        // Just variant -1 goes without the upright stroke. The sign needs no rim, as it lies on
        // the white lens.
        if (a.variant != -1) {
            cairo_move_to(cr, 12.0, 8.5);
            cairo_line_to(cr, 12.0, 15.5);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case Shape::Move:
        for (int k = 0; k < 4; ++k) {
            const double angle = k * M_PI / 2;
            cairo_move_to(cr, c, c);
            // The shaft stops at 11 units and the tip reaches 13, so the head covers the shaft's
            // end.
            cairo_line_to(cr, c + 11 * std::cos(angle), c + 11 * std::sin(angle));
            Ink(cr, 1.5);
            ArrowHead(cr, c + 13 * std::cos(angle), c + 13 * std::sin(angle), angle, a.variant == 1);
        }
        break;
    case Shape::Cross:
        cairo_move_to(cr, c, 3);
        cairo_line_to(cr, c, 29);
        cairo_move_to(cr, 3, c);
        cairo_line_to(cr, 29, c);
        Ink(cr, 1.0);
        if (a.variant == 1) {
            // Ink has emptied the path; otherwise cairo_arc would join the ring to the last point
            // with a line.
            cairo_arc(cr, c, c, 6.0, 0, 2 * M_PI);
            Ink(cr, 1.0);
        }
        break;
    case Shape::DoubleArrow: {
        // Cairo's y axis points down, so the sign is turned: variant 45 runs from about (8.2,
        // 23.8) to (23.8, 8.2), rising to the right.
        const double angle = -a.variant * M_PI / 180.0;
        const double dx = 11 * std::cos(angle), dy = 11 * std::sin(angle);
        cairo_move_to(cr, c - dx, c - dy);
        cairo_line_to(cr, c + dx, c + dy);
        Ink(cr, 1.5);
        ArrowHead(cr, c + dx * 1.2, c + dy * 1.2, angle, true);
        // Half a turn makes the second head point away from the first.
        ArrowHead(cr, c - dx * 1.2, c - dy * 1.2, angle + M_PI, true);
        break;
    }
    }
}

wxCursor MakeCursor(const CursorArt& art) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    Draw(cr, art);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(kSide, kSide);
    image.InitAlpha();
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            const unsigned alpha = p >> 24;
            // Cairo keeps premultiplied colour; the cursor takes straight alpha.
            const auto straight = [alpha](unsigned v) {
                // Half-covered white, alpha 128 and value 128, becomes 255 again. Alpha 0 is
                // answered first to avoid dividing by zero.
                return alpha == 0 ? 0u : std::min(255u, v * 255u / alpha);
            };
            image.SetRGB(x, y, straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF));
            image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
        }
    cairo_surface_destroy(surface);
    // The hot spot must be set before the wxCursor is built, since the constructor reads it from
    // the image.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, art.hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, art.hotY);
    return wxCursor(image);
}

} // namespace

wxImage ViewCursorImage(int id) {
    const auto found = Art().find(id);
    if (found == Art().end()) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    // An opaque ground makes every pixel's alpha 255, so the colours can be copied without the
    // division MakeCursor needs. 0.6 gives grey 153.
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_paint(cr);
    Draw(cr, found->second);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(kSide, kSide);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    cairo_surface_destroy(surface);
    return image;
}

const wxCursor& ViewCursor(int id) {
    static std::map<int, wxCursor> made;
    auto found = made.find(id);
    if (found != made.end()) return found->second;
    const auto art = Art().find(id);
    wxCursor cursor = art != Art().end() ? MakeCursor(art->second) : wxCursor(wxCURSOR_ARROW);
    // An id without art is stored too, as the arrow. Map entries do not move and none is erased,
    // so the returned reference stays valid as others are added.
    return made.emplace(id, cursor).first->second;
}

} // namespace zy
