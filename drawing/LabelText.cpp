/*
 * Lays out one line of text with Pango and then either measures it or paints it. Both uses go
 * through the same setup in DrawString, so a box sized from a measurement fits the text drawn
 * later with the same height. The layout, font and options are created and freed within each call,
 * and the context's state is put back.
 */
#include "drawing/LabelText.h"

#include "drawing/GdiPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zy::draw {

namespace {

// Pango tries the families from left to right and takes missing glyphs from later ones.
constexpr const char* LabelFamilies = "DejaVu Sans,Noto Sans CJK JP,Noto Sans CJK SC,sans-serif";

} // namespace

int LabelText::ScreenDpi() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    double dpi = map != nullptr ? pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(map)) : 96.0;
    // The cast drops the fraction, so 119.9 counts as 119.
    return std::max(96, static_cast<int>(dpi));
}

void LabelText::DrawLabelString(cairo_t* cr, std::string_view text, int x, int y, ZyColorRef color,
                                int fontHeight, TextSize* measure) {
    DrawString(cr, text, x, y, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
               ((color >> 16) & 0xFF) / 255.0, fontHeight, measure);
}

void LabelText::DrawString(cairo_t* cr, std::string_view text, int x, int y, double red, double green,
                           double blue, int fontHeight, TextSize* measure) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_font_options_t* options = cairo_font_options_create();
    // Whole-pixel metrics, so a measured label and its drawn box agree on every surface.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // The layout has to be told that its context's options changed, or it may keep metrics worked
    // out before.
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(LabelFamilies);
    pango_font_description_set_weight(font, PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels, so Pango does not apply the resolution again. A height of -10
    // gives 10 pixels, and 0 is raised to 1.
    pango_font_description_set_absolute_size(font, std::max(1, std::abs(fontHeight)) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // Line breaks in the text do not start a new line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // When measuring, nothing is painted, and the position and color are not used.
    if (measure != nullptr) {
        pango_layout_get_pixel_size(layout, &measure->width, &measure->height);
    } else {
        cairo_set_source_rgb(cr, red, green, blue);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_font_options_destroy(options);
    cairo_restore(cr);
}

} // namespace zy::draw
