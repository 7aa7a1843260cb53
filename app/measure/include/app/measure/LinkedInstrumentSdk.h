/*
 * Lets code that holds only an InstrumentSdk reference, such as InstrumentFacade, reach the linked
 * library through virtual calls. The class declares no data members, so the open instrument and a
 * running measurement, finder or diagnosis are not tracked in this object.
 */
#pragma once

#include "app/measure/InstrumentSdk.h"

namespace zy {

// InstrumentSdk over the linked SDK library: every method calls its export and nothing else.
class LinkedInstrumentSdk final : public InstrumentSdk {
public:
    int SetNotifiedParty(platform::WindowHandle window) override;

    int UpdateInstrumentList() override;
    int GetInstrumentCount() override;
    int GetInstrumentProperty(int index, InstrumentProperty* out) override;
    int ConnectInstrument(int index) override;
    int DisconnectInstrument() override;
    // Test the result against 0, not 1: an open instrument answers with its serial number.
    int IsConnectInstrument() override;
    int SetCalibrationFolderPath(const char* folder) override;

    int SetInstrumentCondition(const InstrumentCondition* condition) override;
    int GetInstrumentCondition(InstrumentCondition* out) override;
    int LoadInstrumentCondition(const char* path) override;
    int SaveInstrumentCondition(const char* path) override;
    int SetUserCalibrationData(const UserCalibrationData* record) override;

    int CheckExposure(int* out) override;
    int DoMeasurement() override;
    int PollingMeasurement() override;
    int StopMeasurement() override;
    // The record belongs to the library, so callers must not free it.
    const PollingStatus* GetPollingStatus() override;
    // The caller's buffer must hold 3 x 980 x 980 = 2,881,200 floats.
    int GetAreaBaseData(float* out) override;

    int CreateDarkCountTable() override;
    int GetIsRefreshDarkCount() override;
    int StartFinder() override;
    int StopFinder() override;
    // The caller's buffer must hold 490 x 490 = 240,100 samples, which is 480,200 bytes.
    int GetFinderImage(std::uint16_t* out) override;

    int DiagnosisInstrument() override;
    int PollingDiagnosis() override;
    int StopDiagnosis() override;
    int GetDiagnosisInformation(DiagnosisInformation* out) override;
    int GetDiagnosisDate(DiagnosisDate* out) override;
    int GetMaintenanceInformation(int* out) override;
    int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) override;
};

} // namespace zy
