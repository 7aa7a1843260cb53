/*
 * Works out what to draw around a spot layout preview: whether the block gets a frame, four margin
 * lines and a caption rectangle for each. Lines and captions share one index order: left, right,
 * top, bottom. The lines are computed first because the captions are placed from their end points.
 */
#include "app/spot/NewLayoutPreview.h"

#include <cstdlib>

namespace zy {

namespace {

PixelRect Inflate(const PixelRect& r, int d) {
    return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}

bool Inside(const PixelRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

NewLayoutPreview NewLayoutPreview::Compute(const PixelRect& area, const PixelRect& firstSpot,
                                           const PixelRect& lastSpot, const PixelRect& block, int rows,
                                           int columns, bool toCentres,
                                           const std::array<EditPoint, 4>& sizes) {
    NewLayoutPreview p;
    p.blockFrame = !range_edit::IsEmpty(block) && rows > 1 && columns > 1;
    // The area shrinks by 3 and the spots grow by 2, which keeps the lines clear of both outlines.
    // Growing a spot evenly doesn't move its centre.
    const PixelRect a = Inflate(area, -3);
    const PixelRect f = Inflate(firstSpot, 2);
    const PixelRect l = Inflate(lastSpot, 2);
    const int fcx = (f.left + f.right) / 2, fcy = (f.top + f.bottom) / 2;
    const int lcx = (l.left + l.right) / 2, lcy = (l.top + l.bottom) / 2;
    auto line = [](EditPoint from, EditPoint to, bool allowed) {
        Line out{false, from, to};
        // Each line is horizontal or vertical, so one term is zero and the sum is its length. The
        // end points are kept even for a hidden line, since its caption still needs them.
        const int length = std::abs(to.x - from.x) + std::abs(to.y - from.y);
        out.shown = allowed && length > kMinimumLine;
        return out;
    };
    p.lines[0] = line({a.left, fcy}, {toCentres ? fcx : f.left, fcy}, true);
    p.lines[1] = line({toCentres ? lcx : l.right, lcy}, {a.right, lcy}, columns > 1);
    p.lines[2] = line({fcx, a.top}, {fcx, toCentres ? fcy : f.top}, true);
    p.lines[3] = line({lcx, toCentres ? lcy : l.bottom}, {lcx, a.bottom}, rows > 1);

    // Origins of the captions. The right and bottom ones are placed by their own sizes: measured by
    // the left and top captions, a longer text ran past the view's edge or across its arrow.
    const EditPoint origins[4] = {
        {p.lines[0].from.x - 3, p.lines[0].from.y + 6},
        {p.lines[1].to.x - sizes[1].x - 3, p.lines[1].from.y - sizes[1].y - 6},
        {p.lines[2].from.x + 6, p.lines[2].from.y},
        {p.lines[3].from.x - sizes[3].x - 6, p.lines[3].to.y - sizes[3].y},
    };
    const bool allowed[4] = {true, columns > 1, true, rows > 1};
    for (int k = 0; k < 4; ++k) {
        // With a right line ending at 597 and a caption 40 wide, the caption runs from 554 to 594.
        const PixelRect b{origins[k].x, origins[k].y, origins[k].x + sizes[std::size_t(k)].x,
                          origins[k].y + sizes[std::size_t(k)].y};
        const bool overlaps =
            !range_edit::IsEmpty(block) && (Inside(block, b.left, b.top) || Inside(block, b.right, b.bottom));
        // A caption doesn't depend on its line being shown: a line too short to draw can still
        // have one.
        p.labels[std::size_t(k)] = {allowed[k] && !overlaps, b};
    }
    return p;
}

} // namespace zy
