/*
 * Turns measuring parameters into the texts of a parameter overview. FromCondition copies the
 * values out of a measure condition, Make converts them into rows, and WriteBack carries the sync
 * and exposure values into an instrument condition. Translated texts come from the caller's
 * function by resource id; only the words for unknown and invalid values are fixed here.
 */
#include "app/measure/SimpleParameterTexts.h"

#include "app/core/MeasureCondition.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <cstdio>

namespace zy {

namespace {

const char* const kUnknown = "Unknown";
const char* const kInvalid = "Invalid";

std::string LensText(int lens, const SimpleParameterTexts::Text& text) {
    static const int ids[] = {res::IDS_LENS_STANDARD, res::IDS_LENS_WIDE, res::IDS_LENS_TELEPHOTO,
                              res::IDS_LENS_MACRO1, res::IDS_LENS_MACRO2};
    // The bounds are checked before the table is read, so a lens outside 0 to 4 gives the fixed
    // word.
    return lens >= 0 && lens < 5 ? text(ids[lens]) : kUnknown;
}

std::string SyncText(const SimpleParameterTexts::Values& v, const SimpleParameterTexts::Text& text) {
    if (v.syncFlag == 0) return text(res::IDS_SYNC_OFF);
    // A flag other than 0 and 1 is invalid, and so is a flag of 1 with a frequency that
    // IsSyncFrequency rejects.
    if (v.syncFlag != 1 || !IsSyncFrequency(v.syncFrequency)) return kInvalid;
    char buffer[64];
    // Four decimals are always written, so 60 appears as 60.0000.
    std::snprintf(buffer, sizeof buffer, "%.4f", v.syncFrequency);
    return buffer;
}

std::string ExposureModeText(int mode, const SimpleParameterTexts::Text& text) {
    switch (mode) {
    case 0:
        return text(res::IDS_EXPOSURE_FIXED);
    case 1:
        return text(res::IDS_EXPOSURE_AUTO);
    case 2:
        return text(res::IDS_EXPOSURE_MULTI);
    default:
        return kInvalid;
    }
}

std::string CalibrationText(int kind, const SimpleParameterTexts::Text& text) {
    switch (kind) {
    case 1:
        return text(res::IDS_USERCAL_SINGLE);
    case 2:
        return text(res::IDS_USERCAL_MULTI3);
    case 3:
        return text(res::IDS_USERCAL_MULTI4);
    case 4:
        return text(res::IDS_USERCAL_GAMUT);
    default:
        return text(res::IDS_NONE);
    }
}

} // namespace

SimpleParameterTexts::Values SimpleParameterTexts::FromCondition(const MeasureCondition& c) {
    Values v;
    v.lens = c.lens;
    v.focusIndex = c.focusIndex;
    v.syncFlag = c.syncMode;
    v.syncFrequency = c.syncFrequency;
    v.exposureMode = c.exposureMode;
    v.exposureRow = c.exposureRow;
    v.userCalibration = c.userCalibration;
    v.accumulation = c.accumulation;
    v.userCalibrationFile = ArchiveTextCodec::ToUtf8(c.userCalibrationFile);
    return v;
}

// The values are not const because a calibration file that is not in use is removed from them.
SimpleParameterTexts::Rows SimpleParameterTexts::Make(Values& v, int calibrationKind, const Text& text,
                                                      const FocusText& focusText,
                                                      const std::vector<ParameterChoice>& shutterList) {
    Rows rows;
    rows.lens = LensText(v.lens, text);
    // The focus function may be unset, which leaves the row empty; calling it unchecked would
    // fail.
    rows.focus = focusText ? focusText(v.focusIndex, v.lens) : std::string();
    rows.sync = SyncText(v, text);
    rows.exposureMode = ExposureModeText(v.exposureMode, text);
    // the entry of the chosen row, else the first; an empty list (no frequency accepted yet) shows
    // nothing
    if (!shutterList.empty()) {
        rows.shutter = shutterList.front().text;
        for (const ParameterChoice& choice : shutterList)
            if (choice.value == v.exposureRow) {
                rows.shutter = choice.text;
                break;
            }
    }
    // The calibration's kind is shown only if the flag is 1 and a file is named.
    if (v.userCalibration == 1 && !v.userCalibrationFile.empty()) {
        rows.userCalibration = CalibrationText(calibrationKind, text);
    } else {
        // Clearing the name here also empties the tip set below, so no tip names a file while the
        // row says none.
        v.userCalibrationFile.clear();
        rows.userCalibration = text(res::IDS_NONE);
    }
    rows.userCalibrationTip = v.userCalibrationFile;
    // An accumulation of 16 becomes the number followed directly by the translated suffix; values
    // outside 1 to 256 count as invalid.
    if (v.accumulation >= 1 && v.accumulation <= 256)
        rows.accumulation = std::to_string(v.accumulation) + text(res::IDS_TIMES);
    else
        rows.accumulation = kInvalid;
    return rows;
}

// Only these four values are written; lens, focus, calibration and accumulation stay as the
// condition has them. Three are narrowed to 16 bits, so they have to fit that range.
void SimpleParameterTexts::WriteBack(const Values& v, InstrumentCondition& condition) {
    condition.syncMode = static_cast<std::int16_t>(v.syncFlag);
    condition.syncFrequency = v.syncFrequency;
    condition.exposureMode = static_cast<std::int16_t>(v.exposureMode);
    condition.exposureRow = static_cast<std::int16_t>(v.exposureRow);
}

} // namespace zy
