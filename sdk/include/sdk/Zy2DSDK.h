/*
 * Declares the C entry points a host program calls to connect an instrument, set its conditions
 * and calibration, measure, and read area and spot results. Settings travel as records passed by
 * pointer, so caller and library must be built against the same layouts in shared/. Measurement
 * and diagnosis are split into start, polling and stop calls. Buffers go in as bare pointers
 * without a length, so their sizes are a contract the caller has to keep.
 */
#pragma once

// The exported functions of libZy2DSDK.so. Every one returns an int32 result code (1 success,
// shared/ResultCodes.h and sdk/SdkResultCodes.h) except where noted; out-records and buffers belong to
// the caller. Calls must not overlap: the library takes no lock.

#include "platform/Messaging.h"
#include "shared/DiagnosisDate.h"
#include "shared/DiagnosisInformation.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"
#include "shared/PollingStatus.h"
#include "shared/SdkAreaCondition.h"
#include "shared/SdkDataCondition.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SpotValue.h"
#include "shared/UserCalibrationData.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>

// C linkage exports the plain function name, so a program can look it up by that name at run time;
// default visibility keeps the symbol exported even in a build that hides symbols by default.
#define ZY2DSDK_API extern "C" __attribute__((visibility("default")))

ZY2DSDK_API int Zy2DSDK_GetSDKVersion(); // the version number, not a code
ZY2DSDK_API int Zy2DSDK_Enable();
ZY2DSDK_API int Zy2DSDK_Disable();
ZY2DSDK_API int Zy2DSDK_SetNotifiedParty(platform::WindowHandle window);

ZY2DSDK_API int Zy2DSDK_ConnectInstrument(int index);
ZY2DSDK_API int Zy2DSDK_DisconnectInstrument();
// Test the answer against 0, not against the success code 1, because a connected instrument
// answers with its serial number.
ZY2DSDK_API int Zy2DSDK_IsConnectInstrument();                // serial number of the open instrument, 0 none
// One instrument gives 1, the same number as the success code, so read the value as a count.
ZY2DSDK_API int Zy2DSDK_GetInstrumentCount();                 // or a code
ZY2DSDK_API int Zy2DSDK_GetInstrumentSerialNumber(int index); // or a code
ZY2DSDK_API int Zy2DSDK_GetInstrumentProperty(int index, InstrumentProperty* out);
ZY2DSDK_API int Zy2DSDK_UpdateInstrumentList();
ZY2DSDK_API int Zy2DSDK_SetInstrumentCondition(const InstrumentCondition* condition);
ZY2DSDK_API int Zy2DSDK_GetInstrumentCondition(InstrumentCondition* out);

ZY2DSDK_API int Zy2DSDK_SetUserCalibrationData(const UserCalibrationData* record);
ZY2DSDK_API int Zy2DSDK_GetUserCalibrationData(UserCalibrationData* out);
// Each array stands for one colour group of the record, whose six doubles alternate measured and
// reference: Lv, Lv, x, x, y, y.
ZY2DSDK_API int Zy2DSDK_SetUserCalibrationData_l(std::int16_t kind, const double* red, const double* green,
                                                 const double* blue, const double* white);
ZY2DSDK_API int Zy2DSDK_GetUserCalibrationData_l(std::int16_t* kind, double* red, double* green, double* blue,
                                                 double* white);
ZY2DSDK_API int Zy2DSDK_LoadUserCalibrationData(const char* path);
ZY2DSDK_API int Zy2DSDK_SaveUserCalibrationData(const char* path);
ZY2DSDK_API int Zy2DSDK_LoadInstrumentCondition(const char* path);
ZY2DSDK_API int Zy2DSDK_SaveInstrumentCondition(const char* path);
ZY2DSDK_API int Zy2DSDK_SetAreaBaseData(const float* xyz);

