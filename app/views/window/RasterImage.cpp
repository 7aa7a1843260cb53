/*
 * Copies a cairo raster into a newly allocated wx image, pixel by pixel; a raster that was not
 * created gives an invalid image, so callers test IsOk.
 */
#include "app/views/window/RasterImage.h"

namespace zy {

wxImage RasterImage(const views::ViewRaster& raster) {
    if (!raster.IsCreated()) return wxImage();
    // Cairo requires a flush before its pixels are read directly, or pending drawing could be
    // missing.
    raster.Flush();
    wxImage image(raster.Width(), raster.Height(), false);
    unsigned char* out = image.GetData();
    const unsigned char* data = cairo_image_surface_get_data(raster.Surface());
    const int stride = cairo_image_surface_get_stride(raster.Surface());
    for (int y = 0; y < raster.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < raster.Width(); ++x, out += 3) {
            out[0] = static_cast<unsigned char>(row[x] >> 16);
            out[1] = static_cast<unsigned char>(row[x] >> 8);
            out[2] = static_cast<unsigned char>(row[x]);
        }
    }
    return image;
}

} // namespace zy
