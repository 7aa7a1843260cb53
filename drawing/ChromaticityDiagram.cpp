/*
 * Draws a chromaticity diagram through cairo by turning table points into a pixel mask and
 * painting from that mask. Draw runs the chain: LocusPoints scales the table to pixels,
 * BuildSmoothOutline adds bent points between them, and RegionMask rasterises the resulting
 * polygon. The mask then serves twice, as the clip for the stretched hue wheel and as the source
 * of the one-pixel frame. The frame comes after the fill and the labels last, so each covers what
 * lies below. The functions share no state; the same kind must go to each step, since it selects
 * table, white point and hue shift together.
 */
#include "drawing/ChromaticityDiagram.h"

#include "drawing/GdiPainter.h"
#include "drawing/LabelText.h"
#include "drawing/SpectralLocusTables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zy::draw {

namespace {

// Expects saturation and value within 0 to 100, as Achromatic leaves them. The hue circle is cut
// into six sectors of 60 degrees, and f is the position within one. Hue 90, saturation 100, value
// 75 gives h = 1.5, so sector 1 with q = 0.375, v = 0.75, p = 0: red 95.6, green 191.25, blue 0.
DiagramRgb HsvSectors(double hue, double saturation, double value) {
    // Hue 360 is the same colour as 0 and would otherwise start a seventh sector.
    const double h = (hue < 360 ? hue : 0) / 60;
    const int i = static_cast<int>(std::floor(h));
    const double f = h - i, v = value / 100, s = saturation / 100;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    DiagramRgb rgb;
    switch (i) {
    case 0:
        rgb = {v, t, p};
        break;
    case 1:
        rgb = {q, v, p};
        break;
    case 2:
        rgb = {p, v, t};
        break;
    case 3:
        rgb = {p, q, v};
        break;
    case 4:
        rgb = {t, p, v};
        break;
    // Sector 5, and also -1 for a hue between -1 and 0: -0.5 floors to -1 with f near 0.99, the
    // same colour as 359.5.
    default:
        rgb = {v, p, q};
        break;
    }
    rgb.red = std::clamp(rgb.red * 255, 0.0, 255.0);
    rgb.green = std::clamp(rgb.green * 255, 0.0, 255.0);
    rgb.blue = std::clamp(rgb.blue * 255, 0.0, 255.0);
    return rgb;
}

// Clamps the three inputs in place, so callers go on with values in range even when the result is
// false. Hue -1 means no hue, and anything lower is clamped to it. Grey is written only when the
// result is true.
bool Achromatic(double& hue, double& saturation, double& value, DiagramRgb& grey) {
    hue = std::clamp(hue, -1.0, 360.0);
    saturation = std::clamp(saturation, 0.0, 100.0);
    value = std::clamp(value, 0.0, 100.0);
    if (saturation != 0 && hue != -1) return false;
    const double level = std::clamp(value / 100 * 255, 0.0, 255.0);
    grey = {level, level, level};
    return true;
}

double Distance(ZyDrawPoint a, ZyDrawPoint b) {
    return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
}

// The cast cuts towards zero, so this rounds half up only for v of zero or more.
int RoundHalfUp(double v) {
    return static_cast<int>(v + 0.5);
}

// Runs of set pixels of one mask row, as (start, end) with end exclusive.
template <typename Visit> void ForEachRun(const uint8_t* row, int width, Visit visit) {
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == 0)
            ++x;
        // A row 0 1 1 0 1 yields (1, 3) and (4, 5). Trailing cleared pixels leave start at width,
        // and nothing is visited.
        const int start = x;
        while (x < width && row[x] != 0)
            ++x;
        if (x > start) visit(start, x);
    }
}

} // namespace

DiagramRgb ChromaticityDiagram::DiagramHsvToRgb(double hue, double saturation, double value) {
    DiagramRgb grey;
    if (Achromatic(hue, saturation, value, grey)) return grey;
    return HsvSectors(hue, saturation, value);
}

DiagramRgb ChromaticityDiagram::DiagramHsvToRgbShifted(double hue, double saturation, double value) {
    DiagramRgb grey;
    if (Achromatic(hue, saturation, value, grey)) return grey;
    double shifted = hue - 30;
    if (shifted < 0) shifted += 360;
    // A tiny negative difference plus 360 can round to exactly 360.
    if (shifted == 360) shifted = 0;
    return HsvSectors(shifted, saturation, value);
}

// A d beyond the segment's length extends the line past toward, which BuildSmoothOutline relies
// on: d = 15 from (0, 0) toward (10, 0) gives (15, 0).
ZyDrawPoint ChromaticityDiagram::PointAlongSegment(double d, ZyDrawPoint from, ZyDrawPoint toward) {
    const double length = Distance(from, toward);
    if (length == 0) return from;
    return {from.x + static_cast<int>((toward.x - from.x) * d / length + 0.5),
            from.y + static_cast<int>((toward.y - from.y) * d / length + 0.5)};
}

