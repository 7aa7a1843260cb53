/*
 * Paints the diagram view in layers: background, grid, scatter dots, spot markers, zoom rectangle
 * and range box, later ones over earlier ones. The background is drawn unzoomed into m_diagram,
 * and its visible part is then stretched over the target. Positions come from the model, which is
 * given the target's size before anything is drawn. A non-zero code from a drawing step ends the
 * painting and is returned.
 */
#include "app/views/ChromaticityDiagramPicture.h"

#include "app/views/DrawingCalls.h"

#include <algorithm>
#include <cmath>

namespace zy::views {

int ChromaticityDiagramPicture::DrawDiagram(ViewRaster& target, const DrawingLibrary* library,
                                            const ChromaticityDiagramModel& model,
                                            const ViewDisplaySettings& settings) {
    const int w = target.Width(), h = target.Height();
    if (m_diagram.Width() != w || m_diagram.Height() != h) {
        if (!m_diagram.Create(w, h)) return 5;
    }
    m_diagram.Fill(kBackground);
    const int kind = settings.diagramColorSpace != 0 ? 1 : 0;
    const int outlineOnly = settings.diagramSpaceShown == 0 ? 1 : 0;
    if (const int rc = m_background.Draw(library, m_diagram.Dc(), {0, 0, w, h}, kind, outlineOnly, 0);
        rc != 0)
        return rc;
    m_diagram.Flush();

    // The visible part of the diagram stretched over the client area, pixel for pixel.
    const double z = model.Zoom() / 100.0;
    // The scroll becomes pixels of the unzoomed picture: with kSize 1000, a width of 500 and a
    // scroll of 300, sx is 150. At zoom 200 sw is 250, and the min() keeps the source part from
    // running past the picture's edge.
    const int sx = int(std::int64_t(w) * model.ScrollX() / ChromaticityDiagramModel::kSize);
    const int sy = int(std::int64_t(model.ScrollY()) * h / ChromaticityDiagramModel::kSize);
    const int sw = std::min(int(std::trunc(w / z + 0.5)), w - sx);
    const int sh = std::min(int(std::trunc(h / z + 0.5)), h - sy);
    if (sw <= 0 || sh <= 0) return 0;
    cairo_t* cr = target.Dc();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Scaling by w / sw and not by the zoom makes the rounded source part fill the width exactly:
    // 301 pixels at zoom 200 give sw 151. The clip is set beforehand in target pixels, and the
    // source offset set afterwards counts in unzoomed pixels.
    cairo_scale(cr, double(w) / sw, double(h) / sh);
    cairo_set_source_surface(cr, m_diagram.Surface(), -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    target.Flush();
    return 0;
}

int ChromaticityDiagramPicture::Paint(ViewRaster& target, const DrawingLibrary* library,
                                      ChromaticityDiagramModel& model, ChromaticityScatter& scatter,
                                      const std::vector<ChromaticitySpotMarker>& markers,
                                      const ViewDisplaySettings& settings) {
    if (!target.IsCreated()) return 5;
    const int w = target.Width(), h = target.Height();
    model.SetClientSize(w, h);
    target.Fill(kBackground);

    if (const int rc = DrawDiagram(target, library, model, settings); rc != 0) return rc;

    const int extent = model.VisibleExtent();
    const int pitch = settings.diagramGridPitch;
    // A pitch below 1 would never advance: no grid then.
    if (settings.diagramGridShown != 0 && pitch >= 1 && extent > 0) {
        for (int m = 0; m <= ChromaticityDiagramModel::kSize; m += pitch) {
            int x = int(std::int64_t(m - model.ScrollX()) * w / extent);
            // A line on the far edge comes out at w, one past the last column, and is moved in so
            // that it still shows. Lines further out are skipped.
            if (x == w) x = w - 1;
            if (x >= 0 && x < w) target.DottedLine(x, 0, x, h, kGridColor);
            int y = int(std::int64_t(h) * (ChromaticityDiagramModel::kSize - model.ScrollY() - m) / extent);
            if (y == h) y = h - 1;
            if (y >= 0 && y < h) target.DottedLine(0, y, w, y, kGridColor);
        }
    }

    if (cairo_surface_t* bitmap = scatter.Surface(); bitmap != nullptr) {
        int sourceX = ChromaticityScatter::kSize * model.ScrollX() / ChromaticityDiagramModel::kSize;
        int sourceY = ChromaticityScatter::kSize * model.ScrollY() / ChromaticityDiagramModel::kSize;
        const int rc = ZY_DRAWING_CALL(library, CZy2DDrawing_Bitmap, target.Dc(), 0, 0, w, h, bitmap,
                                       model.Zoom(), &sourceX, &sourceY, 1, scatter.Background());
        target.Flush();
        if (rc != 0) return rc;
    }

    const bool uv = settings.diagramColorSpace != 0;
    for (const ChromaticitySpotMarker& m : markers) {
        if (!IsMarkerShown(m, settings)) continue;
        // Markers hold 1/100000 steps, a hundred to a diagram unit when kSize is 1000, hence the
        // scale of 100. A marker can so sit between two units when zoomed in.
        const int cx = model.DiagramToClient(uv ? m.u : m.x, 100, 0);
        const int cy = model.DiagramToClient(uv ? m.v : m.y, 100, 1);
        target.EllipseFrame(cx - kMarkerRadius, cy - kMarkerRadius, cx + kMarkerRadius, cy + kMarkerRadius,
                            m.color);
    }

    // Already in client pixels, so it needs no conversion; an empty rectangle means no zoom drag
    // to show.
    const PixelRect& zoomRect = model.ZoomRect();
    if (zoomRect.right > zoomRect.left && zoomRect.bottom > zoomRect.top) {
        const int rc = DrawDragRect(library, target.Dc(),
                                    {zoomRect.left, zoomRect.top, zoomRect.right, zoomRect.bottom});
        if (rc != 0) return rc;
    }

    if (settings.diagramRangeSelection != 0) {
        // Painting writes the fixed range back into the model, which is why the model is not const
        // here.
        if (settings.rangeFixed != 0) model.SetRange(model.FixedRange());
        const DiagramRange r = model.Range();
        const int x1 = model.DiagramToClient(r.left, 1, 0), x2 = model.DiagramToClient(r.right, 1, 0);
        const int y1 = model.DiagramToClient(r.top, 1, 1), y2 = model.DiagramToClient(r.bottom, 1, 1);
        // Diagram y points up, so r.top lands below r.bottom on screen and the corners have to be
        // sorted.
        const ZyDrawRect box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        if (box.right > box.left && box.bottom > box.top) {
            const int rc = DrawDragRect(library, target.Dc(), box);
            if (rc != 0) return rc;
        }
    }
    target.Flush();
    return 0;
}

} // namespace zy::views
