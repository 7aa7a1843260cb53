/*
 * Takes the SDK calls, checks pointers and state, and passes the work to the instrument-control
 * library, the user calibration, the XYZ processor or the area manager. A refused call returns a
 * result code, and the usual order is null check, then enabled flag and busy state, then the work.
 * Measured data take one path: fetched into a buffer, calibrated and turned by the condition saved
 * when the measurement started, then binned and masked by the current data condition before area
 * values or spots are computed. DoMeasurement therefore comes before the data calls, and the data
 * condition's binning sets the image side that the evaluation areas use.
 */
#include "sdk/SdkEngine.h"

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
// 4 + 2, so the finder's flag 1 is left out; NothingRuns is 4 + 2 + 1.
constexpr int NoMeasurementOrDiagnosis = 6;
constexpr int MeasurementRuns = 2;

} // namespace

// The area buffer is allocated once here at full size, three planes of floats, and reused by
// GetAreaData. The area manager is made in the body, not in the initialiser list, so that the
// colour library is loaded before the evaluation-range library.
SdkEngine::SdkEngine(const ControlFunctions& control, std::string productVersion, const Libraries& libraries)
    : m_control(control), m_productVersion(std::move(productVersion)),
      m_dataCondition(DefaultDataCondition()), m_areaData(3 * XyzPlaneValues), m_color(libraries.color) {
    m_color.Load();
    m_areas = std::make_unique<EvaluationAreaManager>(libraries.evalRange);
}

// Both steps are spelled out because members are destroyed in reverse order of declaration: left
// to itself, m_areas would go before m_color, the opposite of the order wanted here.
SdkEngine::~SdkEngine() {
    // The colour library goes first, then the area manager with the evaluation-range library.
    m_color.Unload();
    m_areas.reset();
}

// The braces zero the whole record first, so a field not set below starts at 0.
SdkDataCondition SdkEngine::DefaultDataCondition() {
    SdkDataCondition c{};
    c.dataKind = 1;
    c.binning = 0;
    c.maskOn = 1;
    c.maskPlane = 1;
    c.maskPercent = 5.0;
    return c;
}

// The SDK's own flag is tested first, so before Enable the answer is ERR_NOT_ENABLED and the
// control library is not asked. Callers pass the busy flags that must be clear, and 1 in
// checkConnected when an instrument must be connected too.
int SdkEngine::CheckEnabledAndIdle(int busyFlags, int checkConnected) const {
    if (!m_enabled) return ERR_NOT_ENABLED;
    return m_control.CheckControlCondition(busyFlags, checkConnected);
}

int SdkEngine::GetSDKVersion() const {
    return SdkVersion::NumberFromText(m_productVersion);
}

// The flag is set before the status update, so a caller that gets ERR_LENS_TABLE still has an
// enabled SDK. Other results of the update are dropped; only a failing Enable of the control
// library leaves the flag as it was.
int SdkEngine::Enable() {
    if (int r = m_control.Enable(); r != RESULT_OK) return r;
    m_enabled = true;
    return m_control.UpdateInstrumentStatus() == ERR_LENS_TABLE ? ERR_LENS_TABLE : RESULT_OK;
}

// The control library's result is kept and returned last, so the SDK's own state is reset even
// when that call fails. The data condition goes back to its default before BinnedSize is read,
// which gives the new area the side for binning 0. m_enabled is cleared at the end because the
// area reset still tests it.
int SdkEngine::Disable() {
    const int result = m_control.Disable();
    m_userCalibration.Reset();
    m_dataCondition = DefaultDataCondition();
    if (m_enabled && m_control.CheckControlCondition(NothingRuns, 0) == RESULT_OK)
        m_areas->ResetEvaluationAreas(BinnedSize());
    m_areas->ResetConditions();
    m_enabled = false;
    return result;
}

int SdkEngine::SetNotifiedParty(platform::WindowHandle window) {
    if (!m_enabled) return ERR_NOT_ENABLED;
    return m_control.SetNotifiedParty(window);
}

// The serial number and an error code come back through the same return value, so callers have to
// tell them apart by value.
int SdkEngine::GetInstrumentSerialNumber(int index) {
    InstrumentProperty property{};
    const int r = m_control.GetInstrumentProperty(unsigned(index), &property);
    return r == RESULT_OK ? property.serialNumber : r;
}

