/*
 * Draws a translucent black box with white text near a point and, when opaque enough, a soft
 * shadow. Draw first measures the text, lets Place choose the side of the point, and then paints
 * box, shadow and text in that order. The same font height serves measuring and drawing, so the
 * text fits the box.
 */
#include "drawing/ToolTipBox.h"

#include "drawing/LabelText.h"

namespace zy::draw {

ZyDrawRect ToolTipBox::Place(ZyDrawRect bounds, int x, int y, int textWidth, int textHeight) {
    // Three pixels of margin on the left and right; the extra height lies below the text, which
    // starts at box.top.
    const int bw = textWidth + 6, bh = textHeight + 3;
    ZyDrawRect box{};
    // With bounds 200 wide and text 50 wide, bw is 56 and the limit is 129. At x 128 the box spans
    // 143 to 199; at x 129 it flips to the left and spans 73 to 129.
    if (x < (bounds.right - bounds.left) - bw - 15) {
        box.left = x + 15;
        box.right = x + 15 + bw;
    } else {
        box.left = x - bw;
        box.right = x;
    }
    if (y < (bounds.bottom - bounds.top) - bh - 15) {
        box.top = y + 15;
        box.bottom = y + 15 + bh;
    } else {
        box.top = y - bh;
        box.bottom = y;
    }
    return box;
}

void ToolTipBox::FillAlphaRect(cairo_t* cr, int alpha, ZyDrawRect r) {
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / 255.0);
    cairo_new_path(cr);
    cairo_move_to(cr, r.left, r.top);
    cairo_line_to(cr, r.right, r.top);
    cairo_line_to(cr, r.right, r.bottom);
    cairo_line_to(cr, r.left, r.bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void ToolTipBox::DrawSoftShadow(cairo_t* cr, int alpha, ZyDrawRect r) {
    // Below the threshold the box is drawn without a shadow.
    if (alpha < ShadowFromAlpha) return;
    static constexpr int ShadowAlpha[3] = {30, 25, 20};
    cairo_set_line_width(cr, 1);
    // Each pass moves one pixel further right and down and gets fainter. The vertical line stops
    // above the corner, which the horizontal line covers.
    for (int k = 0; k < 3; ++k) {
        cairo_set_source_rgba(cr, 0, 0, 0, ShadowAlpha[k] / 255.0);
        // A one-pixel pen on a whole coordinate covers that pixel column (or row): half a pixel on.
        cairo_move_to(cr, r.right + 1 + k + 0.5, r.top + 1 + k + 0.5);
        cairo_line_to(cr, r.right + 1 + k + 0.5, r.bottom + k + 0.5);
        cairo_stroke(cr);
        cairo_move_to(cr, r.left + 1 + k + 0.5, r.bottom + 1 + k + 0.5);
        cairo_line_to(cr, r.right + 1 + k + 0.5, r.bottom + 1 + k + 0.5);
        cairo_stroke(cr);
    }
}

void ToolTipBox::Draw(cairo_t* cr, ZyDrawRect bounds, std::string_view text, int x, int y, int alpha) {
    const int fontHeight = LabelText::LabelFontHeight(LabelText::ScreenDpi());
    TextSize size;
    // With a size to fill, this call only measures.
    LabelText::DrawLabelString(cr, text, 0, 0, 0x00FFFFFF, fontHeight, &size);
    const ZyDrawRect box = Place(bounds, x, y, size.width, size.height);
    if (box.right <= box.left || box.bottom <= box.top) return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    FillAlphaRect(cr, alpha, box);
    DrawSoftShadow(cr, alpha, box);
    cairo_restore(cr);
    LabelText::DrawLabelString(cr, text, box.left + 3, box.top, 0x00FFFFFF, fontHeight, nullptr);
}

} // namespace zy::draw
