// The library's exported entry points over the one module object.
#include "instrument_control/Zy2DControlExports.h"
#include "sdk/SdkEngine.h"
#include "sdk/Zy2DSDK.h"

using zy::SdkEngine;

namespace {

// The entries are matched to the table by position, not by name, so their order has to follow the
// order ControlFunctions declares. Two entries with the same signature, such as Zy2D_Enable and
// Zy2D_Disable if their types agree, could be swapped without a compile error and would then call
// the wrong function.
zy::ControlFunctions LinkedControl() {
    return zy::ControlFunctions{
        Zy2D_Enable,
        Zy2D_Disable,
        Zy2D_SetNotifiedParty,
        Zy2D_SetCalibrationFolderPath,
        Zy2D_InstallCalibrationData,
        Zy2D_GetInstallCount,
        Zy2D_CalibInstallCancel,
        Zy2D_ConnectInstrument,
        Zy2D_DisConnectInstrument,
        Zy2D_IsConnectInstrument,
        Zy2D_GetInstrumentCount,
        Zy2D_GetInstrumentProperty,
        Zy2D_UpdateInstrumentStatus,
        Zy2D_SetInstrumentCondition,
        Zy2D_GetInstrumentCondition,
        Zy2D_CheckExposure,
        Zy2D_DoMeasurement,
        Zy2D_PollingMeasurement,
        Zy2D_StopMeasurement,
        Zy2D_GetXYZData,
        Zy2D_LoadDataFile,
        Zy2D_GetPollingStatus,
        Zy2D_DiagnosisInstrument,
        Zy2D_PollingDiagnosis,
        Zy2D_StopDiagnosis,
        Zy2D_GetDiagnosisInformation,
        Zy2D_CreateDarkCountTable,
        Zy2D_GetIsRefreshDarkCount,
        Zy2D_StartFinder,
        Zy2D_StopFinder,
        Zy2D_GetFinderImage,
        Zy2D_GetMaintenanceInformation,
        Zy2D_CheckPeriodicalCalibration,
        Zy2D_CheckControlCondition,
        Zy2D_GetDiagnosisDate,
    };
}

// Made when the library is loaded (it binds the colour and evaluation-range libraries then) and
// destroyed when it is unloaded. The product version comes from the build: there is no version
// resource in a shared object here.
SdkEngine sdk(LinkedControl(), ZY2DSDK_PRODUCT_VERSION);

} // namespace

// The number comes from the version text handed over when the module object was made.
// Zy2DSdk::GetSDKVersion has no enabled check, so it answers before Enable as well.
ZY2DSDK_API int Zy2DSDK_GetSDKVersion() {
    return sdk.GetSDKVersion();
}
// A result other than RESULT_OK does not always mean that the SDK stayed disabled: Zy2DSdk::Enable
// sets its flag before it reports ERR_LENS_TABLE.
ZY2DSDK_API int Zy2DSDK_Enable() {
    return sdk.Enable();
}
// In Zy2DSdk this also drops the user calibration and puts the data condition back to its
// defaults, so callers have to set both again after the next Enable.
ZY2DSDK_API int Zy2DSDK_Disable() {
    return sdk.Disable();
}
ZY2DSDK_API int Zy2DSDK_SetNotifiedParty(platform::WindowHandle window) {
    return sdk.SetNotifiedParty(window);
}

ZY2DSDK_API int Zy2DSDK_ConnectInstrument(int index) {
    return sdk.ConnectInstrument(index);
}
ZY2DSDK_API int Zy2DSDK_DisconnectInstrument() {
    return sdk.DisconnectInstrument();
}
ZY2DSDK_API int Zy2DSDK_IsConnectInstrument() {
    return sdk.IsConnectInstrument();
}
ZY2DSDK_API int Zy2DSDK_GetInstrumentCount() {
    return sdk.GetInstrumentCount();
}
// Serial number and error code share the one return value, so a caller has to tell them apart by
// value.
ZY2DSDK_API int Zy2DSDK_GetInstrumentSerialNumber(int index) {
    return sdk.GetInstrumentSerialNumber(index);
}
ZY2DSDK_API int Zy2DSDK_GetInstrumentProperty(int index, InstrumentProperty* out) {
    return sdk.GetInstrumentProperty(index, out);
}
ZY2DSDK_API int Zy2DSDK_UpdateInstrumentList() {
    return sdk.UpdateInstrumentList();
}
// A condition with userCalibration 1 needs a valid calibration record stored beforehand; Zy2DSdk
// refuses it otherwise.
ZY2DSDK_API int Zy2DSDK_SetInstrumentCondition(const InstrumentCondition* condition) {
    return sdk.SetInstrumentCondition(condition);
}
ZY2DSDK_API int Zy2DSDK_GetInstrumentCondition(InstrumentCondition* out) {
    return sdk.GetInstrumentCondition(out);
}

