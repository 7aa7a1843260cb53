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
    // The settings into a spot's record: plane and threshold only while the exclusion is on, the
    // calibration's values only while it is on; its type is 1 while it is on, else 0.
    void ApplyTo(tagSpotAdvanceSettingSpot_define& spot) const;
};

} // namespace zy
