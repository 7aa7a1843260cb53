#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zy::fileimport {

// One spot of an older measurement area (all fields start at 0).
struct LegacySpot {
    std::int32_t rectangleFlag = 0;
    std::int32_t polygonFlag = 0;
    std::vector<std::array<std::int32_t, 2>> vertices; // polygon vertices, image pixels
    std::int32_t spotFlag = 0;
    std::int32_t excluded = 0;
    std::array<double, 4> corners{}; // x0, y0, x1, y1
    std::int32_t userCalibKind = 0;
    std::array<double, 24> userCalibValues{};
    std::int32_t invalidPixelPlaneCode = 0;
    float invalidPixelThreshold = 0.0f;
};

struct LegacyRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct LegacyArea {
    std::int32_t spotCount = 0; // as stored
    LegacyRect areaRect;
    LegacyRect rangeRect;
    std::vector<LegacySpot> spots;
};

// The measurement block's fields the import uses, at the defaults of a reset.
struct LegacyMeasurement {
    std::int32_t measureVersion = 1000008;
    std::int32_t syncFlag = 0;
    std::int32_t autoExposureFlag = 1;
    std::int32_t multiExposureFlag = 0;
    std::int32_t exposureRow = 0;
    std::int32_t filterPairFlag = 0;
    float syncFrequency = 60.0f;
    std::int32_t subSetting = 0;
    std::int32_t areaTop = 0;
    std::int32_t areaBottom = 489;
    std::int32_t areaLeft = 0;
    std::int32_t areaRight = 489;
    std::u16string lensName;
    std::u16string shutterSpeedText;
    std::int32_t satValue = 1;
    std::int32_t userCalibFlag = 0;
    std::int32_t smearMode = 0;
    float conditionValue = 100.0f;
    std::int32_t filterPairCode = 0;
    std::u16string calibMarker;
    std::u16string calibName;
    std::int32_t calibrationType = 0;
};

// One older measurement as its ".mcp" file describes it. The zero state (before any read) has
// every number 0 and every text empty.
struct LegacyProject {
    // Header.
    std::int32_t planeDimensionA = 0;
    std::int32_t planeDimensionB = 0;
    std::int32_t resolution = 0;
    std::u16string dataName;
    std::u16string importDate;
    std::u16string planeFileX;
    std::u16string planeFileY;
    std::u16string planeFileZ;
    // Measurement block; all zero until the first block is read.
    LegacyMeasurement measurement = ZeroMeasurement();
    // Evaluation block.
    std::int32_t evalVersion = 0;
    std::int32_t areaCount = 0;
    std::vector<LegacyArea> areas;

    static LegacyMeasurement ZeroMeasurement();
};

} // namespace zy::fileimport
