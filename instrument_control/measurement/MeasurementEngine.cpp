/*
 * Runs a measurement on two cooperating threads and turns the captured frames into the X, Y and Z
 * planes. The processing thread settles the exposure row, signals m_exposureReady, loads the
 * calibration and may prepare Y early; the acquisition thread captures the frames, waits for
 * m_processingDone and computes the result. A multi-exposure measurement repeats this for each row
 * of its plan and combines the planes at the end. Progress, stop requests and error codes all
 * travel through measurementState, while measurementRunning tells whether either stage is still
 * active. The exposure check drives the same machinery from a third thread.
 */
#include "instrument_control/measurement/MeasurementEngine.h"

#include "instrument_control/InstrumentCommands.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/correction/MeasuringArea.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/correction/RawEvaluation.h"
#include "instrument_control/measurement/CaptureWait.h"
#include "instrument_control/measurement/DataFile.h"
#include "instrument_control/measurement/ExposureAdjustment.h"
#include "instrument_control/measurement/SpinWait.h"
#include "shared/ImageGeometry.h"
#include "shared/NotifyEvents.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace zy {
namespace {

constexpr int kBadExposureRow = ERR_CONDITION_MODE - 3; // the condition's row field
constexpr auto kCheckWait = std::chrono::milliseconds(50);
constexpr auto kCheckPoll = std::chrono::milliseconds(200);

// Filter-wheel position of each frame: Y, dark, X, Z, dark.
constexpr int kWheelPosition[ResultBlock::kFrames] = {0, 4, 1, 2, 4};

// A busy answer (device status 1 or 2) where the step needs success is that command's failure:
// passed on as a positive result it would read as success, or as "running" in the state word.
int Failure(int result, int ownCode) {
    return result > RESULT_OK ? ownCode : result;
}

// The row commands with busy answers turned into their failures.
class CheckedRowCommands final : public ExposureCommands {
public:
    explicit CheckedRowCommands(InstrumentCommands& commands) : m_commands(commands) {}
    int SendFin(int n) override { return Failure(m_commands.Fin(n), ERR_DEVICE_FST); }
    int SendFst(int a, int b) override { return Failure(m_commands.Fst(a, b), ERR_DEVICE_FST); }
    int SendSss(int exposure) override { return Failure(m_commands.Sss(exposure), ERR_DEVICE_SSS); }
    int SendSag(int gainIndex) override { return Failure(m_commands.Sag(gainIndex), ERR_DEVICE_SAG); }
    int SendSat(std::int16_t accumulation) override {
        return Failure(m_commands.Sat(accumulation), ERR_DEVICE_SAT);
    }

private:
    InstrumentCommands& m_commands;
};

// Row -1 stands for the condition's own exposureRow, so callers change that field first and then
// call this to bring the instrument into line.
int ApplyRow(ConditionRecord& condition, InstrumentCommands& commands) {
    CheckedRowCommands checked(commands);
    return condition.ApplyExposureRow(-1, checked);
}

MeasuringArea AreaOf(const InstrumentCondition& c) {
    return {c.areaLeft, c.areaTop, c.areaRight, c.areaBottom};
}

} // namespace

MeasurementEngine::MeasurementEngine(CalibrationDataManager& manager, ConditionRecord& condition,
                                     EngineStates& states, InstrumentNotifier& notifier,
                                     DeviceProvider device)
    : m_manager(manager), m_condition(condition), m_states(states), m_notifier(notifier),
      m_device(std::move(device)), m_block(new ResultBlock), m_correction(manager, ParallelRows::AllCores()) {
    m_manager.SetTableThreads(m_correction.Threads());
    m_block->plan.Clear();
    m_block->xyz.width = XyzWidth;
    m_block->xyz.height = XyzHeight;
    m_block->reserved = 0;
    m_block->checkLevel = 0;
    // -1 means that no row is known, the same value a failed search leaves in RunCheck.
    m_block->checkRow = -1;
    // Start the correction's kept workers now: statics end in reverse order of construction, so the
    // pool then outlives the library's engine, whose destructor may still end a running correction.
    ParallelRows::Run(m_correction.Threads(), m_correction.Threads(), [](int, int) {});
}

// The first stop ends a running measurement, which also lets a check that is polling it come to
// its end, so the join does not wait for a full measurement.
MeasurementEngine::~MeasurementEngine() {
    StopMeasurement();
    if (m_checkThread.joinable()) m_checkThread.join();
    StopMeasurement(); // one the check may have started meanwhile
}

bool MeasurementEngine::Stopping() const {
    return m_states.measurementState.load() == MeasurementStopRequested;
}

// The pointer leads into the condition's own table, so use it at once rather than keep it. Null
// means the row lies outside the table; most callers answer that with kBadExposureRow.
const tagExposureInfo* MeasurementEngine::CurrentRow() const {
    const int row = m_condition.Condition().exposureRow;
    if (row < 0 || row >= m_condition.RowCount()) return nullptr;
    return &m_condition.Table()[static_cast<std::size_t>(row)];
}

