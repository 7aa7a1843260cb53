#include "app/views/ObservationRulers.h"

#include "app/core/DpiScale.h"

#include <algorithm>

namespace zy {

namespace {

// Floor division: a coordinate just left of the origin must not land on the picture's edge.
int FloorDiv(long long numerator, long long denominator) {
    long long q = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --q;
    return static_cast<int>(q);
}

} // namespace

int ObservationRulers::TickLength(int coordinate, int dpi) {
    if (coordinate % 100 == 0) return ObservationPanelLayout::RulerBand(dpi);
    if (coordinate % 20 == 0) return ScaleByDpi(7, dpi);
    return ScaleByDpi(4, dpi);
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
    const int longTick = TickLength(0, v.dpi);
    for (int o = 0; o < v.imageWidth; o += 10) {
        const int length = TickLength(o, v.dpi);
        const bool numbered = o % 100 == 0 && o > 0;
        const int x = FloorDiv(static_cast<long long>(o - v.originX) * p.Width(), v.span) + p.left;
        if (x >= p.left && x <= p.right) {
            marks.ticks.push_back({x, above, x, above - length});
            marks.ticks.push_back({x, p.bottom, x, p.bottom + length});
            if (numbered && x - p.left >= v.labelWidth && p.right - x >= v.labelWidth &&
                x + 1 >= columnEnd + kGap) {
                columnEnd = x + 1 + v.labelWidth;
                marks.labels.push_back({o, x + 1, 1, Anchor::TopLeft});
                marks.labels.push_back({o, x + 1, p.bottom + longTick, Anchor::BottomLeft});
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
                marks.labels.push_back({o, p.right + longTick, y, Anchor::TopRight});
            }
        }
    }
    if (v.zoomPercent > 100) {
        // Zoomed in: every corner says where the visible rectangle starts and ends.
        const int l = longTick;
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
    ClearNumbers(marks, v.labelWidth, v.labelHeight);
    return marks;
}

void ObservationRulers::ClearNumbers(Marks& marks, int labelWidth, int labelHeight) {
    for (const Label& l : marks.labels) {
        int x = l.x, y = l.y;
        if (l.anchor == Anchor::BottomLeft) y -= labelHeight;
        if (l.anchor == Anchor::TopRight) x -= labelWidth;
        // the text's box and a pixel around it, less the line of its own tick: a column number starts
        // right of its tick, a row number's box on its tick's line
        const int left = x, top = y + 1, right = x + labelWidth + 1, bottom = y + labelHeight + 1;
        if (right <= left || bottom <= top) continue;
        for (Tick& t : marks.ticks) {
            if (t.x1 == t.x2 && t.x1 >= left && t.x1 < right) {
                if (t.y2 < t.y1 && t.y1 >= top && t.y2 < bottom - 1) // upwards into the number
                    t.y2 = std::min(t.y1, bottom - 1);
                else if (t.y2 > t.y1 && t.y1 < bottom && t.y2 > top) // downwards into it
                    t.y2 = std::max(t.y1, top);
            } else if (t.y1 == t.y2 && t.y1 >= top && t.y1 < bottom) {
                if (t.x2 < t.x1 && t.x1 >= left && t.x2 < right - 1) // leftwards into it
                    t.x2 = std::min(t.x1, right - 1);
                else if (t.x2 > t.x1 && t.x1 < right && t.x2 > left) // rightwards into it
                    t.x2 = std::max(t.x1, left);
            }
        }
    }
    std::erase_if(marks.ticks, [](const Tick& t) { return t.x1 == t.x2 && t.y1 == t.y2; });
}

} // namespace zy
