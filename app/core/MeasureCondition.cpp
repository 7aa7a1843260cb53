/*
 * Moves one measurement condition between a MeasureCondition and an Archive, the archive's mode
 * choosing the direction. The stream holds no field names or tags, so the reading half has to take
 * the values in the order and width in which the storing half writes them. Reading checks the
 * version first and then each ranged field as it arrives; a value that fails ends the read with a
 * FileException that names it.
 */
#include "app/core/MeasureCondition.h"

#include "app/core/FileException.h"
#include "shared/archive/Archive.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zy {

namespace {

// Ten significant digits with sign, point and exponent take at most 17 characters, so 32 leave
// room. 2500.5 prints as 2500.5, where std::to_string would give 2500.500000.
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Both limits are allowed: 0..4 takes 0 and 4 and refuses -1 and 5. The field name serves only the
// exception text.
std::int16_t ReadRanged(Archive& ar, const char* field, int lo, int hi) {
    const std::int16_t value = ar.ReadInt16();
    if (value < lo || value > hi)
        throw FileException(std::string("measurement condition: ") + field + " " + std::to_string(value) +
                            " outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return value;
}

// 2 to 999999 and negative numbers are refused.
bool IsAcceptedVersion(std::int32_t version) {
    return version == 0 || version == 1 || version >= 1000000;
}

} // namespace

// Returns 0 for a null condition, with nothing read or written, and 1 once the whole record has
// passed. A refusal while reading comes as an exception, not as 0.
int SerializeMeasureCondition(MeasureCondition* condition, Archive& ar) {
    if (condition == nullptr) return 0;
    if (ar.IsStoring()) {
        const MeasureCondition& c = *condition;
        ar.WriteInt32(MeasureCondition::kWrittenVersion);
        ar.WriteInt16(c.lens);
        ar.WriteInt16(c.focusIndex);
        ar.WriteInt16(c.exposureMode);
        ar.WriteInt16(c.syncMode);
        ar.WriteDouble(c.syncFrequency);
        ar.WriteInt16(c.exposureRow);
        ar.WriteInt16(c.accumulation);
        ar.WriteInt16(c.areaLeft);
        ar.WriteInt16(c.areaTop);
        ar.WriteInt16(c.areaRight);
        ar.WriteInt16(c.areaBottom);
        ar.WriteInt16(c.correctionMode);
        ar.WriteInt16(c.singleFilter);
        ar.WriteInt16(c.filterPair);
        ar.WriteInt16(c.userCalibration);
        ar.WriteString(c.userCalibrationFile);
        ar.WriteInt16(c.conditionWord);
        ar.WriteString(c.conditionText);
        ar.WriteInt16(c.rotation);
        return 1;
    }

    // Read into a copy so that a refused file leaves the caller's record whole.
    MeasureCondition c = *condition;
    c.version = ar.ReadInt32();
    if (!IsAcceptedVersion(c.version))
        throw FileException("measurement condition: version " + std::to_string(c.version) + " refused");
    c.lens = ReadRanged(ar, "lens", 0, 4);
    c.focusIndex = ReadRanged(ar, "focus index", 0, 11);
    c.exposureMode = ReadRanged(ar, "exposure mode", 0, 2);
    c.syncMode = ReadRanged(ar, "sync mode", 0, 1);
    c.syncFrequency = ar.ReadDouble();
    // A frequency within 0.00001 of zero passes whatever IsSyncFrequency says of it, and is kept
    // as read: 0.000005 is not rounded to 0.
    if (!(IsSyncFrequency(c.syncFrequency) || std::fabs(c.syncFrequency) < 0.00001))
        throw FileException("measurement condition: sync frequency " + NumberText(c.syncFrequency) +
                            " outside 4..2000");
    c.exposureRow = ReadRanged(ar, "exposure row", 0, 20);
    c.accumulation = ReadRanged(ar, "accumulation count", 1, 256);
    c.areaLeft = ReadRanged(ar, "area left", 0, 979);
    c.areaTop = ReadRanged(ar, "area top", 0, 979);
    c.areaRight = ReadRanged(ar, "area right", 0, 979);
    c.areaBottom = ReadRanged(ar, "area bottom", 0, 979);
    c.correctionMode = ReadRanged(ar, "correction mode", 0, 2);
    c.singleFilter = ReadRanged(ar, "single-filter flag", 0, 1);
    c.filterPair = ReadRanged(ar, "filter pair", 0, 2);
    c.userCalibration = ReadRanged(ar, "user-calibration flag", 0, 1);
    c.userCalibrationFile = ar.ReadString();
    c.conditionWord = ar.ReadInt16();
    c.conditionText = ar.ReadString();
    c.rotation = ReadRanged(ar, "rotation code", 0, 3);
    *condition = std::move(c);
    return 1;
}

} // namespace zy
