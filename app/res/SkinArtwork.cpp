/*
 * Paints the program's skin pictures with cairo instead of loading them: a role string such as
 * "button.hover" picks a drawing routine, and that routine draws at the size asked for.
 * SkinArtwork::Draw splits the role at its first dot into a kind and a state, then hands both to
 * one of the helpers above it. The helpers share a few greys and a handful of primitives for
 * filling, framing and rounding, and LookOf gives the button-like pictures their common colours.
 * No state is kept between calls except what cairo holds in the context: the source colour, line
 * width, path and transform. Helpers therefore set a colour before each paint and rely on fill and
 * stroke to empty the path for the next shape.
 */
#include "app/res/SkinArtwork.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zy {
namespace {

// Colours are packed as 0xRRGGBB, the form that Rgb unpacks. Many pictures refer to these greys by
// name, so changing one value shifts faces, frames and glyphs together.
constexpr unsigned kDark = 0x666666;
constexpr unsigned kMid = 0x999999;
constexpr unsigned kLight = 0xCCCCCC;
constexpr unsigned kWhite = 0xFFFFFF;
// The glyph of a tab that is not the current one: its mid-grey face needs a darker ink than kDark.
constexpr unsigned kInk = 0x333333;

// Makes a packed colour the current source, scaling each byte to cairo's 0..1 range: 0x666666
// gives 102 / 255 = 0.4 per channel. The source stays set until the next call, so several shapes
// can follow one Rgb.
void Rgb(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// cairo_paint covers the whole clip area rather than a given rectangle, so this has to come first
// in a picture: whatever was drawn before it is hidden.
void FillAll(cairo_t* cr, unsigned rgb) {
    Rgb(cr, rgb);
    cairo_paint(cr);
}

// A 1-pixel frame exactly on the picture's edge pixels.
void Frame(cairo_t* cr, double x, double y, double w, double h, unsigned rgb) {
    // The stroke straddles its path by half a pixel on each side, hence the 0.5 inset. For w = 20
    // the path runs from 0.5 to 19.5 and the line covers columns 0 and 19 in full; on whole
    // coordinates it would smear over two columns at half strength.
    Rgb(cr, rgb);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0);
    cairo_stroke(cr);
}

// Leaves a closed path for the caller to fill or stroke. The four quarter arcs run clockwise from
// the top right corner, and cairo_arc itself adds the straight side from the end of one arc to the
// start of the next. The radius should be at most half the shorter side, or the corners overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path the first arc would be joined by a line to any point an earlier
    // drawing step left behind.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The three colours of one button state. LookOf fills it by position, so the order of the fields
// matters.
struct StateLook {
    unsigned fill;
    unsigned border;
    unsigned glyph;
};

// Buttons of every kind share one look per state, so that a dialog reads as one surface.
StateLook LookOf(const std::string& state) {
    // States are compared as whole words. Anything not listed, an empty state included, falls
    // through to the resting look at the end, so a misspelt state shows up as a normal button and
    // not as an error.
    if (state == "pressed" || state == "selected" || state == "checked") return {kMid, kDark, kWhite};
    if (state == "hover") return {kLight, kDark, kDark};
    if (state == "disabled") return {kWhite, kLight, kLight};
    return {kWhite, kMid, kDark};
}

// The face is painted first because FillAll would cover the frame. Callers that add a glyph do so
// after this returns.
void DrawButton(cairo_t* cr, int w, int h, const StateLook& look) {
    FillAll(cr, look.fill);
    Frame(cr, 0, 0, w, h, look.border);
}

// One string carries the whole state, so a box is either disabled or checked here, never both: the
// tick appears for exactly "checked".
void DrawCheckBox(cairo_t* cr, int w, int h, const std::string& state) {
    bool disabled = state == "disabled";
    FillAll(cr, disabled ? 0xF4F4F4 : kWhite);
    Frame(cr, 0, 0, w, h, disabled ? kLight : kMid);
    if (state == "checked") {
        Rgb(cr, kDark);
        cairo_set_line_width(cr, 2.0);
        // The tick is placed in fractions of the picture so that it scales with it. In a 20 x 20
        // box it runs from (4.4, 10.4) down to (8.4, 14.4) and up to (15.6, 5.6).
        cairo_move_to(cr, w * 0.22, h * 0.52);
        cairo_line_to(cr, w * 0.42, h * 0.72);
        cairo_line_to(cr, w * 0.78, h * 0.28);
        cairo_stroke(cr);
    }
}

void DrawRadio(cairo_t* cr, int w, int h, const std::string& state) {
    bool disabled = state == "disabled";
    // The 2-pixel margin leaves room for the outer half of the 1.5-pixel ring. At 16 x 16 the
    // radius is 6, the ring reaches 6.75 from the centre and the picture ends at 8. Pixels outside
    // the circle are not touched.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 2.0;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Rgb(cr, disabled ? 0xF4F4F4 : kWhite);
    // Keeping the path lets the same circle be stroked next. Filling first matters, since the fill
    // would otherwise cover the inner half of the ring.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    Rgb(cr, disabled ? kLight : kMid);
    cairo_stroke(cr);
    if (state == "checked") {
        cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
        Rgb(cr, kDark);
        cairo_fill(cr);
    }
}

// Tabs: 2-pixel left edge, plain middle from column 2, a 13-pixel slanted right edge, so that the
// tab strip can stretch the middle column.
void DrawTab(cairo_t* cr, int w, int h, const std::string& state) {
    // These defaults are the look of a tab that is neither current, hovered nor disabled. At most
    // one of the tests below matches, because the state is a single word.
    unsigned fill = kMid, border = kDark;
    double opacity = 1.0;
    if (state == "selected") fill = kWhite;
    if (state == "hover") fill = kLight;
    if (state == "disabled") {
        fill = kLight;
        border = kMid;
        opacity = 0.55;
    }
    // Start of the slanted edge. With w = 40 the flat top ends at column 27 and the curve falls
    // from there to (39.5, h); everything that varies from column to column on the right must stay
    // inside these 13 pixels, or stretching the middle would distort it.
    double right = w - 13.0;
    cairo_move_to(cr, 0.5, h);
    cairo_line_to(cr, 0.5, 3.5);
    cairo_arc(cr, 3.5, 3.5, 3.0, M_PI, 3 * M_PI / 2);
    cairo_line_to(cr, right, 0.5);
    cairo_curve_to(cr, right + 5.0, 0.5, w - 6.0, h - 1.0, w - 0.5, h);
    cairo_close_path(cr);
    // The opacity applies to fill and border alike, so a disabled tab lets whatever lies beneath
    // show through both.
    Rgb(cr, fill, opacity);
    cairo_fill_preserve(cr);
    Rgb(cr, border, opacity);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The ink of a tab icon by state, set off from the tab's face of that state: white for the current
// tab, mid grey for the others (light grey when hovered), pale grey over the band when disabled.
unsigned TabIconInk(const std::string& state) {
    // DrawTabIcon and DrawModeIcon both take their ink from here, which keeps the two sorts of tab
    // icon in step.
    return state == "selected" ? kDark : state == "disabled" ? kWhite : kInk;
}

void DrawTabIcon(cairo_t* cr, int w, const std::string& state) {
    unsigned rgb = TabIconInk(state);
    // a small 2 x 2 grid of measuring spots
    double s = w / 24.0;
    // Positions are given for a 24-pixel picture and multiplied by s. Cells start at 3 and 13 and
    // are 8 wide, so the grid ends at 21 and has a margin of 3 on every side. The cells on the
    // diagonal are opaque, the other two at 0.6.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            RoundedRect(cr, (3 + col * 10) * s, (3 + row * 10) * s, 8 * s, 8 * s, 2 * s);
            Rgb(cr, rgb, row == col ? 1.0 : 0.6);
            cairo_fill(cr);
        }
}

// A button face with one filled triangle. Both directions share the same centre and size, so the
// left and right pictures mirror each other.
void DrawScroll(cairo_t* cr, int w, int h, const std::string& state, bool left) {
    StateLook look = LookOf(state);
    DrawButton(cr, w, h, look);
    Rgb(cr, look.glyph == kWhite ? kWhite : (state == "disabled" ? kLight : kDark));
    // The arrow is sized from the width alone. With w = 20, d is 3.6: the left arrow has its tip
    // at 6.4, its base at 13.6, and reaches 5.76 above and below the centre.
    double cx = w / 2.0, cy = h / 2.0, d = w * 0.18;
    if (left) {
        cairo_move_to(cr, cx - d, cy);
        cairo_line_to(cr, cx + d, cy - 1.6 * d);
        cairo_line_to(cr, cx + d, cy + 1.6 * d);
    } else {
        cairo_move_to(cr, cx + d, cy);
        cairo_line_to(cr, cx - d, cy - 1.6 * d);
        cairo_line_to(cr, cx - d, cy + 1.6 * d);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A flat field in a 1-pixel frame: the edit box stretches the inside and copies the edges. The field
// is white in every state: the dialogs show read-only and disabled edits on white, the frame and the
// grey text tell them apart.
void DrawEditFrame(cairo_t* cr, int w, int h, const std::string& state) {
    const bool disabled = state == "disabled";
    // a disabled (or read-only) field is greyed, as the system's are
    FillAll(cr, disabled ? 0xF0F0F0 : kWhite);
    // The frame colour depends on the state: light when disabled, dark when highlighted, mid grey
    // for any other word.
    Frame(cr, 0, 0, w, h, disabled ? kLight : state == "highlighted" ? kDark : kMid);
}

// A grip beside the track; its marking edge (top for the lower limit, bottom for the upper) is a
// dark line, and the pointed end faces the track.
void DrawSliderThumb(cairo_t* cr, int w, int h, bool lower) {
    // The point sits at half height on the left edge; the rectangular body starts at column 8.5
    // and fills the rest of the width.
    cairo_move_to(cr, 0.5, h / 2.0);
    cairo_line_to(cr, 8.5, 0.5);
    cairo_line_to(cr, w - 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, h - 0.5);
    cairo_line_to(cr, 8.5, h - 0.5);
    cairo_close_path(cr);
    Rgb(cr, kLight);
    cairo_fill_preserve(cr);
    Rgb(cr, kWhite);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Rgb(cr, kDark);
    // The half-pixel offset puts the line wholly on the first row for the lower limit and on the
    // last row for the upper one. It is drawn after the white outline, which runs along the same
    // edge and would otherwise cover it.
    const double y = lower ? 0.5 : h - 0.5;
    cairo_move_to(cr, 8.5, y);
    cairo_line_to(cr, w, y);
    cairo_stroke(cr);
    // Three upright grooves at x = 14.5, 18.5 and 22.5, collected into one path and stroked once.
    // Their places are fixed and do not follow the width.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 14.5 + 4 * i, 6);
        cairo_line_to(cr, 14.5 + 4 * i, h - 6);
    }
    cairo_stroke(cr);
}

void DrawSliderTrack(cairo_t* cr, int w, int h) {
    (void)h;
    FillAll(cr, kMid);
    Rgb(cr, kLight);
    cairo_rectangle(cr, w / 2.0 - 1, 0, 2, h);
    cairo_fill(cr);
}

// The value slider's track: a rounded grey groove, its middle third repeated by the control.
void DrawValueTrack(cairo_t* cr, int w, int h) {
    // The path is inset by half a pixel for a sharp outline, and the radius is half of the inset
    // height, so the ends are half circles. For h = 8 the path is 7 high and the radius 3.5.
    RoundedRect(cr, 0.5, 0.5, w - 1.0, h - 1.0, h / 2.0 - 0.5);
    Rgb(cr, kLight);
    cairo_fill_preserve(cr);
    Rgb(cr, kMid);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The value slider's thumb: an upright grip pointing down at the scale.
void DrawValueThumb(cairo_t* cr, int w, int h) {
    // Straight sides down to 8 pixels above the tip, then two slopes that meet at the middle of
    // the bottom edge.
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, h - 8.5);
    cairo_line_to(cr, w / 2.0, h - 0.5);
    cairo_line_to(cr, 0.5, h - 8.5);
    cairo_close_path(cr);
    Rgb(cr, kWhite);
    cairo_fill_preserve(cr);
    Rgb(cr, kDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Rgb(cr, kMid);
    // Grip lines at y = 8.5, 13.5 and 18.5. The shoulders lie at h - 8.5, so a picture more than
    // 27 pixels high keeps all three above the slopes.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 4, 8.5 + 5 * i);
        cairo_line_to(cr, w - 4, 8.5 + 5 * i);
    }
    cairo_stroke(cr);
}

// A rotation code: a page with a folded corner and a marker at its top, turned a quarter per code.
void DrawRotation(cairo_t* cr, int w, const std::string& state) {
    // The height is not passed in, so the picture is taken to be square, and c is the centre in
    // both directions.
    const double c = w / 2.0;
    // Moving the origin to the centre, turning and moving back makes the page turn about its own
    // middle. Each step of the code is a quarter turn clockwise on the screen: '1' is 90 degrees,
    // '2' is 180. Draw admits only '0' to '3', so state[0] exists and is a digit here. The turn
    // remains in the context afterwards, so a caller that goes on using it must save and restore
    // around the call.
    cairo_translate(cr, c, c);
    cairo_rotate(cr, (state[0] - '0') * 3.14159265358979 / 2.0);
    cairo_translate(cr, -c, -c);
    cairo_rectangle(cr, 5.5, 3.5, w - 11.0, w - 7.0);
    Rgb(cr, kWhite);
    cairo_fill_preserve(cr);
    Rgb(cr, kDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The marker and the two bars below it use the dark colour set for the outline. They are drawn
    // in the page's unturned coordinates and turn along with it.
    cairo_move_to(cr, c - 4, 10);
    cairo_line_to(cr, c + 4, 10);
    cairo_line_to(cr, c, 5.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, c - 4, 13, 8, 2);
    cairo_rectangle(cr, c - 4, 17, 5, 2);
    cairo_fill(cr);
}

void DrawHeader(cairo_t* cr, int w, int h) {
    // A vertical fade only, so that horizontal tiles join without seams.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0xE6 / 255.0, 0xE6 / 255.0, 0xE6 / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 1.0, 1.0, 1.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The context holds its own reference to the pattern from cairo_set_source on, so this only
    // gives up the one taken at creation. Leaving it out would leak a pattern with each header
    // drawn.
    cairo_pattern_destroy(p);
}

void DrawMainBand(cairo_t* cr, int w) {
    FillAll(cr, kDark);
    // A slightly lighter row along the top edge, one pixel high, over the dark band.
    Rgb(cr, 0x707070);
    cairo_rectangle(cr, 0, 0, w, 1);
    cairo_fill(cr);
}

// The point (x, y) is the left end of the baseline, not the top of the text. cairo_show_text
// leaves the current point at the end of the string, so an arc drawn next needs a fresh path.
void Text(cairo_t* cr, const char* text, double x, double y, double size, unsigned rgb, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    Rgb(cr, rgb);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

// A row of measuring spots in the hues an analyser sees, the product's mark on its pictures.
void ColorSpots(cairo_t* cr, double x, double y, double size, int count) {
    for (int i = 0; i < count; ++i) {
        // Hue runs from 0 up to but not including 1, so the last spot does not repeat the red of
        // the first. The three clamped ramps turn it into RGB: spot 4 of 12 has hue 1/3, hue * 6
        // is 2, and r, g, b come out as 0, 1, 0.
        double hue = i / static_cast<double>(count);
        double r = std::clamp(std::fabs(hue * 6 - 3) - 1, 0.0, 1.0);
        double g = std::clamp(2 - std::fabs(hue * 6 - 2), 0.0, 1.0);
        double b = std::clamp(2 - std::fabs(hue * 6 - 4), 0.0, 1.0);
        // Lifting the ramps into 0.25..0.95 softens the pure hues: the green of spot 4 becomes
        // (0.25, 0.95, 0.25).
        cairo_set_source_rgb(cr, 0.25 + 0.7 * r, 0.25 + 0.7 * g, 0.25 + 0.7 * b);
        // Spots are spaced by a quarter of their size. Twelve spots of 26 step by 32.5 and span
        // 383.5 pixels, which a caller has to allow for when it picks the start.
        RoundedRect(cr, x + i * size * 1.25, y, size, size, size * 0.2);
        cairo_fill(cr);
    }
}

void DrawSplash(cairo_t* cr, int w, int h) {
    FillAll(cr, kWhite);
    // The splash and the About box write the version, product line and copyright in dark grey over
    // the bottom band: it stays light.
    Rgb(cr, 0xF2F2F2);
    cairo_rectangle(cr, 0, h - 64, w, 64);
    cairo_fill(cr);
    // A one-pixel divider on the first row of the band, drawn after the band so that it stays
    // visible.
    Rgb(cr, kLight);
    cairo_rectangle(cr, 0, h - 64, w, 1);
    cairo_fill(cr);
    ColorSpots(cr, 40, 60, 26, 12);
    Text(cr, "ZY-Q41w", 40, 170, 52, kDark, true);
    // The product line is the language's own text, written over the band with the version.
    Text(cr, "X  Y  Z  per pixel", 42, 210, 16, kLight);
    // Comes last because the band reaches the left, right and bottom edges and would paint over
    // the frame there.
    Frame(cr, 0, 0, w, h, kMid);
}

void DrawMaintenance(cairo_t* cr, int w, int h) {
    // Only the rounded panel is painted; the corners outside it keep whatever the surface held
    // before.
    RoundedRect(cr, 0.5, 0.5, w - 1.0, h - 1.0, 14);
    Rgb(cr, kWhite);
    cairo_fill_preserve(cr);
    Rgb(cr, kMid);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ColorSpots(cr, 36, 48, 22, 12);
    Text(cr, "ZY-Q41w", 36, 150, 44, kDark, true);
    // the caption under the name is the language's own, written over the picture by its dialog
    // a gauge: the maintenance dialog checks the instrument's health
    double cx = w - 110.0, cy = h - 80.0;
    cairo_new_path(cr); // the text leaves a current point, which the arc would join with a line
    cairo_set_line_width(cr, 8.0);
    Rgb(cr, kLight);
    cairo_new_path(cr); // the text leaves a current point that the arc would join with a line
    cairo_arc(cr, cx, cy, 50, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    Rgb(cr, kDark);
    // The dark arc lies on the light half ring and covers 0.65 of its half turn, from the left end
    // past the top. No new path is needed here, since the stroke before it has emptied the path.
    cairo_arc(cr, cx, cy, 50, M_PI, 1.65 * M_PI);
    cairo_stroke(cr);
}

void DrawIcon(cairo_t* cr, int w) {
    // The dark tile is inset by one pixel, and its corner radius grows with the icon. Width serves
    // for both directions, so the icon is square.
    RoundedRect(cr, 1, 1, w - 2, w - 2, w * 0.18);
    Rgb(cr, kDark);
    cairo_fill(cr);
    // Three cells share the width left after a margin of 6 on each side. At w = 48 a cell is 12
    // wide and its coloured square 10, starting at 7, 19 and 31.
    double cell = (w - 12.0) / 3.0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Numbers the cells 0 to 8 row by row and spreads them over the hue circle with the
            // same ramps as ColorSpots. The centre cell has hue 4/9, which gives r, g, b of 0, 1
            // and about 0.67. The base of 0.3 below lets the strongest channel reach 1.0.
            double hue = (row * 3 + col) / 9.0;
            double r = std::clamp(std::fabs(hue * 6 - 3) - 1, 0.0, 1.0);
            double g = std::clamp(2 - std::fabs(hue * 6 - 2), 0.0, 1.0);
            double b = std::clamp(2 - std::fabs(hue * 6 - 4), 0.0, 1.0);
            cairo_set_source_rgb(cr, 0.3 + 0.7 * r, 0.3 + 0.7 * g, 0.3 + 0.7 * b);
            RoundedRect(cr, 6 + col * cell + 1, 6 + row * cell + 1, cell - 2, cell - 2, 2);
            cairo_fill(cr);
        }
}

// Command pane glyphs, drawn in a 24 x 24 box at (ox, oy).
void Glyph(cairo_t* cr, const std::string& name, double ox, double oy, unsigned rgb) {
    // Everything set from here on, the offset, widths, caps and joins, is undone by the restore at
    // the end, so callers can place a glyph without cleaning up. A name that matches no branch
    // draws nothing.
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    Rgb(cr, rgb);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The shared shapes stroke or fill themselves and so leave an empty path, which lets a branch
    // add its own marks straight after the call.
    auto page = [&] {
        cairo_move_to(cr, 5, 2);
        cairo_line_to(cr, 14, 2);
        cairo_line_to(cr, 19, 7);
        cairo_line_to(cr, 19, 22);
        cairo_line_to(cr, 5, 22);
        cairo_close_path(cr);
        cairo_move_to(cr, 14, 2);
        cairo_line_to(cr, 14, 7);
        cairo_line_to(cr, 19, 7);
        cairo_stroke(cr);
    };
    auto disk = [&] {
        cairo_move_to(cr, 3, 3);
        cairo_line_to(cr, 18, 3);
        cairo_line_to(cr, 21, 6);
        cairo_line_to(cr, 21, 21);
        cairo_line_to(cr, 3, 21);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_rectangle(cr, 7, 3, 9, 6);
        cairo_fill(cr);
        cairo_rectangle(cr, 7, 13, 10, 8);
        cairo_stroke(cr);
    };
    // The gap moves only the right half and its lead. At 0 the two prongs, which end at x = 14,
    // touch the right half; at 3 it starts at 17 and the plug stands open.
    auto plug = [&](double gap) {
        cairo_move_to(cr, 2, 12);
        cairo_line_to(cr, 7, 12);
        cairo_stroke(cr);
        RoundedRect(cr, 7, 7, 5, 10, 1.5);
        cairo_fill(cr);
        cairo_move_to(cr, 12, 9.5);
        cairo_line_to(cr, 14, 9.5);
        cairo_move_to(cr, 12, 14.5);
        cairo_line_to(cr, 14, 14.5);
        cairo_stroke(cr);
        RoundedRect(cr, 14 + gap, 7, 5, 10, 1.5);
        cairo_fill(cr);
        cairo_move_to(cr, 19 + gap, 12);
        cairo_line_to(cr, 23, 12);
        cairo_stroke(cr);
    };
    if (name == "new") {
        page();
        cairo_move_to(cr, 12, 12);
        cairo_line_to(cr, 12, 18);
        cairo_move_to(cr, 9, 15);
        cairo_line_to(cr, 15, 15);
        cairo_stroke(cr);
    } else if (name == "open") {
        cairo_move_to(cr, 2, 20);
        cairo_line_to(cr, 2, 5);
        cairo_line_to(cr, 9, 5);
        cairo_line_to(cr, 11, 8);
        cairo_line_to(cr, 19, 8);
        cairo_line_to(cr, 19, 11);
        cairo_stroke(cr);
        cairo_move_to(cr, 2, 20);
        cairo_line_to(cr, 6, 11);
        cairo_line_to(cr, 23, 11);
        cairo_line_to(cr, 19, 20);
        cairo_close_path(cr);
        cairo_stroke(cr);
    } else if (name == "save") {
        disk();
    } else if (name == "saveas") {
        // restored, not reset: the toolbar pictures draw this glyph scaled
        cairo_save(cr);
        // At 0.8 the disk's far edge moves from 21 to 16.8, which frees the lower right corner for
        // the pen stroke. The line width shrinks as well, from 2 to 1.6, because the stroke is
        // made while the scale is in force.
        cairo_scale(cr, 0.8, 0.8);
        disk();
        cairo_restore(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_move_to(cr, 13, 23);
        cairo_line_to(cr, 23, 13);
        cairo_stroke(cr);
    } else if (name == "connect") {
        plug(0);
    } else if (name == "disconnect") {
        plug(3);
        // Two short ticks at x = 15.5, the middle of the 14..17 gap that plug(3) leaves, above and
        // below the prongs.
        cairo_move_to(cr, 15.5, 3);
        cairo_line_to(cr, 15.5, 5);
        cairo_move_to(cr, 15.5, 19);
        cairo_line_to(cr, 15.5, 21);
        cairo_stroke(cr);
    } else if (name == "measuredialog") {
        // the measuring field with its settings
        cairo_rectangle(cr, 2, 4, 20, 16);
        cairo_stroke(cr);
        cairo_move_to(cr, 6, 10);
        cairo_line_to(cr, 18, 10);
        cairo_move_to(cr, 6, 15);
        cairo_line_to(cr, 14, 15);
        cairo_stroke(cr);
    } else if (name == "measure") {
        // the lens and its aperture
        cairo_arc(cr, 12, 12, 9, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, 12, 12, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawCommand(cairo_t* cr, int w, int h, const std::string& glyph, const std::string& state) {
    StateLook look = LookOf(state);
    DrawButton(cr, w, h, look);
    // White ink goes with the pressed state alone; a hovered, selected or checked button keeps the
    // dark glyph on the face LookOf gives it.
    unsigned rgb = state == "pressed" ? kWhite : state == "disabled" ? kLight : kDark;
    // Captioned buttons keep the glyph left of the caption; picture buttons centre it.
    double ox = w > 100 ? 6.0 : (w - 24) / 2.0;
    Glyph(cr, glyph, ox, (h - 24) / 2.0, rgb);
}

// A main-window toolbar button's picture: the command pane's glyph at the toolbar's size on a
// transparent ground (24 pixels for 144 dpi, 16 otherwise).
void DrawToolbarIcon(cairo_t* cr, int w, const std::string& glyph) {
    // Glyph undoes only its own changes, so the scale needs its own save and restore. At w = 16
    // the factor is 2/3 and the 2-unit lines come out about 1.3 pixels wide.
    cairo_save(cr);
    cairo_scale(cr, w / 24.0, w / 24.0);
    Glyph(cr, glyph, 0, 0, kDark);
    cairo_restore(cr);
}

// Glyphs of the observation toolbar and the data panes, drawn in a 20 x 20 box at (ox, oy).
void ToolGlyph(cairo_t* cr, const std::string& name, double ox, double oy, unsigned rgb) {
    // Works like Glyph on a smaller box: save and restore enclose all changes, and an unknown name
    // leaves the picture without a glyph. Each branch has to finish with a stroke or fill, because
    // the path is not part of what cairo_restore brings back.
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    Rgb(cr, rgb);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The handle is drawn thicker than the ring, then the width goes back to 1.6 so that the sign
    // inside the lens, drawn by the caller, has the normal weight.
    auto lens = [&] {
        cairo_arc(cr, 8, 8, 5.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.6);
        cairo_move_to(cr, 12.5, 12.5);
        cairo_line_to(cr, 18, 18);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.6);
    };
    auto page = [&](double x, double y) {
        cairo_rectangle(cr, x, y, 10, 13);
        cairo_stroke(cr);
    };
    // Two curves climb from the lower left over the top and down to the lower right; closing the
    // path draws the straight base line.
    auto horseshoe = [&] {
        cairo_move_to(cr, 4, 18);
        cairo_curve_to(cr, -1, 8, 6, -1, 10, 2);
        cairo_curve_to(cr, 14, 6, 17, 12, 18, 18);
        cairo_close_path(cr);
        cairo_stroke(cr);
    };
    if (name == "pointer") {
        cairo_move_to(cr, 5, 2);
        cairo_line_to(cr, 5, 17);
        cairo_line_to(cr, 9, 13);
        cairo_line_to(cr, 12, 19);
        cairo_line_to(cr, 14, 18);
        cairo_line_to(cr, 11, 12);
        cairo_line_to(cr, 16, 12);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "grid") {
        // All eight lines go into one path and are stroked once. The .5 positions with a width of
        // 1 give sharp lines when the glyph is drawn unscaled at a whole-pixel offset.
        for (double v : {2.5, 7.5, 12.5, 17.5}) {
            cairo_move_to(cr, v, 2);
            cairo_line_to(cr, v, 18);
            cairo_move_to(cr, 2, v);
            cairo_line_to(cr, 18, v);
        }
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    } else if (name == "zoomin" || name == "zoomout") {
        lens();
        // The bar is common to both zoom glyphs, and only zooming in adds the upright that turns
        // it into a plus. Both are centred on the lens at (8, 8).
        cairo_move_to(cr, 5, 8);
        cairo_line_to(cr, 11, 8);
        if (name == "zoomin") {
            cairo_move_to(cr, 8, 5);
            cairo_line_to(cr, 8, 11);
        }
        cairo_stroke(cr);
    } else if (name == "zoom100") {
        lens();
        cairo_move_to(cr, 7, 6);
        cairo_line_to(cr, 8.5, 5);
        cairo_line_to(cr, 8.5, 11);
        cairo_stroke(cr);
    } else if (name == "pan") {
        cairo_move_to(cr, 10, 2);
        cairo_line_to(cr, 10, 18);
        cairo_move_to(cr, 2, 10);
        cairo_line_to(cr, 18, 10);
        // Each entry is the end of an arm and the direction in which its arrowhead opens. The
        // first element is spelled out because its type decides the type of the whole list.
        for (auto [x, y, dx, dy] :
             {std::array<double, 4>{10, 2, 3, 3}, {10, 18, 3, -3}, {2, 10, 3, 3}, {18, 10, -3, 3}}) {
            cairo_move_to(cr, x - (dy != 0 && dx == 3 && x == 10 ? 3 : 0), y + (x == 10 ? dy : 0));
            // An x of 10 means an end of the upright arm, whose head opens along y; the others
            // open along x. The top end (10, 2) with dy = 3 gets barbs at (7, 5) and (13, 5), the
            // right end (18, 10) with dx = -3 at (15, 7) and (15, 13).
            if (x == 10) {
                cairo_move_to(cr, x - 3, y + dy);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x + 3, y + dy);
            } else {
                cairo_move_to(cr, x + dx, y - 3);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x + dx, y + 3);
            }
        }
        cairo_stroke(cr);
    } else if (name == "export") {
        page(3, 3);
        cairo_move_to(cr, 9, 10);
        cairo_line_to(cr, 18, 10);
        cairo_move_to(cr, 15, 7);
        cairo_line_to(cr, 18, 10);
        cairo_line_to(cr, 15, 13);
        cairo_stroke(cr);
    } else if (name == "copy") {
        // Two outlined pages, the second shifted by (5, 4). Neither is filled, so the lines of the
        // first show through the second.
        page(3, 2);
        page(8, 6);
    } else if (name == "graph") {
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 2, 18);
        cairo_line_to(cr, 18, 18);
        cairo_stroke(cr);
        // Each bar's top and height add up to 17, so all three stand on one line just above the
        // axis.
        cairo_rectangle(cr, 5, 11, 3, 6);
        cairo_rectangle(cr, 10, 6, 3, 11);
        cairo_rectangle(cr, 15, 9, 3, 8);
        cairo_fill(cr);
    } else if (name == "gray") {
        cairo_arc(cr, 10, 10, 7.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        // From a quarter turn to three quarters the arc passes through the left side. Filling
        // closes it along the upright diameter, which darkens the left half.
        cairo_arc(cr, 10, 10, 7.5, M_PI / 2, 3 * M_PI / 2);
        cairo_fill(cr);
    } else if (name == "region" || name == "ranges") {
        const double dashes[] = {2.5, 2.0};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_rectangle(cr, 2.5, 4.5, 15, 11);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_rectangle(cr, 6, 8, 8, 4);
        cairo_fill(cr);
    } else if (name == "contours") {
        for (double r : {3.0, 6.0, 9.0}) {
            // Starts each arc on its own. Without it a line would run from the right end of one
            // half circle to the left end of the next.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 10, 11, r, M_PI * 1.0, M_PI * 2.0);
        }
        cairo_stroke(cr);
    } else if (name == "pointmark") {
        cairo_move_to(cr, 10, 2);
        cairo_line_to(cr, 10, 18);
        cairo_move_to(cr, 2, 10);
        cairo_line_to(cr, 18, 10);
        cairo_stroke(cr);
        cairo_arc(cr, 10, 10, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "twopoint") {
        cairo_move_to(cr, 4, 16);
        cairo_line_to(cr, 16, 4);
        cairo_stroke(cr);
        cairo_arc(cr, 4, 16, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 16, 4, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "colorshift") {
        cairo_move_to(cr, 3, 17);
        cairo_line_to(cr, 16, 4);
        cairo_move_to(cr, 9, 4);
        cairo_line_to(cr, 16, 4);
        cairo_line_to(cr, 16, 11);
        cairo_stroke(cr);
    } else if (name == "evaluation") {
        for (double y : {4.0, 10.0, 16.0}) {
            cairo_rectangle(cr, 2, y - 1.5, 3, 3);
            // A small box and a line per row. cairo_rectangle closes its own sub-path and
            // cairo_move_to opens another, so the two are not joined.
            cairo_move_to(cr, 8, y);
            cairo_line_to(cr, 18, y);
        }
        cairo_stroke(cr);
    } else if (name == "diagramspots") {
        // horseshoe strokes itself, so the path is empty when the first dot begins; each dot is
        // filled before the next for the same reason.
        horseshoe();
        cairo_arc(cr, 9, 10, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 12, 14, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (name == "chromaselect") {
        horseshoe();
        cairo_set_line_width(cr, 1.2);
        cairo_rectangle(cr, 7.5, 9.5, 6, 5);
        cairo_stroke(cr);
    } else if (name == "spots") {
        for (double x : {5.0, 15.0})
            for (double y : {5.0, 15.0}) {
                // Keeps the four circles apart, as they are all stroked together after the loops.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
            }
        cairo_stroke(cr);
    } else if (name == "datasettings") {
        for (double y : {5.0, 10.0, 15.0}) {
            cairo_move_to(cr, 2, y);
            cairo_line_to(cr, 18, y);
        }
        cairo_stroke(cr);
        // The knobs sit on the three lines at different places, like sliders. Filling each one at
        // once empties the path, so the next arc is not linked to it.
        for (auto [x, y] : {std::pair{6.0, 5.0}, {13.0, 10.0}, {8.0, 15.0}}) {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (name == "delete") {
        cairo_move_to(cr, 3, 5);
        cairo_line_to(cr, 17, 5);
        cairo_move_to(cr, 8, 5);
        cairo_line_to(cr, 8, 3);
        cairo_line_to(cr, 12, 3);
        cairo_line_to(cr, 12, 5);
        cairo_move_to(cr, 5, 5);
        cairo_line_to(cr, 6, 18);
        cairo_line_to(cr, 14, 18);
        cairo_line_to(cr, 15, 5);
        cairo_stroke(cr);
    } else if (name == "refresh") {
        // Runs clockwise from the top through 1.7 pi, about 306 degrees, and leaves the upper left
        // open. The arrowhead below is centred on the arc's starting point (10, 3.5) and points to
        // the right.
        cairo_arc(cr, 10, 10, 6.5, -M_PI / 2, M_PI * 1.2);
        cairo_stroke(cr);
        cairo_move_to(cr, 10, 0.5);
        cairo_line_to(cr, 14, 3.5);
        cairo_line_to(cr, 10, 6.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "circle") {
        cairo_arc(cr, 10, 10, 7, 0, 2 * M_PI);
        cairo_stroke(cr);
    } else if (name == "rectangle") {
        cairo_rectangle(cr, 3, 5, 14, 10);
        cairo_stroke(cr);
    } else if (name == "polygon") {
        cairo_move_to(cr, 4, 15);
        cairo_line_to(cr, 6, 4);
        cairo_line_to(cr, 16, 7);
        cairo_line_to(cr, 13, 17);
        cairo_close_path(cr);
        cairo_stroke(cr);
    } else if (name == "centrecross") {
        cairo_arc(cr, 10, 10, 7, 0, 2 * M_PI);
        cairo_move_to(cr, 10, 6);
        cairo_line_to(cr, 10, 14);
        cairo_move_to(cr, 6, 10);
        cairo_line_to(cr, 14, 10);
        cairo_stroke(cr);
    } else if (name == "undo") {
        // The right half of a circle from (11, 5) round to (11, 17), continued by a line to the
        // left. The second line leaves the top end for the arrowhead, whose tip is at (2, 5).
        cairo_arc(cr, 11, 11, 6, -M_PI / 2, M_PI / 2);
        cairo_line_to(cr, 5, 17);
        cairo_move_to(cr, 11, 5);
        cairo_line_to(cr, 4, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, 2, 5);
        cairo_line_to(cr, 7, 1.5);
        cairo_line_to(cr, 7, 8.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "wholeimage") {
        cairo_rectangle(cr, 2.5, 2.5, 15, 15);
        cairo_stroke(cr);
        // Each entry is a corner and the signs that lead inwards from it. For (5, 5) the shaft
        // comes from (8, 8) and the barbs end at (5, 7.5) and (7.5, 5), so all four arrows point
        // outwards.
        for (auto [x, y, dx, dy] :
             {std::array<double, 4>{5, 5, 1, 1}, {15, 5, -1, 1}, {5, 15, 1, -1}, {15, 15, -1, -1}}) {
            cairo_move_to(cr, x + 3 * dx, y + 3 * dy);
            cairo_line_to(cr, x, y);
            cairo_move_to(cr, x, y + 2.5 * dy);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + 2.5 * dx, y);
        }
        cairo_stroke(cr);
    } else if (name == "automatic") {
        cairo_rectangle(cr, 2.5, 4.5, 15, 11);
        cairo_stroke(cr);
        cairo_move_to(cr, 6, 13);
        cairo_line_to(cr, 10, 6.5);
        cairo_line_to(cr, 14, 13);
        cairo_move_to(cr, 7.5, 10.8);
        cairo_line_to(cr, 12.5, 10.8);
        cairo_stroke(cr);
    } else if (name == "crosssection") {
        cairo_move_to(cr, 2, 15);
        // The two curves mirror each other about x = 10. Their inner control points share the
        // height of the peak at (10, 3), so the hump is level there and shows no kink.
        cairo_curve_to(cr, 6, 15, 7, 3, 10, 3);
        cairo_curve_to(cr, 13, 3, 14, 15, 18, 15);
        cairo_stroke(cr);
    } else if (name == "areareset") {
        // the dashed measuring area grows back to the whole picture
        cairo_rectangle(cr, 2, 2, 16, 16);
        cairo_stroke(cr);
        const double dash[] = {2.0, 2.0};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1.2);
        cairo_rectangle(cr, 7, 7, 6, 6);
        cairo_stroke(cr);
        // The dashes must be off before the arrows, or these would be broken up too. The thinner
        // width of 1.2 stays in force for them.
        cairo_set_dash(cr, nullptr, 0, 0);
        // Here the signs lead outwards from the inner square. For (7, 7) the shaft runs from (6,
        // 6) to (4, 4), with barbs at (4, 5.5) and (5.5, 4).
        for (auto [x, y, dx, dy] :
             {std::array<double, 4>{7, 7, -1, -1}, {13, 7, 1, -1}, {7, 13, -1, 1}, {13, 13, 1, 1}}) {
            cairo_move_to(cr, x + dx, y + dy);
            cairo_line_to(cr, x + 3 * dx, y + 3 * dy);
            cairo_move_to(cr, x + 3 * dx, y + 1.5 * dy);
            cairo_line_to(cr, x + 3 * dx, y + 3 * dy);
            cairo_line_to(cr, x + 1.5 * dx, y + 3 * dy);
        }
        cairo_stroke(cr);
    } else if (name == "openfile") {
        // a folder with its flap open
        cairo_move_to(cr, 2, 16);
        cairo_line_to(cr, 2, 4);
        cairo_line_to(cr, 7, 4);
        cairo_line_to(cr, 9, 6);
        cairo_line_to(cr, 16, 6);
        cairo_line_to(cr, 16, 9);
        cairo_stroke(cr);
        cairo_move_to(cr, 2, 16);
        cairo_line_to(cr, 5, 9);
        cairo_line_to(cr, 19, 9);
        cairo_line_to(cr, 16, 16);
        cairo_close_path(cr);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Steps of the step row: a chevron band; every step but the last points into the next one. The
// icon (49, 10) and the name box (73..203, 10..34) stay on a plain fill.
void DrawStep(cairo_t* cr, int w, int h, const std::string& state, bool last) {
    unsigned fill = kWhite, border = kMid;
    if (state == "selected") {
        fill = kLight;
        border = kDark;
    } else if (state == "hover") {
        fill = 0xE8E8E8;
    }
    // With w = 220 a middle step has its straight edges end at 200.5 and its point at 218.5. For
    // the last step tip is 0, all three points on the right share x = 218.5 and the edge is flat.
    // The notch on the left is cut into every step.
    const double tip = last ? 0.0 : 18.0, notch = 18.0;
    cairo_move_to(cr, 0.5, 2.5);
    cairo_line_to(cr, w - tip - 1.5, 2.5);
    cairo_line_to(cr, w - 1.5, h / 2.0);
    cairo_line_to(cr, w - tip - 1.5, h - 2.5);
    cairo_line_to(cr, 0.5, h - 2.5);
    cairo_line_to(cr, notch + 0.5, h / 2.0);
    cairo_close_path(cr);
    Rgb(cr, fill);
    cairo_fill_preserve(cr);
    Rgb(cr, border);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void DrawStepIcon(cairo_t* cr, int w, const std::string& name) {
    cairo_save(cr);
    // The icons below are laid out in a 24 x 24 box, and this fits them to the width asked for,
    // line widths included.
    cairo_scale(cr, w / 24.0, w / 24.0);
    Rgb(cr, kDark);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (name == "finder") {
        cairo_arc(cr, 10, 10, 6, 0, 2 * M_PI);
        cairo_move_to(cr, 15, 15);
        cairo_line_to(cr, 21, 21);
        cairo_stroke(cr);
    } else if (name == "condition") {
        for (int i = 0; i < 3; ++i) {
            double y = 5 + i * 7;
            cairo_move_to(cr, 3, y);
            cairo_line_to(cr, 21, y);
            // The line is stroked before the knob starts, since an arc would otherwise be joined
            // to the line's end. The knobs step right by 5 per row, to x = 7, 12 and 17.
            cairo_stroke(cr);
            cairo_arc(cr, 7 + i * 5, y, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (name == "perform") {
        cairo_move_to(cr, 6, 3);
        cairo_line_to(cr, 20, 12);
        cairo_line_to(cr, 6, 21);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "evaluate") {
        cairo_rectangle(cr, 3, 3, 18, 18);
        cairo_stroke(cr);
        cairo_move_to(cr, 7, 16);
        cairo_line_to(cr, 11, 11);
        cairo_line_to(cr, 14, 14);
        cairo_line_to(cr, 18, 8);
        cairo_stroke(cr);
    } else {
        // Every name not handled above ends up here, so an unknown step still gets an icon: a 2 x
        // 2 grid with the proportions of DrawTabIcon.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) {
                RoundedRect(cr, 3 + col * 10, 3 + row * 10, 8, 8, 2);
                cairo_fill(cr);
            }
    }
    cairo_restore(cr);
}

void DrawTool(cairo_t* cr, int w, int h, const std::string& glyph, const std::string& state) {
    StateLook look = LookOf(state);
    DrawButton(cr, w, h, look);
    // The same choice of ink as in DrawCommand, so tool and command buttons react alike to each
    // state.
    unsigned rgb = state == "pressed" ? kWhite : state == "disabled" ? kLight : kDark;
    ToolGlyph(cr, glyph, (w - 20) / 2.0, (h - 20) / 2.0, rgb);
}

// The tab icon of one view mode: its glyph in the ink of the tab's state.
void DrawModeIcon(cairo_t* cr, int w, const std::string& glyph, const std::string& state) {
    unsigned rgb = TabIconInk(state);
    // The width is used for both offsets, which centres the 20-unit glyph only in a square
    // picture. Nothing is scaled: at w = 24 the glyph starts at (2, 2).
    ToolGlyph(cr, glyph, (w - 20) / 2.0, (w - 20) / 2.0, rgb);
}

// A context-menu item's picture: a tool glyph shrunk to the menu's size on a transparent ground.
void DrawMenuIcon(cairo_t* cr, int w, const std::string& glyph) {
    cairo_save(cr);
    // Fits the 20-unit box to the menu's size. Unlike DrawModeIcon this scales the glyph, so the
    // lines get thinner or thicker with it.
    cairo_scale(cr, w / 20.0, w / 20.0);
    ToolGlyph(cr, glyph, 0, 0, kDark);
    cairo_restore(cr);
}

// A lens seen from the side, drawn by its kind: the barrel's length and front ring tell the standard,
// wide-angle, telephoto and the two macro lenses apart. Usable lenses are dark, others pale.
void DrawLens(cairo_t* cr, int w, int h, const std::string& kind, const std::string& state) {
    FillAll(cr, kWhite);
    // Only the exact word "usable" gives a dark lens; any other state is drawn pale and struck
    // through.
    const bool usable = state == "usable";
    const unsigned body = usable ? kDark : kLight;
    const unsigned ring = usable ? kMid : kLight;
    struct Shape {
        double length, front, rear;
    };
    // The standard lens, which also stands for every kind not named below. Draw passes the kind
    // with its "lens-" prefix still on, which is why the comparisons include it.
    Shape shape{26, 18, 16};
    if (kind == "lens-wide") shape = {18, 24, 16};
    if (kind == "lens-tele") shape = {40, 20, 14};
    if (kind == "lens-macro1") shape = {30, 14, 16};
    if (kind == "lens-macro2") shape = {34, 12, 16};
    const double cy = h / 2.0;
    // Centres the 6-pixel mount and the barrel together. The standard lens in a 60-pixel picture
    // starts at (60 - 26 - 6) / 2 = 14, with the barrel from 20 to 46. The longest barrel, 40,
    // needs at least 46 pixels.
    const double x0 = (w - shape.length - 6) / 2.0;
    // Mount on the left, barrel tapering to the front ring on the right.
    Rgb(cr, ring);
    cairo_rectangle(cr, x0, cy - shape.rear / 2 - 2, 6, shape.rear + 4);
    cairo_fill(cr);
    Rgb(cr, body);
    cairo_move_to(cr, x0 + 6, cy - shape.rear / 2);
    cairo_line_to(cr, x0 + 6 + shape.length, cy - shape.front / 2);
    cairo_line_to(cr, x0 + 6 + shape.length, cy + shape.front / 2);
    cairo_line_to(cr, x0 + 6, cy + shape.rear / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    Rgb(cr, ring);
    // The ring is 3 wide and starts 4 before the end of the barrel, so one column of the body
    // colour remains in front of it.
    cairo_rectangle(cr, x0 + 6 + shape.length - 4, cy - shape.front / 2, 3, shape.front);
    cairo_fill(cr);
    if (kind == "lens-macro1" || kind == "lens-macro2") {
        // The macro lenses carry a flower-like mark, one or two petals.
        Rgb(cr, kWhite);
        const int petals = kind == "lens-macro1" ? 1 : 2;
        for (int i = 0; i < petals; ++i) {
            cairo_arc(cr, x0 + 14 + i * 8, cy, 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    if (!usable) {
        // Drawn last so that the stroke lies over the lens, from lower left to upper right with 8
        // pixels of margin.
        Rgb(cr, kMid);
        cairo_set_line_width(cr, 2.0);
        cairo_move_to(cr, 8, h - 8);
        cairo_line_to(cr, w - 8, 8);
        cairo_stroke(cr);
    }
}

// Drop button of the combo box: the control draws its own frame, the picture is the button face.
void DrawComboButton(cairo_t* cr, int w, int h, const std::string& state) {
    StateLook look = LookOf(state);
    // The selected state gets the light face in place of LookOf's mid grey, so the dark arrow
    // stands out on it. Of the look only the fill is used here.
    FillAll(cr, state == "selected" ? kLight : look.fill);
    Rgb(cr, state == "disabled" ? kLight : kMid);
    // A one-pixel line on the left that sets the button off from the text field.
    cairo_rectangle(cr, 0, 0, 1, h);
    cairo_fill(cr);
    Rgb(cr, state == "disabled" ? kLight : kDark);
    cairo_move_to(cr, w / 2.0 - 4, h / 2.0 - 2);
    cairo_line_to(cr, w / 2.0 + 4, h / 2.0 - 2);
    cairo_line_to(cr, w / 2.0, h / 2.0 + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Spin pictures: up arrow in the upper half, down arrow in the lower; the pressed or hovered half
// is filled.
void DrawSpin(cairo_t* cr, int w, int h, const std::string& state) {
    bool disabled = state == "disabled";
    FillAll(cr, disabled ? 0xF4F4F4 : kWhite);
    const double mid = h / 2.0;
    // Fills one half edge to edge. This has to happen before the frame and the dividing line,
    // which would be covered otherwise.
    auto half = [&](bool upper, unsigned rgb) {
        Rgb(cr, rgb);
        cairo_rectangle(cr, 0, upper ? 0 : mid, w, mid);
        cairo_fill(cr);
    };
    // The state names the action and the half in one word, so at most one half is filled; a plain
    // or disabled state fills neither.
    if (state == "pressed-up") half(true, kMid);
    if (state == "hover-up") half(true, kLight);
    if (state == "pressed-down") half(false, kMid);
    if (state == "hover-down") half(false, kLight);
    Frame(cr, 0, 0, w, h, disabled ? kLight : kMid);
    Rgb(cr, disabled ? kLight : kMid);
    // Rounding down keeps the divider on a whole row when the height is odd: for h = 21 the middle
    // is 10.5 and the line fills row 10.
    cairo_rectangle(cr, 0, std::floor(mid), w, 1);
    cairo_fill(cr);
    auto arrow = [&](bool up, bool pressed) {
        Rgb(cr, disabled ? kLight : pressed ? kWhite : kDark);
        // The sign of d turns the triangle over. With h = 20 the upper arrow is centred at 5, its
        // base at 7.5 and its tip at 2.5; the lower one is centred at 15 with its base at 12.5 and
        // its tip at 17.5.
        double cy = up ? mid / 2.0 : mid + mid / 2.0, d = up ? -2.5 : 2.5;
        cairo_move_to(cr, w / 2.0 - 4, cy - d);
        cairo_line_to(cr, w / 2.0 + 4, cy - d);
        cairo_line_to(cr, w / 2.0, cy + d);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    arrow(true, state == "pressed-up");
    arrow(false, state == "pressed-down");
}

// Progress: the frame is a white well with a grey edge (sliced and stretched by the control), the
// bar a dark band with a lighter top line (its columns 1..W-2 are repeated).
void DrawProgress(cairo_t* cr, int w, int h, const std::string& state) {
    if (state == "frame") {
        FillAll(cr, kWhite);
        Frame(cr, 0, 0, w, h, kMid);
        return;
    }
    // Any state other than "frame" gives the bar. All columns are alike, so repeating them shows
    // no seam; the first and last rows stay white, and the lighter stripe covers rows 2 to 4.
    FillAll(cr, kWhite);
    Rgb(cr, kDark);
    cairo_rectangle(cr, 0, 1, w, h - 2);
    cairo_fill(cr);
    Rgb(cr, kMid);
    cairo_rectangle(cr, 0, 2, w, 3);
    cairo_fill(cr);
}

} // namespace

// Returns false, with nothing drawn, for a role without a dot or of an unknown kind, so the caller
// can tell that no picture was made. True means that a routine ran, not that it knew the state or
// glyph name. Shapes that do not fill the picture leave the other pixels as they were, so the
// surface has to be prepared beforehand.
bool SkinArtwork::Draw(cairo_t* cr, const std::string& role, int width, int height, bool alpha) {
    auto dot = role.find('.');
    if (dot == std::string::npos) return false;
    // Only the first dot splits the role: "tool-zoomin.hover" becomes kind "tool-zoomin" and state
    // "hover". A role that ends in its dot has an empty state, which LookOf treats as the resting
    // look.
    std::string kind = role.substr(0, dot), state = role.substr(dot + 1);
    (void)alpha;
    if (kind == "button") {
        DrawButton(cr, width, height, LookOf(state));
    } else if (kind == "checkbox") {
        DrawCheckBox(cr, width, height, state);
    } else if (kind == "radio") {
        DrawRadio(cr, width, height, state);
    } else if (kind == "tab") {
        DrawTab(cr, width, height, state);
    } else if (kind == "tabicon") {
        DrawTabIcon(cr, width, state);
    } else if (kind == "step" || kind == "stepend") {
        DrawStep(cr, width, height, state, kind == "stepend");
    } else if (kind == "stepicon") {
        DrawStepIcon(cr, width, state);
    } else if (kind == "combo") {
        DrawComboButton(cr, width, height, state);
    } else if (kind == "spin") {
        DrawSpin(cr, width, height, state);
    } else if (kind == "progress") {
        DrawProgress(cr, width, height, state);
    } else if (kind == "scroll-left" || kind == "scroll-right") {
        DrawScroll(cr, width, height, state, kind == "scroll-left");
    } else if (kind == "editframe") {
        DrawEditFrame(cr, width, height, state);
    } else if (kind == "slider-lower" || kind == "slider-upper") {
        DrawSliderThumb(cr, width, height, kind == "slider-lower");
    } else if (role == "slider-track.normal") {
        DrawSliderTrack(cr, width, height);
    } else if (role == "valueslider-track.normal") {
        DrawValueTrack(cr, width, height);
    } else if (role == "valueslider-thumb.normal") {
        DrawValueThumb(cr, width, height);
    } else if (kind == "rotation" && state.size() == 1 && state[0] >= '0' && state[0] <= '3') {
        // A code outside '0' to '3', or one of more than one character, fails this test, matches
        // nothing further down and ends in false. DrawRotation depends on this check when it reads
        // state[0].
        DrawRotation(cr, width, state);
    } else if (role == "background.header") {
        DrawHeader(cr, width, height);
    } else if (role == "background.body") {
        FillAll(cr, kWhite);
    } else if (role == "background.main") {
        DrawMainBand(cr, width);
    } else if (role == "splash.start") {
        DrawSplash(cr, width, height);
    } else if (role == "splash.maintenance") {
        DrawMaintenance(cr, width, height);
    } else if (role == "icon.program") {
        DrawIcon(cr, width);
    } else if (kind.rfind("tool-", 0) == 0) {
        // rfind with position 0 matches only at the start, which makes it a prefix test. The
        // number given to substr must equal the length of the prefix, here 5 for "tool-", so that
        // only the glyph name is left. "toolbar-" roles do not match, as their fifth character is
        // not a hyphen.
        DrawTool(cr, width, height, kind.substr(5), state);
    } else if (kind.rfind("tabicon-", 0) == 0) {
        DrawModeIcon(cr, width, kind.substr(8), state);
    } else if (kind.rfind("menuicon-", 0) == 0) {
        DrawMenuIcon(cr, width, kind.substr(9));
    } else if (kind.rfind("lens-", 0) == 0) {
        // The whole kind goes on, prefix included, unlike in the neighbouring branches.
        DrawLens(cr, width, height, kind, state);
    } else if (kind.rfind("toolbar-", 0) == 0) {
        // Toolbar and menu pictures have a single look, so their state is not passed on, though
        // the role must still contain a dot to get this far.
        DrawToolbarIcon(cr, width, kind.substr(8));
    } else if (kind.rfind("command-", 0) == 0) {
        DrawCommand(cr, width, height, kind.substr(8), state);
    } else {
        return false;
    }
    return true;
}

} // namespace zy
