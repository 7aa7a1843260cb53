#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserCalibData.h"
#include "shared/InstrumentCondition.h"
#include "shared/UserCalibrationData.h"

#include <span>

namespace zy {

class UserCalibrationTarget;

// Copies, resets and conversions of the program's measurement and calibration records.
// Record operations answer 0 for success and 7 for failure; those that reach a library pass its
// code (1 success) through.

// Copies every field and both texts; nothing when either is null.
void CopyMeasureCondition(const MeasureCondition* source, MeasureCondition* destination);

// Fills the instrument libraries' condition from the program's; the reserved word is left alone.
void FillInstrumentCondition(const MeasureCondition& condition, InstrumentCondition& out);

// The condition for the instrument, and with applyFlag 1 the chosen user calibration sent to its
// target: the settings' calibration record to the SDK library, or for a ".ccl" file (extension
// compared case-sensitively) the settings' gamut list to the gamut engine, in which case the
// user-calibration flag is cleared in both conditions. Null gamut list with a ".ccl" file: -1600.
int BuildInstrumentCondition(MeasureCondition& condition, const UserCalibData* settingsCalibration,
                             const ColorGamutSet* settingsGamuts, InstrumentCondition& out, int applyFlag,
                             UserCalibrationTarget& target);

// 1; 0 when either is null.
int CopyUserCalibData(const UserCalibData* source, UserCalibData* destination);
void ResetUserCalibData(UserCalibData* data);

// The SDK's record: kind = type; groups red, green, blue, white, each measured Lv, reference Lv,
// measured x, reference x, measured y, reference y. 1; 0 when either is null.
int ConvertUserCalibData(UserCalibrationData* out, const UserCalibData* data);
UserCalibrationData& BuildSdkUserCalibration(UserCalibrationData& out, const UserCalibData& data);
// Kind 1 and the first gamut's calibration block; only the kind for an empty set.
UserCalibrationData& BuildSdkGamutCalibration(UserCalibrationData& out, const ColorGamutSet& set);

// 0 when the target accepted the record, else 7. The gamut engine is left empty.
int ApplyUserCalibData(const UserCalibData* data, UserCalibrationTarget& target);
// 0 when the set passed the check and the gamut engine took it, else 7.
int ApplyColorGamutSet(const ColorGamutSet* set, UserCalibrationTarget& target);

// Version 0, empty name, count 0, no gamuts.
void ClearColorGamutSet(ColorGamutSet* set);
// 0, or 7 when the source's count differs from its list (destination unchanged) or one of its
// gamuts cannot be copied (destination left cleared).
int CopyColorGamutSet(const ColorGamutSet* source, ColorGamutSet* destination);
// 0, or 7 when the source's point count differs from its list.
int CopyColorGamut(tagColorGamut* destination, const tagColorGamut* source);
// Appends a copy; 0, or 7 with the set unchanged.
int AddColorGamut(ColorGamutSet* set, const tagColorGamut* gamut);
// No points, count 0, calibration block reset with type 4; 0.
int ClearColorGamut(tagColorGamut* gamut);

// Fills the 980 x 980 destination from the packed N x N source, each value an n x n block with
// n = 980 / N. Nothing for N outside 1..980 or planes too small for their sizes.
void EnlargePlane(std::span<const float> source, std::span<float> destination, int size);

} // namespace zy
