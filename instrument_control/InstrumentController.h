#pragma once

#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/EngineStates.h"
#include "instrument_control/InstrumentList.h"
#include "instrument_control/InstrumentNotifier.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/CalibrationInstall.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/diagnosis/DiagnosisEngine.h"
#include "instrument_control/finder/FinderEngine.h"
#include "instrument_control/measurement/MeasurementEngine.h"
#include "platform/Messaging.h"
#include "shared/DiagnosisDate.h"
#include "shared/DiagnosisInformation.h"
#include "shared/InstrumentCondition.h"
#include "shared/InstrumentProperty.h"
#include "shared/PeriodicCalibrationInfo.h"
#include "shared/PollingStatus.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace zy {

// Behind every export: the gates, the controller-level sequences (enable, disable, connect,
// disconnect, starts and stops) and the engines. The gates keep the workers apart and device traffic
// is serialised by the communicator; the one lock of its own keeps the installation's final lens
// re-check apart from the caller's use of the instrument list and the calibration selection.
class InstrumentController {
public:
    using DeviceFactory = std::function<std::unique_ptr<DeviceCommunicator>()>;

    // The communicator is created on the first device operation; by default it binds the USB library.
    explicit InstrumentController(DeviceFactory deviceFactory = {});
    ~InstrumentController();
    InstrumentController(const InstrumentController&) = delete;
    InstrumentController& operator=(const InstrumentController&) = delete;

    int Enable();
    int Disable();
    int SetNotifiedParty(platform::WindowHandle window);
    int SetCalibrationFolderPath(const char* folder);
    int InstallCalibrationData(int instrumentIndex, const char* sourceFolder, int* fileCount);
    int GetInstallCount(int* copied);
    int CalibInstallCancel();
    int ConnectInstrument(int index);
    int DisConnectInstrument();
    int IsConnectInstrument();
    int GetInstrumentCount();
    int GetInstrumentProperty(unsigned index, InstrumentProperty* out);
    int UpdateInstrumentStatus();
    int SetInstrumentCondition(const InstrumentCondition* condition);
    int GetInstrumentCondition(InstrumentCondition* out);
    int CheckExposure(int* out);
    int DoMeasurement();
    int PollingMeasurement();
    int StopMeasurement();
    int GetXYZData(float* out);
    int LoadDataFile(const char* path);
    PollingStatus* GetPollingStatus();
    int DiagnosisInstrument();
    int PollingDiagnosis();
    int StopDiagnosis();
    int GetDiagnosisInformation(DiagnosisInformation* out);
    int CreateDarkCountTable();
    int GetIsRefreshDarkCount();
    int StartFinder();
    int StopFinder();
    int GetFinderImage(std::uint16_t* out);
    int GetMaintenanceInformation(int* out);
    int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out);
    int CheckControlCondition(int flags, int checkConnected);
    int GetDiagnosisDate(DiagnosisDate* out);

    // The open device for the library's own senders; null before the first device operation.
    DeviceCommunicator* Device(bool create);
    bool IsEnabled() const { return m_enabled.load(); }
    std::filesystem::path CalibrationFolder() const { return m_calibration->GetCalibrationFolder(); }

    EngineStates& Engines() { return m_engines; }
    ConditionRecord& Condition() { return m_condition; }
    CalibrationDataManager& Calibration() { return *m_calibration; }
    DiagnosisEngine& Diagnosis() { return m_diagnosis; }
    FinderEngine& Finder() { return m_finder; }
    MeasurementEngine& Measurement() { return m_measurement; }

private:
    // What an export checks before it acts, in this order; each failed check has its own code.
    enum Gate : unsigned {
        PointerGiven = 1,          // the output or input pointer is not null
        LibraryEnabled = 2,        // the library is enabled
        InstrumentOpen = 4,        // an instrument is connected
        DiagnosisNotRunning = 8,   // no self-diagnosis runs
        FinderNotRunning = 16,     // the finder thread does not run
        MeasurementNotRunning = 32 // no measurement or exposure check runs
    };
    int Gates(unsigned gates, const void* pointer = nullptr) const;
    bool InstrumentSelected() const;
    int AnswerCheck();
    int FunctionCheck();
    // The current slot's property: 1 or ERR_INSTRUMENT_INDEX.
    int CurrentProperty(InstrumentProperty& property) const;
    // The instrument's gain table for the stored lens into the exposure rows; failures are silent.
    void LoadGainTable();
    int ApplyExposureRow();
    int LoadUserDefectMap(const InstrumentProperty* property);
    void StopDiagnosisAndWait();
    void StopFinderAndWait();
    void StopMeasurementAndWait();
    bool MeasurementBusy() const;

    // Declared first so that it goes last: destroying it unloads the USB access library.
    DeviceFactory m_deviceFactory;
    std::mutex m_deviceLock;
    std::unique_ptr<DeviceCommunicator> m_device;

    InstrumentList m_list;
    // The list and the manager's selection, shared with the installation thread's re-check.
    mutable std::mutex m_listLock;
    ConditionRecord m_condition;
    std::unique_ptr<CalibrationDataManager> m_calibration;
    EngineStates m_engines;
    InstrumentNotifier m_notifier;
    std::atomic<bool> m_enabled{false};
    // Declared after what they use, so that they stop their threads first.
    DiagnosisEngine m_diagnosis;
    FinderEngine m_finder;
    MeasurementEngine m_measurement;
    CalibrationInstall m_install;
};

} // namespace zy
