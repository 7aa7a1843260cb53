/*
 * Copies, resets and converts the measurement, calibration and gamut records, and hands them to a
 * UserCalibrationTarget. BuildInstrumentCondition chooses between a plain calibration and a gamut
 * set by the calibration file's extension, while the Apply functions take one kind directly. Each
 * of these paths clears the target's old gamut set before it applies anything. The gamut copies
 * build on one another, from CopyColorGamut through AddColorGamut to CopyColorGamutSet, so a count
 * that disagrees with its list is refused at each level.
 */
#include "app/core/RecordHelpers.h"

#include "app/core/UserCalibrationTarget.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"

#include <cstring>

namespace zy {

namespace {

// Zero is success for the functions returning these codes. CopyUserCalibData and
// ConvertUserCalibData work the other way round: 1 means done and 0 means a null argument.
constexpr int kRecordOk = 0;
constexpr int kRecordFailed = 7;
constexpr int kPlaneSize = XyzWidth;

// Measured and reference values alternate, in the order lv, x, y; group must have room for six
// doubles.
void FillGroup(double* group, const UserCalibData::Color& color) {
    group[0] = color.measured.lv;
    group[1] = color.reference.lv;
    group[2] = color.measured.x;
    group[3] = color.reference.x;
    group[4] = color.measured.y;
    group[5] = color.reference.y;
}

// The comparison is exact, so "set.CCL" does not count as a gamut list.
bool IsGamutListFile(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    return dot != std::u16string::npos && path.compare(dot, std::u16string::npos, u".ccl") == 0;
}

} // namespace

void CopyMeasureCondition(const MeasureCondition* source, MeasureCondition* destination) {
    if (source == nullptr || destination == nullptr) return;
    *destination = *source;
}

// The unsigned casts keep the bit pattern: a lens of -1 arrives as 65535. Note that correctionMode
// is what fills smearMode.
void FillInstrumentCondition(const MeasureCondition& c, InstrumentCondition& out) {
    out.lens = static_cast<std::uint16_t>(c.lens);
    out.focusIndex = c.focusIndex;
    out.exposureMode = c.exposureMode;
    out.syncMode = c.syncMode;
    out.syncFrequency = c.syncFrequency;
    out.exposureRow = c.exposureRow;
    out.accumulation = static_cast<std::uint16_t>(c.accumulation);
    out.areaLeft = c.areaLeft;
    out.areaTop = c.areaTop;
    out.areaRight = c.areaRight;
    out.areaBottom = c.areaBottom;
    out.singleFilter = c.singleFilter;
    out.filterPair = c.filterPair;
    out.smearMode = c.correctionMode;
    out.userCalibration = c.userCalibration;
    out.rotation = c.rotation;
}

// out is filled in every case, even when an error is returned. With applyFlag other than 1 the
// target is left alone. On the gamut path condition is changed as well, so a caller that needs its
// userCalibration flag afterwards must keep a copy.
int BuildInstrumentCondition(MeasureCondition& condition, const UserCalibData* settingsCalibration,
                             const ColorGamutSet* settingsGamuts, InstrumentCondition& out, int applyFlag,
                             UserCalibrationTarget& target) {
    FillInstrumentCondition(condition, out);
    if (applyFlag != 1) return RESULT_OK;
    // Cleared before any check, so a calibration that is switched off or refused does not leave
    // the previous gamut set in force.
    target.ClearGamutSet();
    if (condition.userCalibration != 1) return RESULT_OK;
    if (!IsGamutListFile(condition.userCalibrationFile)) {
        UserCalibrationData sdk{};
        if (settingsCalibration != nullptr)
            BuildSdkUserCalibration(sdk, *settingsCalibration);
        else
            return ERR_INVALID_ARGUMENT;
        return target.SetUserCalibrationData(sdk);
    }
    // The gamut correction is the program's own; the SDK library must not apply a matrix too.
    condition.userCalibration = 0;
    // out was filled before the flag in condition was dropped, so its copy has to be cleared
    // separately.
    out.userCalibration = 0;
    if (settingsGamuts == nullptr) return ERR_INVALID_ARGUMENT;
    const int checked = target.CheckGamutSet(*settingsGamuts);
    if (checked != RESULT_OK) return checked;
    target.SetGamutSet(*settingsGamuts);
    return target.ComputeGamutFactors();
}

int CopyUserCalibData(const UserCalibData* source, UserCalibData* destination) {
    if (source == nullptr || destination == nullptr) return 0;
    *destination = *source;
    return 1;
}

void ResetUserCalibData(UserCalibData* data) {
    if (data != nullptr) *data = UserCalibData{};
}

UserCalibrationData& BuildSdkUserCalibration(UserCalibrationData& out, const UserCalibData& data) {
    out.kind = data.type;
    FillGroup(out.red, data.red);
    FillGroup(out.green, data.green);
    FillGroup(out.blue, data.blue);
    FillGroup(out.white, data.white);
    return out;
}

int ConvertUserCalibData(UserCalibrationData* out, const UserCalibData* data) {
    if (out == nullptr || data == nullptr) return 0;
    BuildSdkUserCalibration(*out, *data);
    return 1;
}

// Only the first gamut's calibration is used. With an empty set the colour groups keep whatever
// the caller had in out.
UserCalibrationData& BuildSdkGamutCalibration(UserCalibrationData& out, const ColorGamutSet& set) {
    if (!set.gamuts.empty()) BuildSdkUserCalibration(out, set.gamuts.front().calibration);
    // Set last, because BuildSdkUserCalibration overwrites kind with the record's own type.
    out.kind = 1;
    return out;
}

// Null data still clears the target's gamut set before the failure is returned.
int ApplyUserCalibData(const UserCalibData* data, UserCalibrationTarget& target) {
    target.ClearGamutSet();
    if (data == nullptr) return kRecordFailed;
    UserCalibrationData sdk{};
    return target.SetUserCalibrationData(BuildSdkUserCalibration(sdk, *data)) == RESULT_OK ? kRecordOk
                                                                                           : kRecordFailed;
}

int ApplyColorGamutSet(const ColorGamutSet* set, UserCalibrationTarget& target) {
    target.ClearGamutSet();
    // The set is checked before it is handed over, so a refused one never reaches SetGamutSet.
    if (set == nullptr || target.CheckGamutSet(*set) != RESULT_OK) return kRecordFailed;
    if (target.SetGamutSet(*set) != RESULT_OK || target.ComputeGamutFactors() != RESULT_OK)
        return kRecordFailed;
    return kRecordOk;
}

void ClearColorGamutSet(ColorGamutSet* set) {
    if (set != nullptr) *set = ColorGamutSet{};
}

// The name is left as it was; CopyColorGamut assigns it separately.
int ClearColorGamut(tagColorGamut* gamut) {
    if (gamut == nullptr) return kRecordFailed;
    gamut->points.clear();
    gamut->pointCount = 0;
    gamut->calibration = UserCalibData{};
    gamut->calibration.type = UserCalibData::ColorGamut;
    return kRecordOk;
}

int CopyColorGamut(tagColorGamut* destination, const tagColorGamut* source) {
    if (destination == nullptr || source == nullptr) return kRecordFailed;
    if (source->pointCount < 0 || static_cast<std::size_t>(source->pointCount) != source->points.size())
        return kRecordFailed;
    // Must come before the clearing below, which would empty the source when both pointers are the
    // same.
    if (destination == source) return kRecordOk;
    ClearColorGamut(destination);
    destination->name = source->name;
    destination->pointCount = source->pointCount;
    destination->points = source->points;
    destination->calibration = source->calibration;
    return kRecordOk;
}

// The gamut is copied before the set is touched, so a refused one changes nothing. It also allows
// a gamut that lives in this very set, since push_back may move the list's storage.
int AddColorGamut(ColorGamutSet* set, const tagColorGamut* gamut) {
    if (set == nullptr) return kRecordFailed;
    tagColorGamut copy;
    if (CopyColorGamut(&copy, gamut) != kRecordOk) return kRecordFailed;
    set->gamuts.push_back(std::move(copy));
    ++set->gamutCount;
    return kRecordOk;
}

// A null argument or a wrong gamutCount leaves the destination unchanged, but a bad gamut inside
// the set empties it.
int CopyColorGamutSet(const ColorGamutSet* source, ColorGamutSet* destination) {
    if (source == nullptr || destination == nullptr) return kRecordFailed;
    if (source->gamutCount < 0 || static_cast<std::size_t>(source->gamutCount) != source->gamuts.size())
        return kRecordFailed;
    if (source == destination) return kRecordOk;
    // gamutCount is not copied here, because AddColorGamut raises it with each gamut added.
    ColorGamutSet copy;
    copy.version = source->version;
    copy.name = source->name;
    for (const tagColorGamut& gamut : source->gamuts) {
        if (AddColorGamut(&copy, &gamut) != kRecordOk) {
            // Never a half-copied set.
            ClearColorGamutSet(destination);
            return kRecordFailed;
        }
    }
    *destination = std::move(copy);
    return kRecordOk;
}

// Repeats each source value as an n by n block. With size at half of kPlaneSize, n is 2 and the
// value at row 1, column 3 fills rows 2 to 3, columns 6 to 7. If size does not divide kPlaneSize
// evenly, the remaining rows and columns keep their old contents. A size out of range or a span
// too short returns without writing.
void EnlargePlane(std::span<const float> source, std::span<float> destination, int size) {
    if (size < 1 || size > kPlaneSize) return;
    const std::size_t n = static_cast<std::size_t>(kPlaneSize / size);
    const std::size_t count = static_cast<std::size_t>(size);
    if (source.size() < count * count || destination.size() < std::size_t(kPlaneSize) * kPlaneSize) return;
    for (std::size_t r = 0; r < count; ++r) {
        for (std::size_t i = 0; i < n; ++i) {
            float* row = destination.data() + (n * r + i) * kPlaneSize;
            for (std::size_t c = 0; c < count; ++c) {
                const float value = source[r * count + c];
                for (std::size_t j = 0; j < n; ++j)
                    row[n * c + j] = value;
            }
        }
    }
}

} // namespace zy
