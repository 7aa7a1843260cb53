/*
 * Finds which part of a measuring area, fine tuning rectangle or cross section line the mouse is
 * on, and computes the shape while that part is dragged. HitTest turns a point into a grip number,
 * DraggedShape applies the movement to the starting shape within the image, and CursorForGrip
 * picks the cursor for the same number. Grips 0 to 3 are corners, 4 to 7 edge middles and 8 to 15
 * the corners of the fine tuning band. Nothing is stored between calls, so the caller keeps the
 * starting shape, its band and the grip.
 */
#include "app/measure/RangeShapeEditor.h"

#include "app/core/HandleCursor.h"

#include <algorithm>
#include <utility>

namespace zy {

namespace {

// Left and top edges inside, right and bottom outside.
bool Contains(int left, int top, int right, int bottom, int x, int y) {
    return x >= left && x < right && y >= top && y < bottom;
}

constexpr int W = RangeShapeEditor::kImageSize;
constexpr int H = RangeShapeEditor::kImageSize;

} // namespace

// Scales a band from image pixels to the displayed image, as HitTest needs it. Width and height
// are scaled separately because the display may be stretched. Adding 0.5 before the cut rounds to
// the nearest: a band of 5 shown at half size gives 2.5 and so 3.
RangeShapeEditor::Point RangeShapeEditor::BandViewWidths(int band, int imageRectWidth, int imageRectHeight) {
    const auto ex =
        static_cast<short>(static_cast<int>(band * static_cast<double>(imageRectWidth) / W + 0.5));
    const auto ey =
        static_cast<short>(static_cast<int>(band * static_cast<double>(imageRectHeight) / H + 0.5));
    return {ex, ey};
}

int RangeShapeEditor::HitTest(int mode, const PixelRect& m, Point band, int x, int y) {
    if (mode == TOOL_CROSS_SECTION_LINE) {
        // The ends are tried before the body, since the polygon below covers them as well. They
        // share the numbers 0 and 3 with two rectangle corners, so DraggedShape moves left and top
        // or right and bottom for both kinds of shape.
        if (Contains(m.left - 5, m.top - 5, m.left + 5, m.top + 5, x, y)) return 0;
        if (Contains(m.right - 5, m.bottom - 5, m.right + 5, m.bottom + 5, x, y)) return 3;
        if (InsidePolygon(BuildLineHitPolygon(m.left, m.top, m.right, m.bottom), x, y)) return kGripMove;
        return kGripNone;
    }
    if (mode != TOOL_MEASURING_AREA && mode != TOOL_FINE_TUNING_RECT) return kGripNone;
    // The grips lie in the strip between a rectangle 5 larger and one 5 smaller than the shape; a
    // left edge at 100 is caught from 95 to 104.
    const PixelRect o{m.left - 5, m.top - 5, m.right + 5, m.bottom + 5};
    const PixelRect i{m.left + 5, m.top + 5, m.right - 5, m.bottom - 5};
    const int mx = (o.left + o.right) / 2;
    const int my = (o.top + o.bottom) / 2;
    if (mode == TOOL_MEASURING_AREA) {
        if (!Contains(o.left, o.top, o.right, o.bottom, x, y)) return kGripNone;
        if (Contains(i.left, i.top, i.right, i.bottom, x, y)) return kGripMove;
    } else {
        const int ex = band.x;
        const int ey = band.y;
        if (!Contains(o.left - ex, o.top - ey, o.right + ex, o.bottom + ey, x, y)) return kGripNone;
        // Even grips sit on the band's outer corners and odd ones on its inner corners. They are
        // tested before the shape's own grips and so win where a narrow band makes them overlap.
        const struct {
            int grip;
            PixelRect r;
        } corners[] = {
            {8, {o.left - ex, o.top - ey, i.left - ex, i.top - ey}},
            {9, {o.left + ex, o.top + ey, i.left + ex, i.top + ey}},
            {14, {i.right + ex, i.bottom + ey, o.right + ex, o.bottom + ey}},
            {15, {i.right - ex, i.bottom - ey, o.right - ex, o.bottom - ey}},
            {10, {i.right + ex, o.top - ey, o.right + ex, i.top - ey}},
            {11, {i.right - ex, o.top + ey, o.right - ex, i.top + ey}},
            {12, {o.left - ex, i.bottom + ey, i.left - ex, o.bottom + ey}},
            {13, {o.left + ex, i.bottom - ey, i.left + ex, o.bottom - ey}},
        };
        for (const auto& c : corners)
            if (Contains(c.r.left, c.r.top, c.r.right, c.r.bottom, x, y)) return c.grip;
    }
    const struct {
        int grip;
        PixelRect r;
    } grips[] = {
        {0, {o.left, o.top, i.left, i.top}},   {3, {i.right, i.bottom, o.right, o.bottom}},
        {1, {i.right, o.top, o.right, i.top}}, {2, {o.left, i.bottom, i.left, o.bottom}},
        {4, {o.left, my - 5, i.left, my + 5}}, {5, {i.right, my - 5, o.right, my + 5}},
        {6, {mx - 5, o.top, mx + 5, i.top}},   {7, {mx - 5, i.bottom, mx + 5, o.bottom}},
    };
    for (const auto& g : grips)
        if (Contains(g.r.left, g.r.top, g.r.right, g.r.bottom, x, y)) return g.grip;
    // What is left is inside the outer bounds but on no grip, and moves the whole shape.
    return kGripMove;
}

// Builds the outline around two squares reaching 10 to each side of the line's ends. Which square
// corners lie on the outside depends on the line's direction, hence the four cases; level and
// upright lines fall into the later ones, which still give a proper rectangle.
std::array<RangeShapeEditor::Point, 6> RangeShapeEditor::BuildLineHitPolygon(int a, int b, int c, int d) {
    if (a < c && b < d)
        return {{{a - 10, b - 10},
                 {a - 10, b + 10},
                 {c - 10, d + 10},
                 {c + 10, d + 10},
                 {c + 10, d - 10},
                 {a + 10, b - 10}}};
    if (a < c)
        return {{{a - 10, b + 10},
                 {a + 10, b + 10},
                 {c + 10, d + 10},
                 {c + 10, d - 10},
                 {c - 10, d - 10},
                 {a - 10, b - 10}}};
    if (b < d)
        return {{{a + 10, b - 10},
                 {a - 10, b - 10},
                 {c - 10, d - 10},
                 {c - 10, d + 10},
                 {c + 10, d + 10},
                 {a + 10, b + 10}}};
    return {{{a + 10, b + 10},
             {a + 10, b - 10},
             {c + 10, d - 10},
             {c - 10, d - 10},
             {c - 10, d + 10},
             {a - 10, b + 10}}};
}

bool RangeShapeEditor::InsidePolygon(const std::array<Point, 6>& p, int x, int y) {
    // Sampled at the pixel's centre, so that shared edges belong to one side only.
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    // j trails k by one and starts at the last corner, so the closing edge is tested as well.
    for (std::size_t k = 0, j = p.size() - 1; k < p.size(); j = k++) {
        const double yi = p[k].y, yj = p[j].y, xi = p[k].x, xj = p[j].x;
        // Each edge crossed to the right of the point flips the result, so an odd number means
        // inside. The first condition rules out level edges, for which the division would be by
        // zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

PixelRect RangeShapeEditor::DraggedShape(int mode, int grip, const PixelRect& start, int startBand,
                                         Point startPoint, Point current, int* outBand) {
    // Movement is counted from the start of the drag and not from the previous call, so a shape
    // held at the border follows again once the pointer comes back.
    const int dx = current.x - startPoint.x;
    const int dy = current.y - startPoint.y;
    int L = start.left, T = start.top, R = start.right, B = start.bottom;
    int band = startBand;
    if (mode == TOOL_FINE_TUNING_RECT) {
        const int K = startBand;
        // The band reaches K to both sides of an edge, so opposite edges must stay 2K + 1 apart or
        // their bands would meet. With K = 5, L = 100 and R = 120, a dx of 15 would leave only 5,
        // so L stops at 120 - 11 = 109.
        const int S = 2 * K + 1;
        auto left = [&] { L = (R - dx - L > S) ? L + dx : R - S; };
        auto right = [&] { R = (R + dx - L > S) ? R + dx : L + S; };
        auto top = [&] { T = (B - dy - T > S) ? T + dy : B - S; };
        auto bottom = [&] { B = (B + dy - T > S) ? B + dy : T + S; };
        switch (grip) {
        case 0:
            left(), top();
            break;
        case 1:
            right(), top();
            break;
        case 2:
            left(), bottom();
            break;
        case 3:
            right(), bottom();
            break;
        case 4:
            left();
            break;
        case 5:
            right();
            break;
        case 6:
            top();
            break;
        case 7:
            bottom();
            break;
        default:
            break;
        }
        if (grip == kGripMove) {
            L += dx, R += dx, T += dy, B += dy;
            // A move keeps the size: both edges shift by the overshoot, with room left for the
            // band. For K = 5, -3 to 47 becomes 5 to 55. The opposite edge is changed first
            // because the overshoot is computed from the edge that is then overwritten.
            if (L < K) R += K - L, L = K;
            if (T < K) B += K - T, T = K;
            if (R > W - K - 1) L -= R - (W - K - 1), R = W - K - 1;
            if (B > H - K - 1) T -= B - (H - K - 1), B = H - K - 1;
        } else if (grip >= 8 && grip <= 15) {
            // Only the vertical movement sets the band. Dragging down narrows it at the outer top
            // corners and the inner bottom corners, and widens it at the other four.
            const bool downNarrows = grip == 8 || grip == 10 || grip == 13 || grip == 15;
            band = std::min(startBand - (downNarrows ? dy : -dy), kMaxBand);
            // The band has to fit between the shape and the image border on all four sides and
            // into half the shape's width and height. The smallest limit exceeded wins: a band of
            // 12 with limits of 10 and 8 becomes 8. Such a limit takes precedence over kMinBand.
            const int limits[] = {L, T, W - R - 1, H - B - 1, (R - L) / 2, (B - T) / 2};
            int exceeded = -1;
            for (int limit : limits)
                if (band > limit && (exceeded < 0 || limit < exceeded)) exceeded = limit;
            band = exceeded >= 0 ? exceeded : std::max(band, kMinBand);
        } else if (grip >= 0 && grip <= 7) {
            if (R < L) std::swap(L, R);
            if (B < T) std::swap(T, B);
            // A resize cuts the edges at the border and does not push the shape back.
            L = std::max(L, K);
            T = std::max(T, K);
            R = std::min(R, W - K - 1);
            B = std::min(B, H - K - 1);
        }
        if (outBand) *outBand = band;
        return {L, T, R, B};
    }
    switch (grip) {
    case 0:
        L += dx, T += dy;
        break;
    case 1:
        R += dx, T += dy;
        break;
    case 2:
        L += dx, B += dy;
        break;
    case 3:
        R += dx, B += dy;
        break;
    case 4:
        L += dx;
        break;
    case 5:
        R += dx;
        break;
    case 6:
        T += dy;
        break;
    case 7:
        B += dy;
        break;
    default:
        break;
    }
    const bool line = mode == TOOL_CROSS_SECTION_LINE;
    if (grip == kGripMove) {
        L += dx, R += dx, T += dy, B += dy;
        auto shiftX = [&](int s) { L += s, R += s; };
        auto shiftY = [&](int s) { T += s, B += s; };
        if (L < 0) shiftX(-L);
        if (T < 0) shiftY(-T);
        if (R > W - 1) shiftX(-(R - (W - 1)));
        if (B > H - 1) shiftY(-(B - (H - 1)));
        // A line's right end may lie left of its left end, so both ends have to be checked against
        // both borders. For a rectangle, one check per side is enough.
        if (line) {
            if (R < 0) shiftX(-R);
            if (B < 0) shiftY(-B);
            if (L > W - 1) shiftX(-(L - (W - 1)));
            if (T > H - 1) shiftY(-(T - (H - 1)));
        }
    }
    if (mode == TOOL_MEASURING_AREA) {
        // An edge dragged past its opposite turns the area over: left 80 moved by 50 with right at
        // 100 gives 100 to 130. Lines stay unsorted, so that each end keeps its grip.
        if (R < L) std::swap(L, R);
        if (B < T) std::swap(T, B);
    }
    L = std::max(L, 0), T = std::max(T, 0);
    R = std::min(R, W - 1), B = std::min(B, H - 1);
    if (line) {
        R = std::max(R, 0), B = std::max(B, 0);
        L = std::min(L, W - 1), T = std::min(T, H - 1);
    }
    if (outBand) *outBand = band;
    return {L, T, R, B};
}

// Widens a side that spans less than 4 by moving its far edge: 10 to 12 becomes 10 to 14. Where
// the border leaves no room, both edges are set instead, so a low edge at W - 3 gives W - 5 to W -
// 1.
PixelRect RangeShapeEditor::WithMinimumSize(PixelRect a) {
    auto fix = [](std::int32_t& low, std::int32_t& high) {
        if (high - low > 4) return;
        if (low + 4 > W - 1) {
            low = W - 5;
            high = W - 1;
        } else {
            high = low + 4;
        }
    };
    fix(a.left, a.right);
    fix(a.top, a.bottom);
    return a;
}

RangeShapeEditor::Point RangeShapeEditor::AreaCentre(const PixelRect& a) {
    return {(a.left + a.right) / 2, (a.top + a.bottom) / 2};
}

// Gives the centre the area should have after an arrow key, one pixel further on; other keys
// return the present centre.
RangeShapeEditor::Point RangeShapeEditor::ArrowTarget(const PixelRect& a, ArrowKey key) {
    Point p = AreaCentre(a);
    switch (key) {
    case kLeft:
        --p.x;
        break;
    case kUp:
        --p.y;
        break;
    case kRight:
        ++p.x;
        break;
    case kDown:
        ++p.y;
        break;
    default:
        break;
    }
    return p;
}

int RangeShapeEditor::CursorForGrip(int grip, bool dragging) {
    int handle = grip;
    // Band grips come in pairs per corner, so 12 and 13 both give (12 - 8) / 2 = 2, the bottom
    // left corner.
    if (grip == kGripMove)
        handle = kHandleInside;
    else if (grip >= 8 && grip <= 15)
        handle = (grip - 8) / 2; // the band's outer and inner corner show their corner's cursor
    else if (grip >= 8)
        handle = kGripNone;
    // a held corner or edge keeps its resize arrows
    return HandleCursor(handle, dragging, HeldHandleCursor::Resize);
}

} // namespace zy
