#pragma once

#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/EngineStates.h"
#include "instrument_control/InstrumentNotifier.h"
#include "instrument_control/calibration/PlaneBlock.h"
#include "instrument_control/correction/XyzCorrection.h"
#include "instrument_control/measurement/ExpectedTime.h"
#include "instrument_control/measurement/ResultBlock.h"
#include "instrument_control/measurement/StageThread.h"
#include "platform/AutoResetEvent.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zy {

class CalibrationDataManager;
class ConditionRecord;
class InstrumentCommands;

// One measurement: a processing thread (exposure preparation, calibration loading) and an
// acquisition thread (five frames, XYZ computation) that meet through two auto-reset events; in
// exposure mode 2 a multi-exposure thread takes the acquisition's place and runs one pass per
// exposure of the plan. Once the tables are loaded and Y's two frames are in, the processing
// thread prepares the Y plane while the instrument still hands over the frames of X and Z; the
// computation after the last frame does the rest (or the whole chain, when every frame was in, or
// about to be, before Y's steps could start). Also the exposure check, which runs a measurement of
// its own, and the result block with its state word (EngineStates::measurementState: a
// MeasurementState, where MeasurementStopRequested also stays after the stop, or a failure code).
class MeasurementEngine {
public:
    using DeviceProvider = std::function<DeviceCommunicator*()>;

    MeasurementEngine(CalibrationDataManager& manager, ConditionRecord& condition, EngineStates& states,
                      InstrumentNotifier& notifier, DeviceProvider device = {});
    ~MeasurementEngine();
    MeasurementEngine(const MeasurementEngine&) = delete;
    MeasurementEngine& operator=(const MeasurementEngine&) = delete;

    // 1 with the threads started, or the temperature step's code (nothing started, state kept).
    int StartMeasurement();
    // 10 while a stage runs; else 1 for idle or ready, 10 for running, 0 for stopped, or the code.
    int PollMeasurement() const;
    // Stop request, then waits until both stages ended; 1.
    int StopMeasurement();
    // The blocking exposure check of the stored condition: see the result codes in the cpp.
    int CheckExposure(int out[2]);

    // 1 with the three 980 x 980 planes one after another in out, or ERR_NO_DATA unless ready.
    int GetXyzData(float* out);
    // Reads a saved measurement file (a value below 0x10000 is a string-resource id, of which this
    // library has none): 1 and state 10 with its planes as the result; 0 for a file that cannot be
    // read, with the previous result and state kept.
    int LoadDataFile(const char* path);

    PlaneBlock& Result() { return m_block->xyz; }
    XyzCorrection& Correction() { return m_correction; }
    bool CheckRunning() const { return m_checking.load(); }

private:
    enum class Stage { Processing, Acquisition };

    DeviceCommunicator* Device() const { return m_device ? m_device() : nullptr; }
    bool Stopping() const;
    const tagExposureInfo* CurrentRow() const;
    void SetStage(Stage stage, bool running);
    // Ends the acquisition stage: its flag first, then its last event.
    void FinishAcquisition(std::int32_t event, std::int32_t value);
    // Tells the processing thread whether Y's frames came in (after frame 1) or will not; the first
    // word counts, later ones are ignored.
    void SetYFrames(int state);
    // On the processing thread after a good table load: Y's planes prepared once its frames are in.
    void PrepareYAhead();

    int TemperatureStep();
    void StartProcessingThread();
    void RunProcessing();
    int PrepareExposure();
    int LoadExposureCalibration();
    void RunAcquisition();
    void RunMultiExposure();
    // Frames of the list with the current row: 1, 0 after a stop that ended the loop early, or the code.
    int CaptureFrames(const FrameList& list, std::int32_t expectedMs, bool notify);
    int CaptureFrame(int frame, InstrumentCommands& commands);
    void CopySingleFilterFrames();
    int ComputeXyz();
    int DetermineExposure();
    // The condition's row with its accumulation, then one summed read for trial captures.
    int ApplyTrialRow(InstrumentCommands& commands);
    void BuildPlan();
    void RunCheck();

    CalibrationDataManager& m_manager;
    ConditionRecord& m_condition;
    EngineStates& m_states;
    InstrumentNotifier& m_notifier;
    DeviceProvider m_device;
    std::unique_ptr<ResultBlock> m_block;
    XyzCorrection m_correction;
    std::vector<float> m_loaded; // staging of LoadDataFile; keeps what a smaller file did not reach

    // An auto-reset event whose waiter watches a flag for a while before it sleeps (see the cpp).
    struct Handover {
        zy::platform::AutoResetEvent event;
        std::atomic<bool> signalled{false};
        void Set();
        void Reset();
        void Wait();
    };
    Handover m_exposureReady;
    Handover m_processingDone;
    std::mutex m_stageLock; // keeps the two stage flags and the gate's running flag in step
    bool m_processing = false;
    bool m_acquiring = false;
    // Y's frames for the processing thread: 0 awaited, then kYFramesIn or kYFramesAbandoned.
    static constexpr int kYFramesIn = 1, kYFramesAbandoned = 2;
    std::atomic<int> m_yFrames{0};
    std::atomic<bool> m_allFramesIn{false};        // the list's last frame read
    std::atomic<std::int64_t> m_yFramesTookNs{0};  // from the first frame's command until Y's were in
    std::chrono::nanoseconds m_lastYFramesTook{0}; // that time in the last measurement (processing thread)
    // Written by the processing thread before m_processingDone: Y prepared (1), its code, or 0 when
    // not started; the computation then does the rest or the whole chain.
    int m_yAhead = 0;
    std::mutex m_threadLock; // the stage threads: started by a caller or by the multi-exposure thread
    StageThread m_processingThread;
    StageThread m_acquisitionThread;

    std::thread m_checkThread;
    std::atomic<bool> m_checking{false};
    std::atomic<int> m_checkResult{0};
};

} // namespace zy