std::vector<ZyDrawPoint> ChromaticityDiagram::BuildSmoothOutline(const std::vector<ZyDrawPoint>& points) {
    const int n = static_cast<int>(points.size());
    std::vector<ZyDrawPoint> out;
    if (n == 0) return out;
    out.reserve(3 * static_cast<size_t>(n) + 1);
    // Wraps in both directions; the second modulo is needed because -1 % n is negative in C++.
    auto at = [&](int i) { return points[((i % n) + n) % n]; };
    for (int i = 0; i < n; ++i) {
        const ZyDrawPoint p = at(i), next = at(i + 1);
        const double l = Distance(p, next), t = l / 3;
        out.push_back(p);
        ZyDrawPoint c1 = PointAlongSegment(t, p, next);
        if (i + 1 < n) {
            // The first control point moves halfway to the spot reached by continuing the previous
            // segment past p by a third of this one. For the square (0,0), (30,0), (30,30),
            // (0,30), segment 1 starts with (30,10), the extension is (40,0), and the result is
            // (35,6). The closing segment keeps its straight point.
            const ZyDrawPoint previous = at(i - 1);
            const ZyDrawPoint extended = PointAlongSegment(t + Distance(previous, p), previous, p);
            c1 = PointAlongSegment(Distance(c1, extended) / 2, c1, extended);
        }
        out.push_back(c1);
        ZyDrawPoint c2 = PointAlongSegment(0.67 * l, p, next);
        // The mirror case at the far end, extending the following segment backwards past next. The
        // last two segments keep the straight point.
        if (i + 2 < n) {
            const ZyDrawPoint afterNext = at(i + 2);
            const ZyDrawPoint extended = PointAlongSegment(t + Distance(afterNext, next), afterNext, next);
            c2 = PointAlongSegment(Distance(c2, extended) / 2, c2, extended);
        }
        out.push_back(c2);
    }
    out.push_back(points[0]);
    return out;
}

// Keeps one point per table entry in table order, because Draw looks up labels by the same index.
// Rows grow downwards, so the second coordinate is flipped: (0.34, 0.34) at 500 × 500 becomes
// (170, 330).
std::vector<ZyDrawPoint> ChromaticityDiagram::LocusPoints(int kind, int width, int height) {
    std::vector<ZyDrawPoint> points;
    auto add = [&](const auto& table) {
        points.reserve(table.size());
        for (const SpectralLocusEntry& e : table)
            points.push_back({RoundHalfUp(width * e.first), RoundHalfUp(height - height * e.second)});
    };
    if (kind == 0)
        add(XyLocus);
    else
        add(UvLocus);
    return points;
}

std::array<uint32_t, ChromaticityDiagram::WheelSize * ChromaticityDiagram::WheelSize>
ChromaticityDiagram::BuildHueWheel(int kind) {
    // The white point: chromaticity (0.34, 0.34) in xy, (0.22, 0.48) in u'v'.
    const int cx = kind == 0 ? 17 : 11, cy = kind == 0 ? 33 : 26;
    // The centre is the white point scaled to 50 cells with rows flipped: 0.34 × 50 = 17 and 50 -
    // 17 = 33.
    std::array<uint32_t, WheelSize * WheelSize> wheel{};
    for (int j = 0; j < WheelSize; ++j) {
        for (int i = 0; i < WheelSize; ++i) {
            const double dx = i - cx, dy = j - cy;
            // Degrees with pi taken as 22/7, as the diagram's colors have always been computed.
            const double angle = std::atan2(dy, dx) * 630.0 / 11.0;
            // Rows grow downwards, so subtracting the angle makes hue run counterclockwise on
            // screen. Cells above the centre have negative angles and wrap back below 360.
            double hue = 360 - angle;
            if (hue > 360) hue -= 360;
            // Full saturation is reached cx cells from the centre and capped beyond. The centre
            // itself has saturation 0 and becomes grey 191, or 0x00BFBFBF.
            const double saturation = std::min(100.0, std::sqrt(dx * dx + dy * dy) / cx * 100);
            const DiagramRgb rgb = kind == 0 ? DiagramHsvToRgb(hue, saturation, 75)
                                             : DiagramHsvToRgbShifted(hue, saturation, 75);
            wheel[j * WheelSize + i] = (static_cast<uint32_t>(RoundHalfUp(rgb.red)) << 16) |
                                       (static_cast<uint32_t>(RoundHalfUp(rgb.green)) << 8) |
                                       static_cast<uint32_t>(RoundHalfUp(rgb.blue));
        }
    }
    return wheel;
}

