#include "app/views/ObservationRulers.h"

namespace zy {

namespace {

// Floor division: a coordinate just left of the origin must not land on the picture's edge.
int FloorDiv(long long numerator, long long denominator) {
    long long q = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --q;
    return static_cast<int>(q);
}

} // namespace

int ObservationRulers::TickLength(int coordinate) {
    if (coordinate % 100 == 0) return kLongTick;
    if (coordinate % 20 == 0) return 7;
    return 4;
}

ObservationRulers::Marks ObservationRulers::Compute(const View& v) {
    Marks marks;
    const LayoutRect& p = v.picture;
    if (v.imageWidth <= 0 || v.span <= 0 || p.Width() <= 0 || p.Height() <= 0) return marks;
    // The frame lines lie one pixel above and left of the picture and on its right and bottom edges.
    const int above = p.top - 1, left = p.left - 1;
    // A number that would touch the one before it is left out: zoomed out, the numbers every 100
    // pixels stand closer than a label is wide. Two pixels keep neighbours apart.
    constexpr int kGap = 2;
    int columnEnd = p.left - kGap, rowEnd = p.top - kGap;
    for (int o = 0; o < v.imageWidth; o += 10) {
        const int length = TickLength(o);
        const bool numbered = length == kLongTick && o > 0;
        const int x = FloorDiv(static_cast<long long>(o - v.originX) * p.Width(), v.span) + p.left;
        if (x >= p.left && x <= p.right) {
            marks.ticks.push_back({x, above, x, above - length});
            marks.ticks.push_back({x, p.bottom, x, p.bottom + length});
            if (numbered && x - p.left >= v.labelWidth && p.right - x >= v.labelWidth &&
                x + 1 >= columnEnd + kGap) {
                columnEnd = x + 1 + v.labelWidth;
                marks.labels.push_back({o, x + 1, 1, Anchor::TopLeft});
                marks.labels.push_back({o, x + 1, p.bottom + kLongTick, Anchor::BottomLeft});
            }
        }
        const int y = FloorDiv(static_cast<long long>(o - v.originY) * p.Height(), v.span) + p.top;
        if (y >= p.top && y <= p.bottom) {
            marks.ticks.push_back({left, y, left - length, y});
            marks.ticks.push_back({p.right, y, p.right + length, y});
            if (numbered && y - p.top >= v.labelHeight && p.bottom - y >= v.labelHeight &&
                y >= rowEnd + kGap) {
                rowEnd = y + v.labelHeight;
                marks.labels.push_back({o, 1, y, Anchor::TopLeft});
                marks.labels.push_back({o, p.right + kLongTick, y, Anchor::TopRight});
            }
        }
    }
    if (v.zoomPercent > 100) {
        // Zoomed in: every corner says where the visible rectangle starts and ends.
        const int l = kLongTick;
        for (const int x : {p.left, p.right}) {
            const int value = x == p.left ? v.visible.left : v.visible.right;
            marks.ticks.push_back({x, above, x, above - l});
            marks.labels.push_back({value, x + 1, 1, Anchor::TopLeft});
            marks.ticks.push_back({x, p.bottom, x, p.bottom + l});
            marks.labels.push_back({value, x + 1, p.bottom + l, Anchor::BottomLeft});
        }
        for (const int y : {p.top, p.bottom}) {
            const int value = y == p.top ? v.visible.top : v.visible.bottom;
            marks.ticks.push_back({left, y, left - l, y});
            marks.labels.push_back({value, 1, y, Anchor::TopLeft});
            marks.ticks.push_back({p.right, y, p.right + l, y});
            marks.labels.push_back({value, p.right + l, y, Anchor::TopRight});
        }
    }
    return marks;
}

} // namespace zy
