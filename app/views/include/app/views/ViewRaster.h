#pragma once

#include "drawing/Zy2DDrawingExports.h"

#include <cstdint>

namespace zy::views {

// A picture of its own for a view: a cairo image surface (24 bits in 32) that the view draws with
// exact pixel rules (a line's end point is left out, as in a polyline; 1-pixel pens only) and that
// the drawing library draws onto through the same surface's cairo context.
class ViewRaster {
public:
    ViewRaster() = default;
    ~ViewRaster();
    ViewRaster(const ViewRaster&) = delete;
    ViewRaster& operator=(const ViewRaster&) = delete;

    // A new picture of that size (the old one is dropped); false when it cannot be made.
    bool Create(int width, int height);
    void Destroy();
    bool IsCreated() const { return m_surface != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The context that draws onto the picture, and the picture for cairo; null without one. The
    // pixels written here directly are handed to cairo when either is asked for, and what cairo
    // drew is finished before the next direct write.
    cairo_t* Dc() const {
        EndDirect();
        return m_dc;
    }
    cairo_surface_t* Surface() const {
        EndDirect();
        return m_surface;
    }
    void Flush() const;

    void Fill(ZyColorRef color);
    void FillRect(int left, int top, int right, int bottom, ZyColorRef color);
    void SetPixel(int x, int y, ZyColorRef color);
    // 0x00RRGGBB of a pixel, 0 outside.
    std::uint32_t Pixel(int x, int y) const;
    // A 1-pixel line from (x1, y1) to (x2, y2), the end point not drawn.
    void Line(int x1, int y1, int x2, int y2, ZyColorRef color);
    // A 1-pixel line of dots, one on and one off from the start point; the end point not drawn.
    void DottedLine(int x1, int y1, int x2, int y2, ZyColorRef color);
    // The outline of the ellipse inside the rectangle (right and bottom exclusive).
    void EllipseFrame(int left, int top, int right, int bottom, ZyColorRef color);

private:
    void BeginDirect();
    void EndDirect() const;
    void Plot(int x, int y, std::uint32_t rgb);
    void Walk(int x1, int y1, int x2, int y2, std::uint32_t rgb, bool dotted);

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_dc = nullptr;
    std::uint8_t* m_data = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    mutable bool m_direct = false; // direct writes not yet handed to cairo
};

// 0x00RRGGBB of a 0x00BBGGRR colour.
inline std::uint32_t RgbOf(ZyColorRef color) {
    return (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

} // namespace zy::views
