#pragma once

#include "app/views/ViewDisplaySettings.h"

#include "shared/PixelRect.h"
#include "shared/SpotColorValues.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zy {

class ColorImage;

// What the range-statistics and cross-section exports read of the colour image.
class ExportImage {
public:
    virtual ~ExportImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The displayed value plane, Width() x Height() values row after row; null without one.
    virtual const float* Plane() const = 0;
    // The limits in use of the 1-based region: measured where automatic, else the user's; false
    // when there is no such region.
    virtual bool RegionLimits(int region, float& upper, float& lower) const = 0;
};

// ExportImage over the application's ColorImage.
class ColorImageExport : public ExportImage {
public:
    explicit ColorImageExport(const ColorImage& image) : m_image(image) {}
    int Width() const override;
    int Height() const override;
    const float* Plane() const override;
    bool RegionLimits(int region, float& upper, float& lower) const override;

private:
    const ColorImage& m_image;
};

struct RangeStatisticsValues {
    float maximum = 0.0f, minimum = 0.0f, mean = 0.0f, deviation = 0.0f;
};

struct SpotResultRecord {
    std::int32_t spotNumber = 0;
    SpotColorValues values{};
};

struct SpotResultGroup {
    std::int32_t rangeNumber = 0;
    std::vector<SpotResultRecord> spots;
};

// A text export request: kind 0 value grids of rectangles, 1 range limits and statistics, 2 cross
// sections, 3 spot values with statistics. The plane, tables and image are borrowed from the view.
class TextExportJob {
public:
    // Kind by selection type (0-2 and others: 0, 3: 1, 4: 2, 5: 3), with the plane and its size.
    int SetSource(int selectionType, const float* plane, int width, int height);

    const float* values = nullptr;
    int kind = 0;
    int width = 0;
    int height = 0;
    std::vector<PixelRect> rectangles; // inclusive
    std::vector<std::int32_t> rangeNumbers;
    std::vector<RangeStatisticsValues> rangeStatistics;
    std::vector<SpotResultGroup> spotGroups;
    std::span<const PointMark> crossPoints;      // imageX, imageY of each
    std::span<const TwoPointLine> twoPointLines; // imageX1 ... imageY2 of each
    const ExportImage* colorImage = nullptr;
    std::string separator = "\t";
};

} // namespace zy
