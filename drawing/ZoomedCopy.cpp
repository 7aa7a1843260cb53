/*
 * Draws a zoomed part of a picture onto a cairo context. Bitmap reads from an image surface, Dc
 * from the surface behind another context. Both divide an extent by the zoom to learn how many
 * source pixels are needed, let Crop copy that part one to one into a temporary surface, and let
 * PaintScaled stretch it over the target. The function that asked for the crop destroys it after
 * painting, and nothing is kept between calls.
 */
#include "drawing/ZoomedCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zy::draw {

cairo_surface_t* ZoomedCopy::Crop(cairo_surface_t* source, int x, int y, int width, int height,
                                  bool transparent, ZyColorRef transparentColor) {
    // RGB24 has no alpha channel, so it serves only an opaque source without a color key.
    const bool needAlpha = transparent || cairo_surface_get_content(source) != CAIRO_CONTENT_COLOR;
    cairo_surface_t* crop =
        cairo_image_surface_create(needAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports a failed creation through the surface's status, not through a null pointer,
    // and the error surface is released like any other.
    if (cairo_surface_status(crop) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(crop);
        return nullptr;
    }
    cairo_t* cr = cairo_create(crop);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The source is shifted by the negated offset: with x = 10, source column 10 lands in crop
    // column 0.
    cairo_set_source_surface(cr, source, -x, -y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (transparent) {
        // Pixels are changed behind cairo's back from here on, which requires the flush before and
        // the mark_dirty after.
        cairo_surface_flush(crop);
        unsigned char* data = cairo_image_surface_get_data(crop);
        const int stride = cairo_image_surface_get_stride(crop);
        // Cairo keeps 0xAARRGGBB; a COLORREF is 0x00BBGGRR.
        const uint32_t key = ((transparentColor & 0xFF) << 16) | (transparentColor & 0xFF00) |
                             ((transparentColor >> 16) & 0xFF);
        // A COLORREF of 0x00123456 gives the key 0x563412. Only fully opaque pixels are compared,
        // since cairo stores colors premultiplied by alpha and a translucent pixel does not hold
        // its plain color.
        for (int row = 0; row < height; ++row) {
            auto* pixel = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
            for (int col = 0; col < width; ++col)
                if ((pixel[col] >> 24) == 0xFF && (pixel[col] & 0x00FFFFFF) == key) pixel[col] = 0;
        }
        cairo_surface_mark_dirty(crop);
    }
    return crop;
}

// A right below left, or a bottom above top, mirrors the picture. With left 100, right 0 and a
// crop 50 wide the scale is -2, so crop column 0 starts at x = 100 and the last one ends at x = 0.
void ZoomedCopy::PaintScaled(cairo_t* cr, cairo_surface_t* crop, int left, int top, int right, int bottom,
                             bool smooth) {
    const int cw = cairo_image_surface_get_width(crop), ch = cairo_image_surface_get_height(crop);
    // An empty target would give a scale of zero, which cairo treats as an invalid matrix and
    // which would leave the context in an error state.
    if (right == left || bottom == top || cw <= 0 || ch <= 0) return;
    cairo_save(cr);
    // A path left over from the caller would otherwise become part of the clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, std::min(left, right), std::min(top, bottom), std::abs(right - left),
                    std::abs(bottom - top));
    // The clip bounds the paint below: with a padded pattern, cairo_paint would fill the whole
    // context with the repeated edge pixels.
    cairo_clip(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, static_cast<double>(right - left) / cw, static_cast<double>(bottom - top) / ch);
    cairo_set_source_surface(cr, crop, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // At one to one, unmirrored, nearest neighbour copies the pixels exactly, so smoothing is
    // skipped.
    const bool identity = right - left == cw && bottom - top == ch;
    cairo_pattern_set_filter(pattern, smooth && !identity ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Edge pixels repeat outward, so smoothing does not fade the picture's border.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The offsets are both input and output, and a null one counts as 0. An offset that reaches past
// the right or bottom edge is pulled back: a picture 1000 wide at 200 % shows 500 source pixels,
// so a sourceX of 700 becomes 500.
int ZoomedCopy::Bitmap(cairo_t* cr, int left, int top, int right, int bottom, cairo_surface_t* bitmap,
                       double zoomPercent, int* sourceX, int* sourceY, bool transparent,
                       ZyColorRef transparentColor) {
    if (cr == nullptr || bitmap == nullptr) return 0;
    if (cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(bitmap) != CAIRO_SURFACE_TYPE_IMAGE)
        return 1;
    const int bw = cairo_image_surface_get_width(bitmap), bh = cairo_image_surface_get_height(bitmap);
    const double z = zoomPercent / 100.0;
    // A zoom that is not a positive number leaves nothing to show (and no size to divide by).
    if (!(z > 0) || !std::isfinite(z)) return 0;
    const int sw = SourceExtent(bw, z), sh = SourceExtent(bh, z);
    int sx = sourceX != nullptr ? *sourceX : 0;
    int sy = sourceY != nullptr ? *sourceY : 0;
    if (sx + sw > bw) sx = bw - sw;
    if (sy + sh > bh) sy = bh - sh;
    if (sourceX != nullptr) *sourceX = sx;
    if (sourceY != nullptr) *sourceY = sy;
    // Rounding can leave nothing to copy: one pixel at 300 % gives int(0.33 + 0.5) = 0. The
    // corrected offsets have already been handed back by then.
    if (sw <= 0 || sh <= 0) return 0;
    cairo_surface_t* crop = Crop(bitmap, sx, sy, sw, sh, transparent, transparentColor);
    if (crop == nullptr) return 1;
    PaintScaled(cr, crop, left, top, right, bottom, Smooth(z));
    cairo_surface_destroy(crop);
    return 0;
}

// Unlike Bitmap, this does not pull the source position back to the edge, and a crop that cannot
// be made still returns 0.
int ZoomedCopy::Dc(cairo_t* target, ZyDrawRect targetRect, cairo_t* source, ZyDrawRect sourceRect,
                   int zoomPercent, int sourceX, int sourceY, bool transparent, ZyColorRef transparentColor) {
    if (target == nullptr || source == nullptr || cairo_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_status(source) != CAIRO_STATUS_SUCCESS)
        return 7;
    cairo_surface_t* sourceSurface = cairo_get_target(source);
    if (sourceSurface == nullptr || cairo_surface_status(sourceSurface) != CAIRO_STATUS_SUCCESS) return 7;
    if (zoomPercent <= 0) return 7;
    const double z = zoomPercent / 100.0;
    const int sw = SourceExtent(sourceRect.right - sourceRect.left, z);
    const int sh = SourceExtent(sourceRect.bottom - sourceRect.top, z);
    if (sw <= 0 || sh <= 0) return 0;
    // The source position is in the source context's coordinates.
    double dx = sourceX, dy = sourceY;
    // With a translation of 20 on the source context, a sourceX of 5 becomes device column 25. The
    // position alone is converted; the extent stays as computed above.
    cairo_user_to_device(source, &dx, &dy);
    cairo_surface_flush(sourceSurface);
    cairo_surface_t* crop = Crop(sourceSurface, static_cast<int>(std::lround(dx)),
                                 static_cast<int>(std::lround(dy)), sw, sh, transparent, transparentColor);
    if (crop == nullptr) return 0;
    // Of the target rectangle just the size counts: the picture starts at the origin of the
    // target's own coordinates.
    PaintScaled(target, crop, 0, 0, targetRect.right - targetRect.left, targetRect.bottom - targetRect.top,
                Smooth(z));
    cairo_surface_destroy(crop);
    return 0;
}

} // namespace zy::draw