// Pointers are passed on as they come throughout these exports; the null checks belong to the
// methods behind them.
ZY2DSDK_API int Zy2DSDK_SetUserCalibrationData(const UserCalibrationData* record) {
    return sdk.SetUserCalibrationData(record);
}
ZY2DSDK_API int Zy2DSDK_GetUserCalibrationData(UserCalibrationData* out) {
    return sdk.GetUserCalibrationData(out);
}
// The _l pair carries the same record as the two exports above, split into a kind and four arrays,
// for callers that do not use the struct.
ZY2DSDK_API int Zy2DSDK_SetUserCalibrationData_l(std::int16_t kind, const double* red, const double* green,
                                                 const double* blue, const double* white) {
    return sdk.SetUserCalibrationDataParts(kind, red, green, blue, white);
}
ZY2DSDK_API int Zy2DSDK_GetUserCalibrationData_l(std::int16_t* kind, double* red, double* green, double* blue,
                                                 double* white) {
    return sdk.GetUserCalibrationDataParts(kind, red, green, blue, white);
}
// Zy2DSdk clears the stored calibration here and does not open the path.
ZY2DSDK_API int Zy2DSDK_LoadUserCalibrationData(const char* path) {
    return sdk.LoadUserCalibrationData(path);
}
ZY2DSDK_API int Zy2DSDK_SaveUserCalibrationData(const char* path) {
    return sdk.SaveUserCalibrationData(path);
}
// AcceptArgument is static, so this export and the two after it neither read nor change the module
// object.
ZY2DSDK_API int Zy2DSDK_LoadInstrumentCondition(const char* path) {
    return SdkEngine::AcceptArgument(path);
}
ZY2DSDK_API int Zy2DSDK_SaveInstrumentCondition(const char* path) {
    return SdkEngine::AcceptArgument(path);
}
ZY2DSDK_API int Zy2DSDK_SetAreaBaseData(const float* xyz) {
    return SdkEngine::AcceptArgument(xyz);
}

ZY2DSDK_API int Zy2DSDK_SetCalibrationFolderPath(const char* folder) {
    return sdk.SetCalibrationFolderPath(folder);
}
// This call, GetInstalledCount and StopInstall belong together: in Zy2DSdk they forward to the
// control library's InstallCalibrationData, GetInstallCount and CalibInstallCancel.
ZY2DSDK_API int Zy2DSDK_StartInstallCalibrationData(int index, const char* sourceFolder, int* fileCount) {
    return sdk.StartInstallCalibrationData(index, sourceFolder, fileCount);
}
ZY2DSDK_API int Zy2DSDK_GetInstalledCount(int* copied) {
    return sdk.GetInstalledCount(copied);
}
ZY2DSDK_API int Zy2DSDK_StopInstall() {
    return sdk.StopInstall();
}
ZY2DSDK_API int Zy2DSDK_CheckExposure(int* out) {
    return sdk.CheckExposure(out);
}

// Zy2DSdk::DoMeasurement answers RESULT_OK when a measurement is already running, so success does
// not prove that this call started a new one.
ZY2DSDK_API int Zy2DSDK_DoMeasurement() {
    return sdk.DoMeasurement();
}
ZY2DSDK_API int Zy2DSDK_PollingMeasurement() {
    return sdk.PollingMeasurement();
}
ZY2DSDK_API int Zy2DSDK_StopMeasurement() {
    return sdk.StopMeasurement();
}
// Unlike the other exports this one returns a pointer, not a result code. Nothing is allocated
// here, so the caller has nothing to free on this layer's account.
ZY2DSDK_API PollingStatus* Zy2DSDK_GetPollingStatus() {
    return sdk.GetPollingStatus();
}
ZY2DSDK_API int Zy2DSDK_LoadDataFile(const char* path) {
    return sdk.LoadDataFile(path);
}

