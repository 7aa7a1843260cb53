#pragma once

#include "app/core/EvalRangeDef.h"
#include "app/core/SpotLayoutDef.h"
#include "app/core/tagSpotAdvanceSettingEval_define.h"
#include "shared/ColorLibraryBinding.h"
#include "shared/PixelRect.h"
#include "shared/SpotColorValues.h"
#include "shared/SpotRegion.h"
#include "shared/UserCalibrationData.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace zy {

class SpotLayoutInstance;

// The evaluation-range library's spot calculation with invalid-pixel exclusion and user calibration.
using SpotValuesCalculation = int (*)(const float* xyz, int stride, int left, int top, int right, int bottom,
                                      int shape, const SpotRegion* region, SpotColorValues* out,
                                      int illuminanceUnit, float evFactor, int exclusionOn, int plane,
                                      float percent, const UserCalibrationData* calibration);

struct SpotResult {
    std::int32_t spotNumber = 0; // from 1 within its range
    std::int32_t shape = -1;
    std::int32_t exclusionOn = 0;
    std::int32_t exclusionPlane = 0; // 0 Y, 1 X, 2 Z
    float exclusionPercent = 0.0f;
    std::int32_t userCalibrationOn = 0;
    SpotColorValues values{};
    float maximumY, minimumY, maximumX, minimumX, maximumZ, minimumZ;
    struct Point {
        std::int32_t x, y;
    };
    std::vector<Point> outline; // image pixels
};

struct RangeSpotResults {
    std::int32_t rangeNumber = 0; // from 1
    std::int32_t left = 0, top = 0;
    std::vector<SpotResult> spots;
};

// One measured image while it is shown: XYZ per pixel, the derived chromaticity planes, the plane of
// the quantity on display with its sentinel flags, rectangular regions with their limits, a
// chromaticity mask, and the colour tables it renders a 24-bit bitmap from.
class ColorImage {
public:
    enum Quantity {
        X = 0,
        Y = 1,
        Z = 2,
        Lv = 3,
        SmallX = 4,
        SmallY = 5,
        UPrime = 6,
        VPrime = 7,
        Cct = 8,
        DeltaUv = 9,
        CctJis = 10,
        DeltaUvJis = 11,
        DominantWavelength = 12,
        Purity = 13,
        Illuminance = 14
    };
    enum Flag : std::int16_t { FlagOver = 1, FlagUnder = 2, FlagError = 4 };

    struct ImageRegion {
        std::int32_t tag = 0;                                  // the caller's
        std::int32_t left = 0, right = 0, top = 0, bottom = 0; // inclusive
        float measuredMaximum = 0.0f, measuredMinimum = 0.0f;
        float upperLimit = 0.0f, lowerLimit = 0.0f;
        float mean = 0.0f, deviation = 0.0f;
        std::int32_t automaticUpper = 0, automaticLower = 0;
    };
    struct Limits {
        float upper = 0.0f;
        float lower = 0.0f;
    };
    struct RectStatistics {
        float maximum, minimum, mean, deviation;
    };
    struct GridSize {
        int columns = 0;
        int rows = 0;
    };
    // Chromaticity box in thousandths: kind 0 on x and y, any other kind on u' and v'.
    struct ChromaticityBox {
        int kind = 0;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct DisplaySettings {
        std::int32_t levels = 0;
        float upperLimit = 0.0f;
        float lowerLimit = 0.0f;
        std::uint32_t overColor = 0, underColor = 0, errorColor = 0;
        std::uint32_t excludedSpotColor = 0;
        std::int16_t showExcludedSpots = 0;
    };

    ColorImage() = default;
    ColorImage(const ColorImage&) = delete;
    ColorImage& operator=(const ColorImage&) = delete;

    // 0, or 8 when the colour-calculation library cannot be loaded.
    int LoadColorLibrary();
    // keepSpotResults non-zero keeps the spot map and results for the next image.
    void FreeBuffers(int keepSpotResults = 0);

    // Bound once when the evaluation-range library loads; without it spot values stay under range.
    static void BindSpotValuesCalculation(SpotValuesCalculation calculation);
    // Every spot of every range: 0; 7 for null layout or ranges; 1 no memory or a spot without its
    // advanced setting; 7 from GetXyzAt. scale turns 980-pixel ranges into the image's pixels.
    int EvaluateSpots(const SpotLayoutDef* layout, const EvalRangeDef* ranges,
                      const std::vector<tagSpotAdvanceSettingEval_define>* settings, float scale);
    int EvaluateRangeSpots(const SpotLayoutInstance* instance,
                           const std::vector<tagSpotAdvanceSettingEval_define>* settings,
                           RangeSpotResults& results);
    int IsExcludedSpotPixel(int column, int row) const;
    std::vector<RangeSpotResults> GetSpotResults() const { return m_spotResults; }
    // {range index, spot number} per pixel; {0, 0} outside every spot.
    const std::vector<std::int32_t>& SpotMap() const { return m_spotMap; }
    void SetSpotResultsShown(int shown) { m_spotResultsShown = shown; }

