#pragma once

#include "app/core/UserCalibData.h"
#include "app/core/tagSpotAdvanceSettingSpot_define.h"

namespace zy {

// What the per-spot settings dialog edits: one spot's settings and whether they go to the selected
// spots of every range.
struct SpotAdvancedSettingsRecord {
    int invalidPixelOn = 0;
    int invalidPixelPlane = 0; // 0 Y, 1 X, 2 Z
    float thresholdPercent = 30.0f;
    int userCalibrationOn = 0;
    UserCalibData userCalib;
    int applyToAllRanges = 0;

    static SpotAdvancedSettingsRecord FromSpot(const tagSpotAdvanceSettingSpot_define& spot);
    // The four settings and the calibration into a spot's record; the calibration's type is 1 while
    // the calibration is on, else 0.
    void ApplyTo(tagSpotAdvanceSettingSpot_define& spot) const;
};

} // namespace zy
