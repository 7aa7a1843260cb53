/*
 * Reduces raw sensor frames and flag planes to small answers: peak signals, a count and a viewing
 * image. The three functions at the end fetch their inputs from the calibration manager and hand
 * them to the three that do the arithmetic and touch no files. Two of them map the lens's defect
 * file for the length of one call and return an error code before any output is written if that
 * mapping fails. No state is kept between calls.
 */
#include "instrument_control/correction/RawEvaluation.h"

#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/MappedFile.h"
#include "shared/ResultCodes.h"

#include <algorithm>

namespace zy {

namespace {

// The map holds one 32-bit entry per raw pixel, and this is the length asked of the mapping.
constexpr std::size_t kDefectMapBytes =
    std::size_t(CalibrationDataManager::kRawPixels) * sizeof(std::int32_t);

// The caller supplies the MappedFile, so that the mapping outlives this helper and is held while
// the pointer is in use.
const std::int32_t* MapDefects(MappedFile& file, const CalibrationDataManager& manager, int lens) {
    return static_cast<const std::int32_t*>(file.MapReadOnly(manager.DefectMapPath(lens), kDefectMapBytes));
}

} // namespace

void RawEvaluation::PeaksOf(const MeasuringArea& area, const std::int32_t* defectMap,
                            const std::uint8_t* userDefectMap, const std::int32_t* frames,
                            std::int32_t* peaks) {
    const MeasuringArea a = area.Clamped();
    // Frame k starts at k x 1002000, so the dark frame shared by X and Z starts at 4008000. The
    // two smear rows count in this stride.
    const std::int32_t* f[5];
    for (int k = 0; k < 5; ++k)
        f[k] = frames + std::size_t(k) * kFrameValues;
    // Starting at 0 means that an area with nothing but skipped pixels, or with differences below
    // zero, reports 0.
    std::int32_t peakY = 0, peakX = 0, peakZ = 0;
    // A saturated bright reading pins the peak: the exposure must come down whatever else is seen.
    const auto update = [](std::int32_t& peak, std::int32_t bright, std::int32_t dark) {
        if (bright >= kSaturatedRead)
            peak = kSaturatedRead;
        else
            peak = std::max(peak, bright - dark);
    };
    // Result pixel (0, 0) lies at raw pixel (10, 10), hence the shift. Both ends of the area are
    // inclusive.
    for (int row = a.top + 10; row <= a.bottom + 10; ++row) {
        for (int column = a.left + 10; column <= a.right + 10; ++column) {
            const std::size_t i = std::size_t(row) * kRawColumns + column;
            if (defectMap[i] != 0 || (userDefectMap && userDefectMap[i] != 0)) continue;
            update(peakY, f[0][i], f[1][i]);
            update(peakX, f[2][i], f[4][i]);
            update(peakZ, f[3][i], f[4][i]);
        }
    }
    peaks[0] = peakY;
    peaks[2] = peakX;
    peaks[3] = peakZ;
}

int RawEvaluation::OverRangeCount(const MeasuringArea& area, const std::uint8_t* flagX,
                                  const std::uint8_t* flagY, const std::uint8_t* flagZ) {
    const MeasuringArea a = area.Clamped();
    int count = 0;
    for (int row = a.top; row <= a.bottom; ++row)
        for (int column = a.left; column <= a.right; ++column) {
            const std::size_t i = std::size_t(row) * CalibrationDataManager::kResultSide + column;
            // The planes are joined before the test, so a pixel counts once however many planes
            // flag it: flags 2, 0 and 4 join to 6, and 6 & 4 adds one.
            count += ((flagX[i] | flagY[i] | flagZ[i]) & 4) != 0;
        }
    return count;
}

void RawEvaluation::FinderImageOf(const std::int32_t* defectMap, const std::uint16_t* bright,
                                  const std::uint16_t* dark, std::uint16_t* image) {
    for (int r = 5; r < 5 + kFinderSide; ++r) {
        // For the first row, r = 5, this is index 4 x 500 + 499 = 2499, which lies outside the
        // cut-out but inside the frame.
        const std::size_t previousEnd = std::size_t(r - 1) * kVideoSide + (kVideoSide - 1);
        int h = std::max(int(bright[previousEnd]) - int(dark[previousEnd]), 0);
        std::uint16_t* out = image + std::size_t(r - 5) * kFinderSide;
        for (int c = 5; c < 5 + kFinderSide; ++c) {
            // The video frame takes every second sensor column but every row of the defect map.
            if (defectMap[std::size_t(r) * kRawColumns + 2 * c] == 0) {
                const std::size_t i = std::size_t(r) * kVideoSide + c;
                // h is carried from pixel to pixel: a defective pixel skips this assignment and so
                // writes the last value again.
                h = int(bright[i]) - int(dark[i]);
            }
            // Clamping h itself, not just the output, keeps a negative difference from wrapping to
            // a large 16-bit value.
            if (h < 0) h = 0;
            out[c - 5] = static_cast<std::uint16_t>(h);
        }
    }
}

int RawEvaluation::FindRawPeaks(const CalibrationDataManager& manager, const MeasuringArea& area,
                                std::int32_t* peaks, const std::int32_t* frames, int lens) {
    MappedFile file;
    const std::int32_t* defects = MapDefects(file, manager, lens);
    if (!defects) return ERR_CALIBRATION_FILE;
    // The user map may be absent, which PeaksOf accepts; the factory map may not, so it is checked
    // first.
    PeaksOf(area, defects, manager.UserDefectMap(0), frames, peaks);
    return RESULT_OK;
}

int RawEvaluation::CountOverRangePixels(CalibrationDataManager& manager, const MeasuringArea& area) {
    return OverRangeCount(area, manager.FlagPlane(CalibrationDataManager::X),
                          manager.FlagPlane(CalibrationDataManager::Y),
                          manager.FlagPlane(CalibrationDataManager::Z));
}

int RawEvaluation::BuildFinderImage(const CalibrationDataManager& manager, int lens,
                                    const std::uint16_t* bright, const std::uint16_t* dark,
                                    std::uint16_t* image) {
    MappedFile file;
    const std::int32_t* defects = MapDefects(file, manager, lens);
    if (!defects) return ERR_CALIBRATION_FILE;
    FinderImageOf(defects, bright, dark, image);
    return RESULT_OK;
}

} // namespace zy
