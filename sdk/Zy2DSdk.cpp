/*
 * Checks arguments and state for the SDK's calls, then forwards them to the control library or
 * works on the measured data. The usual order is null check, enabled flag, busy state, work.
 * DoMeasurement keeps the instrument condition it started with, and AcquireXyzData later corrects
 * and turns the fetched planes by that copy. GetAreaData and CalculateSpotValue build on it with
 * binning and masking from the data condition, whose binning also sets the image side given to the
 * evaluation areas. Enable has to come before the calls that test the flag, and Disable returns
 * calibration and conditions to their starting state.
 */
#include "sdk/Zy2DSdk.h"

#include "sdk/AreaDataCalculator.h"
#include "sdk/SdkResultCodes.h"
#include "sdk/SdkVersion.h"
#include "shared/ImageGeometry.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cstring>

namespace zy {

namespace {

// Busy flags of the gate: 4 self-diagnosis, 1 finder, 2 measurement.
constexpr int NothingRuns = 7;
// 4 + 2: a running finder does not block the call.
constexpr int NoMeasurementOrDiagnosis = 6;
// Asked alone, so that DoMeasurement can recognise a measurement already under way.
constexpr int MeasurementRuns = 2;

} // namespace

// The data condition holds its defaults from the start, so BinnedSize has a valid binning code
// before a caller sets one. The area buffer is allocated once, for three full planes.
Zy2DSdk::Zy2DSdk(const ControlFunctions& control, std::string productVersion, const Libraries& libraries)
    : control_(control), productVersion_(std::move(productVersion)), dataCondition_(DefaultDataCondition()),
      areaData_(3 * XyzPlaneValues), colour_(libraries.colour) {
    colour_.Load();
    areas_ = std::make_unique<EvaluationAreaManager>(libraries.evalRange);
}

// Both releases are spelled out because members are destroyed in reverse order of declaration:
// left to the language, areas_ would go before colour_.
Zy2DSdk::~Zy2DSdk() {
    // The colour library goes first, then the area manager with the evaluation-range library.
    colour_.Unload();
    areas_.reset();
}

// Full resolution with masking on. Plane 1 is Y, the second slot, so with Y running from 0 to 200
// a pixel whose Y is 10 or less is marked under-range.
SdkDataCondition Zy2DSdk::DefaultDataCondition() {
    SdkDataCondition c{};
    c.dataKind = 1;
    c.binning = 0;
    c.maskOn = 1;
    c.maskPlane = 1;
    c.maskPercent = 5.0;
    return c;
}

// The enabled flag is tested first, so a disabled SDK gives ERR_NOT_ENABLED whatever the control
// library would say. busyFlags names the activities that must not be running; GetAreaBaseData and
// GetAreaData pass 1 for checkConnected, the other callers 0.
int Zy2DSdk::CheckEnabledAndIdle(int busyFlags, int checkConnected) const {
    if (!enabled_) return ERR_NOT_ENABLED;
    return control_.CheckControlCondition(busyFlags, checkConnected);
}

int Zy2DSdk::GetSDKVersion() const {
    return SdkVersion::NumberFromText(productVersion_);
}

// The flag is set before the status update, so the SDK stays enabled when ERR_LENS_TABLE comes
// back. Other failures of that update are reported as RESULT_OK; the caller learns of them through
// later calls, if at all.
int Zy2DSdk::Enable() {
    if (int r = control_.Enable(); r != RESULT_OK) return r;
    enabled_ = true;
    return control_.UpdateInstrumentStatus() == ERR_LENS_TABLE ? ERR_LENS_TABLE : RESULT_OK;
}

// Local state is reset even when the control library reports a failure, and that library's result
// is what the caller gets. The data condition goes back to its defaults before the areas are
// reset, because BinnedSize reads it: the areas are then laid out for a side of 980. The enabled
// flag is cleared after the test that needs it.
int Zy2DSdk::Disable() {
    const int result = control_.Disable();
    userCalibration_.Reset();
    dataCondition_ = DefaultDataCondition();
    if (enabled_ && control_.CheckControlCondition(NothingRuns, 0) == RESULT_OK)
        areas_->ResetEvaluationAreas(BinnedSize());
    areas_->ResetConditions();
    enabled_ = false;
    return result;
}

int Zy2DSdk::SetNotifiedParty(platform::WindowHandle window) {
    if (!enabled_) return ERR_NOT_ENABLED;
    return control_.SetNotifiedParty(window);
}

// A failure returns the control library's code in place of the serial number.
int Zy2DSdk::GetInstrumentSerialNumber(int index) {
    InstrumentProperty property{};
    const int r = control_.GetInstrumentProperty(unsigned(index), &property);
    return r == RESULT_OK ? property.serialNumber : r;
}

int Zy2DSdk::GetInstrumentProperty(int index, InstrumentProperty* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetInstrumentProperty(unsigned(index), out);
}

// The gate and the calibration check apply just when the condition asks for user calibration.
// Refusing an invalid record here keeps AcquireXyzData from being told to apply it later.
int Zy2DSdk::SetInstrumentCondition(const InstrumentCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (condition->userCalibration == 1) {
        if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
        if (UserCalibration::Validate(userCalibration_.StoredRecord()) != RESULT_OK)
            return ERR_USER_CALIBRATION_INVALID;
    }
    return control_.SetInstrumentCondition(condition);
}

int Zy2DSdk::GetInstrumentCondition(InstrumentCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetInstrumentCondition(out);
}

int Zy2DSdk::SetUserCalibrationData(const UserCalibrationData* record) {
    if (record == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return userCalibration_.Set(*record);
}

// The record is validated before the copy, so out is left untouched when there is no valid
// calibration.
int Zy2DSdk::GetUserCalibrationData(UserCalibrationData* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    if (UserCalibration::Validate(userCalibration_.StoredRecord()) != RESULT_OK)
        return ERR_USER_CALIBRATION_INVALID;
    *out = userCalibration_.StoredRecord();
    return RESULT_OK;
}

// Composes one record from the parts and stores it through the same Set as SetUserCalibrationData,
// so both ways in meet the same rules.
int Zy2DSdk::SetUserCalibrationDataParts(std::int16_t kind, const double* red, const double* green,
                                         const double* blue, const double* white) {
    if (red == nullptr || green == nullptr || blue == nullptr || white == nullptr)
        return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return userCalibration_.Set(UserCalibration::Compose(kind, red, green, blue, white));
}

int Zy2DSdk::GetUserCalibrationDataParts(std::int16_t* kind, double* red, double* green, double* blue,
                                         double* white) {
    if (kind == nullptr || red == nullptr || green == nullptr || blue == nullptr || white == nullptr)
        return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    const UserCalibrationData& stored = userCalibration_.StoredRecord();
    if (UserCalibration::Validate(stored) != RESULT_OK) return ERR_USER_CALIBRATION_INVALID;
    *kind = stored.kind;
    // The sizes come from the record's own arrays, so each destination must have room for as many
    // doubles as the matching field.
    std::memcpy(red, stored.red, sizeof stored.red);
    std::memcpy(green, stored.green, sizeof stored.green);
    std::memcpy(blue, stored.blue, sizeof stored.blue);
    std::memcpy(white, stored.white, sizeof stored.white);
    return RESULT_OK;
}

int Zy2DSdk::LoadUserCalibrationData(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    // The path is not read: callers use it to drop the calibration (the program reads its own files).
    userCalibration_.ClearStoredRecord();
    return RESULT_OK;
}

// The path is tested for null and not used further; the result tells whether the stored record is
// valid.
int Zy2DSdk::SaveUserCalibrationData(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    if (UserCalibration::Validate(userCalibration_.StoredRecord()) != RESULT_OK)
        return ERR_USER_CALIBRATION_INVALID;
    return RESULT_OK;
}

int Zy2DSdk::AcceptArgument(const void* argument) {
    return argument == nullptr ? ERR_INVALID_ARGUMENT : RESULT_OK;
}

int Zy2DSdk::SetCalibrationFolderPath(const char* folder) {
    if (folder == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.SetCalibrationFolderPath(folder);
}

int Zy2DSdk::StartInstallCalibrationData(int index, const char* sourceFolder, int* fileCount) {
    if (sourceFolder == nullptr || fileCount == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.InstallCalibrationData(index, sourceFolder, fileCount);
}

int Zy2DSdk::GetInstalledCount(int* copied) {
    if (copied == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetInstallCount(copied);
}

int Zy2DSdk::CheckExposure(int* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.CheckExposure(out);
}

// A running measurement counts as success and is left alone, with its saved condition. Otherwise
// the condition is read before the start but saved after it, so a start that fails leaves
// measured_ describing the previous measurement.
int Zy2DSdk::DoMeasurement() {
    if (control_.CheckControlCondition(MeasurementRuns, 0) == ERR_MEASUREMENT_BUSY) return RESULT_OK;
    InstrumentCondition condition{};
    if (int r = control_.GetInstrumentCondition(&condition); r != RESULT_OK) return r;
    if (int r = control_.DoMeasurement(); r != RESULT_OK) return r;
    // Later condition changes must not change how this measurement is corrected and turned.
    measured_ = condition;
    return RESULT_OK;
}

int Zy2DSdk::LoadDataFile(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.LoadDataFile(path);
}

// dst must hold three full planes, whatever binning is set. Clearing it first means that values
// the control library does not write read as 0 and not as leftovers of an earlier call.
int Zy2DSdk::AcquireXyzData(float* dst) {
    std::fill(dst, dst + 3 * XyzPlaneValues, 0.0f);
    if (int r = control_.GetXYZData(dst); r != RESULT_OK) return r;
    float* X = dst;
    float* Y = dst + XyzPlaneValues;
    float* Z = dst + 2 * XyzPlaneValues;
    // The saved condition decides here, not the current one: switching user calibration on after a
    // measurement does not alter that measurement's data.
    if (measured_.userCalibration == 1)
        for (std::size_t i = 0; i < XyzPlaneValues; ++i)
            userCalibration_.Apply(X[i], Y[i], Z[i]);
    for (float* plane : {X, Y, Z})
        processor_.ReorientXyzData(plane, measured_.rotation);
    return RESULT_OK;
}

int Zy2DSdk::GetAreaBaseData(float* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 1); r != RESULT_OK) return r;
    return AcquireXyzData(out);
}

// Fetches into the SDK's own buffer, so out is not written before the final calculation and stays
// untouched when an earlier step fails.
int Zy2DSdk::GetAreaData(const tagEvalRangeRect* rect, float* out) {
    if (rect == nullptr || out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 1); r != RESULT_OK) return r;
    const tagEvalRangeRect& r = *rect;
    // Edges are first held to 0..979 and then to the binned side. With binning 2 the side is 196,
    // so right = 195 passes and right = 196 is refused. Equal edges are refused too, which makes 2
    // x 2 pixels the smallest area.
    for (int edge : {r.top, r.bottom, r.left, r.right})
        if (edge < 0 || edge > XyzWidth - 1) return ERR_AREA_DATA_RECT;
    const int N = BinnedSize();
    if (r.top >= r.bottom || r.left >= r.right || r.bottom >= N || r.right >= N) return ERR_AREA_DATA_RECT;

    float* xyz = areaData_.data();
    if (int result = AcquireXyzData(xyz); result != RESULT_OK) return result;
    // The order matters. Binning expects full planes; masking takes its threshold from the whole
    // image, so a pixel is treated alike whichever rectangle is asked for; packing comes last
    // because it discards what lies outside.
    processor_.BinXyzData(dataCondition_.binning, xyz);
    XyzProcessor::MaskByThreshold(xyz, dataCondition_);
    XyzProcessor::PackRectangle(dataCondition_.binning, r, xyz);
    // After packing, the values lie together at the start of each slot: left 10, right 19, top 5,
    // bottom 14 give 10 * 10 = 100 pixels.
    const std::size_t pixels = std::size_t(r.right - r.left + 1) * std::size_t(r.bottom - r.top + 1);
    return AreaDataCalculator::Calculate(dataCondition_.dataKind, xyz, pixels, colour_, out);
}

// All fields are checked before the one assignment, so a refused condition leaves the previous one
// in force. The checks also keep the binning and plane codes within the ranges that the processing
// steps act on.
int Zy2DSdk::SetDataCondition(const SdkDataCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (!enabled_) return ERR_NOT_ENABLED;
    const SdkDataCondition& c = *condition;
    if (!(c.maskPercent >= 0.0 && c.maskPercent <= 100.0)) // NaN fails too
        return ERR_DATA_MASK_PERCENT;
    if (c.binning < 0 || c.binning > 2) return ERR_DATA_BINNING;
    if (c.dataKind < 0 || c.dataKind >= AreaDataCalculator::KindCount) return ERR_DATA_KIND;
    if (c.maskOn < 0 || c.maskOn > 1 || c.maskPlane < 0 || c.maskPlane > 2) return ERR_INVALID_ARGUMENT;
    dataCondition_ = c;
    return RESULT_OK;
}

int Zy2DSdk::GetDataCondition(SdkDataCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (!enabled_) return ERR_NOT_ENABLED;
    *out = dataCondition_;
    return RESULT_OK;
}

// The areas are reset for the image side of the current binning, 980, 490 or 196.
int Zy2DSdk::ClearEvaluationArea() {
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    areas_->ResetEvaluationAreas(BinnedSize());
    return RESULT_OK;
}

// The manager is given the current image side along with the condition, since area coordinates
// refer to the binned image.
int Zy2DSdk::SetEvaluationAreaCondition(const SdkAreaCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return areas_->SetAreaCondition(*condition, BinnedSize());
}

int Zy2DSdk::GetEvaluationAreaCondition(SdkAreaCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *out = areas_->AreaCondition();
    return RESULT_OK;
}

int Zy2DSdk::AddEvaluationArea(const tagEvalRangeRect* rect) {
    if (rect == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return areas_->AddArea(*rect);
}

int Zy2DSdk::GetEvaluationAreaCount(int* count) {
    if (count == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *count = areas_->AreaCount();
    return RESULT_OK;
}

int Zy2DSdk::GetEvaluationArea(int index, tagEvalRangeRect* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return areas_->GetArea(index, *out);
}

int Zy2DSdk::SetAlignedSpotCondition(const SdkSpotCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return areas_->SetSpotCondition(*condition);
}

int Zy2DSdk::GetAlignedSpotCondition(SdkSpotCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *out = areas_->SpotCondition();
    return RESULT_OK;
}

// Works in the area manager's own buffer, which is why CalculateSpots is handed just the image
// side. The steps match GetAreaData up to masking; nothing is cut out, because the spots need the
// whole image. The gate here does not ask for a connected instrument.
int Zy2DSdk::CalculateSpotValue() {
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    float* xyz = areas_->WorkBuffer();
    if (int r = AcquireXyzData(xyz); r != RESULT_OK) return r;
    processor_.BinXyzData(dataCondition_.binning, xyz);
    XyzProcessor::MaskByThreshold(xyz, dataCondition_);
    return areas_->CalculateSpots(BinnedSize());
}

// Fetches no image data itself, so CalculateSpotValue has to run first for the values to belong to
// the current measurement.
int Zy2DSdk::GetSpotValue(int row, int column, SpotValue* io) {
    if (io == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return areas_->GetSpotValue(row, column, *io);
}

int Zy2DSdk::GetSpotArea(int row, int column, std::int16_t* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    // Reading a spot's place is allowed while the finder runs.
    if (int r = CheckEnabledAndIdle(NoMeasurementOrDiagnosis, 0); r != RESULT_OK) return r;
    return areas_->GetSpotArea(row, column, out);
}

int Zy2DSdk::GetDiagnosisInformation(DiagnosisInformation* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetDiagnosisInformation(out);
}

int Zy2DSdk::GetDiagnosisDate(DiagnosisDate* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetDiagnosisDate(out);
}

// The image is fetched before the condition is read. If reading the condition fails, out already
// holds the unturned image although an error is returned, so callers should use it on RESULT_OK
// alone.
int Zy2DSdk::GetFinderImage(std::uint16_t* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = control_.GetFinderImage(out); r != RESULT_OK) return r;
    // Turned by the current condition: the finder shows what the instrument sees now.
    InstrumentCondition condition{};
    if (int r = control_.GetInstrumentCondition(&condition); r != RESULT_OK) return r;
    processor_.ReorientFinderImage(out, condition.rotation);
    return RESULT_OK;
}

int Zy2DSdk::GetMaintenanceInformation(int* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.GetMaintenanceInformation(out);
}

// Like the other plain forwards, this leaves the enabled and busy checks to the control library
// and stops just a null pointer here.
int Zy2DSdk::CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return control_.CheckPeriodicalCalibration(out);
}

} // namespace zy