std::vector<uint8_t> ChromaticityDiagram::RegionMask(const std::vector<ZyDrawPoint>& outline, int width,
                                                     int height) {
    std::vector<uint8_t> mask(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0);
    const size_t n = outline.size();
    std::vector<double> crossings;
    for (int y = 0; y < height; ++y) {
        crossings.clear();
        for (size_t k = 0; k < n; ++k) {
            // The last point joins the first. An outline that already repeats its first point only
            // adds an edge of no height, which is skipped like any horizontal one, also avoiding a
            // division by zero.
            const ZyDrawPoint a = outline[k], b = outline[(k + 1) % n];
            if (a.y == b.y) continue;
            // Half-open in y, so a vertex shared by two edges counts once.
            if ((y >= a.y && y < b.y) || (y >= b.y && y < a.y))
                crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Rounding both ends up makes the span half-open: crossings 2.3 and 5.0 set pixels 3
            // and 4, and spans meeting at a crossing never overlap.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k])));
            const int to = std::min(width, static_cast<int>(std::ceil(crossings[k + 1])));
            for (int x = from; x < to; ++x)
                row[x] = 1;
        }
    }
    return mask;
}

void ChromaticityDiagram::Draw(cairo_t* cr, ZyDrawRect area, int kind, bool outlineOnly, bool labels) {
    // Only the size of the area counts; a caller wanting another position must translate cr.
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    double textRed = 0, textGreen = 0, textBlue = 0, textAlpha = 1;
    // A cairo context has no text color of its own: its current source color stands for it.
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &textRed, &textGreen, &textBlue, &textAlpha) !=
        CAIRO_STATUS_SUCCESS)
        textRed = textGreen = textBlue = 0;

    const std::vector<ZyDrawPoint> locus = LocusPoints(kind, width, height);
    const std::vector<ZyDrawPoint> outline = BuildSmoothOutline(locus);
    const std::vector<uint8_t> mask = RegionMask(outline, width, height);

    GdiPainter painter(cr);
    if (!outlineOnly) {
        const auto wheel = BuildHueWheel(kind);
        cairo_surface_t* wheelSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, WheelSize, WheelSize);
        // If the surface can't be created, the fill is left out but frame and labels are still
        // drawn. Destroying cairo's error surface is harmless.
        if (cairo_surface_status(wheelSurface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(wheelSurface);
            unsigned char* data = cairo_image_surface_get_data(wheelSurface);
            const int stride = cairo_image_surface_get_stride(wheelSurface);
            // Copied row by row because cairo chooses the stride, which need not equal 50 × 4
            // bytes. RGB24 holds each pixel in a native 32-bit word, matching the wheel's layout.
            for (int j = 0; j < WheelSize; ++j)
                std::copy_n(wheel.data() + j * WheelSize, WheelSize,
                            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride));
            cairo_surface_mark_dirty(wheelSurface);

            cairo_save(cr);
            for (int y = 0; y < height; ++y)
                ForEachRun(mask.data() + static_cast<size_t>(y) * width, width,
                           [&](int from, int to) { cairo_rectangle(cr, from, y, to - from, 1); });
            // The clip must be set before the scaling, as the run rectangles are in diagram pixels
            // and the wheel is in cells. The restore below removes clip, scale and source.
            cairo_clip(cr);
            cairo_scale(cr, static_cast<double>(width) / WheelSize, static_cast<double>(height) / WheelSize);
            cairo_set_source_surface(cr, wheelSurface, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            // Without padding, smoothing at the wheel's border would blend with transparent
            // pixels.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(wheelSurface);
    }

    // The region's frame: its pixels with a neighbour outside it.
    painter.SetColor(0x00000000);
    // A separate buffer, since clearing pixels in the mask would change the neighbour tests that
    // follow.
    std::vector<uint8_t> frame(mask.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (mask[at] == 0) continue;
            // The bounds come first so that no neighbour outside the buffer is read. Region pixels
            // on the diagram's border therefore always belong to the frame.
            const bool inside = x > 0 && x + 1 < width && y > 0 && y + 1 < height && mask[at - 1] != 0 &&
                                mask[at + 1] != 0 && mask[at - width] != 0 && mask[at + width] != 0;
            frame[at] = inside ? 0 : 1;
        }
    }
    for (int y = 0; y < height; ++y)
        ForEachRun(frame.data() + static_cast<size_t>(y) * width, width,
                   [&](int from, int to) { cairo_rectangle(cr, from, y, to - from, 1); });
    cairo_fill(cr);

    if (labels) {
        const int fontHeight = LabelText::WavelengthFontHeight(LabelText::ScreenDpi());
        auto label = [&](const auto& table) {
            for (size_t k = 0; k < table.size(); ++k) {
                if (table[k].label == 0) continue;
                // Valid only because locus was built from this same table.
                const ZyDrawPoint p = locus[k];
                painter.SetColor(0x00000000);
                painter.FilledEllipse(p.x - 2, p.y - 2, p.x + 2, p.y + 2);
                LabelText::DrawString(cr, std::to_string(table[k].label), p.x + 2, p.y - 4, textRed,
                                      textGreen, textBlue, fontHeight, nullptr);
            }
        };
        if (kind == 0)
            label(XyLocus);
        else
            label(UvLocus);
    }
}

} // namespace zy::draw
