#pragma once

#include "eval_range/ColorCalculationLibrary.h"
#include "shared/PixelRect.h"
#include "shared/SdkSpotRecord.h"
#include "shared/SpotColorValues.h"
#include "shared/SpotRegion.h"
#include "shared/UserCalibration.h"
#include "shared/UserCalibrationData.h"

#include <string>

namespace zy {

// The colour values of one spot: the mean X, Y, Z of the spot's usable pixels and the colour
// quantities derived from them by the colour-calculation library, which is loaded for every
// calculation. Holds this library's user-calibration state; calls must not overlap.
class SpotColorCalculator {
public:
    struct Request {
        const float* xyz = nullptr; // three planes, each XyzPlaneValues floats apart, rows of N values
        int N = 0;                  // image size, 1..980
        PixelRect window{};         // inclusive; the row above and the column left of it are visited too
        const SpotRegion* spot = nullptr; // which visited pixels belong to the spot
        int illuminanceUnit = 0;
        float evFactor = 100.0f;
        int exclusionOn = 0;
        int plane = 0;                                    // exclusion plane: 1 X, 2 Z, anything else Y
        float percent = 0.0f;                             // exclusion threshold in percent
        const UserCalibrationData* calibration = nullptr; // null or kind 0: no correction
    };

    explicit SpotColorCalculator(std::string libraryName = Zy2DCalcLibraryName)
        : m_library(std::move(libraryName)) {}

    // Fills all fifteen values (UnderRangeValue where none). True when the colour library was loaded.
    bool Calculate(const Request& request, SpotColorValues& out);

    // The SDK's form: the record's spot, shifted into its area, cut by the image and the area.
    // A spot without pixels there gets ErrorValue everywhere. Writes the values into the record too.
    void CalculateForSdk(const float* xyz, int N, const PixelRect& areaInclusive, SdkSpotRecord& spot,
                         int illuminanceUnit, float evFactor, SpotColorValues& out);

    const zy::UserCalibration& Calibration() const { return m_calibration; }

private:
    ColorCalculationLibrary m_library;
    zy::UserCalibration m_calibration;
};

} // namespace zy
