/*
 * Gives the SDK a table of plain function pointers in place of direct calls to the control
 * library, so that the same calling code can run against other implementations. The entries cover
 * setup, connection, measurement, diagnosis and the finder. Data goes out through caller-supplied
 * pointers, and the int returned is left for the caller to interpret.
 */
#pragma once

#include "platform/Messaging.h"
#include "shared/DiagnosisDate.h"
#include "shared/DiagnosisInformation.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"
#include "shared/PollingStatus.h"

#include <cstdint>

namespace zy {

// The instrument-control library's exports as the SDK calls them. The library fills it with the
// functions it links; tests hand in their own to feed known XYZ data and busy states.
struct ControlFunctions {
    // The pointers have no default initialisers: a table declared without braces holds
    // indeterminate addresses, while one made with {} holds nulls. Filling it by position depends
    // on the order of the members.
    int (*Enable)();
    int (*Disable)();
    int (*SetNotifiedParty)(zy::platform::WindowHandle window);
    int (*SetCalibrationFolderPath)(const char* folder);
    int (*InstallCalibrationData)(int instrumentIndex, const char* sourceFolder, int* fileCount);
    int (*GetInstallCount)(int* copied);
    int (*CalibInstallCancel)();
    int (*ConnectInstrument)(int index);
    int (*DisConnectInstrument)();
    int (*IsConnectInstrument)();
    int (*GetInstrumentCount)();
    int (*GetInstrumentProperty)(unsigned int index, InstrumentProperty* out);
    int (*UpdateInstrumentStatus)();
    int (*SetInstrumentCondition)(const InstrumentCondition* condition);
    int (*GetInstrumentCondition)(InstrumentCondition* out);
    int (*CheckExposure)(int* out);
    int (*DoMeasurement)();
    int (*PollingMeasurement)();
    int (*StopMeasurement)();
    int (*GetXYZData)(float* out);
    int (*LoadDataFile)(const char* path);
    // Unlike the other entries, this returns a pointer to the data and no int.
    PollingStatus* (*GetPollingStatus)();
    int (*DiagnosisInstrument)();
    int (*PollingDiagnosis)();
    int (*StopDiagnosis)();
    int (*GetDiagnosisInformation)(DiagnosisInformation* out);
    int (*CreateDarkCountTable)();
    int (*GetIsRefreshDarkCount)();
    int (*StartFinder)();
    int (*StopFinder)();
    int (*GetFinderImage)(std::uint16_t* out);
    int (*GetMaintenanceInformation)(int* out);
    int (*CheckPeriodicalCalibration)(PeriodicCalibrationInfo* out);
    int (*CheckControlCondition)(int flags, int checkConnected);
    int (*GetDiagnosisDate)(DiagnosisDate* out);
};

} // namespace zy
