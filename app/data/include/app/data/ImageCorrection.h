#pragma once

#include "app/data/DisplayAreaDetector.h"

#include <array>
#include <vector>

namespace zy {

class LensFocusTable;
struct DataSettingsRecord;

// What one perspective correction needs of a data's settings.
struct ImageCorrectionSettings {
    float targetWidth = 1100.0f; // thousandths of the focus distance's unit
    float targetHeight = 620.0f;
    int columns = 1;
    int rows = 1;
    int size = 980;                 // edge N of the square planes
    float thresholdFraction = 0.3f; // of the Y plane's maximum

    static ImageCorrectionSettings FromRecord(const DataSettingsRecord& record, int size);
};

// Rectifies the displays measured at an angle: finds each display's quadrilateral, maps it by a
// perspective transform onto a rectangle sized from the display's real size and the pixel pitch,
// and writes the X, Y, Z planes back (one display in place, a grid as a mosaic of cells). The
// program keeps one; one call at a time, on the calling thread.
class ImageCorrection {
public:
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    using Coefficients = std::array<double, 9>;

    // 1 when the planes were rewritten; 0 when they were left as they were (no memory, no display
    // found, no cell placed).
    int Apply(const ImageCorrectionSettings& settings, float* x, float* y, float* z, double pixelPitch);
    int Apply(const ImageCorrectionSettings& settings, float* x, float* y, float* z,
              const LensFocusTable& lenses, int lens, int focusIndex);

    // Object-space size of one pixel; 0 when the lens's focus position forbids correction.
    static double ComputePixelPitch(const LensFocusTable& lenses, int lens, int focusIndex, int size);
    static double PixelPitch(double focusDistance, double viewAngleDegrees, int size);
    // Failed quads are dropped, then the rest is ordered band by band, left to right; empty cells
    // get four (-1, -1). A list with more quads than cells stays in detection order.
    static void AssignQuadsToCells(std::vector<CornerPoint>& corners, int rows, int columns, int size);
    static bool ComputeTargetRect(double pitch, double width, double height, int size, CornerPoint topLeft,
                                  Rect& rect);
    static Rect ComputeCellWindow(const Rect& target, int size, int rows, int columns);
    // Coefficients taking each from[i] to to[i]; false when the corner matrix is singular.
    static bool SolvePerspective(const std::array<double, 8>& from, const std::array<double, 8>& to,
                                 Coefficients& h);
    static bool InvertMatrix8(double m[64]);
    static bool MapPoint(const Coefficients& h, int x, int y, int& mappedX, int& mappedY);

    // The corners of the last call, in cell order.
    const std::vector<CornerPoint>& Corners() const { return m_corners; }
    DisplayAreaDetector& Detector() { return m_detector; }

private:
    DisplayAreaDetector m_detector;
    std::vector<CornerPoint> m_corners;
};

} // namespace zy
