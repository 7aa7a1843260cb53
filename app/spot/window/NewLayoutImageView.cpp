/*
 * Lays a margin preview over the spot image: a two-tone frame around the block, and dimension
 * arrows with captions for the left, right, top and bottom margins. Once the base view has
 * painted, DrawImage converts the block, the first range and the first and last spots to view
 * pixels, measures the captions and leaves the placing to NewLayoutPreview::Compute. It then
 * paints the lines and labels marked as shown, dark first and azure on top, so that they stand out
 * from light and dark pictures alike.
 */
#include "app/spot/window/NewLayoutImageView.h"

#include "app/controls/TextSource.h"
#include "app/core/SpotShapes.h"
#include "app/spot/NewLayoutPreview.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Red sits in the low byte: kAzure, 0xFFCC33, gives red 0x33, green 0xCC and blue 0xFF.
void SetColor(cairo_t* cr, unsigned colorRef) {
    cairo_set_source_rgb(cr, (colorRef & 0xFF) / 255.0, ((colorRef >> 8) & 0xFF) / 255.0,
                         ((colorRef >> 16) & 0xFF) / 255.0);
}

constexpr unsigned kDark = 0x191919;
constexpr unsigned kAzure = 0xFFCC33;

// A frame drawn inside the rectangle with a pen of that width.
void InsideFrame(cairo_t* cr, const PixelRect& r, int width, unsigned color) {
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    // Cairo centres a stroke on its path, so the path moves in by half the pen: width 4 on the
    // span 0 to 20 runs from 2 to 18 and covers 0 to 4 and 16 to 20.
    const double h = width / 2.0;
    cairo_rectangle(cr, r.left + h, r.top + h, r.right - r.left - width, r.bottom - r.top - width);
    cairo_stroke(cr);
}

void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1) {
    for (int pass = 0; pass < 2; ++pass) {
        SetColor(cr, pass == 0 ? kDark : kAzure);
        cairo_set_line_width(cr, pass == 0 ? 3.0 : 1.0);
        cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
        cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_stroke(cr);
    }
}

// A double-headed dimension arrow along a horizontal or vertical line.
void DimensionArrow(cairo_t* cr, EditPoint a, EditPoint b) {
    Stroke(cr, a.x, a.y, b.x, b.y);
    const bool horizontal = a.y == b.y;
    // The barbs point back along the line: from x 10 to 50 dir is 1, so they reach x 20 at the
    // first end and x 40 at the second.
    const int dir = horizontal ? (b.x >= a.x ? 1 : -1) : (b.y >= a.y ? 1 : -1);
    for (int end = 0; end < 2; ++end) {
        const EditPoint p = end == 0 ? a : b;
        const int inward = end == 0 ? dir : -dir;
        for (int side = -1; side <= 1; side += 2) {
            if (horizontal)
                Stroke(cr, p.x, p.y, p.x + 10 * inward, p.y + 6 * side);
            else
                Stroke(cr, p.x, p.y, p.x + 6 * side, p.y + 10 * inward);
        }
    }
}

} // namespace

NewLayoutImageView::NewLayoutImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing,
                                       const TextSource* texts)
    : SpotImageView(parent, id, drawing), m_texts(texts) {}

std::string NewLayoutImageView::Text(unsigned id) const {
    if (m_texts == nullptr) return {};
    return m_texts->String(id).value_or(std::string());
}

void NewLayoutImageView::DrawImage(wxDC& dc) {
    SpotImageView::DrawImage(dc);
    cairo_t* cr = CairoOf(dc);
    if (cr == nullptr) return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const PixelRect block = range_edit::IsEmpty(m_blockRect) ? PixelRect{} : ToView(m_blockRect);
    if (!range_edit::IsEmpty(block) && m_rowCount > 1 && m_columnCount > 1) {
        // With the block's left edge at 100 the dark frame covers 98 to 102 and the azure one 99
        // to 101, which leaves a dark pixel on either side.
        const PixelRect outer{block.left - 2, block.top - 2, block.right + 2, block.bottom + 2};
        InsideFrame(cr, outer, 4, kDark);
        InsideFrame(cr, {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}, 2, kAzure);
    }
    EvaluationCondition* condition = Editor().Condition();
    // The calls of front() and back() below need at least one spot.
    if (condition == nullptr || Editor().RangeCount() == 0 || condition->spotLayout.spots.empty()) {
        cairo_restore(cr);
        return;
    }
    const PixelRect range = Editor().RangeRect(0);
    // Spot bounds count from the range's corner and include their last pixel, hence the + 1: 3 to
    // 7 in a range starting at 10 becomes 13 to 18.
    auto spotBox = [&](const tagSpotData_define& spot) {
        const PixelRect b = GetSpotBounds(&spot, 1.0f);
        return ToView(
            {range.left + b.left, range.top + b.top, range.left + b.right + 1, range.top + b.bottom + 1});
    };
    // Captions: the margins' texts as outlined paths, anti-aliased.
    const unsigned ids[4] = {res::IDS_MARGIN_LEFT, res::IDS_MARGIN_RIGHT, res::IDS_MARGIN_TOP,
                             res::IDS_MARGIN_BOTTOM};
    cairo_select_font_face(cr, "Noto Sans CJK JP", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16.0);
    std::array<std::string, 4> texts;
    std::array<EditPoint, 4> sizes{};
    std::array<cairo_text_extents_t, 4> extents{};
    for (int k = 0; k < 4; ++k) {
        texts[std::size_t(k)] = Text(ids[k]);
        cairo_text_extents(cr, texts[std::size_t(k)].c_str(), &extents[std::size_t(k)]);
        sizes[std::size_t(k)] = {static_cast<int>(std::ceil(extents[std::size_t(k)].width)),
                                 static_cast<int>(std::ceil(extents[std::size_t(k)].height))};
    }
    const NewLayoutPreview preview =
        NewLayoutPreview::Compute(ToView(range), spotBox(condition->spotLayout.spots.front()),
                                  spotBox(condition->spotLayout.spots.back()), block, m_rowCount,
                                  m_columnCount, m_marginsToCentres != 0, sizes);
    for (const NewLayoutPreview::Line& line : preview.lines)
        if (line.shown) DimensionArrow(cr, line.from, line.to);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    for (int k = 0; k < 4; ++k) {
        const NewLayoutPreview::Label& label = preview.labels[std::size_t(k)];
        if (!label.shown || texts[std::size_t(k)].empty()) continue;
        const cairo_text_extents_t& x = extents[std::size_t(k)];
        cairo_new_path(cr);
        // The bearings lead from the text origin to the corner of the ink, so subtracting them
        // puts the ink at the label's corner: a y_bearing of -12 sets the baseline 12 below the
        // top.
        cairo_move_to(cr, label.bounds.left - x.x_bearing, label.bounds.top - x.y_bearing);
        cairo_text_path(cr, texts[std::size_t(k)].c_str());
        SetColor(cr, kDark);
        cairo_set_line_width(cr, 2.0);
        // The path is kept for the fill, which then covers the inner half of the pen.
        cairo_stroke_preserve(cr);
        SetColor(cr, kAzure);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace zy
