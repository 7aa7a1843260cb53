/*
 * Declares the C interface through which a host program drives the instrument: setup and
 * connection, condition, measurement, diagnosis, finder and maintenance queries. Long operations
 * come as separate start, poll and stop calls, so the host can keep working meanwhile. Results go
 * through pointers to memory the caller provides. Of the output buffers, only the console's is
 * passed with its size; the others must be large enough beforehand.
 */
#pragma once

// The exported functions of libZy2DControl.so. Every one returns an int32 result code
// (shared/ResultCodes.h) except Zy2D_GetPollingStatus; out-records belong to the caller.

#include "platform/Messaging.h"
#include "shared/DiagnosisDate.h"
#include "shared/DiagnosisInformation.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"
#include "shared/PollingStatus.h"

#include <cstdint>

// extern "C" keeps the names unmangled, so they can be looked up by plain name, and default
// visibility keeps them exported when the library is built with hidden symbols.
#define ZY2D_CONTROL_API extern "C" __attribute__((visibility("default")))

ZY2D_CONTROL_API int Zy2D_Enable();
ZY2D_CONTROL_API int Zy2D_Disable();
ZY2D_CONTROL_API int Zy2D_SetNotifiedParty(platform::WindowHandle window);
ZY2D_CONTROL_API int Zy2D_SetCalibrationFolderPath(const char* folder);
ZY2D_CONTROL_API int Zy2D_InstallCalibrationData(int instrumentIndex, const char* sourceFolder,
                                                 int* fileCount);
ZY2D_CONTROL_API int Zy2D_GetInstallCount(int* copied);
ZY2D_CONTROL_API int Zy2D_CalibInstallCancel();
ZY2D_CONTROL_API int Zy2D_ConnectInstrument(int index);
ZY2D_CONTROL_API int Zy2D_DisConnectInstrument();
ZY2D_CONTROL_API int Zy2D_IsConnectInstrument();
ZY2D_CONTROL_API int Zy2D_GetInstrumentCount();
ZY2D_CONTROL_API int Zy2D_GetInstrumentProperty(unsigned int index, InstrumentProperty* out);
ZY2D_CONTROL_API int Zy2D_UpdateInstrumentStatus();
ZY2D_CONTROL_API int Zy2D_SetInstrumentCondition(const InstrumentCondition* condition);
ZY2D_CONTROL_API int Zy2D_GetInstrumentCondition(InstrumentCondition* out);
// MeasurementEngine::CheckExposure fills two ints, level and row, so a single int is not enough.
ZY2D_CONTROL_API int Zy2D_CheckExposure(int* out);
ZY2D_CONTROL_API int Zy2D_DoMeasurement();
ZY2D_CONTROL_API int Zy2D_PollingMeasurement();
ZY2D_CONTROL_API int Zy2D_StopMeasurement();
// MeasurementEngine::GetXyzData writes three planes one after another, 3 x 960,400 floats.
ZY2D_CONTROL_API int Zy2D_GetXYZData(float* out);
ZY2D_CONTROL_API int Zy2D_LoadDataFile(const char* path);
ZY2D_CONTROL_API PollingStatus* Zy2D_GetPollingStatus();
ZY2D_CONTROL_API int Zy2D_DiagnosisInstrument();
ZY2D_CONTROL_API int Zy2D_PollingDiagnosis();
ZY2D_CONTROL_API int Zy2D_StopDiagnosis();
ZY2D_CONTROL_API int Zy2D_GetDiagnosisInformation(DiagnosisInformation* out);
ZY2D_CONTROL_API int Zy2D_CreateDarkCountTable();
ZY2D_CONTROL_API int Zy2D_GetIsRefreshDarkCount();
ZY2D_CONTROL_API int Zy2D_StartFinder();
ZY2D_CONTROL_API int Zy2D_StopFinder();
// FinderEngine::CopyFrame writes 490 x 490 = 240,100 values.
ZY2D_CONTROL_API int Zy2D_GetFinderImage(std::uint16_t* out);
ZY2D_CONTROL_API int Zy2D_GetMaintenanceInformation(int* out);
ZY2D_CONTROL_API int Zy2D_CheckPeriodicalCalibration(PeriodicCalibrationInfo* out);
ZY2D_CONTROL_API int Zy2D_CheckControlCondition(int flags, int checkConnected);
ZY2D_CONTROL_API int Zy2D_GetDiagnosisDate(DiagnosisDate* out);

// For the instrument console: runs one named instrument command through the library's own senders
// and gates (no raw lines). Writes a line of text into out (size bytes with its zero).
ZY2D_CONTROL_API int Zy2DConsole_Send(const char* command, char* out, int size);
