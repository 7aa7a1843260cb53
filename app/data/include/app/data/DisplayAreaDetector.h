#pragma once

#include <utility>
#include <vector>

namespace zy {

// A corner found in the image; (-1, -1) when it could not be placed.
struct CornerPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CornerPoint&) const = default;
};

// Finds the bright quadrilateral of each display (one, or a rows x columns grid) in the Y plane of a
// measurement. Owns the two 980 x 980 working arrays; one detection at a time, on the calling
// thread.
class DisplayAreaDetector {
public:
    static constexpr int kStride = 980;
    static constexpr int kMaxGrid = 12;
    static constexpr int kNotFound = -5;
    static constexpr int kGridTooLarge = 87;

    DisplayAreaDetector();

    // Copies the Y plane (size x size, row-major) into the source, the rest cleared. Sizes above
    // the stride are cut to it.
    void LoadSource(const float* yPlane, int size);

    // Appends four corners per display (top-left, top-right, bottom-left, bottom-right). 0 when a
    // single display was found or the grid scan finished; -5 when a single display was not found
    // or the plane has no positive value; 87 when rows or columns exceed 12.
    int DetectDisplayArea(int size, int columns, int rows, std::vector<CornerPoint>& corners, double* maximum,
                          float thresholdFraction, double* minimum);

    // Distance between the rows a grid scan looks at.
    static int GridScanStep(int size, int rows);
    void FindPlaneMinMax(int size, double& minimum, double& maximum) const;
    void MedianFilter3x3(int size);
    // Centre column of the first run of more than 10 bright pixels on the row.
    bool FindBrightRun(int row, double threshold, int size, int& centre) const;
    // Direction 0 left, 1 right (rows d and c), 2 up, 3 down (columns a and b). The first edge is
    // the one of row d (left/right) or column a (up/down). False when a position lies outside.
    bool ScanToEdge(int direction, int a, int b, int c, int d, double threshold, int size,
                    std::pair<int, int>& edges) const;
    // Side 1 through (a, b), (c, d) (top or bottom); side 2 through (e, f), (g, h) (left or right).
    static bool IntersectEdgeLines(int a, int b, int c, int d, int e, int f, int g, int h,
                                   CornerPoint& corner);
    // Rectangle given by its left, top, right, bottom; quad by four corners.
    static bool RectOverlapsQuad(int left, int top, int right, int bottom, const CornerPoint* quad);

    double* Source() { return m_source.data(); }
    const double* Filtered() const { return m_filtered.data(); }

private:
    bool Bright(int x, int y, double threshold) const;
    // Sides two points each at +-10 % around the centre, then the four corners. False when a scan or
    // an intersection fails.
    bool FindCorners(int cx, int cy, int dx, int dy, double threshold, int size,
                     CornerPoint corners[4]) const;
    int DetectGrid(int size, int columns, int rows, double threshold,
                   std::vector<CornerPoint>& corners) const;

    std::vector<double> m_source;
    std::vector<double> m_filtered;
};

} // namespace zy
