#pragma once

#include "app/core/tagSpotAdvanceSettingSpot_define.h"

namespace zy {

class Archive;

// The per-spot settings record as both clipboard blocks carry it: int16 exclusion switch, int16
// plane, float32 threshold, int16 calibration switch, int32 calibration version, int32 name length L,
// L UTF-16 code units, int16 calibration type, the 24 calibration doubles. 212 + 2 L bytes.
inline constexpr int kSpotSettingsRecordFixedBytes = 212;

void WriteSpotSettingsRecord(Archive& out, const tagSpotAdvanceSettingSpot_define& record);

// Reads one record; false (the archive's position then undefined) when the bytes run out before the
// record ends, a length is negative or a value lies outside what the settings accept.
bool ReadSpotSettingsRecord(Archive& in, tagSpotAdvanceSettingSpot_define& record);

} // namespace zy
