/*
 * Passes each call of the instrument interface straight to the C function of the same name with
 * the prefix Zy2DSDK_, handing arguments and results through unchanged. The class keeps no state,
 * checks nothing and translates no codes, so a caller deals with the library's own return values.
 * Code that reads calls of these names, such as MaintenanceInfoModel and MeasurementFinish, takes
 * exactly 1 as success and shows or returns other values as the error code.
 */
#include "app/measure/LinkedInstrumentSdk.h"

#include "sdk/Zy2DSDK.h"

namespace zy {

int LinkedInstrumentSdk::SetNotifiedParty(platform::WindowHandle window) {
    return Zy2DSDK_SetNotifiedParty(window);
}
int LinkedInstrumentSdk::UpdateInstrumentList() {
    return Zy2DSDK_UpdateInstrumentList();
}
int LinkedInstrumentSdk::GetInstrumentCount() {
    return Zy2DSDK_GetInstrumentCount();
}
// Neither index nor out is tested here; an index out of range or a null pointer reaches the
// library as it is.
int LinkedInstrumentSdk::GetInstrumentProperty(int index, InstrumentProperty* out) {
    return Zy2DSDK_GetInstrumentProperty(index, out);
}
int LinkedInstrumentSdk::ConnectInstrument(int index) {
    return Zy2DSDK_ConnectInstrument(index);
}
int LinkedInstrumentSdk::DisconnectInstrument() {
    return Zy2DSDK_DisconnectInstrument();
}
// The result is more than a flag: MaintenanceInfoModel::ReadInstrument compares the value of this
// call with serialNumber, so it must not be narrowed to bool.
int LinkedInstrumentSdk::IsConnectInstrument() {
    return Zy2DSDK_IsConnectInstrument();
}
int LinkedInstrumentSdk::SetCalibrationFolderPath(const char* folder) {
    return Zy2DSDK_SetCalibrationFolderPath(folder);
}
int LinkedInstrumentSdk::SetInstrumentCondition(const InstrumentCondition* condition) {
    return Zy2DSDK_SetInstrumentCondition(condition);
}
int LinkedInstrumentSdk::GetInstrumentCondition(InstrumentCondition* out) {
    return Zy2DSDK_GetInstrumentCondition(out);
}
int LinkedInstrumentSdk::LoadInstrumentCondition(const char* path) {
    return Zy2DSDK_LoadInstrumentCondition(path);
}
int LinkedInstrumentSdk::SaveInstrumentCondition(const char* path) {
    return Zy2DSDK_SaveInstrumentCondition(path);
}
int LinkedInstrumentSdk::SetUserCalibrationData(const UserCalibrationData* record) {
    return Zy2DSDK_SetUserCalibrationData(record);
}
int LinkedInstrumentSdk::CheckExposure(int* out) {
    return Zy2DSDK_CheckExposure(out);
}
int LinkedInstrumentSdk::DoMeasurement() {
    return Zy2DSDK_DoMeasurement();
}
int LinkedInstrumentSdk::PollingMeasurement() {
    return Zy2DSDK_PollingMeasurement();
}
int LinkedInstrumentSdk::StopMeasurement() {
    return Zy2DSDK_StopMeasurement();
}
// The library's pointer is returned without a copy, so how long it stays valid is decided by the
// library.
const PollingStatus* LinkedInstrumentSdk::GetPollingStatus() {
    return Zy2DSDK_GetPollingStatus();
}
// No length goes with the pointer, so the buffer must already be large enough;
// MeasurementFinish::Run sizes its own to kXyzValues before fetching.
int LinkedInstrumentSdk::GetAreaBaseData(float* out) {
    return Zy2DSDK_GetAreaBaseData(out);
}
int LinkedInstrumentSdk::CreateDarkCountTable() {
    return Zy2DSDK_CreateDarkCountTable();
}
int LinkedInstrumentSdk::GetIsRefreshDarkCount() {
    return Zy2DSDK_GetIsRefreshDarkCount();
}
int LinkedInstrumentSdk::StartFinder() {
    return Zy2DSDK_StartFinder();
}
int LinkedInstrumentSdk::StopFinder() {
    return Zy2DSDK_StopFinder();
}
int LinkedInstrumentSdk::GetFinderImage(std::uint16_t* out) {
    return Zy2DSDK_GetFinderImage(out);
}
int LinkedInstrumentSdk::DiagnosisInstrument() {
    return Zy2DSDK_DiagnosisInstrument();
}
int LinkedInstrumentSdk::PollingDiagnosis() {
    return Zy2DSDK_PollingDiagnosis();
}
int LinkedInstrumentSdk::StopDiagnosis() {
    return Zy2DSDK_StopDiagnosis();
}
int LinkedInstrumentSdk::GetDiagnosisInformation(DiagnosisInformation* out) {
    return Zy2DSDK_GetDiagnosisInformation(out);
}
int LinkedInstrumentSdk::GetDiagnosisDate(DiagnosisDate* out) {
    return Zy2DSDK_GetDiagnosisDate(out);
}
int LinkedInstrumentSdk::GetMaintenanceInformation(int* out) {
    return Zy2DSDK_GetMaintenanceInformation(out);
}
int LinkedInstrumentSdk::CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    return Zy2DSDK_CheckPeriodicalCalibration(out);
}

} // namespace zy
