/*
 * Plots the chromaticity of image pixels as dots in a square bitmap and prepares the markers for
 * measured spots. Build() clears the bitmap, plots the pixels of the chosen region and then those
 * of the selection in their own colour. Surface() turns the bitmap into a cairo surface on first
 * use and caches it; changing the bitmap drops that copy. The marker functions work apart from the
 * bitmap, on spot results and display settings.
 */
#include "app/views/ChromaticityScatter.h"

#include "app/core/ColorImage.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zy::views {

ChromaticityScatter::~ChromaticityScatter() {
    Clear();
}

void ChromaticityScatter::Clear() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_bitmap.Destroy();
}

int ChromaticityScatter::Build(const ChromaticityPlanes& planes, int kind, int regionMode,
                               const std::vector<SpotEntry>& spots, PixelRect visible, PixelRect selected,
                               ZyColorRef rangeColor) {
    // Plot() reads the samples through the pointers in this copy, so the planes must stay alive
    // while plotting goes on.
    m_planes = planes;
    m_kind = kind;
    m_regionMode = regionMode;
    m_visible = visible;
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    const int created = m_bitmap.Create(kSize, kSize);
    // Selection dots in the background colour would vanish, so the background changes to white, or
    // to black if it was white. The new choice stays for later builds.
    if (m_background == rangeColor) m_background = m_background == 0x00FFFFFF ? 0 : 0x00FFFFFF;
    if (created != CMyDibSection::kOk) return created;

    m_bitmap.Fill(m_background);
    const int width = planes.width;
    int rc = 0;
    switch (regionMode) {
    case 0:
        rc = Plot({0, 0, width, width}, kRegionColor);
        break;
    case 1: {
        // One membership mask of the checked spots, so that each pixel is tested once.
        const int rows = width > 0 ? std::min(width, planes.pixelCount / width) : 0;
        m_spotMask.assign(std::size_t(std::max(width, 0)) * std::size_t(rows), 0);
        for (const SpotEntry& s : spots) {
            if (s.checked == 0) continue;
            for (int r = std::max<int>(s.top, 0); r <= std::min<int>(s.bottom, rows - 1); ++r) {
                const int l = std::max<int>(s.left, 0), e = std::min<int>(s.right, width - 1);
                if (l <= e)
                    std::memset(&m_spotMask[std::size_t(r) * std::size_t(width) + std::size_t(l)], 1,
                                std::size_t(e - l + 1));
            }
        }
        for (const SpotEntry& s : spots) {
            if (s.checked == 0) continue;
            // Spot edges are inclusive while Plot() leaves out right and bottom, hence the + 1.
            rc = Plot({s.left, s.top, s.right + 1, s.bottom + 1}, kRegionColor);
            if (rc != 0) break;
        }
        break;
    }
    case 2:
        rc = Plot({visible.left, visible.top, visible.right + 1, visible.bottom + 1}, kRegionColor);
        break;
    default:
        break;
    }
    // Plotted last so that the selection's dots cover the region's. The region mode still applies
    // inside Plot(): in mode 1, selected pixels outside the checked spots give no dot. An error
    // from the region plot takes precedence in the result.
    const int selectedRc = Plot(selected, rangeColor);
    return rc != 0 ? rc : selectedRc;
}