// The running flag is the OR of both stages. Changing a stage and recomputing the flag under one
// lock keeps a stage that ends from overwriting the start of the other.
void MeasurementEngine::SetStage(Stage stage, bool running) {
    std::lock_guard guard(m_stageLock);
    (stage == Stage::Processing ? m_processing : m_acquiring) = running;
    m_states.measurementRunning.store(m_processing || m_acquiring);
}

// The order matters. Abandoning Y's frames first wakes a processing thread that still waits for
// them. The event is recorded before the stage ends, so whoever sees the measurement ended finds
// it in the record, and it is posted afterwards, when the acquisition no longer counts as running.
void MeasurementEngine::FinishAcquisition(std::int32_t event, std::int32_t value) {
    SetYFrames(kYFramesAbandoned);
    m_notifier.Record(event, value);
    SetStage(Stage::Acquisition, false);
    m_notifier.Post(event, value);
}

void MeasurementEngine::Handover::Set() {
    signalled.store(true);
    event.Set();
}

void MeasurementEngine::Handover::Reset() {
    signalled.store(false);
    event.Reset();
}

// The spin catches a signal that comes soon without putting the thread to sleep. The event is
// waited for in either case, because Set raises the flag first: clearing the flag before the event
// has arrived would leave the event set for the next wait.
void MeasurementEngine::Handover::Wait() {
    SpinWhileNot([this] { return signalled.load(); });
    event.Wait();
    signalled.store(false); // with the event's own reset
}

// Only the first change away from 0 counts. Abandoning the frames after they were reported in
// therefore has no effect, and callers can do it without checking.
void MeasurementEngine::SetYFrames(int state) {
    int awaited = 0;
    if (m_yFrames.compare_exchange_strong(awaited, state)) m_yFrames.notify_all();
}

// Loads the temperature factors for the current row's ndStep and the lens. A general failure or a
// busy answer becomes the temperature error, while specific negative codes are passed on
// unchanged.
int MeasurementEngine::TemperatureStep() {
    DeviceCommunicator* device = Device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    float temperature = 0.0f;
    const int r = InstrumentCommands(*device).ReadTemperature(&temperature);
    if (r != RESULT_OK) return r == RESULT_FAILED || r > RESULT_OK ? ERR_DEVICE_TEMPERATURE : r;
    const tagExposureInfo* row = CurrentRow();
    if (row == nullptr) return kBadExposureRow;
    return m_manager.LoadTemperatureFactors(temperature, row->ndStep,
                                            static_cast<std::int16_t>(m_condition.Condition().lens));
}

// Prepares the shared flags and starts the stage threads. For a multi-exposure measurement only
// the acquisition thread starts here; it reads the temperature and starts the processing thread
// itself for each exposure.
int MeasurementEngine::StartMeasurement() {
    m_notifier.SetAcquisitionStart(-1);
    // Joining and starting the stage threads happens under this lock here, in StopMeasurement and
    // in RunMultiExposure, so two callers cannot handle the same thread object at once.
    std::lock_guard guard(m_threadLock);
    // The threads of the last measurement have ended; only their objects remain.
    m_acquisitionThread.Join();
    m_processingThread.Join();
    // An acquisition that ended early leaves an event set; this measurement must wait for its own.
    m_exposureReady.Reset();
    m_processingDone.Reset();
    m_yFrames.store(0);
    m_allFramesIn.store(false);
    m_yFramesTookNs.store(0);
    if (m_condition.Condition().exposureMode == 2) {
        m_states.measurementState.store(MeasurementRunning);
        m_block->plan.Clear();
        // The stage is marked before its thread starts, so a poll or a stop right after this call
        // already sees a running measurement.
        SetStage(Stage::Acquisition, true);
        m_acquisitionThread.Start([this] { RunMultiExposure(); });
        return RESULT_OK;
    }
    // The stage threads wake while the temperature is read: waking them takes about as long.
    m_processingThread.Rouse();
    m_acquisitionThread.Rouse();
    // A failure returns before a stage is marked as running, so there is nothing to stop or wait
    // for afterwards.
    if (int r = TemperatureStep(); r != RESULT_OK) return r;
    m_states.measurementState.store(MeasurementRunning);
    SetStage(Stage::Processing, true);
    m_processingThread.Start([this] { RunProcessing(); });
    SetStage(Stage::Acquisition, true);
    m_acquisitionThread.Start([this] { RunAcquisition(); });
    return RESULT_OK;
}

