// The exported functions: each one reaches the controller of the library's application object.
#include "instrument_control/Zy2DControlApp.h"
#include "instrument_control/Zy2DControlExports.h"

namespace zy {
namespace {
Zy2DControlApp g_app; // lives from load to unload of the library
} // namespace

Zy2DControlApp& TheApp() {
    return g_app;
}
} // namespace zy

namespace {
zy::InstrumentController& Controller() {
    return zy::TheApp().Controller();
}
} // namespace

int Zy2D_Enable() {
    return Controller().Enable();
}
int Zy2D_Disable() {
    return Controller().Disable();
}
int Zy2D_SetNotifiedParty(platform::WindowHandle window) {
    return Controller().SetNotifiedParty(window);
}
int Zy2D_SetCalibrationFolderPath(const char* folder) {
    return Controller().SetCalibrationFolderPath(folder);
}
int Zy2D_InstallCalibrationData(int instrumentIndex, const char* sourceFolder, int* fileCount) {
    return Controller().InstallCalibrationData(instrumentIndex, sourceFolder, fileCount);
}
int Zy2D_GetInstallCount(int* copied) {
    return Controller().GetInstallCount(copied);
}
int Zy2D_CalibInstallCancel() {
    return Controller().CalibInstallCancel();
}
int Zy2D_ConnectInstrument(int index) {
    return Controller().ConnectInstrument(index);
}
int Zy2D_DisConnectInstrument() {
    return Controller().DisConnectInstrument();
}
int Zy2D_IsConnectInstrument() {
    return Controller().IsConnectInstrument();
}
int Zy2D_GetInstrumentCount() {
    return Controller().GetInstrumentCount();
}
int Zy2D_GetInstrumentProperty(unsigned int index, InstrumentProperty* out) {
    return Controller().GetInstrumentProperty(index, out);
}
int Zy2D_UpdateInstrumentStatus() {
    return Controller().UpdateInstrumentStatus();
}
int Zy2D_SetInstrumentCondition(const InstrumentCondition* condition) {
    return Controller().SetInstrumentCondition(condition);
}
int Zy2D_GetInstrumentCondition(InstrumentCondition* out) {
    return Controller().GetInstrumentCondition(out);
}
int Zy2D_CheckExposure(int* out) {
    return Controller().CheckExposure(out);
}
int Zy2D_DoMeasurement() {
    return Controller().DoMeasurement();
}
int Zy2D_PollingMeasurement() {
    return Controller().PollingMeasurement();
}
int Zy2D_StopMeasurement() {
    return Controller().StopMeasurement();
}
int Zy2D_GetXYZData(float* out) {
    return Controller().GetXYZData(out);
}
int Zy2D_LoadDataFile(const char* path) {
    return Controller().LoadDataFile(path);
}
PollingStatus* Zy2D_GetPollingStatus() {
    return Controller().GetPollingStatus();
}
int Zy2D_DiagnosisInstrument() {
    return Controller().DiagnosisInstrument();
}
int Zy2D_PollingDiagnosis() {
    return Controller().PollingDiagnosis();
}
int Zy2D_StopDiagnosis() {
    return Controller().StopDiagnosis();
}
int Zy2D_GetDiagnosisInformation(DiagnosisInformation* out) {
    return Controller().GetDiagnosisInformation(out);
}
int Zy2D_CreateDarkCountTable() {
    return Controller().CreateDarkCountTable();
}
int Zy2D_GetIsRefreshDarkCount() {
    return Controller().GetIsRefreshDarkCount();
}
int Zy2D_StartFinder() {
    return Controller().StartFinder();
}
int Zy2D_StopFinder() {
    return Controller().StopFinder();
}
int Zy2D_GetFinderImage(std::uint16_t* out) {
    return Controller().GetFinderImage(out);
}
int Zy2D_GetMaintenanceInformation(int* out) {
    return Controller().GetMaintenanceInformation(out);
}
int Zy2D_CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    return Controller().CheckPeriodicalCalibration(out);
}
int Zy2D_CheckControlCondition(int flags, int checkConnected) {
    return Controller().CheckControlCondition(flags, checkConnected);
}
int Zy2D_GetDiagnosisDate(DiagnosisDate* out) {
    return Controller().GetDiagnosisDate(out);
}
