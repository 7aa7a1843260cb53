#pragma once

#include "sdk/ControlFunctions.h"
#include "sdk/EvaluationAreaManager.h"
#include "sdk/UserCalibration.h"
#include "sdk/XyzProcessor.h"
#include "shared/ColourLibraryBinding.h"
#include "shared/SdkAreaCondition.h"
#include "shared/SdkDataCondition.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SpotValue.h"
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
class Zy2DSdk {
public:
    // Libraries loaded by bare name (our own folder first) when the object is made.
    struct Libraries {
        std::string colour = Zy2DCalcLibraryName;
        std::string evalRange = EvalRangeLibraryBinding::DefaultName;
    };

    Zy2DSdk(const ControlFunctions& control, std::string productVersion, const Libraries& libraries);
    Zy2DSdk(const ControlFunctions& control, std::string productVersion)
        : Zy2DSdk(control, std::move(productVersion), Libraries{}) {}
    ~Zy2DSdk();
    Zy2DSdk(const Zy2DSdk&) = delete;
    Zy2DSdk& operator=(const Zy2DSdk&) = delete;

    static SdkDataCondition DefaultDataCondition();

    int GetSDKVersion() const;
    int Enable();
    int Disable();
    int SetNotifiedParty(platform::WindowHandle window);

    int ConnectInstrument(int index) { return control_.ConnectInstrument(index); }
    int DisconnectInstrument() { return control_.DisConnectInstrument(); }
    int IsConnectInstrument() { return control_.IsConnectInstrument(); }
    int GetInstrumentCount() { return control_.GetInstrumentCount(); }
    int GetInstrumentSerialNumber(int index);
    int GetInstrumentProperty(int index, InstrumentProperty* out);
    int UpdateInstrumentList() { return control_.UpdateInstrumentStatus(); }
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
    int StopInstall() { return control_.CalibInstallCancel(); }
    int CheckExposure(int* out);

    int DoMeasurement();
    int PollingMeasurement() { return control_.PollingMeasurement(); }
    int StopMeasurement() { return control_.StopMeasurement(); }
    PollingStatus* GetPollingStatus() { return control_.GetPollingStatus(); }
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

    int DiagnosisInstrument() { return control_.DiagnosisInstrument(); }
    int PollingDiagnosis() { return control_.PollingDiagnosis(); }
    int StopDiagnosis() { return control_.StopDiagnosis(); }
    int GetDiagnosisInformation(DiagnosisInformation* out);
    int GetDiagnosisDate(DiagnosisDate* out);
    int CreateDarkCountTable() { return control_.CreateDarkCountTable(); }
    int GetIsRefreshDarkCount() { return control_.GetIsRefreshDarkCount(); }
    int StartFinder() { return control_.StartFinder(); }
    int StopFinder() { return control_.StopFinder(); }
    int GetFinderImage(std::uint16_t* out);
    int GetMaintenanceInformation(int* out);
    int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out);

    // The measurement's XYZ data into dst (11,524,800 bytes): fetched, user-calibrated when the measured
    // condition asks for it, turned by its rotation code.
    int AcquireXyzData(float* dst);

    bool IsEnabled() const { return enabled_; }
    const InstrumentCondition& MeasuredCondition() const { return measured_; }
    const UserCalibration& Calibration() const { return userCalibration_; }
    const EvaluationAreaManager& Areas() const { return *areas_; }
    XyzProcessor& Processor() { return processor_; }

private:
    // The SDK's enabled flag, then the instrument-control library's busy state.
    int CheckEnabledAndIdle(int busyFlags, int checkConnected) const;
    int BinnedSize() const { return XyzProcessor::BinnedSize(dataCondition_.binning); }

    ControlFunctions control_;
    std::string productVersion_;
    bool enabled_ = false;
    InstrumentCondition measured_{};
    UserCalibration userCalibration_;
    SdkDataCondition dataCondition_;
    XyzProcessor processor_;
    std::vector<float> areaData_; // XYZ data of Zy2DSDK_GetAreaData
    ColourLibraryBinding colour_;
    std::unique_ptr<EvaluationAreaManager> areas_;
};

} // namespace zy
