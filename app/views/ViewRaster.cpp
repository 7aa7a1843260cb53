/*
 * Draws pixels, lines, rectangles and ellipse outlines straight into the memory of a cairo image
 * surface, which a cairo context shares. Direct writes are grouped into runs: BeginDirect flushes
 * cairo's own drawing before the first write, and EndDirect tells cairo that the memory has
 * changed. Call Flush before cairo draws on the surface again or something else reads it, because
 * it closes an open run. Coordinates outside the surface are clipped, and without a surface the
 * drawing calls do nothing.
 */
#include "app/views/ViewRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zy::views {

ViewRaster::~ViewRaster() {
    Destroy();
}

// The old surface goes first, so a failed call leaves the raster empty rather than with its
// previous picture. A new surface starts filled with colour 0.
bool ViewRaster::Create(int width, int height) {
    Destroy();
    if (width <= 0 || height <= 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status is what
    // counts, and the error surface is still handed to destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    m_surface = surface;
    m_dc = cairo_create(surface);
    m_data = cairo_image_surface_get_data(surface);
    m_stride = cairo_image_surface_get_stride(surface);
    m_width = width;
    m_height = height;
    Fill(0);
    return true;
}

// Resets every member, so it can be called repeatedly, and the zero width and height make Plot
// reject all coordinates.
void ViewRaster::Destroy() {
    if (m_dc != nullptr) cairo_destroy(m_dc);
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    m_dc = nullptr;
    m_surface = nullptr;
    m_data = nullptr;
    m_width = m_height = m_stride = 0;
    m_direct = false;
}

void ViewRaster::Flush() const {
    // The open run must end first, so that cairo learns of the direct writes before it is asked to
    // flush.
    EndDirect();
    if (m_surface != nullptr) cairo_surface_flush(m_surface);
}

// Cairo is told about direct writes once per run of them, not per primitive.
void ViewRaster::BeginDirect() {
    if (m_direct || m_surface == nullptr) return;
    // Drawing that cairo still holds back has to reach the memory now; later it could land on top
    // of the pixels written directly.
    cairo_surface_flush(m_surface);
    m_direct = true;
}

// Clears the flag although it is const, so that the const Flush can close a run. Without an open
// run it does nothing.
void ViewRaster::EndDirect() const {
    if (!m_direct) return;
    m_direct = false;
    if (m_surface != nullptr) cairo_surface_mark_dirty(m_surface);
}

// Expects BeginDirect to have been called and a colour already converted by RgbOf. Rows are found
// through the stride in bytes, and y is widened first so that the product is not computed as an
// int.
void ViewRaster::Plot(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    auto* row = reinterpret_cast<std::uint32_t*>(m_data + std::ptrdiff_t(y) * m_stride);
    row[x] = rgb;
}

void ViewRaster::Fill(ZyColorRef color) {
    FillRect(0, 0, m_width, m_height, color);
}

// Right and bottom are exclusive: left = -3 and right = 4 fill columns 0 to 3.
void ViewRaster::FillRect(int left, int top, int right, int bottom, ZyColorRef color) {
    if (m_surface == nullptr) return;
    BeginDirect();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    const std::uint32_t rgb = RgbOf(color);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(m_data + std::ptrdiff_t(y) * m_stride);
        // The max turns a rectangle beyond the right edge into an empty one: on a width of 10,
        // left = 12 and a right clipped to 10 give the range 12 to 12. Without it the end would
        // lie before the start.
        std::fill(row + left, row + std::max(left, right), rgb);
    }
}

void ViewRaster::SetPixel(int x, int y, ZyColorRef color) {
    if (m_surface == nullptr) return;
    BeginDirect();
    Plot(x, y, RgbOf(color));
}

// Outside the surface the result is 0, the same as a black pixel. Cairo is flushed only when no
// run is open, since during a run the memory is already current. The mask drops the unused top
// byte of the pixel.
std::uint32_t ViewRaster::Pixel(int x, int y) const {
    if (m_surface == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    if (!m_direct) cairo_surface_flush(m_surface);
    return reinterpret_cast<const std::uint32_t*>(m_data + std::ptrdiff_t(y) * m_stride)[x] & 0xFFFFFFu;
}

// Bresenham from the start point; the end point is left out, so that joined lines meet once.
void ViewRaster::Walk(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool dotted) {
    if (m_surface == nullptr) return;
    BeginDirect();
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // Both ends inside: every pixel of the walk is, so it goes by pointer without a test per pixel.
    const bool inside = std::min(x1, x2) >= 0 && std::max(x1, x2) < m_width && std::min(y1, y2) >= 0 &&
                        std::max(y1, y2) < m_height;
    // Counted in pixels, not bytes, because p points to 32-bit values: a stride of 400 bytes gives
    // 100, negative when the line runs upwards.
    const std::ptrdiff_t rowStep = sy * std::ptrdiff_t(m_stride / 4);
    auto* p =
        inside ? reinterpret_cast<std::uint32_t*>(m_data + std::ptrdiff_t(y1) * m_stride) + x1 : nullptr;
    // From (0,0) to (3,1) err starts at 2, and the walk draws (0,0), (1,0) and (2,1), then stops
    // at (3,1). Equal start and end points draw nothing.
    int err = dx - dy;
    int x = x1, y = y1;
    for (int step = 0; x != x2 || y != y2; ++step) {
        if (!dotted || step % 2 == 0) {
            if (inside)
                *p = rgb;
            else
                Plot(x, y, rgb);
        }
        // Both tests use this value from before err changes, which lets one pass step in x and y
        // together for a diagonal move.
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
            if (inside) p += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
            if (inside) p += rowStep;
        }
    }
}

void ViewRaster::Line(int x1, int y1, int x2, int y2, ZyColorRef color) {
    Walk(x1, y1, x2, y2, RgbOf(color), false);
}

void ViewRaster::DottedLine(int x1, int y1, int x2, int y2, ZyColorRef color) {
    Walk(x1, y1, x2, y2, RgbOf(color), true);
}

// Right and bottom are exclusive. A 5 by 5 box at the origin has centre 2 and radius 2; column 1
// gives t = -0.5 and h = 1.73, so rows 0 and 4 are set.
void ViewRaster::EllipseFrame(int left, int top, int right, int bottom, ZyColorRef color) {
    if (m_surface == nullptr || right - left < 1 || bottom - top < 1) return;
    BeginDirect();
    const std::uint32_t rgb = RgbOf(color);
    // Pixel centres of the outline: walk both axes so that the frame has no gaps.
    const double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    const double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
    for (int x = left; x < right; ++x) {
        // A box one pixel wide has radius 0, and the test avoids dividing by it. The max in the
        // next line keeps rounding from putting a negative number under the root.
        const double t = rx > 0 ? (x - cx) / rx : 0.0;
        const double h = ry * std::sqrt(std::max(0.0, 1.0 - t * t));
        Plot(x, int(std::lround(cy - h)), rgb);
        Plot(x, int(std::lround(cy + h)), rgb);
    }
    for (int y = top; y < bottom; ++y) {
        const double t = ry > 0 ? (y - cy) / ry : 0.0;
        const double w = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
        Plot(int(std::lround(cx - w)), y, rgb);
        Plot(int(std::lround(cx + w)), y, rgb);
    }
}

} // namespace zy::views
