#pragma once

#include "app/views/CMyDibSection.h"
#include "app/views/ViewDisplaySettings.h"
#include "drawing/Zy2DDrawingExports.h"
#include "shared/PixelRect.h"

#include <cstdint>
#include <vector>

namespace zy::views {

// The four chromaticity planes of the colour image (not owned); the planes are width x width.
struct ChromaticityPlanes {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* u = nullptr;
    const float* v = nullptr;
    int pixelCount = 0;
    int width = 0;
    bool Complete() const { return x != nullptr && y != nullptr && u != nullptr && v != nullptr; }
};

// The chromaticities of the picture's pixels accumulated once into a fixed 1000 x 1000 picture
// (diagram units, rows from the top): each pixel leaves a 2 x 2 dot, the region in dark grey and the
// selected rectangle in the range colour, on a background that the diagram copies as transparent.
class ChromaticityScatter {
public:
    static constexpr int kSize = 1000;
    static constexpr ZyColorRef kRegionColor = 0x00191919;

    // Rebuilds the picture: kind 0 xy, 1 u'v'; region by the settings' region mode (0 the whole image,
    // 1 the checked spots, 2 the visible rectangle), then the selected rectangle. Rectangles are image
    // pixels; `visible` is inclusive, `selected` right and bottom exclusive. 0 or the first error.
    int Build(const ChromaticityPlanes& planes, int kind, int regionMode, const std::vector<SpotEntry>& spots,
              PixelRect visible, PixelRect selected, ZyColorRef rangeColor);
    // Plots an image rectangle (right and bottom exclusive) in a colour: 0, or 7 without a picture.
    int Plot(PixelRect rect, ZyColorRef color);
    void Clear();

    const CMyDibSection& Bitmap() const { return m_bitmap; }
    ZyColorRef Background() const { return m_background; }
    int Kind() const { return m_kind; }
    // The picture as a cairo image surface for the drawing library; null without one. Made once per
    // build.
    cairo_surface_t* Surface();

    ~ChromaticityScatter();

private:
    ChromaticityPlanes m_planes;
    int m_kind = 0;
    int m_regionMode = 0;
    PixelRect m_visible{};
    std::vector<std::uint8_t> m_spotMask; // region mode 1: 1 inside a checked spot
    CMyDibSection m_bitmap;
    ZyColorRef m_background = 0x00FFFFFF;
    cairo_surface_t* m_surface = nullptr;
};

// One spot at its chromaticity (values x 100000, truncated).
struct ChromaticitySpotMarker {
    std::int32_t spotNumber = 0;
    std::int32_t x = 0, y = 0, u = 0, v = 0;
    ZyColorRef color = 0;
};

} // namespace zy::views

namespace zy {
struct RangeSpotResults;
}

namespace zy::views {

// One marker per spot result whose four chromaticities lie in 0 ... 1 (none unless `shown`); the
// calibrated spot colour for user-calibrated results.
std::vector<ChromaticitySpotMarker> BuildSpotMarkers(const std::vector<RangeSpotResults>& results, bool shown,
                                                     ZyColorRef spotColor, ZyColorRef calibratedColor);
// In region mode 1 only markers of existing, checked spot entries (numbers from 1) are shown.
bool IsMarkerShown(const ChromaticitySpotMarker& marker, const ViewDisplaySettings& settings);

} // namespace zy::views
