/*
 * Carries one spot's advanced settings out for editing and back. FromSpot copies the values as
 * they are, while ApplyTo reduces each switch to 0 or 1 and writes the values behind it only when
 * it is on.
 */
#include "app/spot/SpotAdvancedSettingsRecord.h"

namespace zy {

SpotAdvancedSettingsRecord
SpotAdvancedSettingsRecord::FromSpot(const tagSpotAdvanceSettingSpot_define& spot) {
    SpotAdvancedSettingsRecord r;
    r.invalidPixelOn = spot.invalidPixelOn;
    r.invalidPixelPlane = spot.invalidPixelPlane;
    r.thresholdPercent = spot.thresholdPercent;
    r.userCalibrationOn = spot.userCalibrationOn;
    r.userCalib = spot.userCalib;
    return r;
}

void SpotAdvancedSettingsRecord::ApplyTo(tagSpotAdvanceSettingSpot_define& spot) const {
    // A setting switched off keeps the spot's own values for the next time it is switched on.
    spot.invalidPixelOn = std::int16_t(invalidPixelOn != 0 ? 1 : 0);
    if (invalidPixelOn != 0) {
        spot.invalidPixelPlane = std::int16_t(invalidPixelPlane);
        spot.thresholdPercent = thresholdPercent;
    }
    spot.userCalibrationOn = std::int16_t(userCalibrationOn != 0 ? 1 : 0);
    if (userCalibrationOn != 0) spot.userCalib = userCalib;
    // This stands outside the condition because a spot that is switched off keeps its calibration
    // values but must still have type None.
    spot.userCalib.type = spot.userCalibrationOn != 0 ? UserCalibData::Point : UserCalibData::None;
}

} // namespace zy