int ChromaticityScatter::Plot(PixelRect rect, ZyColorRef color) {
    if (!m_bitmap.IsCreated()) return 7;
    const int width = m_planes.width;
    if (width <= 0) return 0;
    // At most width rows are used, and fewer when the planes hold less: 1000 samples at width 100
    // give 10 rows.
    const int rows = std::min(width, m_planes.pixelCount / width);
    // The whole image: the last column and row count too.
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width), bottom = std::min(rect.bottom, rows);
    if (left >= right || top >= bottom) return 0;
    const float* first = m_kind == 0 ? m_planes.x : m_planes.u;
    const float* second = m_kind == 0 ? m_planes.y : m_planes.v;
    if (first == nullptr || second == nullptr) return 0;

    // The colour holds red in its lowest byte, while the bitmap stores blue, green, red.
    const std::uint8_t b = std::uint8_t(color >> 16), g = std::uint8_t(color >> 8), r = std::uint8_t(color);
    std::uint8_t* bits = m_bitmap.Bits();
    const int stride = m_bitmap.Stride();
    auto put = [&](int x, int yTop) {
        // Rows of the bottom-up picture counted from the top.
        std::uint8_t* p = bits + std::ptrdiff_t(kSize - 1 - yTop) * stride + 3 * x;
        p[0] = b, p[1] = g, p[2] = r;
        p[3] = b, p[4] = g, p[5] = r;
        p += stride; // the row above on screen
        p[0] = b, p[1] = g, p[2] = r;
        p[3] = b, p[4] = g, p[5] = r;
    };
    for (int row = top; row < bottom; ++row) {
        // In mode 2 both edges of the visible area are inclusive, so a sample on its last row or
        // column still counts.
        if (m_regionMode == 2 && (row < m_visible.top || row > m_visible.bottom)) continue;
        const std::size_t base = std::size_t(row) * std::size_t(width);
        for (int column = left; column < right; ++column) {
            if (m_regionMode == 1 &&
                (m_spotMask.size() <= base + std::size_t(column) || m_spotMask[base + column] == 0))
                continue;
            if (m_regionMode == 2 && (column < m_visible.left || column > m_visible.right)) continue;
            const float a = first[base + std::size_t(column)], c = second[base + std::size_t(column)];
            // A sentinel in either coordinate marks a pixel without a usable value.
            if (IsSentinel(a) || IsSentinel(c)) continue;
            // Anything outside (-2, 2) cannot give a dot; this also keeps NaN out of the conversion.
            if (!(a > -2.0f && a < 2.0f && c > -2.0f && c < 2.0f)) continue;
            // One bitmap pixel is 0.001, with the second coordinate growing upwards: 0.25 and 0.5
            // give x 250 and y 499. The cast cuts towards zero, so -0.0005 still lands in column
            // 0.
            const int x = int(1000.0f * a);
            const int y = 999 - int(1000.0f * c);
            // The dot also takes the next column and the row above, so both must lie in the bitmap
            // or put() would write outside it.
            if (x >= 0 && x + 1 < kSize && y - 1 >= 0 && y < kSize) put(x, y);
        }
    }
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return 0;
}

// The surface belongs to this object and lasts until the next Build(), Plot() that gets as far as
// drawing, or Clear(), so callers must not destroy it. Returns null without a bitmap or when cairo
// cannot create the surface; a later call then tries again.
cairo_surface_t* ChromaticityScatter::Surface() {
    if (m_surface != nullptr || !m_bitmap.IsCreated()) return m_surface;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kSize; ++y) {
        const std::uint8_t* src = m_bitmap.GetPixelAddress(y, 0);
        auto* dst = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < kSize; ++x, src += 3)
            dst[x] = std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
    }
    // The pixels were written behind cairo's back, so it has to be told before the surface is
    // used.
    cairo_surface_mark_dirty(s);
    m_surface = s;
    return m_surface;
}

std::vector<ChromaticitySpotMarker> BuildSpotMarkers(const std::vector<RangeSpotResults>& results, bool shown,
                                                     ZyColorRef spotColor, ZyColorRef calibratedColor) {
    std::vector<ChromaticitySpotMarker> markers;
    if (!shown) return markers;
    auto scaled = [](float v, std::int32_t& out) {
        const double s = double(v) * 100000.0;
        // Written as a negated test because NaN fails both comparisons. Accepted values run from 0
        // to 100000, so 0.25 becomes 25000.
        if (!(s >= 0.0 && s < 100001.0)) return false; // sentinels and NaN too
        out = std::int32_t(s);
        return out <= 100000;
    };
    for (const RangeSpotResults& entry : results) {
        for (const SpotResult& spot : entry.spots) {
            ChromaticitySpotMarker m;
            m.spotNumber = entry.rangeNumber;
            m.color = spot.userCalibrationOn == 1 ? calibratedColor : spotColor;
            // A spot needs valid values in both colour systems, whichever is displayed, so
            // switching systems needs no new markers.
            if (scaled(spot.values[SpotColorValues::SmallX], m.x) &&
                scaled(spot.values[SpotColorValues::SmallY], m.y) &&
                scaled(spot.values[SpotColorValues::UPrime], m.u) &&
                scaled(spot.values[SpotColorValues::VPrime], m.v))
                markers.push_back(m);
        }
    }
    return markers;
}

bool IsMarkerShown(const ChromaticitySpotMarker& marker, const ViewDisplaySettings& settings) {
    if (settings.regionMode != 1) return true;
    const int n = marker.spotNumber;
    // Spot numbers start at 1, so spot 1 is entry 0. A number without an entry in the settings is
    // hidden.
    return n >= 1 && n <= int(settings.spots.size()) && settings.spots[std::size_t(n - 1)].checked != 0;
}

} // namespace zy::views
