#pragma once

#include "platform/Messaging.h"
#include "shared/DiagnosisDate.h"
#include "shared/DiagnosisInformation.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"
#include "shared/PollingStatus.h"
#include "shared/UserCalibrationData.h"

#include <cstdint>

namespace zy {

// The SDK library as the program's windows and instrument object call it: one method per export,
// named as the export without its prefix, with the export's arguments and result codes. The program
// uses LinkedInstrumentSdk; tests use a scripted stand-in and check the order of the calls.
class InstrumentSdk {
public:
    virtual ~InstrumentSdk() = default;

    virtual int SetNotifiedParty(platform::WindowHandle window) = 0;

    virtual int UpdateInstrumentList() = 0;
    virtual int GetInstrumentCount() = 0;
    virtual int GetInstrumentProperty(int index, InstrumentProperty* out) = 0;
    virtual int ConnectInstrument(int index) = 0;
    virtual int DisconnectInstrument() = 0;
    // The serial number of the open instrument, 0 when none is open.
    virtual int IsConnectInstrument() = 0;
    virtual int SetCalibrationFolderPath(const char* folder) = 0;

    virtual int SetInstrumentCondition(const InstrumentCondition* condition) = 0;
    virtual int GetInstrumentCondition(InstrumentCondition* out) = 0;
    virtual int LoadInstrumentCondition(const char* path) = 0;
    virtual int SaveInstrumentCondition(const char* path) = 0;
    virtual int SetUserCalibrationData(const UserCalibrationData* record) = 0;

    virtual int CheckExposure(int* out) = 0; // out[2]
    virtual int DoMeasurement() = 0;
    virtual int PollingMeasurement() = 0;
    virtual int StopMeasurement() = 0;
    // The library's own record; callers read it with ReadPollingStatus.
    virtual const PollingStatus* GetPollingStatus() = 0;
    virtual int GetAreaBaseData(float* out) = 0; // three 980 x 980 planes

    virtual int CreateDarkCountTable() = 0;
    virtual int GetIsRefreshDarkCount() = 0;
    virtual int StartFinder() = 0;
    virtual int StopFinder() = 0;
    virtual int GetFinderImage(std::uint16_t* out) = 0; // 490 x 490

    virtual int DiagnosisInstrument() = 0;
    virtual int PollingDiagnosis() = 0;
    virtual int StopDiagnosis() = 0;
    virtual int GetDiagnosisInformation(DiagnosisInformation* out) = 0;
    virtual int GetDiagnosisDate(DiagnosisDate* out) = 0;
    virtual int GetMaintenanceInformation(int* out) = 0; // out[2]
    virtual int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) = 0;
};

} // namespace zy
