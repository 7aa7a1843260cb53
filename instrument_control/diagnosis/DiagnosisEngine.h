#pragma once

#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/EngineStates.h"
#include "instrument_control/InstrumentNotifier.h"
#include "shared/DiagnosisInformation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zy {

class CalibrationDataManager;
class ConditionRecord;

// Self-diagnosis: dark frames at a long and a short exposure for each gain finds the hot pixels, which
// join the user defect map file with the earlier ones and the factory defects; the map is projected
// onto the X, Y and Z result grids, checked for clusters and counted, and handed to the calibration
// data manager for the correction. The same projection runs from the stored map at connect.
class DiagnosisEngine {
public:
    static constexpr int kSensorSide = 1000;
    static constexpr int kSensorPixels = kSensorSide * kSensorSide;
    static constexpr int kFrameValues = 1002 * kSensorSide;
    static constexpr int kGridSide = 980;
    static constexpr int kGridPixels = kGridSide * kGridSide;
    static constexpr int kRounds = 3;
    static constexpr int kWarningCount = 9000;
    static constexpr int kLimitCount = 10000;

    using DeviceProvider = std::function<DeviceCommunicator*()>;

    DiagnosisEngine(CalibrationDataManager& manager, ConditionRecord& condition, EngineStates& states,
                    InstrumentNotifier& notifier, DeviceProvider device);
    ~DiagnosisEngine();
    DiagnosisEngine(const DiagnosisEngine&) = delete;
    DiagnosisEngine& operator=(const DiagnosisEngine&) = delete;

    // 1 with the thread started, or ERR_DIAGNOSIS_ACCESS when the user defect map cannot be written.
    int StartDiagnosis();
    // State 11 and wait until the thread ended; nothing when none runs.
    void StopDiagnosis();
    // The map can be written: an existing file without the read-only attribute in a writable folder,
    // or a missing one that was just created all good.
    bool CheckUserDefectMapAccess();
    // From the stored map at connect and lens change: 1, ERR_CALIBRATION_FILE, ERR_DIAGNOSIS_DEFECT_CLUSTER
    // or ERR_DIAGNOSIS_DEFECTS_LIMIT.
    int LoadUserDefectMap();
    // Replaces the file as a whole: 1, or ERR_DIAGNOSIS_FAILED with the old file kept.
    int WriteUserDefectMap();
    // UTC date of the map's last write: 1, or ERR_CALIBRATION_FILE with the record zeroed.
    int GetDiagnosisInformation(DiagnosisInformation& out) const;

    const std::uint8_t* ChannelMap(int channel) const {
        return m_channelMaps.get() + channel * std::size_t(kSensorPixels);
    }

    // The evaluation's pieces, on caller-provided grids.
    // Hot pixels of three rounds of long (sum of 64) and short (sum of 256) dark frames, each with its
    // row neighbours, into a cleared sensor map.
    static void MarkHotPixels(const std::int32_t* const longFrames[kRounds],
                              const std::int32_t* const shortFrames[kRounds], std::uint8_t* defectMap);
    // A 5 x 5 window (clipped at the border) holding only bytes equal to 1 on a 980 x 980 map.
    static bool HasCluster(const std::uint8_t* channelMap);

private:
    void Run();
    int Diagnose();
    int CaptureRound(int gainIndex);
    int CaptureDark(std::int32_t exposureUs, std::int16_t accumulation, std::int32_t* destination);
    int Evaluate();
    bool Stopping() const;
    void ClearReferences();
    void SetReferences();
    // Sensor coordinates of every grid pixel of X, Y and Z; false when a position map is missing.
    bool BuildChannelCoordinates();
    void Project();
    int CheckClusters() const;

    CalibrationDataManager& m_manager;
    ConditionRecord& m_condition;
    EngineStates& m_states;
    InstrumentNotifier& m_notifier;
    DeviceProvider m_device;
    std::thread m_thread;

    std::unique_ptr<std::int32_t[]> m_frames;      // long frames of rounds 0..2, then the short ones
    std::unique_ptr<std::int32_t[]> m_capture;     // one raw frame as read
    std::unique_ptr<std::uint8_t[]> m_defectMap;   // sensor grid
    std::unique_ptr<float[]> m_coordinates;        // per channel: grid columns, then grid rows
    std::unique_ptr<std::uint8_t[]> m_channelMaps; // X, Y, Z result grids, one sensor-sized slot each
};

} // namespace zy