// The buffer must take three full planes of 960,400 floats, whatever binning is set, because
// binning and masking are not applied to this output.
ZY2DSDK_API int Zy2DSDK_GetAreaBaseData(float* out) {
    return sdk.GetAreaBaseData(out);
}
// The rectangle is given in pixels of the binned image, so the same rectangle covers a different
// part of the scene after the binning changes.
ZY2DSDK_API int Zy2DSDK_GetAreaData(const tagEvalRangeRect* rect, float* out) {
    return sdk.GetAreaData(rect, out);
}
// The condition steers GetAreaData and CalculateSpotValue when they run; storing it recalculates
// nothing.
ZY2DSDK_API int Zy2DSDK_SetDataCondition(const SdkDataCondition* condition) {
    return sdk.SetDataCondition(condition);
}
ZY2DSDK_API int Zy2DSDK_GetDataCondition(SdkDataCondition* out) {
    return sdk.GetDataCondition(out);
}

ZY2DSDK_API int Zy2DSDK_ClearEvaluationArea() {
    return sdk.ClearEvaluationArea();
}
ZY2DSDK_API int Zy2DSDK_SetEvaluationAreaCondition(const SdkAreaCondition* condition) {
    return sdk.SetEvaluationAreaCondition(condition);
}
ZY2DSDK_API int Zy2DSDK_GetEvaluationAreaCondition(SdkAreaCondition* out) {
    return sdk.GetEvaluationAreaCondition(out);
}
ZY2DSDK_API int Zy2DSDK_AddEvaluationArea(const tagEvalRangeRect* rect) {
    return sdk.AddEvaluationArea(rect);
}
ZY2DSDK_API int Zy2DSDK_GetEvaluationAreaCount(int* count) {
    return sdk.GetEvaluationAreaCount(count);
}
ZY2DSDK_API int Zy2DSDK_GetEvaluationArea(int index, tagEvalRangeRect* out) {
    return sdk.GetEvaluationArea(index, out);
}
ZY2DSDK_API int Zy2DSDK_SetAlignedSpotCondition(const SdkSpotCondition* condition) {
    return sdk.SetAlignedSpotCondition(condition);
}
ZY2DSDK_API int Zy2DSDK_GetAlignedSpotCondition(SdkSpotCondition* out) {
    return sdk.GetAlignedSpotCondition(out);
}
// Data is fetched, binned and masked in this call. Run it again after a new measurement or a
// changed data condition, before reading values with GetSpotValue.
ZY2DSDK_API int Zy2DSDK_CalculateSpotValue() {
    return sdk.CalculateSpotValue();
}
ZY2DSDK_API int Zy2DSDK_GetSpotValue(int row, int column, SpotValue* io) {
    return sdk.GetSpotValue(row, column, io);
}
ZY2DSDK_API int Zy2DSDK_GetSpotArea(int row, int column, std::int16_t* out) {
    return sdk.GetSpotArea(row, column, out);
}

// The three diagnosis controls go straight to the control library in Zy2DSdk, without a check of
// the SDK's own enabled flag.
ZY2DSDK_API int Zy2DSDK_DiagnosisInstrument() {
    return sdk.DiagnosisInstrument();
}
ZY2DSDK_API int Zy2DSDK_PollingDiagnosis() {
    return sdk.PollingDiagnosis();
}
ZY2DSDK_API int Zy2DSDK_StopDiagnosis() {
    return sdk.StopDiagnosis();
}
ZY2DSDK_API int Zy2DSDK_GetDiagnosisInformation(DiagnosisInformation* out) {
    return sdk.GetDiagnosisInformation(out);
}
ZY2DSDK_API int Zy2DSDK_GetDiagnosisDate(DiagnosisDate* out) {
    return sdk.GetDiagnosisDate(out);
}
ZY2DSDK_API int Zy2DSDK_CreateDarkCountTable() {
    return sdk.CreateDarkCountTable();
}
ZY2DSDK_API int Zy2DSDK_GetIsRefreshDarkCount() {
    return sdk.GetIsRefreshDarkCount();
}
ZY2DSDK_API int Zy2DSDK_StartFinder() {
    return sdk.StartFinder();
}
ZY2DSDK_API int Zy2DSDK_StopFinder() {
    return sdk.StopFinder();
}
// The image is turned in the caller's buffer, by the rotation of the current instrument condition
// and not that of the last measurement.
ZY2DSDK_API int Zy2DSDK_GetFinderImage(std::uint16_t* out) {
    return sdk.GetFinderImage(out);
}
ZY2DSDK_API int Zy2DSDK_GetMaintenanceInformation(int* out) {
    return sdk.GetMaintenanceInformation(out);
}
ZY2DSDK_API int Zy2DSDK_CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    return sdk.CheckPeriodicalCalibration(out);
}