    int SetXyzPlanes(int width, int height, const float* x, const float* y, const float* z);
    // As SetXyzPlanes, reading the caller's X, Y and Z planes in place, 980 x 980 values apart (the
    // distance the range library reads): 7 for null planes or a larger image. They must stay
    // unchanged until the next SetXyzPlanes, ShareXyzPlanes or FreeBuffers.
    int ShareXyzPlanes(int width, int height, const float* planes);
    // X, Y and Z planes, PlaneStride() values apart; null without planes.
    const float* XyzPlanes() const { return m_planes; }
    std::size_t PlaneStride() const { return m_planeStride; }
    int SetDisplayQuantity(int quantity);
    float ComputeQuantity(int quantity, const float xyz[3]) const;

    int SetChromaticityMask(const ChromaticityBox& box, std::uint32_t color);
    int AddRegion(ImageRegion region);
    int GetRegionAt(int* index, int column, int row) const;
    // Non-zero with the statistics of the working plane in the inclusive rectangle; 0 and every value
    // -FLT_MAX when no pixel counts, 0 and out untouched when the planes are missing.
    int GetRectStatistics(const PixelRect& rect, RectStatistics& out) const;
    void UpdateRegionStatistics();
    int GetRegionLimits(int region, Limits& limits) const;
    int SetRegionLimits(int region, const Limits& limits);
    int SetRegionLimitModes(int region, int automaticUpper, int automaticLower);

    // The grid of cell means over area (right and bottom exclusive) for about wanted cells: cells of
    // four times the rounded quotient, clipped at the right and bottom. out, when given, receives
    // columns x rows means row after row.
    GridSize SampleGridValues(const PixelRect& area, GridSize wanted, float* out) const;
    // The mean of the value plane over the rectangle (right and bottom exclusive); the first
    // sentinel met is the result; a pixel outside the image counts -1. ErrorValue when no pixel is
    // covered or no value plane exists.
    float MeanOfRect(const PixelRect& rect) const;

    int BuildColorTable(int grey);
    // Bottom-up BGR rows padded to 4 bytes; bits holds BitmapStride() x height bytes.
    int RenderImage(std::uint8_t* bits, int mode);
    int GetXyzAt(int column, int row, float out[3]) const;

    void SetDisplaySettings(const DisplaySettings& settings) { m_display = settings; }
    void SetIlluminance(int unit, float evFactor);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitmapStride() const { return (m_width * 3 + 3) & ~3; }
    int DisplayedQuantity() const { return m_quantity; }
    const std::vector<float>& ValuePlane() const { return m_value; }
    const std::vector<std::int16_t>& FlagPlane() const { return m_flags; }
    // Computed on the first ask after new planes (empty when they do not fit in memory).
    const std::vector<float>& ChromaticityPlane(int quantity) const;
    const std::vector<std::uint32_t>& ColorTable() const { return m_colorTable; }
    const std::vector<std::uint32_t>& LevelTable() const { return m_levelTable; }
    const std::vector<ImageRegion>& Regions() const { return m_regions; }

private:
    void FillQuantityPlane(int quantity, std::vector<float>& plane) const;
    void AfterNewPlanes(int width, int height, const float* planes, std::size_t stride);
    void EnsureChromaticityPlanes() const;
    void RebuildLabelMap();
    Limits LimitsInUse(const ImageRegion& region) const;
    std::uint32_t ColorForValue(std::size_t pixel, const Limits& limits);

    ColorLibraryBinding m_library;
    std::vector<std::uint32_t> m_colorTable = std::vector<std::uint32_t>(256, 0);
    std::vector<std::uint32_t> m_levelTable = std::vector<std::uint32_t>(256, 0);
    std::uint32_t m_maskColor = 0xFF00FF;
    std::vector<float> m_xyz;        // the planes when copied
    const float* m_planes = nullptr; // X, Y and Z planes, m_planeStride values apart
    std::size_t m_planeStride = 0;
    std::vector<float> m_value;
    // x, y, u' and v', filled on first use: many images never need them
    mutable std::vector<float> m_x, m_y, m_u, m_v;
    mutable bool m_chromaticityPending = false;
    mutable std::mutex m_chromaticityLock;
    std::vector<std::int16_t> m_flags;
    std::vector<float> m_working;
    std::vector<std::int32_t> m_labels; // empty: no pixel in a region
    std::vector<std::uint8_t> m_mask;
    int m_width = 0;
    int m_height = 0;
    int m_illuminanceUnit = 0;
    float m_evFactor = 100.0f;
    std::vector<ImageRegion> m_regions;
    std::vector<std::int32_t> m_spotMap;
    std::vector<RangeSpotResults> m_spotResults;
    int m_spotResultsShown = 0;
    DisplaySettings m_display;
    int m_quantity = Lv;
};

} // namespace zy