// The running flag is asked first, so an error code already in the state word is reported only
// after both stages have ended and a new start is possible.
int MeasurementEngine::PollMeasurement() const {
    if (m_states.measurementRunning.load()) return POLL_MEASURING;
    switch (const int state = m_states.measurementState.load()) {
    case MeasurementIdle:
    case MeasurementReady:
        return RESULT_OK;
    // No stage is marked although the state says running, as in the moment between the two stores
    // in StartMeasurement; this still counts as measuring.
    case MeasurementRunning:
        return POLL_MEASURING;
    case MeasurementStopRequested:
        return POLL_STOPPED;
    default:
        return state;
    }
}

// The stop request is written only while a measurement runs, so stopping after the end keeps the
// finished result or its error code. It must not be called from a stage thread, which would wait
// for itself.
int MeasurementEngine::StopMeasurement() {
    if (m_states.measurementRunning.load()) {
        m_states.measurementState.store(MeasurementStopRequested);
        // Waits without the thread lock: RunMultiExposure needs that lock to start its next
        // processing thread and could otherwise never reach the point where it sees the stop.
        while (m_states.measurementRunning.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard guard(m_threadLock);
    // A measurement started meanwhile (by the exposure check) is left running.
    if (!m_states.measurementRunning.load()) {
        m_acquisitionThread.Join();
        m_processingThread.Join();
    }
    return RESULT_OK;
}

// Called with the thread lock held.
void MeasurementEngine::StartProcessingThread() {
    // The previous exposure's processing thread has signalled its end but must be joined before it
    // is started again. The frame flags are cleared next, or the new thread would take the last
    // exposure's frames for its own.
    m_processingThread.Join();
    m_yFrames.store(0);
    m_allFramesIn.store(false);
    m_yFramesTookNs.store(0);
    SetStage(Stage::Processing, true);
    m_processingThread.Start([this] { RunProcessing(); });
}

void MeasurementEngine::RunProcessing() {
    // 0 means Y is not prepared. It stays so on each early return, and ComputeXyz then runs the
    // whole chain.
    m_yAhead = 0;
    m_notifier.Notify(NOTIFY_EXPOSURE_START, 0);
    const int r = PrepareExposure();
    if (r == RESULT_OK) {
        m_notifier.Notify(NOTIFY_EXPOSURE_READY, 0);
        // Signalled before the calibration is loaded, so the first frames are captured while the
        // tables are read. A loading error is therefore noticed by the acquisition only after
        // m_processingDone.
        m_exposureReady.Set();
        if (const int loaded = LoadExposureCalibration(); loaded != RESULT_OK) {
            m_notifier.Notify(NOTIFY_MEASURE_ERROR, loaded);
            m_states.measurementState.store(loaded);
        } else {
            PrepareYAhead();
        }
    } else {
        if (r == 0) {
            m_notifier.Notify(NOTIFY_EXPOSURE_STOPPED, 0);
            m_states.measurementState.store(MeasurementStopRequested);
        } else {
            m_notifier.Notify(NOTIFY_EXPOSURE_ERROR, r);
            m_states.measurementState.store(r);
        }
        // Also signalled on failure, or the acquisition thread would wait for ever. The state is
        // stored before this, since that is what the woken thread looks at.
        m_exposureReady.Set();
    }
    m_processingDone.Set();
    SetStage(Stage::Processing, false);
}

// Returns 1 when the row is ready, 0 when stopped, or an error code. Mode 1 searches for the row;
// mode 2 searches for the first exposure and then follows the plan; other modes take the row as it
// is set.
int MeasurementEngine::PrepareExposure() {
    InstrumentCondition& c = m_condition.Condition();
    switch (c.exposureMode) {
    case 1:
        return DetermineExposure();
    case 2: {
        if (m_block->plan.done == 0) return DetermineExposure();
        const int row = m_block->plan.rows[m_block->plan.done];
        // A plan row that is not valid for the synchronisation settings is skipped, and the
        // exposure is taken with the row already in the condition.
        if (m_condition.IsExposureRowValid(c.syncMode, row, c.syncFrequency) == RESULT_OK)
            c.exposureRow = static_cast<std::int16_t>(row);
        DeviceCommunicator* device = Device();
        if (device == nullptr) return ERR_DEVICE_COMM;
        InstrumentCommands commands(*device);
        return ApplyRow(m_condition, commands);
    }
    default:
        return RESULT_OK;
    }
}

// Must follow PrepareExposure, since the linearity tables and the colour matrices are chosen by
// the final row and its ndStep.
int MeasurementEngine::LoadExposureCalibration() {
    const tagExposureInfo* row = CurrentRow();
    if (row == nullptr) return kBadExposureRow;
    const InstrumentCondition& c = m_condition.Condition();
    const auto lens = static_cast<std::int16_t>(c.lens);
    const int r = m_manager.LoadLinearityTables(lens, *row, CalibrationDataManager::NdPercent(row->ndStep));
    if (r != RESULT_OK) return r;
    return m_manager.LoadColorMatrices(lens, c.focusIndex, row->ndStep);
}

// Prepares Y's planes while the instrument still delivers the other frames. The outcome goes to
// m_yAhead, which the acquisition thread reads only after m_processingDone, so the field needs no
// lock.
void MeasurementEngine::PrepareYAhead() {
    const InstrumentCondition& c = m_condition.Condition();
    // A single-filter measurement copies its frames into every role after the last one.
    if (c.singleFilter == 1) return;
    // Y's frames come at the instrument's pace: they are watched for only when the last
    // measurement's came within the watch. Frames that take longer (an instrument's exposures and
    // filter moves) would leave it nothing but a core's time.
    if (m_lastYFramesTook <= kSpinBeforeSleep) SpinWhileNot([this] { return m_yFrames.load() != 0; });
    // Sleeps until the value leaves 0. Each way out of the capture must therefore call SetYFrames,
    // or this thread would never end.
    for (int state = m_yFrames.load(); state == 0; state = m_yFrames.load())
        m_yFrames.wait(state);
    const auto took = std::chrono::nanoseconds(m_yFramesTookNs.load());
    if (took.count() > 0) m_lastYFramesTook = took;
    // Y's two frames came this quickly (an instrument that answers at once): the other three come
    // about as soon again, so they are awaited a little, since the chain in one piece after the
    // hand-over takes less time than Y's steps now and the rest after.
    constexpr auto kQuickFrames = std::chrono::microseconds(100);
    // With Y's frames in after 40 us, the remaining three are given 120 us.
    if (took.count() > 0 && took < kQuickFrames)
        SpinWhileNot([this] { return m_allFramesIn.load(); }, 3 * took);
    // Not for a measurement that was stopped or failed meanwhile.
    if (m_yFrames.load() != kYFramesIn || m_states.measurementState.load() != MeasurementRunning) return;
    // With all frames in there is nothing left to overlap with, so m_yAhead stays 0 and ComputeXyz
    // does the work in one piece.
    if (m_allFramesIn.load()) return;
    // One thread fewer than the chain: the acquisition keeps a core for the frames still to come,
    // and no worker holding a band waits for a time slice meanwhile.
    const int threads = std::max(1, m_correction.Threads() - 1);
    m_yAhead = m_correction.PreparePlanes(m_block->frames, m_block->xyz, c, XyzCorrection::kPlaneY, threads);
}

// The capture starts only when the exposure row is settled, and the computation only when the
// processing thread is done. The state word is checked after both waits, because the other thread
// reports its errors and stops there.
void MeasurementEngine::RunAcquisition() {
    m_exposureReady.Wait();
    m_notifier.Notify(NOTIFY_MEASURE_START, 0);
    if (const int state = m_states.measurementState.load(); state == MeasurementStopRequested || state < 0)
        return FinishAcquisition(state < 0 ? NOTIFY_MEASURE_ERROR : NOTIFY_MEASURE_STOPPED,
                                 state < 0 ? state : 0);
    const InstrumentCondition& c = m_condition.Condition();
    const FrameList list = FrameList::For(c.singleFilter, c.filterPair);
    const tagExposureInfo* row = CurrentRow();
    // The estimate is for the progress display only, so a row outside the table gives 0 here and
    // is refused later by CaptureFrame.
    const std::int32_t expected = row ? ExpectedTime::Single(list, *row, c.accumulation) : 0;
    m_notifier.SetAcquisitionStart(InstrumentNotifier::NowMs());
    const int captured = CaptureFrames(list, expected, true);
    SetYFrames(kYFramesAbandoned); // a stop may have ended the frames before Y's were in
    if (captured != RESULT_OK) {
        m_states.measurementState.store(captured);
        return FinishAcquisition(NOTIFY_MEASURE_ERROR, captured);
    }
    // From here the calibration is loaded and any early work on Y is complete; computing sooner
    // would share the planes with the processing thread. A failed capture returns without this
    // wait, which is why FinishAcquisition does not end the processing stage.
    m_processingDone.Wait();
    if (const int state = m_states.measurementState.load(); state == MeasurementStopRequested || state < 0)
        return FinishAcquisition(state < 0 ? NOTIFY_MEASURE_ERROR : NOTIFY_MEASURE_STOPPED,
                                 state < 0 ? state : 0);
    m_notifier.Notify(NOTIFY_MEASURE_COMPUTING, 0, expected);
    const int r = ComputeXyz();
    // The final state is stored before FinishAcquisition lets the running flag drop, so a poll
    // that no longer finds the measurement running reads the result.
    m_states.measurementState.store(r == RESULT_OK ? MeasurementReady : r);
    FinishAcquisition(r == RESULT_OK ? NOTIFY_MEASURE_DONE : NOTIFY_MEASURE_ERROR, r == RESULT_OK ? 0 : r);
}

// Takes the exposures of the plan one after another on this thread, with a new run of the
// processing thread for each. plan.done is both the number of finished exposures and the index of
// the current one.
void MeasurementEngine::RunMultiExposure() {
    MultiExposurePlan& plan = m_block->plan;
    std::int32_t expected = 0;
    for (;;) {
        if (const int r = TemperatureStep(); r != RESULT_OK) {
            m_states.measurementState.store(r);
            return FinishAcquisition(NOTIFY_MEASURE_ERROR, r);
        }
        {
            std::lock_guard guard(m_threadLock);
            StartProcessingThread();
        }
        m_exposureReady.Wait();
        if (const int state = m_states.measurementState.load();
            state == MeasurementStopRequested || state < 0)
            return FinishAcquisition(state < 0 ? NOTIFY_MEASURE_ERROR : NOTIFY_MEASURE_STOPPED,
                                     state < 0 ? state : 0);
        m_notifier.Notify(NOTIFY_MEASURE_START, 0);
        const InstrumentCondition& c = m_condition.Condition();
        const FrameList list = FrameList::For(c.singleFilter, c.filterPair);
        // The plan exists only after the first exposure's search, so the estimate for the whole
        // plan is made here once and reused for the later exposures.
        if (plan.done == 0) {
            const tagExposureInfo* row = CurrentRow();
            expected = row ? ExpectedTime::Plan(list, m_condition.Table(), plan, *row, c.accumulation) : 0;
            m_notifier.SetAcquisitionStart(InstrumentNotifier::NowMs());
        }
        const int captured = CaptureFrames(list, expected, true);
        SetYFrames(kYFramesAbandoned);
        if (captured != RESULT_OK) {
            m_states.measurementState.store(captured);
            return FinishAcquisition(NOTIFY_MEASURE_ERROR, captured);
        }
        if (Stopping()) return FinishAcquisition(NOTIFY_MEASURE_STOPPED, 0);
        m_processingDone.Wait();
        if (const int state = m_states.measurementState.load();
            state == MeasurementStopRequested || state < 0)
            return FinishAcquisition(state < 0 ? NOTIFY_MEASURE_ERROR : NOTIFY_MEASURE_STOPPED,
                                     state < 0 ? state : 0);
        m_notifier.Notify(NOTIFY_MEASURE_COMPUTING, 0, expected);
        int r = ComputeXyz();
        if (r == RESULT_OK) {
            // Flags and planes are stored under this exposure's index, so the count is raised only
            // after both calls; the next exposure then overwrites the shared planes.
            m_correction.StoreExposureFlags(plan.done);
            m_correction.StoreExposurePlanes(plan.done, m_block->xyz, c.singleFilter, c.filterPair);
            ++plan.done;
        }
        const bool allDone = plan.done >= plan.count;
        if (r == RESULT_OK && allDone) {
            BuildPlan();
            m_correction.CombineExposures(m_block->xyz, plan.count);
            // The later exposures moved the condition's row along the plan. The row found by the
            // search is put back and sent to the instrument, so the next measurement starts from
            // it.
            InstrumentCondition& stored = m_condition.Condition();
            if (m_condition.IsExposureRowValid(stored.syncMode, plan.startRow, stored.syncFrequency) ==
                RESULT_OK)
                stored.exposureRow = plan.startRow;
            DeviceCommunicator* device = Device();
            if (device == nullptr) {
                r = ERR_DEVICE_COMM;
            } else {
                InstrumentCommands commands(*device);
                r = ApplyRow(m_condition, commands);
            }
        }
        if (r != RESULT_OK) {
            m_states.measurementState.store(r);
            return FinishAcquisition(NOTIFY_MEASURE_ERROR, r);
        }
        if (allDone) {
            m_states.measurementState.store(MeasurementReady);
            return FinishAcquisition(NOTIFY_MEASURE_DONE, 0);
        }
    }
}

// Returns 1 also when a stop cut the list short, so callers must look at the state word before
// they use the frames.
int MeasurementEngine::CaptureFrames(const FrameList& list, std::int32_t expectedMs, bool notify) {
    DeviceCommunicator* device = Device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < list.count; ++i) {
        if (notify) m_notifier.Notify(NOTIFY_MEASURE_FILTER, list.frames[i], expectedMs);
        const int r = CaptureFrame(list.frames[i], commands);
        // Anything but success is a failure here; a zero would read as "idle" in the state word.
        if (r != RESULT_OK) return r == 0 ? ERR_DEVICE_GMS : r;
        // Y's bright and dark frame are in: its planes can be prepared meanwhile.
        if (list.count == ResultBlock::kFrames && list.frames[i] == 1) {
            // The time is stored before the frames are announced, since the thread woken by
            // SetYFrames reads it straight away.
            m_yFramesTookNs.store(std::chrono::nanoseconds(std::chrono::steady_clock::now() - began).count());
            SetYFrames(kYFramesIn);
        }
        if (i == list.count - 1) m_allFramesIn.store(true);
        if (notify && Stopping()) break;
    }
    return RESULT_OK;
}

// Takes one frame: wheel position, exposure, gain, start, wait, read. Success does not prove that
// the frame was read, because a capture ended by a stop also returns 1; callers check Stopping
// afterwards.
int MeasurementEngine::CaptureFrame(int frame, InstrumentCommands& commands) {
    int r = commands.Fst(0, kWheelPosition[frame]);
    if (r == ERR_DEVICE_FST) {
        // The wheel of the first frame may need the reset pair; the frame fails either way.
        if (frame == 0 && commands.Fin(0) == RESULT_OK) commands.Fin(1);
        return ERR_DEVICE_FST;
    }
    if (r != RESULT_OK) return Failure(r, ERR_DEVICE_FST);
    const tagExposureInfo* row = CurrentRow();
    if (row == nullptr) return kBadExposureRow;
    // Frames 0 and 1 are Y and its dark frame. They share channel A's exposure and gain, as a dark
    // frame must be taken like the bright one it is subtracted from.
    const bool channelA = frame <= 1;
    const std::int32_t exposure = channelA ? row->exposureA : row->exposureB;
    if ((r = commands.Sss(exposure)) != RESULT_OK) return Failure(r, ERR_DEVICE_SSS);
    if ((r = commands.Sag(channelA ? row->gainIndexA : row->gainIndexB)) != RESULT_OK)
        return Failure(r, ERR_DEVICE_SAG);
    if ((r = commands.Mes(0)) != RESULT_OK) return Failure(r, ERR_DEVICE_MES);
    // Created after the capture was started, so the time for moving the wheel and sending the
    // settings does not use up the bound.
    const CaptureWait wait(exposure, m_condition.Condition().accumulation);
    for (;;) {
        const int status = commands.Gms();
        // Zero is handed back as it is; CaptureFrames and DetermineExposure turn it into
        // ERR_DEVICE_GMS, because 0 has other meanings for their callers.
        if (status <= 0) return status;
        if (status == RESULT_OK) break;
        if (Stopping()) return Failure(commands.Mes(1), ERR_DEVICE_MES);
        if (wait.Expired()) {
            // Busy far beyond the capture's time: the instrument no longer answers as it should.
            // Its capture is aborted so that the next measurement starts clean.
            commands.Mes(1);
            return ERR_DEVICE_COMM;
        }
    }
    return Failure(commands.ReadFrame(m_block->Frame(frame)), ERR_DEVICE_FRAME);
}

// Fills all five roles from the two frames taken, so that the later steps need no special case.
// For pair 0, X (frame 2) is copied to Y and Z, and its dark frame 4 to frame 1, which gives each
// bright frame a matching dark one.
void MeasurementEngine::CopySingleFilterFrames() {
    const InstrumentCondition& c = m_condition.Condition();
    if (c.singleFilter != 1) return;
    const auto copy = [this](int from, int to) {
        std::memcpy(m_block->Frame(to), m_block->Frame(from),
                    sizeof(std::int32_t) * ResultBlock::kFrameValues);
    };
    switch (c.filterPair) {
    case 0:
        copy(2, 0), copy(2, 3), copy(4, 1);
        break;
    case 1:
        copy(0, 2), copy(0, 3), copy(1, 4);
        break;
    default:
        copy(3, 0), copy(3, 2), copy(4, 1);
        break;
    }
}

int MeasurementEngine::ComputeXyz() {
    const InstrumentCondition& c = m_condition.Condition();
    CopySingleFilterFrames();
    PlaneBlock& xyz = m_block->xyz;
    // Taken and cleared in one step, so Y's early result is used for this computation only and
    // cannot be mistaken for that of a later one.
    if (std::exchange(m_yAhead, 0) == RESULT_OK) {
        constexpr unsigned kRest = XyzCorrection::kPlaneX | XyzCorrection::kPlaneZ;
        if (int r = m_correction.PreparePlanes(m_block->frames, xyz, c, kRest); r != RESULT_OK) return r;
        return m_correction.FinishPreparedPlanes(xyz, c.singleFilter, c.filterPair);
    }
    // Y not prepared, or its code: the whole chain, whose checks then come in their own order.
    if (int r = m_correction.ConvertFillLinearize(m_block->frames, xyz, c); r != RESULT_OK) return r;
    return m_correction.FinishXyzPlanes(xyz, c.singleFilter, c.filterPair);
}

// SAT follows the row commands, which have a SAT of their own among them, so that one accumulation
// is what holds for the trial. This keeps each step of the search short.
int MeasurementEngine::ApplyTrialRow(InstrumentCommands& commands) {
    if (int r = ApplyRow(m_condition, commands); r != RESULT_OK) return r;
    return Failure(commands.Sat(1), ERR_DEVICE_SAT);
}

void MeasurementEngine::BuildPlan() {
    const InstrumentCondition& c = m_condition.Condition();
    if (c.syncMode == 1)
        m_block->plan.BuildSync(m_condition.RowCount());
    else
        m_block->plan.Build(m_condition.ModelVariant(), c.lens);
}

// Searches for the exposure row by trial captures and leaves it in the condition. Returns 1 when
// found, 0 when stopped, or an error code. Each round captures the frames, takes their peaks
// within the measuring area and lets AdjustExposureRow choose the next row.
int MeasurementEngine::DetermineExposure() {
    DeviceCommunicator* device = Device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    InstrumentCondition& c = m_condition.Condition();
    const int rowCount = m_condition.RowCount();
    // The last row is only ever reached from below, so that its darkness test has a trial behind it.
    if (c.exposureRow == rowCount - 1 &&
        m_condition.IsExposureRowValid(c.syncMode, rowCount - 2, c.syncFrequency) == RESULT_OK)
        c.exposureRow = static_cast<std::int16_t>(rowCount - 2);
    if (Stopping()) return 0;
    if (int r = ApplyTrialRow(commands); r != RESULT_OK) return r;
    const FrameList list = FrameList::For(c.singleFilter, c.filterPair);
    const MeasuringArea area = AreaOf(c);
    for (int steps = 0;;) {
        m_notifier.Notify(NOTIFY_EXPOSURE_STEP, c.exposureRow);
        ++steps;
        for (int i = 0; i < list.count; ++i)
            if (int r = CaptureFrame(list.frames[i], commands); r != RESULT_OK)
                return r == 0 ? ERR_DEVICE_GMS : r;
        // A capture ended by the stop left its frame unread; it must not steer the row.
        if (Stopping()) return 0;
        CopySingleFilterFrames();
        std::int32_t peaks[4] = {};
        if (int r = RawEvaluation::FindRawPeaks(m_manager, area, peaks, m_block->frames, c.lens);
            r != RESULT_OK)
            return r;
        // The peaks lie in frame order without the last dark frame, so index 1 belongs to the
        // first dark frame and is left out.
        std::int32_t y = peaks[0], x = peaks[2], z = peaks[3];
        // With pair 0 and a peak of 3000 in all copies, X stays at 3000 while Y and Z become 2999.
        // Without this, AdjustExposureRow would settle the tie in favour of Y.
        if (c.singleFilter == 1) {
            // The measured level must stay the largest of the three copies.
            if (c.filterPair == 0)
                --y, --z;
            else if (c.filterPair == 1)
                --x, --z;
            else
                --x, --y;
        }
        const ExposureAdjustment::Step step =
            ExposureAdjustment::AdjustExposureRow(y, x, z, c.exposureRow, rowCount);
        if (step.result != RESULT_OK) return step.result;
        if (!step.changed) break;
        // A row that is not valid is not taken over, and the next trial repeats the current one.
        // The step limit below ends such a search.
        if (m_condition.IsExposureRowValid(c.syncMode, step.row, c.syncFrequency) == RESULT_OK)
            c.exposureRow = static_cast<std::int16_t>(step.row);
        if (Stopping()) return 0;
        if (int r = ApplyTrialRow(commands); r != RESULT_OK) return r;
        // Bounds a search that does not settle: with 12 rows, a twelfth trial that still asks for
        // a change ends it.
        if (steps >= rowCount) return ERR_EXPOSURE_TOO_DARK;
    }
    // The trials ran with a single accumulation, so the condition's own count has to be sent
    // before the real frames are taken.
    const int r = Failure(commands.Sat(static_cast<std::int16_t>(c.accumulation)), ERR_DEVICE_SAT);
    if (c.exposureMode == 2) {
        // This row is also the one RunMultiExposure returns to after the last exposure.
        m_block->plan.startRow = c.exposureRow;
        BuildPlan();
    }
    return r;
}

// 1: the row suits (out {0, row}); ERR_EXPOSURE_NOT_SUITABLE: over-range pixels and a better row
// (out {level, row}); -1201, -1202 or a command code of the search (out {level, -1}); 0: stopped;
// else the validation, command or measurement code. The stored condition is restored on every
// path once it was replaced.
int MeasurementEngine::CheckExposure(int out[2]) {
    // The check works on the stored condition itself, since the measurement and the search read it
    // from there; this copy is what every later path restores.
    const InstrumentCondition backup = m_condition.Condition();
    InstrumentCondition working = backup;
    working.accumulation = 1;
    // Nothing has been replaced yet, so a refused condition needs no restoring.
    if (int r = m_condition.ValidateCondition(working); r != RESULT_OK) return r;
    if (int r = m_condition.ApplyCondition(working); r != RESULT_OK) return r;
    DeviceCommunicator* device = Device();
    const int sat = device ? Failure(InstrumentCommands(*device).Sat(1), ERR_DEVICE_SAT) : ERR_DEVICE_COMM;
    if (sat != RESULT_OK) {
        m_condition.ApplyCondition(backup);
        return sat;
    }
    if (m_checkThread.joinable()) m_checkThread.join();
    m_checkResult.store(0);
    // Raised before the thread starts, or the wait below could pass before the check has begun.
    m_checking.store(true);
    m_checkThread = std::thread([this] { RunCheck(); });
    while (m_checking.load())
        std::this_thread::sleep_for(kCheckWait);
    m_checkThread.join();
    if (int r = m_condition.ApplyCondition(backup); r != RESULT_OK) return r;
    device = Device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    // Restoring the record does not change the instrument, which may still hold a row from the
    // search, so the original row is sent again.
    if (int r = ApplyRow(m_condition, commands); r != RESULT_OK) return r;
    out[0] = m_block->checkLevel;
    out[1] = m_block->checkRow;
    return m_checkResult.load();
}

// Makes one measurement with the given condition and counts its over-range pixels. None means the
// row suits; otherwise a search looks for a better row.
void MeasurementEngine::RunCheck() {
    m_notifier.Notify(NOTIFY_EXPOSURECHECK_START, 0);
    // Result and event are stored before m_checking drops, because CheckExposure reads the result
    // as soon as its wait ends. The message is posted last.
    const auto finish = [this](int result) {
        const std::int32_t event =
            result == RESULT_OK || result == 0 ? NOTIFY_EXPOSURECHECK_DONE : NOTIFY_EXPOSURECHECK_ERROR;
        const std::int32_t value = result == RESULT_OK ? 0 : result;
        m_checkResult.store(result);
        m_notifier.Record(event, value);
        m_checking.store(false);
        m_notifier.Post(event, value);
    };
    int r = StartMeasurement();
    if (r != RESULT_OK) return finish(r);
    for (;;) {
        std::this_thread::sleep_for(kCheckPoll);
        r = PollMeasurement();
        if (r == POLL_MEASURING) continue;
        if (r == POLL_STOPPED || r < 0) return finish(r);
        break;
    }
    const InstrumentCondition& c = m_condition.Condition();
    const int count = RawEvaluation::CountOverRangePixels(m_manager, AreaOf(c));
    if (count == 0) {
        m_block->checkLevel = 0;
        m_block->checkRow = c.exposureRow;
        return finish(RESULT_OK);
    }
    m_notifier.Notify(NOTIFY_EXPOSURECHECK_STEP, 0);
    // The measurement has ended by now, so this thread can use the instrument and the frame
    // buffers without meeting the stage threads.
    r = DetermineExposure();
    m_block->checkLevel = count;
    m_block->checkRow = r == RESULT_OK ? c.exposureRow : -1;
    // A successful search still reports that the exposure is not suitable, since the verdict is
    // about the row that was asked for; the better row is handed over in checkRow.
    finish(r == RESULT_OK ? ERR_EXPOSURE_NOT_SUITABLE : r);
}

// out must hold three planes of XyzPlaneValues floats, written in the order X, Y, Z. After a
// failed or stopped measurement the state is not ready, and the caller gets ERR_NO_DATA with out
// untouched.
int MeasurementEngine::GetXyzData(float* out) {
    if (m_states.measurementState.load() != MeasurementReady) return ERR_NO_DATA;
    PlaneBlock& xyz = m_block->xyz;
    xyz.width = XyzWidth;
    xyz.height = XyzHeight;
    for (int p = 0; p < 3; ++p)
        std::memcpy(out + p * XyzPlaneValues, xyz.Plane(p), XyzPlaneValues * sizeof(float));
    return RESULT_OK;
}

int MeasurementEngine::LoadDataFile(const char* path) {
    // A pointer value below 0x10000, null included, is not read as text. It becomes an empty path,
    // which ReadDataFile answers with 0.
    const bool resourceId = reinterpret_cast<std::uintptr_t>(path) < 0x10000;
    if (m_loaded.empty()) m_loaded.assign(3 * XyzPlaneValues, 0.0f);
    // The file is read into a separate buffer first, so a refused file leaves the current planes
    // and the state word as they were.
    if (control::DataFile::ReadDataFile(resourceId ? std::string() : std::string(path), m_loaded.data()) != 1)
        return 0;
    PlaneBlock& xyz = m_block->xyz;
    for (int p = 0; p < 3; ++p)
        std::memcpy(xyz.Plane(p), m_loaded.data() + p * XyzPlaneValues, XyzPlaneValues * sizeof(float));
    xyz.width = XyzWidth;
    xyz.height = XyzHeight;
    // From here GetXyzData hands out the file's planes just as it does those of a measurement.
    m_states.measurementState.store(MeasurementReady);
    return RESULT_OK;
}

} // namespace zy
