/*
 * Chooses the next exposure row from the peak levels of one trial. Too bright steps towards row 0,
 * too dark towards the last row, and a level in between ends the search.
 */
#include "instrument_control/measurement/ExposureAdjustment.h"

#include "shared/ResultCodes.h"

#include <algorithm>

namespace zy {

ExposureAdjustment::Step ExposureAdjustment::AdjustExposureRow(std::int32_t levelY, std::int32_t levelX,
                                                               std::int32_t levelZ, int row, int rowCount) {
    const std::int32_t highest = std::max({levelY, levelX, levelZ});
    const bool lastRow = row == rowCount - 1;
    int next = row;
    if (highest > kTooBrightLevel) {
        if (row == 0) return {ERR_EXPOSURE_TOO_BRIGHT, false, row};
        next = row / 2;
    } else if (highest > kBrightLevel) {
        if (row == 0) return {ERR_EXPOSURE_TOO_BRIGHT, false, row};
        next = row - 1;
    } else if (highest >= kGoodLevel) {
        return {RESULT_OK, false, row};
    } else if (lastRow) {
        // No longer exposure is left, so a level from 200 up is accepted here although it is below
        // the good level.
        if (highest < kDarkLimit) return {ERR_EXPOSURE_TOO_DARK, false, row};
        return {RESULT_OK, false, row};
    } else if (highest < kFarTooDarkLevel) {
        next = row + 5;
    } else {
        // X only when it is strictly the largest; Y wins a tie with Z.
        std::int64_t level =
            levelX > levelY && levelX > levelZ ? levelX : (levelZ <= levelY ? levelY : levelZ);
        // Each row is taken as a doubling of the level: 1000 passes 3500 after two doublings
        // (4000), so the search moves two rows on.
        int doublings = 0;
        while (level <= kTargetLevel && doublings < 99) {
            level *= 2;
            ++doublings;
        }
        next = row + doublings;
    }
    if (next >= rowCount) next = rowCount - 1;
    return {RESULT_OK, true, next};
}

} // namespace zy