int SdkEngine::GetInstrumentProperty(int index, InstrumentProperty* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetInstrumentProperty(unsigned(index), out);
}

// Only a condition that asks for user calibration is checked here: the SDK must be enabled and
// idle and a valid record already stored, so the calibration has to be set before the condition.
// Other conditions go straight to the control library.
int SdkEngine::SetInstrumentCondition(const InstrumentCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (condition->userCalibration == 1) {
        if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
        if (UserCalibration::Validate(m_userCalibration.StoredRecord()) != RESULT_OK)
            return ERR_USER_CALIBRATION_INVALID;
    }
    return m_control.SetInstrumentCondition(condition);
}

int SdkEngine::GetInstrumentCondition(InstrumentCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetInstrumentCondition(out);
}

int SdkEngine::SetUserCalibrationData(const UserCalibrationData* record) {
    if (record == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_userCalibration.Set(*record);
}

int SdkEngine::GetUserCalibrationData(UserCalibrationData* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    if (UserCalibration::Validate(m_userCalibration.StoredRecord()) != RESULT_OK)
        return ERR_USER_CALIBRATION_INVALID;
    *out = m_userCalibration.StoredRecord();
    return RESULT_OK;
}

// The parts are composed into one record and stored through the same Set as a whole record, so
// both ways follow the same rules.
int SdkEngine::SetUserCalibrationDataParts(std::int16_t kind, const double* red, const double* green,
                                           const double* blue, const double* white) {
    if (red == nullptr || green == nullptr || blue == nullptr || white == nullptr)
        return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_userCalibration.Set(UserCalibration::Compose(kind, red, green, blue, white));
}

// Nothing is written unless the stored record is valid. Each array must have room for as many
// doubles as the matching field of UserCalibrationData, since the copies take their size from the
// record and not from the caller.
int SdkEngine::GetUserCalibrationDataParts(std::int16_t* kind, double* red, double* green, double* blue,
                                           double* white) {
    if (kind == nullptr || red == nullptr || green == nullptr || blue == nullptr || white == nullptr)
        return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    const UserCalibrationData& stored = m_userCalibration.StoredRecord();
    if (UserCalibration::Validate(stored) != RESULT_OK) return ERR_USER_CALIBRATION_INVALID;
    *kind = stored.kind;
    std::memcpy(red, stored.red, sizeof stored.red);
    std::memcpy(green, stored.green, sizeof stored.green);
    std::memcpy(blue, stored.blue, sizeof stored.blue);
    std::memcpy(white, stored.white, sizeof stored.white);
    return RESULT_OK;
}

int SdkEngine::LoadUserCalibrationData(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    // The path is not read: callers use it to drop the calibration (the program reads its own files).
    m_userCalibration.ClearStoredRecord();
    return RESULT_OK;
}

// No file is written: RESULT_OK only says that a path was given and that the stored record is
// valid.
int SdkEngine::SaveUserCalibrationData(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    if (UserCalibration::Validate(m_userCalibration.StoredRecord()) != RESULT_OK)
        return ERR_USER_CALIBRATION_INVALID;
    return RESULT_OK;
}

int SdkEngine::AcceptArgument(const void* argument) {
    return argument == nullptr ? ERR_INVALID_ARGUMENT : RESULT_OK;
}

int SdkEngine::SetCalibrationFolderPath(const char* folder) {
    if (folder == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.SetCalibrationFolderPath(folder);
}

int SdkEngine::StartInstallCalibrationData(int index, const char* sourceFolder, int* fileCount) {
    if (sourceFolder == nullptr || fileCount == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.InstallCalibrationData(index, sourceFolder, fileCount);
}

int SdkEngine::GetInstalledCount(int* copied) {
    if (copied == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetInstallCount(copied);
}

int SdkEngine::CheckExposure(int* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.CheckExposure(out);
}

// If a measurement is already running, the call succeeds without starting another and m_measured
// stays as it is. Otherwise the condition is read before the start but stored only after it
// succeeds, so a failed start leaves the condition of the previous measurement in place.
int SdkEngine::DoMeasurement() {
    if (m_control.CheckControlCondition(MeasurementRuns, 0) == ERR_MEASUREMENT_BUSY) return RESULT_OK;
    InstrumentCondition condition{};
    if (int r = m_control.GetInstrumentCondition(&condition); r != RESULT_OK) return r;
    if (int r = m_control.DoMeasurement(); r != RESULT_OK) return r;
    // Later condition changes must not change how this measurement is corrected and turned.
    m_measured = condition;
    return RESULT_OK;
}

int SdkEngine::LoadDataFile(const char* path) {
    if (path == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.LoadDataFile(path);
}

// The buffer is cleared first, so values the control library does not write read as 0. It holds
// three full planes one after the other, X, Y and Z, and calibration and turning both work in
// place. Before the first measurement m_measured is all zero, so no calibration is applied and the
// rotation code is 0.
int SdkEngine::AcquireXyzData(float* dst) {
    std::fill(dst, dst + 3 * XyzPlaneValues, 0.0f);
    if (int r = m_control.GetXYZData(dst); r != RESULT_OK) return r;
    float* X = dst;
    float* Y = dst + XyzPlaneValues;
    float* Z = dst + 2 * XyzPlaneValues;
    if (m_measured.userCalibration == 1)
        for (std::size_t i = 0; i < XyzPlaneValues; ++i)
            m_userCalibration.Apply(X[i], Y[i], Z[i]);
    for (float* plane : {X, Y, Z})
        m_processor.ReorientXyzData(plane, m_measured.rotation);
    return RESULT_OK;
}

// The caller's buffer must hold all three full planes, 2,881,200 floats. The data condition plays
// no part here: the data are neither binned nor masked.
int SdkEngine::GetAreaBaseData(float* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 1); r != RESULT_OK) return r;
    return AcquireXyzData(out);
}

// Edges are inclusive and given in binned pixels. All checks come before the fetch, so a bad
// rectangle costs no data transfer and leaves out untouched.
int SdkEngine::GetAreaData(const tagEvalRangeRect* rect, float* out) {
    if (rect == nullptr || out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 1); r != RESULT_OK) return r;
    const tagEvalRangeRect& r = *rect;
    for (int edge : {r.top, r.bottom, r.left, r.right})
        if (edge < 0 || edge > XyzWidth - 1) return ERR_AREA_DATA_RECT;
    // The loop above has ruled out negative edges; now the far edges must fit the binned side N.
    // Equal edges are refused, so the smallest rectangle is 2 x 2 pixels.
    const int N = BinnedSize();
    if (r.top >= r.bottom || r.left >= r.right || r.bottom >= N || r.right >= N) return ERR_AREA_DATA_RECT;

    float* xyz = m_areaData.data();
    if (int result = AcquireXyzData(xyz); result != RESULT_OK) return result;
    // Binning comes first because the rectangle is in binned pixels, and masking comes before
    // packing so that it works on the whole image and not just on the rectangle. Each step changes
    // m_areaData in place, which is why the data are fetched again on each call.
    m_processor.BinXyzData(m_dataCondition.binning, xyz);
    XyzProcessor::MaskByThreshold(xyz, m_dataCondition);
    XyzProcessor::PackRectangle(m_dataCondition.binning, r, xyz);
    // The + 1 counts both inclusive edges: left 10, right 19, top 20, bottom 39 gives 10 * 20 =
    // 200 pixels.
    const std::size_t pixels = std::size_t(r.right - r.left + 1) * std::size_t(r.bottom - r.top + 1);
    return AreaDataCalculator::Calculate(m_dataCondition.dataKind, xyz, pixels, m_color, out);
}

// All checks come before the assignment, so a refused condition leaves the old one in force. The
// first failing check decides the code: maskPercent 120 with binning 5 gives
// ERR_DATA_MASK_PERCENT. The percentage is checked even with the mask off. Only the enabled flag
// is needed, and the new values take effect at the next area or spot calculation, without a new
// measurement.
int SdkEngine::SetDataCondition(const SdkDataCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (!m_enabled) return ERR_NOT_ENABLED;
    const SdkDataCondition& c = *condition;
    if (!(c.maskPercent >= 0.0 && c.maskPercent <= 100.0)) // NaN fails too
        return ERR_DATA_MASK_PERCENT;
    if (c.binning < 0 || c.binning > 2) return ERR_DATA_BINNING;
    if (c.dataKind < 0 || c.dataKind >= AreaDataCalculator::KindCount) return ERR_DATA_KIND;
    if (c.maskOn < 0 || c.maskOn > 1 || c.maskPlane < 0 || c.maskPlane > 2) return ERR_INVALID_ARGUMENT;
    m_dataCondition = c;
    return RESULT_OK;
}

int SdkEngine::GetDataCondition(SdkDataCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (!m_enabled) return ERR_NOT_ENABLED;
    *out = m_dataCondition;
    return RESULT_OK;
}

// Clearing does not leave an empty list but the single default area, sized for the current
// binning.
int SdkEngine::ClearEvaluationArea() {
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    m_areas->ResetEvaluationAreas(BinnedSize());
    return RESULT_OK;
}

int SdkEngine::SetEvaluationAreaCondition(const SdkAreaCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_areas->SetAreaCondition(*condition, BinnedSize());
}

int SdkEngine::GetEvaluationAreaCondition(SdkAreaCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *out = m_areas->AreaCondition();
    return RESULT_OK;
}

// The rectangle is in pixels of the binned image, so callers choose the binning through
// SetDataCondition first.
int SdkEngine::AddEvaluationArea(const tagEvalRangeRect* rect) {
    if (rect == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_areas->AddArea(*rect);
}

// The default area is counted, so the answer right after ClearEvaluationArea is 1.
int SdkEngine::GetEvaluationAreaCount(int* count) {
    if (count == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *count = m_areas->AreaCount();
    return RESULT_OK;
}

int SdkEngine::GetEvaluationArea(int index, tagEvalRangeRect* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_areas->GetArea(index, *out);
}

int SdkEngine::SetAlignedSpotCondition(const SdkSpotCondition* condition) {
    if (condition == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_areas->SetSpotCondition(*condition);
}

int SdkEngine::GetAlignedSpotCondition(SdkSpotCondition* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    *out = m_areas->SpotCondition();
    return RESULT_OK;
}

// Works directly in the area manager's buffer, so no copy is needed before CalculateSpots reads
// it. Binning and masking must be done by then, and the side passed on must come from the same
// binning. If the fetch fails, the spot rows of the previous calculation stay, though the buffer
// has been cleared.
int SdkEngine::CalculateSpotValue() {
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    float* xyz = m_areas->WorkBuffer();
    if (int r = AcquireXyzData(xyz); r != RESULT_OK) return r;
    m_processor.BinXyzData(m_dataCondition.binning, xyz);
    XyzProcessor::MaskByThreshold(xyz, m_dataCondition);
    return m_areas->CalculateSpots(BinnedSize());
}

int SdkEngine::GetSpotValue(int row, int column, SpotValue* io) {
    if (io == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = CheckEnabledAndIdle(NothingRuns, 0); r != RESULT_OK) return r;
    return m_areas->GetSpotValue(row, column, *io);
}

// out must have room for four 16-bit values.
int SdkEngine::GetSpotArea(int row, int column, std::int16_t* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    // Reading a spot's place is allowed while the finder runs.
    if (int r = CheckEnabledAndIdle(NoMeasurementOrDiagnosis, 0); r != RESULT_OK) return r;
    return m_areas->GetSpotArea(row, column, out);
}

// As with the other plain forwarders, only the pointer is checked here; whether the call is
// allowed in the present state is left to the control library.
int SdkEngine::GetDiagnosisInformation(DiagnosisInformation* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetDiagnosisInformation(out);
}

int SdkEngine::GetDiagnosisDate(DiagnosisDate* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetDiagnosisDate(out);
}

// The image is turned in place in the caller's buffer. If reading the condition fails, the error
// is returned with the unturned image already in out.
int SdkEngine::GetFinderImage(std::uint16_t* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    if (int r = m_control.GetFinderImage(out); r != RESULT_OK) return r;
    // Turned by the current condition: the finder shows what the instrument sees now.
    InstrumentCondition condition{};
    if (int r = m_control.GetInstrumentCondition(&condition); r != RESULT_OK) return r;
    m_processor.ReorientFinderImage(out, condition.rotation);
    return RESULT_OK;
}

int SdkEngine::GetMaintenanceInformation(int* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.GetMaintenanceInformation(out);
}

int SdkEngine::CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    if (out == nullptr) return ERR_INVALID_ARGUMENT;
    return m_control.CheckPeriodicalCalibration(out);
}

} // namespace zy
