/*
 * Computes the curves and grid lines of a cross-section graph as pixel coordinates and leaves the
 * drawing to others. A CrossSectionPlane gives access to the image values, and CrossSectionScale
 * turns values and limits into scaled units. CrossSectionProfile combines them: ValueAt reads and
 * clamps one pixel, Offset converts it to a distance from the baseline, and the two profile
 * methods string such points together. The client rectangle decides the orientation, with the
 * image axis running either across or down and the values at right angles to it.
 */
#include "app/views/CrossSectionProfile.h"

#include "app/core/ColorImage.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>

namespace zy::views {

CrossSectionPlane CrossSectionPlaneOf(const ColorImage& image) {
    CrossSectionPlane plane;
    const std::vector<float>& values = image.ValuePlane();
    const std::size_t n = std::size_t(std::max(image.Width(), 0)) * std::size_t(std::max(image.Height(), 0));
    // A value plane shorter than width times height is left out, so indexing by width and row
    // stays within the vector.
    plane.values = values.size() >= n && n > 0 ? values.data() : nullptr;
    plane.width = image.Width();
    plane.height = image.Height();
    plane.quantity = image.DisplayedQuantity();
    // The callback holds a reference to the image and values points into it, so the image must
    // outlive the plane. Labels count from 1, and 0 means no region.
    plane.labelAt = [&image](int column, int row) {
        int index = -1;
        return image.GetRegionAt(&index, column, row) != 0 ? index + 1 : 0;
    };
    return plane;
}

CrossSectionScale CrossSectionScale::For(int quantity, float lowerLimit, float upperLimit) {
    CrossSectionScale s;
    const bool chromaticity = (quantity >= 4 && quantity <= 7) || quantity == 9;
    s.factor = chromaticity ? 10000.0f : 100.0f;
    s.lower = lowerLimit * s.factor;
    s.upper = upperLimit * s.factor;
    const float span = s.upper - s.lower;
    // The range is tested before the cast because an int cannot hold larger values or NaN. A span
    // of 0 tells the profile methods to draw nothing. Quantity 4 with limits 0 and 0.5 gives 0 to
    // 5000 and a span of 5000.
    s.span = std::isfinite(span) && std::fabs(span) < 2.0e9f ? int(span) : 0;
    return s;
}

CrossSectionProfile::CrossSectionProfile(const CrossSectionPlane& plane, int regionMode, float lowerLimit,
                                         float upperLimit, ZyDrawRect client, PixelRect visible)
    : m_plane(plane), m_regionMode(regionMode),
      m_scale(CrossSectionScale::For(plane.quantity, lowerLimit, upperLimit)), m_client(client),
      m_visible(visible) {}

float CrossSectionProfile::ValueAt(int x, int y) const {
    const bool inside = x >= 0 && y >= 0 && x < m_plane.width && y < m_plane.height;
    // In region mode 1 a pixel outside every region takes the lower limit, so the curve drops to
    // the baseline there. inside is tested before the label is looked up, so the callback gets
    // only coordinates within the plane.
    if (m_regionMode == 1 && (!m_plane.labelAt || !inside || m_plane.labelAt(x, y) <= 0))
        return m_scale.lower;
    const float v = inside && m_plane.values != nullptr
                        ? m_plane.values[std::size_t(y) * std::size_t(m_plane.width) + std::size_t(x)]
                        : -1.0f;
    float scaled;
    if (v == UnderRangeValue || v == ErrorValue)
        scaled = m_scale.lower;
    else if (v == OverRangeValue)
        scaled = m_scale.upper;
    else
        scaled = v * m_scale.factor;
    // std::clamp requires its low bound not to exceed the high one, which the inner max ensures
    // when the limits are reversed.
    return std::clamp(scaled, m_scale.lower, std::max(m_scale.lower, m_scale.upper));
}

// Gives a distance from 1 to extent, for a positive extent. With lower 0, span 5000 and extent
// 200, the value 2500 gives 100. The minimum of 1 keeps the baseline on the last pixel inside the
// client area. It divides by the span, so callers must first rule out a span of 0.
int CrossSectionProfile::Offset(float value, int extent) const {
    const float q = (value - m_scale.lower) * float(extent) / float(m_scale.span);
    // The negated test also sends NaN to the full extent instead of into the cast.
    if (!(q < float(extent))) return extent;
    const int t = int(q);
    return t <= 0 ? 1 : t;
}

namespace {

void AddPoint(ProfileStroke& stroke, ZyDrawPoint p) {
    // Skips a point equal to the one before it, as happens when several image pixels fall on one
    // screen pixel.
    if (stroke.empty() || stroke.back().x != p.x || stroke.back().y != p.y) stroke.push_back(p);
}

} // namespace

// Follows the image row y in a horizontal graph, otherwise the column x. Coordinates off the
// visible part give an empty result, not an error.
std::vector<ProfileStroke> CrossSectionProfile::PointProfile(int x, int y) const {
    std::vector<ProfileStroke> out;
    if (x < 0 || y < 0 || m_scale.span <= 0) return out;
    const int w = m_client.right - m_client.left, h = m_client.bottom - m_client.top;
    ProfileStroke stroke;
    if (Horizontal()) {
        const int columns = m_visible.right - m_visible.left;
        if (columns <= 0 || y < m_visible.top || y > m_visible.bottom) return out;
        stroke.reserve(std::size_t(columns) + 1);
        // The right edge is included, so the last step has k equal to columns and lands on
        // client.right. With w 300 and 100 columns, k 50 gives 150. The product is taken in 64
        // bits to avoid overflow.
        for (int c = m_visible.left; c <= m_visible.right; ++c) {
            const int k = c - m_visible.left;
            const int px = m_client.left + int(std::int64_t(w) * k / columns);
            AddPoint(stroke, {px, m_client.bottom - Offset(ValueAt(c, y), h)});
        }
    } else {
        const int rows = m_visible.bottom - m_visible.top;
        if (rows <= 0 || x < m_visible.left || x > m_visible.right) return out;
        stroke.reserve(std::size_t(rows) + 1);
        for (int r = m_visible.top; r <= m_visible.bottom; ++r) {
            const int k = r - m_visible.top;
            const int py = m_client.top + int(std::int64_t(h) * k / rows);
            // In the upright graph values grow leftward from the right edge.
            AddPoint(stroke, {m_client.right - Offset(ValueAt(x, r), w), py});
        }
    }
    out.push_back(std::move(stroke));
    return out;
}

// Samples the image along a slanted line and plots the values against the graph's image axis. The
// a and b coordinates let one loop serve both orientations; they are turned back into x and y only
// for ValueAt and for the output points.
std::vector<ProfileStroke> CrossSectionProfile::LineProfile(int x1, int y1, int x2, int y2) const {
    std::vector<ProfileStroke> out;
    if (m_scale.span <= 0) return out;
    const int w = m_client.right - m_client.left, h = m_client.bottom - m_client.top;
    const bool horizontal = Horizontal();
    // Along the image axis of the graph: a = the axis coordinate, b = the other one.
    int a1 = horizontal ? x1 : y1, b1 = horizontal ? y1 : x1;
    int a2 = horizontal ? x2 : y2, b2 = horizontal ? y2 : x2;
    // The loop counts a upward, so the ends are swapped as pairs to keep the same line.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int axisFirst = horizontal ? m_visible.left : m_visible.top;
    const int axisLast = horizontal ? m_visible.right : m_visible.bottom;
    const int otherFirst = horizontal ? m_visible.top : m_visible.left;
    const int otherLast = horizontal ? m_visible.bottom : m_visible.right;
    const int cells = axisLast - axisFirst;
    // A line at right angles to the image axis has a single a for all its pixels, so no curve can
    // be plotted and the slope would divide by zero.
    if (a1 == a2 || cells <= 0) return out;
    const double slope = double(b2 - b1) / double(a2 - a1);
    const double intercept = double(b1) - slope * double(a1);
    const int along = horizontal ? w : h;  // extent of the image axis
    const int across = horizontal ? h : w; // extent of the value axis

    ProfileStroke profile;
    ZyDrawPoint last{};
    for (int a = std::max(a1, axisFirst); a <= std::min(a2, axisLast); ++a) {
        // From (10, 20) to (30, 60) in a horizontal graph the slope is 2 and the intercept 0, so a
        // 15 reads row 30.
        const int b = int(std::trunc(slope * a + intercept));
        // Skips instead of stopping, because a line may start outside the visible band and enter
        // it later.
        if (b < otherFirst || b > otherLast) continue;
        const int k = a - axisFirst;
        const int pos = int(std::int64_t(along) * k / cells);
        const int q = Offset(horizontal ? ValueAt(a, b) : ValueAt(b, a), across);
        const ZyDrawPoint p = horizontal ? ZyDrawPoint{m_client.left + pos, m_client.bottom - q}
                                         : ZyDrawPoint{m_client.right - q, m_client.top + pos};
        // True only for the first point kept, and only if it is not at the start of the axis.
        if (profile.empty() && a != axisFirst) {
            // The baseline up to where the line enters, and a stroke from it to the first value.
            if (horizontal) {
                out.push_back({{m_client.left, m_client.bottom - 1}, {p.x, m_client.bottom - 1}});
                out.push_back({{p.x, p.y}, {p.x, m_client.bottom}});
            } else {
                out.push_back({{m_client.right - 1, m_client.top}, {m_client.right - 1, p.y}});
                out.push_back({{p.x, p.y}, {m_client.right, p.y}});
            }
        }
        AddPoint(profile, p);
        last = p;
    }
    if (profile.empty()) return out;
    // From the last value back to the baseline and along it to the far edge.
    if (horizontal) {
        // Without these two points the curve would end in mid-air at the last sample.
        AddPoint(profile, {last.x, m_client.bottom - 1});
        AddPoint(profile, {m_client.right, m_client.bottom - 1});
    } else {
        AddPoint(profile, {m_client.right - 1, last.y});
        AddPoint(profile, {m_client.right - 1, m_client.bottom});
    }
    out.push_back(std::move(profile));
    return out;
}

// Returns grid lines for the same orientation as the profiles: along the image axis they follow
// the picture's pixels, along the value axis they divide the height or width into eighths.
CrossSectionGridLines CrossSectionGrid(ZyDrawRect client, const CrossSectionViewGeometry& view, int originX,
                                       int originY) {
    CrossSectionGridLines g;
    const int w = client.right - client.left, h = client.bottom - client.top;
    const bool horizontal = CrossSectionProfile::IsHorizontal(client);
    const double zoom = view.zoomPercent / 100.0;
    // Lines of every 100th image pixel, from the picture's zoom and origin.
    auto imageLines = [&](int imageSize, int viewSize, int origin, int first, int edge,
                          std::vector<int>& out) {
        if (zoom <= 0 || imageSize <= 0 || viewSize <= 0) return;
        // The number of image pixels the view spans at this zoom. A 1000-pixel image at 200
        // percent gives 500, and in a view 1000 wide with origin 0 the line for pixel 100 then
        // falls 200 past first.
        const std::int64_t shown = std::int64_t(std::trunc(imageSize / zoom + 0.5));
        if (shown <= 0) return;
        // The break at the edge normally ends this; the upper bound stops it when the lines never
        // get that far.
        for (int m = 0; m <= imageSize + 100000; m += 100) {
            const std::int64_t p = first + std::int64_t(m - origin) * viewSize / shown;
            if (p >= edge) break;
            // Lines before the origin fall short of first and are left out.
            if (p >= first) out.push_back(int(p));
        }
    };
    if (horizontal) {
        imageLines(view.imageWidth, view.clientWidth, originX, client.left, client.right, g.xs);
        // Closes the grid on the last pixel column inside the client area, whatever the zoom.
        g.xs.push_back(client.right - 1);
        // Nine lines in integer steps: an h of 400 puts them at 0, 49, 99 and so on to 399 below
        // the top.
        for (int k = 0; k <= 8; ++k)
            g.ys.push_back(client.top + (h - 1) * k * 100 / 799);
    } else {
        for (int k = 0; k <= 8; ++k)
            g.xs.push_back(client.left + (w - 1) * k * 100 / 799);
        imageLines(view.imageHeight, view.clientHeight, originY, client.top, client.bottom, g.ys);
        g.ys.push_back(client.bottom - 1);
    }
    return g;
}

} // namespace zy::views