ZY2DSDK_API int Zy2DSDK_SetCalibrationFolderPath(const char* folder);
ZY2DSDK_API int Zy2DSDK_StartInstallCalibrationData(int index, const char* sourceFolder, int* fileCount);
ZY2DSDK_API int Zy2DSDK_GetInstalledCount(int* copied);
ZY2DSDK_API int Zy2DSDK_StopInstall();
ZY2DSDK_API int Zy2DSDK_CheckExposure(int* out);

ZY2DSDK_API int Zy2DSDK_DoMeasurement();
ZY2DSDK_API int Zy2DSDK_PollingMeasurement();
ZY2DSDK_API int Zy2DSDK_StopMeasurement();
// Returns a pointer, not a code; the caller must not free it.
ZY2DSDK_API PollingStatus* Zy2DSDK_GetPollingStatus(); // the instrument-control library's own record
ZY2DSDK_API int Zy2DSDK_LoadDataFile(const char* path);

// out: 3 x 960,400 floats. GetAreaData's out: 960,400 floats for data kinds 0..3, w x h for the others.
ZY2DSDK_API int Zy2DSDK_GetAreaBaseData(float* out);
// With a data kind outside 0..3 a 100 x 50 rectangle needs 5,000 floats; kinds 0..3 need room for
// 960,400 floats, 3,841,600 bytes, however small the rectangle.
ZY2DSDK_API int Zy2DSDK_GetAreaData(const tagEvalRangeRect* rect, float* out);
ZY2DSDK_API int Zy2DSDK_SetDataCondition(const SdkDataCondition* condition);
ZY2DSDK_API int Zy2DSDK_GetDataCondition(SdkDataCondition* out);

ZY2DSDK_API int Zy2DSDK_ClearEvaluationArea();
ZY2DSDK_API int Zy2DSDK_SetEvaluationAreaCondition(const SdkAreaCondition* condition);
ZY2DSDK_API int Zy2DSDK_GetEvaluationAreaCondition(SdkAreaCondition* out);
ZY2DSDK_API int Zy2DSDK_AddEvaluationArea(const tagEvalRangeRect* rect);
ZY2DSDK_API int Zy2DSDK_GetEvaluationAreaCount(int* count);
ZY2DSDK_API int Zy2DSDK_GetEvaluationArea(int index, tagEvalRangeRect* out);
// Spots are laid out inside evaluation areas, so an area has to exist first; ERR_AREA_INDEX also
// stands for having none.
ZY2DSDK_API int Zy2DSDK_SetAlignedSpotCondition(const SdkSpotCondition* condition);
ZY2DSDK_API int Zy2DSDK_GetAlignedSpotCondition(SdkSpotCondition* out);
ZY2DSDK_API int Zy2DSDK_CalculateSpotValue();
ZY2DSDK_API int Zy2DSDK_GetSpotValue(int row, int column, SpotValue* io);
ZY2DSDK_API int Zy2DSDK_GetSpotArea(int row, int column, std::int16_t* out); // out[4]

ZY2DSDK_API int Zy2DSDK_DiagnosisInstrument();
ZY2DSDK_API int Zy2DSDK_PollingDiagnosis();
ZY2DSDK_API int Zy2DSDK_StopDiagnosis();
ZY2DSDK_API int Zy2DSDK_GetDiagnosisInformation(DiagnosisInformation* out);
ZY2DSDK_API int Zy2DSDK_GetDiagnosisDate(DiagnosisDate* out);
ZY2DSDK_API int Zy2DSDK_CreateDarkCountTable();
ZY2DSDK_API int Zy2DSDK_GetIsRefreshDarkCount();
ZY2DSDK_API int Zy2DSDK_StartFinder();
ZY2DSDK_API int Zy2DSDK_StopFinder();
// The caller provides room for 240,100 values, 480,200 bytes.
ZY2DSDK_API int Zy2DSDK_GetFinderImage(std::uint16_t* out);  // 490 x 490
ZY2DSDK_API int Zy2DSDK_GetMaintenanceInformation(int* out); // out[2]
ZY2DSDK_API int Zy2DSDK_CheckPeriodicalCalibration(PeriodicCalibrationInfo* out);
