#pragma once

#include "app/measure/InstrumentSdk.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zy::test {

// A scripted SDK for call-order tests. Each method records its call, then answers the next queued
// result of that name, else the fixed result of that name, else what its state gives (instruments,
// condition, connected serial: it behaves like a patient instrument). Events scripted for a name are
// posted as WM_INSTRUMENT_NOTIFY to the notified party after every such call and written into the
// polling record. Thread-safe, so a worker may call it while a test reads the calls.
class ScriptedInstrumentSdk : public InstrumentSdk {
public:
    struct Call {
        Call(std::string callName, std::int64_t callArgument = 0)
            : name(std::move(callName)), argument(callArgument) {}
        std::string name;
        std::int64_t argument = 0;       // index, window, or 0
        std::string text;                // path arguments
        InstrumentCondition condition{}; // SetInstrumentCondition only
    };
    struct Event {
        std::int32_t code = 0;
        std::int64_t value = 0;
    };

    ScriptedInstrumentSdk();

    // Every later call of that name answers result (until ClearResult).
    void SetResult(const std::string& name, int result);
    void ClearResult(const std::string& name);
    // The next calls of that name answer these in order, before any fixed result.
    void QueueResults(const std::string& name, std::vector<int> results);
    void PostOnCall(const std::string& name, std::vector<Event> events);

    std::vector<Call> Calls() const;
    std::vector<std::string> CallNames() const;
    int CountOf(const std::string& name) const;
    void ClearCalls();

    // State a test sets before the calls and reads after them.
    std::vector<InstrumentProperty> instruments;
    InstrumentCondition condition{};
    int connectedSerial = 0;
    int refreshDarkCount = 0;
    std::uint16_t finderValue = 0;
    std::vector<float> areaData; // copied by GetAreaBaseData when not empty
    PollingStatus status{};
    platform::WindowHandle notifiedParty = 0;
    DiagnosisDate diagnosisDate{}; // answered by GetDiagnosisDate

    int SetNotifiedParty(platform::WindowHandle window) override;

    int UpdateInstrumentList() override;
    int GetInstrumentCount() override;
    int GetInstrumentProperty(int index, InstrumentProperty* out) override;
    int ConnectInstrument(int index) override;
    int DisconnectInstrument() override;
    int IsConnectInstrument() override;
    int SetCalibrationFolderPath(const char* folder) override;

    int SetInstrumentCondition(const InstrumentCondition* value) override;
    int GetInstrumentCondition(InstrumentCondition* out) override;
    int LoadInstrumentCondition(const char* path) override;
    int SaveInstrumentCondition(const char* path) override;
    int SetUserCalibrationData(const UserCalibrationData* record) override;

    int CheckExposure(int* out) override;
    int DoMeasurement() override;
    int PollingMeasurement() override;
    int StopMeasurement() override;
    const PollingStatus* GetPollingStatus() override;
    int GetAreaBaseData(float* out) override;

    int CreateDarkCountTable() override;
    int GetIsRefreshDarkCount() override;
    int StartFinder() override;
    int StopFinder() override;
    int GetFinderImage(std::uint16_t* out) override;

    int DiagnosisInstrument() override;
    int PollingDiagnosis() override;
    int StopDiagnosis() override;
    int GetDiagnosisInformation(DiagnosisInformation* out) override;
    int GetDiagnosisDate(DiagnosisDate* out) override;
    int GetMaintenanceInformation(int* out) override;
    int CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) override;

private:
    // Records the call and gives the scripted result, or natural when nothing is scripted.
    int Answer(Call call, int natural);
    void PostEvents(const std::string& name);

    mutable std::recursive_mutex m_lock;
    std::vector<Call> m_calls;
    std::map<std::string, std::deque<int>> m_queued;
    std::map<std::string, int> m_fixed;
    std::map<std::string, std::vector<Event>> m_events;
};

} // namespace zy::test
