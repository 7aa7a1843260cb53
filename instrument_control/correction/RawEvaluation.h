#pragma once

#include "instrument_control/correction/MeasuringArea.h"

#include <cstdint>

namespace zy {

class CalibrationDataManager;

// Small evaluations that skip or repair the factory defect pixels: the raw peaks of a trial
// capture (automatic exposure), the over-range count of a finished correction (exposure check) and
// the finder image of one video frame pair.
class RawEvaluation {
public:
    static constexpr int kRawColumns = 1000;
    static constexpr int kFrameValues = 1002 * 1000; // 1000 image rows and two smear rows
    static constexpr int kVideoSide = 500;
    static constexpr int kFinderSide = 490;
    static constexpr std::int32_t kSaturatedRead = 16383;

    // Peaks of Y, X, Z into entries 0, 2, 3 (entry 1 untouched) over the area moved onto the raw
    // grid; frames are the five trial frames one after another (0 Y bright, 1 Y dark, 2 X bright,
    // 3 Z bright, 4 dark of X and Z). userDefectMap (raw grid, bytes) may be null.
    static void PeaksOf(const MeasuringArea& area, const std::int32_t* defectMap,
                        const std::uint8_t* userDefectMap, const std::int32_t* frames, std::int32_t* peaks);
    // Result pixels of the area that any of the three flag planes marks over range (value 4).
    static int OverRangeCount(const MeasuringArea& area, const std::uint8_t* flagX, const std::uint8_t* flagY,
                              const std::uint8_t* flagZ);
    // 490 x 490 image of bright - dark from 500 x 500 frames; a defective pixel repeats its left
    // neighbour (the first column the last value of the previous row).
    static void FinderImageOf(const std::int32_t* defectMap, const std::uint16_t* bright,
                              const std::uint16_t* dark, std::uint16_t* image);

    // The same over the lens's defect map: 1, or ERR_CALIBRATION_FILE with nothing written.
    static int FindRawPeaks(const CalibrationDataManager& manager, const MeasuringArea& area,
                            std::int32_t* peaks, const std::int32_t* frames, int lens);
    // Needs the manager's flag planes to describe the result grid (a finished correction).
    static int CountOverRangePixels(CalibrationDataManager& manager, const MeasuringArea& area);
    static int BuildFinderImage(const CalibrationDataManager& manager, int lens, const std::uint16_t* bright,
                                const std::uint16_t* dark, std::uint16_t* image);
};

} // namespace zy
