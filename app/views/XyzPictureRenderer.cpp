/*
 * Turns three planes of X, Y and Z values into square 24-bit bitmaps, in colour through a loadable
 * colour library or in grey from the Y plane. Both renderers check their arguments, create the
 * bitmap and then go through it row by row, giving special values fixed colours before any
 * conversion. The colour renderer takes the library through an interface and brackets its work
 * with Load and Free, so the library is held only for one picture.
 */
#include "app/views/XyzPictureRenderer.h"

#include "shared/ColorLibraryBinding.h"
#include "shared/PixelSentinels.h"

#include <cfloat>
#include <cmath>

namespace zy {

struct ColorLibraryRgb::Impl {
    ColorLibraryBinding binding;
};

ColorLibraryRgb::ColorLibraryRgb() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
ColorLibraryRgb::~ColorLibraryRgb() = default;

// A library that loads but offers no RGB function counts as a failure too; the renderer calls Free
// in either case.
bool ColorLibraryRgb::Load() {
    return m_impl->binding.Load() && m_impl->binding.HasRgb();
}

void ColorLibraryRgb::Free() {
    m_impl->binding.Unload();
}

std::uint32_t ColorLibraryRgb::Rgb(double x, double y, double z) {
    const double xyz[3] = {x, y, z};
    // Stays 0, black, if the binding writes no result.
    std::uint32_t rgb = 0;
    m_impl->binding.Rgb(xyz, &rgb);
    return rgb;
}

namespace {

// When this fails the renderers return without touching the bitmap, so the caller gets no other
// sign of it.
bool ValidArgs(const void* out, int size, const float* xyz) {
    return out && xyz && size > 0 && size <= kXyzPlaneSide;
}

// Puts blue first, the byte order of CMyDibSection: 0x00FF8040 is stored as FF, 80, 40.
inline void Store(std::uint8_t* p, std::uint32_t color) {
    p[0] = static_cast<std::uint8_t>(color >> 16);
    p[1] = static_cast<std::uint8_t>(color >> 8);
    p[2] = static_cast<std::uint8_t>(color);
}

} // namespace

void RenderXyzColorBitmap(CMyDibSection* out, int size, const float* xyz, XyzToRgbLibrary& library) {
    if (!ValidArgs(out, size, xyz)) return;
    // A failed load does not stop the picture: special values keep their colours and the other
    // pixels get kNoLibraryColor.
    const bool loaded = library.Load();
    if (out->Create(size, size) != CMyDibSection::kOk) {
        library.Free();
        return;
    }
    // The planes start at fixed distances whatever the size, but rows inside a plane are packed by
    // size: at size 100, row 2, column 5 is value 205 of each plane.
    const float* planeX = xyz;
    const float* planeY = xyz + kXyzPlaneValues;
    const float* planeZ = xyz + 2 * kXyzPlaneValues;
    for (int r = 0; r < size; ++r) {
        // The address is fetched anew for each row because rows are bottom-up and padded; stepping
        // by 3 holds only within a row.
        std::uint8_t* p = out->GetPixelAddress(r, 0);
        const int base = r * size;
        for (int c = 0; c < size; ++c, p += 3) {
            const float x = planeX[base + c];
            const float y = planeY[base + c];
            const float z = planeZ[base + c];
            std::uint32_t color;
            // One special component is enough to decide the pixel. The order matters: the tests
            // are "at or below", so checking the error value first would also catch under-range
            // and draw it grey.
            if (x <= OverRangeValue || y <= OverRangeValue || z <= OverRangeValue)
                color = 0x00FFFFFF;
            else if (x <= UnderRangeValue || y <= UnderRangeValue || z <= UnderRangeValue)
                color = 0;
            else if (x <= ErrorValue || y <= ErrorValue || z <= ErrorValue)
                color = 0x00808080;
            else
                color = loaded ? library.Rgb(x, y, z) : kNoLibraryColor;
            Store(p, color);
        }
    }
    library.Free();
}

void RenderXyzColorBitmap(CMyDibSection* out, int size, const float* xyz) {
    // The library object lives for this call alone, so each picture loads and frees the library
    // again.
    ColorLibraryRgb library;
    RenderXyzColorBitmap(out, size, xyz, library);
}

// Scales Y linearly between the smallest and largest non-negative values of the picture, so the
// grey levels of two pictures are not comparable.
void RenderLuminanceGrayBitmap(int size, const float* xyz, CMyDibSection* out) {
    if (!ValidArgs(out, size, xyz)) return;
    const float* planeX = xyz;
    const float* planeY = xyz + kXyzPlaneValues;
    const float* planeZ = xyz + 2 * kXyzPlaneValues;
    float minimum = FLT_MAX;
    float maximum = 0.0f;
    for (int r = 0; r < size; ++r) {
        const float* row = planeY + r * size;
        for (int c = 0; c < size; ++c) {
            const float v = row[c];
            // Keeps negative values and NaN out of the scale, as either would spoil the minimum or
            // maximum.
            if (v >= 0.0f) {
                if (v < minimum) minimum = v;
                if (v > maximum) maximum = v;
            }
        }
    }
    if (out->Create(size, size) != CMyDibSection::kOk) return;
    const float range = maximum - minimum;
    for (int r = 0; r < size; ++r) {
        std::uint8_t* p = out->GetPixelAddress(r, 0);
        const int base = r * size;
        for (int c = 0; c < size; ++c, p += 3) {
            const float x = planeX[base + c];
            const float y = planeY[base + c];
            const float z = planeZ[base + c];
            std::uint8_t level;
            if (x <= OverRangeValue || y <= OverRangeValue || z <= OverRangeValue) {
                level = 255;
            } else if (x <= ErrorValue || y <= ErrorValue || z <= ErrorValue) {
                // under-range lies below the error value, so one test takes both
                level = 0;
            } else if (maximum == minimum) {
                // A picture with a single value has range 0, and dividing by it would give no
                // number.
                level = 0;
            } else {
                // With a minimum of 2 and a maximum of 10, y = 4 gives 0.25, then 64.25 and so
                // level 64.
                const float ratio = (y - minimum) / range;
                double v = std::trunc(static_cast<double>(ratio) * 255.0 + 0.5);
                v = !(v >= 0.0) ? 0.0 : (v > 255.0 ? 255.0 : v); // NaN data draws black
                level = static_cast<std::uint8_t>(v);
            }
            p[0] = p[1] = p[2] = level;
        }
    }
}

} // namespace zy
