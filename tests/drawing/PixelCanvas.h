/*
 * Wraps a cairo image surface and its context so that a test can draw through Dc, or hand over
 * Surface, and then read exact pixels. Drawing by cairo and direct memory access share one buffer,
 * so Set and At flush before touching it. ChangedSince compares the present pixels with an earlier
 * result of Pixels.
 */
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

// A small opaque picture to draw on and read back, pixel by pixel, as 0x00RRGGBB.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, uint32_t background = 0x808080)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          m_cr(cairo_create(m_surface)) {
        Fill(background);
    }
    ~PixelCanvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    // The canvas owns both cairo handles, and a copy would release them twice.
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    cairo_t* Dc() const { return m_cr; }
    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }

    void Fill(uint32_t rgb) {
        // Save and restore keep the fill colour and operator from leaking into the drawing under
        // test.
        cairo_save(m_cr);
        cairo_set_source_rgb(m_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             (rgb & 0xFF) / 255.0);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void Set(int x, int y, uint32_t rgb) {
        cairo_surface_flush(m_surface);
        Row(y)[x] = rgb & 0x00FFFFFF;
        // Tells cairo that the memory was changed behind its back, so it does not use stale
        // content.
        cairo_surface_mark_dirty(m_surface);
    }
    uint32_t At(int x, int y) const {
        cairo_surface_flush(m_surface);
        return Row(y)[x] & 0x00FFFFFF;
    }
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> all;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                all.push_back(At(x, y));
        return all;
    }
    // Pixels that differ from an earlier copy.
    std::set<std::pair<int, int>> ChangedSince(const std::vector<uint32_t>& before) const {
        // The earlier copy must come from a canvas of the same size, since both are indexed row by
        // row.
        std::set<std::pair<int, int>> changed;
        const std::vector<uint32_t> now = Pixels();
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (now[y * Width() + x] != before[y * Width() + x]) changed.insert({x, y});
        return changed;
    }

private:
    // The stride counts bytes and may include padding, so the offset is added before the cast.
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                           static_cast<size_t>(y) *
                                               cairo_image_surface_get_stride(m_surface));
    }

    // Declared before the context because members are initialised in this order and the context is
    // created from the surface.
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// A COLORREF (0x00BBGGRR) as the canvas reads it (0x00RRGGBB).
constexpr uint32_t Rgb(uint32_t colorRef) {
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}
