#pragma once

#include "drawing/Zy2DDrawingExports.h"
#include "shared/PixelRect.h"

#include <functional>
#include <vector>

namespace zy {
class ColorImage;
}

namespace zy::views {

// The plane of the displayed quantity as the cross sections read it.
struct CrossSectionPlane {
    const float* values = nullptr; // row after row, width x height; null: no plane
    int width = 0;
    int height = 0;
    int quantity = 3;
    // The region label of a pixel of the image (above 0 inside a region); empty: no label map.
    std::function<int(int column, int row)> labelAt;
};

// The colour image's plane on display, its regions as the label map (valid while the image is).
CrossSectionPlane CrossSectionPlaneOf(const ColorImage& image);

// Values and limits in graph units: chromaticities and delta-uv times 10000, the rest times 100.
struct CrossSectionScale {
    float factor = 100.0f;
    float lower = 0.0f; // lower limit x factor
    float upper = 0.0f; // upper limit x factor
    int span = 0;       // trunc(upper - lower); no profile unless above 0

    static CrossSectionScale For(int quantity, float lowerLimit, float upperLimit);
};

// One polyline: a 1-pixel line from each point to the next, the last point left out.
using ProfileStroke = std::vector<ZyDrawPoint>;

// The profiles of one cross-section graph: client rectangle, the inclusive image rectangle that the
// picture shows, the plane and the limits. A graph at least as wide as high is horizontal (image
// columns left to right, values upwards); a taller one is vertical (image rows downwards, values
// growing from the right edge to the left).
class CrossSectionProfile {
public:
    CrossSectionProfile(const CrossSectionPlane& plane, int regionMode, float lowerLimit, float upperLimit,
                        ZyDrawRect client, PixelRect visible);

    static bool IsHorizontal(ZyDrawRect client) {
        return client.right - client.left >= client.bottom - client.top;
    }
    bool Horizontal() const { return IsHorizontal(m_client); }
    const CrossSectionScale& Scale() const { return m_scale; }

    // The value of an image pixel in graph units, clamped to the limits.
    float ValueAt(int x, int y) const;
    // Along the pixel's row (horizontal graph) or column (vertical graph); empty when nothing is drawn.
    std::vector<ProfileStroke> PointProfile(int x, int y) const;
    // Along a two-point line, with baselines to the edges where the line ends inside the view.
    std::vector<ProfileStroke> LineProfile(int x1, int y1, int x2, int y2) const;

private:
    // Offset of a value from the value-axis origin, 1 ... extent.
    int Offset(float value, int extent) const;

    const CrossSectionPlane& m_plane;
    int m_regionMode;
    CrossSectionScale m_scale;
    ZyDrawRect m_client;
    PixelRect m_visible;
};

// What the grid needs of the picture: its zoom, its image and its client size.
struct CrossSectionViewGeometry {
    double zoomPercent = 100.0;
    int imageWidth = 0;
    int imageHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// Grid lines of a graph: x of the vertical and y of the horizontal lines, each across the whole
// client rectangle. The image-axis lines follow every 100th image pixel as the picture places it;
// without an image only the value-axis lines remain.
struct CrossSectionGridLines {
    std::vector<int> xs;
    std::vector<int> ys;
};
CrossSectionGridLines CrossSectionGrid(ZyDrawRect client, const CrossSectionViewGeometry& view, int originX,
                                       int originY);

} // namespace zy::views
