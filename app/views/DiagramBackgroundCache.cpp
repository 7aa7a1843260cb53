/*
 * Draws a diagram by way of an off-screen picture, so the drawing library renders again only when
 * the size, options or source colour change. Draw builds a key from these, renders anew on a
 * mismatch, then copies the picture to the target. The picture and its key change together, and
 * the picture is owned here until Clear releases it.
 */
#include "app/views/DiagramBackgroundCache.h"

namespace zy::views {

DiagramBackgroundCache::~DiagramBackgroundCache() {
    Clear();
}

void DiagramBackgroundCache::Clear() {
    if (m_picture != nullptr) cairo_surface_destroy(m_picture);
    m_picture = nullptr;
    m_key = Key{};
}

int DiagramBackgroundCache::Draw(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect area, int kind,
                                 int outlineOnly, int labels) {
    if (library == nullptr || dc == nullptr || library->Lookup("CZy2DDrawing_ChromaticityDiagram") == nullptr)
        return 0;
    Key key{kind == 0 ? 0 : 1, area.right - area.left, area.bottom - area.top, outlineOnly != 0 ? 1 : 0,
            labels == 1 ? 1 : 0};
    double alpha = 1;
    // The source colour is part of the key, so a new colour forces a new picture. A source that is
    // not a plain colour counts as black.
    if (cairo_pattern_get_rgba(cairo_get_source(dc), &key.red, &key.green, &key.blue, &alpha) !=
        CAIRO_STATUS_SUCCESS)
        key.red = key.green = key.blue = 0;
    if (key.width <= 0 || key.height <= 0) return 0;

    if (m_picture == nullptr || !(key == m_key)) {
        Clear();
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, key.red, key.green, key.blue);
        const int result =
            ZY_DRAWING_CALL(library, CZy2DDrawing_ChromaticityDiagram, cr,
                            ZyDrawRect{0, 0, key.width, key.height}, kind, outlineOnly, labels);
        const bool drawn = result == 0 && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        // A failed picture is not kept. Clear has already emptied the cache, so the next Draw
        // tries again.
        if (!drawn) {
            cairo_surface_destroy(picture);
            return result;
        }
        cairo_surface_flush(picture);
        m_picture = picture;
        m_key = key;
    }
    // The restore gives the caller its own source back, which the next Draw on this context reads
    // for its key.
    cairo_save(dc);
    cairo_set_source_surface(dc, m_picture, 0, 0);
    cairo_rectangle(dc, 0, 0, m_key.width, m_key.height);
    cairo_fill(dc);
    cairo_restore(dc);
    return 0;
}

} // namespace zy::views
