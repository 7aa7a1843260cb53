/*
 * Lays out a regular grid of spots inside an area and converts between such spots, SDK records and
 * pixel regions. Calculate yields the rectangles; CalculateForSdk stores each as a two-point
 * record and then checks the corners against the area. GetSpotBounds and CreateSpotRegion read a
 * record back at a scale. They call each other, but for different shapes: a rectangle or ellipse
 * gets its bounds from its points, any other shape from its region, so the calls end.
 */
#include "eval_range/SpotLayout.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zy {

namespace {

// Truncation toward zero into 16 bits; false for a value that does not fit.
bool TruncateToInt16(float v, int& out) {
    // Infinity and NaN are refused first. 32767.9 still fits, because the range test sees the
    // truncated value.
    if (!std::isfinite(v)) return false;
    const float t = std::trunc(v);
    if (t < float(std::numeric_limits<std::int16_t>::min()) ||
        t > float(std::numeric_limits<std::int16_t>::max()))
        return false;
    out = int(t);
    return true;
}

// Truncation toward zero into int32, saturating (points of a record are outside input).
std::int32_t TruncateSaturated(float v) {
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31, and casting a value beyond int32 is undefined.
    // The saturated result is half the int32 limit, which leaves room for the + 1 on right and
    // bottom.
    if (v >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max() / 2;
    if (v <= -2147483520.0f) return std::numeric_limits<std::int32_t>::min() / 2;
    return std::int32_t(v);
}

// Half away from zero: +0.5 to a positive, -0.5 to a non-positive value, then truncation.
std::int32_t RoundHalfAway(float v) {
    // 2.5 becomes 3 and -2.5 becomes -3; 0 takes the minus branch and still truncates to 0.
    return TruncateSaturated(v > 0.0f ? v + 0.5f : v - 0.5f);
}

// One step of the gap diffusion: the whole pixels that bring the accumulated offset to the target.
int DiffusionStep(float target, float accumulated) {
    // With a gap of 3.4 the targets are 3.4, 6.8 and 10.2 and the steps 3, 4 and 3: the remainder
    // is carried along, so rounding errors do not add up over the grid.
    const float d = target - accumulated;
    float step = std::trunc(d);
    if (std::fabs(d - step) >= 0.5f) step += d < 0.0f ? -1.0f : 1.0f;
    return int(step);
}

} // namespace

int SpotLayout::Calculate(const Grid& g, int left, int top, int right, int bottom,
                          std::vector<PixelRect>& out) {
    out.clear();
    const long long W = (long long)right - left + 1;
    const long long H = (long long)bottom - top + 1;
    if (W < 1 || H < 1 || W > 32767 || H > 32767) return 0;
    if (g.rows < 1 || g.columns < 1 ||
        (long long)g.rows * g.columns > std::numeric_limits<std::int16_t>::max())
        return 0;

    float lm = g.leftMargin, tm = g.topMargin, rm = g.rightMargin, bm = g.bottomMargin;
    if (g.marginMode == 1) {
        if (lm == 0.0f || tm == 0.0f || rm == 0.0f || bm == 0.0f) return 0; // a divisor of 0 gives no margin
        lm = float(W) / lm;
        rm = float(W) / rm;
        tm = float(H) / tm;
        bm = float(H) / bm;
    }
    const int hs = g.isCircle == 1 ? g.circleSize : g.rectWidth;
    const int vs = g.isCircle == 1 ? g.circleSize : g.rectHeight;
    if (g.centring == 1) {
        // The margin so far points at the outer spot's centre; taking off half the spot,
        // truncated, moves it to the edge. Width 1000 with divisor 8 gives 125, and a spot of 25
        // makes that 113. This follows the division so that both margin modes are covered.
        lm -= std::trunc(float(hs) * 0.5f);
        rm -= std::trunc(float(hs) * 0.5f);
        tm -= std::trunc(float(vs) * 0.5f);
        bm -= std::trunc(float(vs) * 0.5f);
    }
    int l, t, r, b;
    if (!TruncateToInt16(lm, l) || !TruncateToInt16(tm, t) || !TruncateToInt16(rm, r) ||
        !TruncateToInt16(bm, b))
        return 0;

    if (hs > W || vs > H || l + r > W || t + b > H || hs < 1 || vs < 1) return 0;
    // Width 100, margins of 10 and three spots of 20 leave 20 pixels for two gaps, 10 each. Five
    // such spots give -5: a negative gap is accepted and the spots overlap. A single column has no
    // gap and sits at the left margin.
    const float gapH =
        g.columns > 1 ? float(W - (l + r) - (long long)g.columns * hs) / float(g.columns - 1) : 0.0f;
    const float gapV = g.rows > 1 ? float(H - (t + b) - (long long)g.rows * vs) / float(g.rows - 1) : 0.0f;

    out.reserve(std::size_t(g.rows) * g.columns);
    int offV = 0;
    float accV = 0.0f, targetV = gapV;
    for (int row = 0; row < g.rows; ++row) {
        const int spotTop = t + row * vs + offV;
        // Restarted for each row, so the columns line up from row to row.
        int offH = 0;
        float accH = 0.0f, targetH = gapH;
        for (int c = 0; c < g.columns; ++c) {
            const int spotLeft = l + c * hs + offH;
            out.push_back(PixelRect{spotLeft, spotTop, spotLeft + hs - 1, spotTop + vs - 1});
            const int step = DiffusionStep(targetH, accH);
            offH += step;
            accH += float(step);
            targetH += gapH;
        }
        const int step = DiffusionStep(targetV, accV);
        offV += step;
        accV += float(step);
        targetV += gapV;
    }
    return g.rows * g.columns;
}

bool SpotLayout::CalculateForSdk(const SdkSpotCondition& c, int left, int top, int right, int bottom,
                                 SdkSpotRow& row) {
    int size, width;
    if (!TruncateToInt16(c.size, size) || !TruncateToInt16(c.width, width)) return false;
    // The initialiser is positional and must follow the order of Grid's fields. size serves as
    // circle size and rectangle height, width only as rectangle width, yet both must fit 16 bits
    // for either shape.
    const Grid grid{
        c.marginLeft, c.marginTop, c.marginRight, c.marginBottom,       c.rows,    c.columns, size,
        width,        size,        c.marginMode,  c.shape == 0 ? 1 : 0, c.centring};
    std::vector<PixelRect> rects;
    const int count = Calculate(grid, left, top, right, bottom, rects);
    if (count < 1) return false;

    row.count = count;
    row.spots.reserve(row.spots.size() + rects.size());
    for (const PixelRect& rect : rects) {
        SdkSpotRecord spot;
        std::memset(&spot, 0, sizeof spot);
        spot.shape = grid.isCircle == 1 ? SdkSpotRecord::Ellipse : SdkSpotRecord::Rectangle;
        spot.pointCount = 2;
        spot.points[0][0] = float(rect.left);
        spot.points[0][1] = float(rect.top);
        spot.points[1][0] = float(rect.right);
        spot.points[1][1] = float(rect.bottom);
        spot.reserved3 = 65536;
        spot.reserved4 = 5.0f;
        // Not computed yet: a reader before the first calculation sees "no value", not zeros.
        std::fill(std::begin(spot.values.value), std::end(spot.values.value), zy::UnderRangeValue);
        row.spots.push_back(spot);
    }

    // Every spot's corners must lie in the area grown by one pixel (right and bottom exclusive there).
    const long long inflLeft = (long long)left - 1, inflTop = (long long)top - 1;
    const long long inflRight = (long long)right + 1, inflBottom = (long long)bottom + 1;
    const auto inside = [&](long long x, long long y) {
        return inflLeft <= x && x < inflRight && inflTop <= y && y < inflBottom;
    };
    // Runs over the whole row, including spots it held before the call. It comes after the append,
    // so a false from here leaves count and spots in place. For an area of 100..199 a corner's x
    // may lie from 99 to 199.
    for (const SdkSpotRecord& spot : row.spots) {
        const PixelRect box = GetSpotBounds(spot, 1.0f);
        if (!inside((long long)box.left + left, (long long)box.top + top) ||
            !inside((long long)box.right + left, (long long)box.bottom + top))
            return false;
    }
    return true;
}

SpotRegion SpotLayout::CreateSpotRegion(const SdkSpotRecord& spot, float scale) {
    if (spot.shape == SdkSpotRecord::Rectangle || spot.shape == SdkSpotRecord::Ellipse) {
        PixelRect box = GetSpotBounds(spot, scale);
        // The bounds are inclusive; the region makers are given right and bottom one pixel
        // further.
        box.right += 1;
        box.bottom += 1;
        return spot.shape == SdkSpotRecord::Ellipse ? SpotRegion::MakeEllipse(box)
                                                    : SpotRegion::MakeRectangle(box);
    }
    const int n = std::clamp(spot.pointCount, 0, SdkSpotRecord::MaxPoints);
    std::vector<SpotRegion::Vertex> vertices;
    vertices.reserve(std::size_t(n));
    // Adding 0.5 and truncating differs from RoundHalfAway below zero: -2.5 becomes -2 here and -3
    // there.
    for (int i = 0; i < n; ++i)
        vertices.push_back({TruncateSaturated(scale * spot.points[i][0] + 0.5f),
                            TruncateSaturated(scale * spot.points[i][1] + 0.5f)});
    return SpotRegion::MakePolygon(std::move(vertices));
}

PixelRect SpotLayout::GetSpotBounds(const SdkSpotRecord& spot, float scale) {
    PixelRect box{0, 0, 0, 0};
    if (spot.shape == SdkSpotRecord::Rectangle || spot.shape == SdkSpotRecord::Ellipse) {
        box = PixelRect{RoundHalfAway(scale * spot.points[0][0]), RoundHalfAway(scale * spot.points[0][1]),
                        RoundHalfAway(scale * spot.points[1][0]), RoundHalfAway(scale * spot.points[1][1])};
    } else {
        CreateSpotRegion(spot, scale).Bounds(box);
    }
    // The two points may come in either order; from here on left <= right and top <= bottom hold.
    if (box.right < box.left) std::swap(box.left, box.right);
    if (box.bottom < box.top) std::swap(box.top, box.bottom);
    return box;
}

} // namespace zy
