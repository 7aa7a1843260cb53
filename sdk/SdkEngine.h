#pragma once

#include "sdk/ControlFunctions.h"
#include "sdk/EvaluationAreaManager.h"
#include "sdk/XyzProcessor.h"
#include "shared/ColorLibraryBinding.h"
#include "shared/SdkAreaCondition.h"
#include "shared/SdkDataCondition.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SpotValue.h"
#include "shared/UserCalibration.h"
#include "shared/UserCalibrationData.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zy {

// The state and the work behind the SDK library's exports: the enabled flag, the checks of every
// export in their order, forwarding to the instrument-control library, user calibration, XYZ
// acquisition, area data and evaluation areas. One object stands for the loaded library; it takes no
// lock, so calls must not overlap.
class SdkEngine {
public:
    // Libraries loaded by bare name (our own folder first) when the object is made.
    struct Libraries {
        std::string color = Zy2DCalcLibraryName;
        std::string evalRange = EvalRangeLibraryBinding::DefaultName;
    };

    SdkEngine(const ControlFunctions& control, std::string productVersion, const Libraries& libraries);
    SdkEngine(const ControlFunctions& control, std::string productVersion)
        : SdkEngine(control, std::move(productVersion), Libraries{}) {}
    ~SdkEngine();
    SdkEngine(const SdkEngine&) = delete;
    SdkEngine& operator=(const SdkEngine&) = delete;

    static SdkDataCondition DefaultDataCondition();

    int GetSDKVersion() const;
    int Enable();
    int Disable();
    int SetNotifiedParty(platform::WindowHandle window);

    int ConnectInstrument(int index) { return m_control.ConnectInstrument(index); }
    int DisconnectInstrument() { return m_control.DisConnectInstrument(); }
    int IsConnectInstrument() { return m_control.IsConnectInstrument(); }
    int GetInstrumentCount() { return m_control.GetInstrumentCount(); }
    int GetInstrumentSerialNumber(int index);
    int GetInstrumentProperty(int index, InstrumentProperty* out);
    int UpdateInstrumentList() { return m_control.UpdateInstrumentStatus(); }
    int SetInstrumentCondition(const InstrumentCondition* condition);
    int GetInstrumentCondition(InstrumentCondition* out);

    int SetUserCalibrationData(const UserCalibrationData* record);
    int GetUserCalibrationData(UserCalibrationData* out);
    int SetUserCalibrationDataParts(std::int16_t kind, const double* red, const double* green,
                                    const double* blue, const double* white);
    int GetUserCalibrationDataParts(std::int16_t* kind, double* red, double* green, double* blue,
                                    double* white);
    int LoadUserCalibrationData(const char* path);
    int SaveUserCalibrationData(const char* path);
    // Zy2DSDK_LoadInstrumentCondition, _SaveInstrumentCondition and _SetAreaBaseData: a null check, then 1.
    static int AcceptArgument(const void* argument);

    int SetCalibrationFolderPath(const char* folder);
    int StartInstallCalibrationData(int index, const char* sourceFolder, int* fileCount);
    int GetInstalledCount(int* copied);
    int StopInstall() { return m_control.CalibInstallCancel(); }
    int CheckExposure(int* out);

    int DoMeasurement();
    int PollingMeasurement() { return m_control.PollingMeasurement(); }
    int StopMeasurement() { return m_control.StopMeasurement(); }
    PollingStatus* GetPollingStatus() { return m_control.GetPollingStatus(); }
    int LoadDataFile(const char* path);

    int GetAreaBaseData(float* out);
    int GetAreaData(const tagEvalRangeRect* rect, float* out);
    int SetDataCondition(const SdkDataCondition* condition);
    int GetDataCondition(SdkDataCondition* out);

    int ClearEvaluationArea();
    int SetEvaluationAreaCondition(const SdkAreaCondition* condition);
    int GetEvaluationAreaCondition(SdkAreaCondition* out);
    int AddEvaluationArea(const tagEvalRangeRect* rect);
    int GetEvaluationAreaCount(int* count);
    int GetEvaluationArea(int index, tagEvalRangeRect* out);
    int SetAlignedSpotCondition(const SdkSpotCondition* condition);
    int GetAlignedSpotCondition(SdkSpotCondition* out);
    int CalculateSpotValue();
    int GetSpotValue(int row, int column, SpotValue* io);
    int GetSpotArea(int row, int column, std::int16_t* out);

    int DiagnosisInstrument() { return m_control.DiagnosisInstrument(); }
    int PollingDiagnosis() { return m_control.PollingDiagnosis(); }
    int StopDiagnosis() { return m_control.StopDiagnosis(); }
    int GetDiagnosisInformation(DiagnosisInformation* out);
    int GetDiagnosisDate(DiagnosisDate* out);
    int CreateDarkCountTable() { return m_control.CreateDarkCountTable(); }
    int GetIsRefreshDarkCount() { return m_control.GetIsRefreshDarkCount(); }
    int StartFinder() { return m_control.StartFinder(); }
    int StopFinder() { return m_control.StopFinder(); }
    int GetFinderImage(std::uint16_t* out);
    int GetMaintenanceInformation(int* out);
    int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out);

    // The measurement's XYZ data into dst (11,524,800 bytes): fetched, user-calibrated when the measured
    // condition asks for it, turned by its rotation code.
    int AcquireXyzData(float* dst);

    bool IsEnabled() const { return m_enabled; }
    const InstrumentCondition& MeasuredCondition() const { return m_measured; }
    const UserCalibration& Calibration() const { return m_userCalibration; }
    const EvaluationAreaManager& Areas() const { return *m_areas; }

private:
    // The SDK's enabled flag, then the instrument-control library's busy state.
    int CheckEnabledAndIdle(int busyFlags, int checkConnected) const;
    int BinnedSize() const { return XyzProcessor::BinnedSize(m_dataCondition.binning); }

    ControlFunctions m_control;
    std::string m_productVersion;
    bool m_enabled = false;
    InstrumentCondition m_measured{};
    UserCalibration m_userCalibration;
    SdkDataCondition m_dataCondition;
    XyzProcessor m_processor;
    std::vector<float> m_areaData; // XYZ data of Zy2DSDK_GetAreaData
    ColorLibraryBinding m_color;
    std::unique_ptr<EvaluationAreaManager> m_areas;
};

} // namespace zy
