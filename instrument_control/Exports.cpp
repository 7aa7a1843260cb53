// The exported functions: each one reaches the controller of the library's application object.
#include "instrument_control/ExportBoundary.h"
#include "instrument_control/Zy2DControlApp.h"
#include "instrument_control/Zy2DControlExports.h"
#include "shared/ResultCodes.h"

namespace zy {
namespace {
// Constructed and destroyed outside any Guarded call, so an exception from either would not be
// turned into a result code.
Zy2DControlApp g_app; // lives from load to unload of the library
} // namespace

// The console entry point uses this object too, so its commands act on the same controller, and
// thus the same instrument, as the exports below.
Zy2DControlApp& TheApp() {
    return g_app;
}
} // namespace zy

namespace {
// The guarded exports call this inside their lambda, not before it, so an exception while reaching
// the controller is also caught.
zy::InstrumentController& Controller() {
    return zy::TheApp().Controller();
}
} // namespace

// The guarded exports share this pattern: the controller method of the same name runs, its return
// value passes through unchanged, and an exception becomes the failure code given first.
int Zy2D_Enable() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().Enable(); });
}
int Zy2D_Disable() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().Disable(); });
}
int Zy2D_SetNotifiedParty(platform::WindowHandle window) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().SetNotifiedParty(window); });
}
// Pointers go to the controller as received; this layer tests no arguments.
int Zy2D_SetCalibrationFolderPath(const char* folder) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().SetCalibrationFolderPath(folder); });
}
// Capturing the parameters by reference is enough here, since Guarded runs the lambda before it
// returns and keeps no copy.
int Zy2D_InstallCalibrationData(int instrumentIndex, const char* sourceFolder, int* fileCount) {
    return zy::Guarded(zy::RESULT_FAILED, [&] {
        return Controller().InstallCalibrationData(instrumentIndex, sourceFolder, fileCount);
    });
}
int Zy2D_GetInstallCount(int* copied) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetInstallCount(copied); });
}
int Zy2D_CalibInstallCancel() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().CalibInstallCancel(); });
}
int Zy2D_ConnectInstrument(int index) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().ConnectInstrument(index); });
}
int Zy2D_DisConnectInstrument() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().DisConnectInstrument(); });
}
// RESULT_FAILED is -1, which a plain truth test would take for yes, so callers must compare the
// value.
int Zy2D_IsConnectInstrument() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().IsConnectInstrument(); });
}
// A negative answer is a failure code and must not be used as a loop bound or array size.
int Zy2D_GetInstrumentCount() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetInstrumentCount(); });
}
// The index is unsigned here, unlike in Zy2D_ConnectInstrument: a caller's -1 arrives as a very
// large number, not as a negative one.
int Zy2D_GetInstrumentProperty(unsigned int index, InstrumentProperty* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetInstrumentProperty(index, out); });
}
int Zy2D_UpdateInstrumentStatus() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().UpdateInstrumentStatus(); });
}
int Zy2D_SetInstrumentCondition(const InstrumentCondition* condition) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().SetInstrumentCondition(condition); });
}
int Zy2D_GetInstrumentCondition(InstrumentCondition* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetInstrumentCondition(out); });
}
int Zy2D_CheckExposure(int* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().CheckExposure(out); });
}
// Guarded covers only this call on the caller's thread; an exception on the acquisition thread
// would not arrive here.
int Zy2D_DoMeasurement() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().DoMeasurement(); });
}
// After an exception the answer is -1, which lies in the same negative range as the failure codes
// of the measurement state word.
int Zy2D_PollingMeasurement() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().PollingMeasurement(); });
}
int Zy2D_StopMeasurement() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().StopMeasurement(); });
}
// No size is passed, so the caller must provide room for everything the controller writes.
int Zy2D_GetXYZData(float* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetXYZData(out); });
}
// An exception gives 0 here, where the other guarded exports give RESULT_FAILED, so a caller's
// failure test must allow for 0.
int Zy2D_LoadDataFile(const char* path) {
    return zy::Guarded(0, [&] { return Controller().LoadDataFile(path); });
}
PollingStatus* Zy2D_GetPollingStatus() {
    return Controller().GetPollingStatus();
}
int Zy2D_DiagnosisInstrument() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().DiagnosisInstrument(); });
}
int Zy2D_PollingDiagnosis() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().PollingDiagnosis(); });
}
int Zy2D_StopDiagnosis() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().StopDiagnosis(); });
}
// An exception can leave the structure partly filled; its contents count only when the returned
// code reports success.
int Zy2D_GetDiagnosisInformation(DiagnosisInformation* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetDiagnosisInformation(out); });
}
int Zy2D_CreateDarkCountTable() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().CreateDarkCountTable(); });
}
int Zy2D_GetIsRefreshDarkCount() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetIsRefreshDarkCount(); });
}
int Zy2D_StartFinder() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().StartFinder(); });
}
int Zy2D_StopFinder() {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().StopFinder(); });
}
// As with the XYZ data, the buffer's length is not passed and has to be agreed beforehand.
int Zy2D_GetFinderImage(std::uint16_t* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetFinderImage(out); });
}
int Zy2D_GetMaintenanceInformation(int* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetMaintenanceInformation(out); });
}
int Zy2D_CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().CheckPeriodicalCalibration(out); });
}
int Zy2D_CheckControlCondition(int flags, int checkConnected) {
    return zy::Guarded(zy::RESULT_FAILED,
                       [&] { return Controller().CheckControlCondition(flags, checkConnected); });
}
int Zy2D_GetDiagnosisDate(DiagnosisDate* out) {
    return zy::Guarded(zy::RESULT_FAILED, [&] { return Controller().GetDiagnosisDate(out); });
}
