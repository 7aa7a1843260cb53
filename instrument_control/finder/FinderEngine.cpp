/*
 * Builds a table of dark video frames, one per exposure row, and runs the thread that turns live
 * video into the finder image. StartFinder first has the table built if the condition asks for it,
 * then opens the filter wheel and starts the thread. Each pass of that thread captures a frame,
 * picks the dark frame of the current exposure row and writes the image under m_frameLock, where
 * CopyFrame fetches it. Both the build and the finder are ended by a stop flag, after which the
 * stopping caller polls a running flag until it drops.
 */
#include "instrument_control/finder/FinderEngine.h"

#include "instrument_control/InstrumentCommands.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/correction/RawEvaluation.h"
#include "shared/NotifyEvents.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zy {

// The buffers get their full size here and are not resized later. m_raw is the one raw-frame
// buffer of both BuildRows and FinderLoop, so the two must not run at the same time.
FinderEngine::FinderEngine(CalibrationDataManager& manager, ConditionRecord& condition, EngineStates& states,
                           InstrumentNotifier& notifier, DeviceProvider device)
    : m_manager(manager), m_condition(condition), m_states(states), m_notifier(notifier),
      m_device(std::move(device)), m_raw(kVideoPixels), m_frame(kFinderPixels) {}

// The threads use this object's buffers and references, so both must have ended before the members
// go. Destroying a std::thread that is still joinable would also terminate the process.
FinderEngine::~FinderEngine() {
    StopFinder();
    StopDarkCount();
    if (m_darkThread.joinable()) m_darkThread.join();
}

void FinderEngine::ClearDarkCountTable() {
    m_darkFrames.clear();
    m_darkMinima.clear();
}

// out must have room for 490 x 490 = 240,100 values. The lock keeps the copy from mixing two
// images while FinderLoop writes the next one.
void FinderEngine::CopyFrame(std::uint16_t* out) const {
    std::lock_guard guard(m_frameLock);
    std::memcpy(out, m_frame.data(), sizeof(std::uint16_t) * kFinderPixels);
}

// The second FIN is sent only when the first succeeded. The caller gets the FST failure even after
// a reset, so the wheel has to be opened again by a new call.
int FinderEngine::OpenWheel(InstrumentCommands& commands) {
    const int r = commands.Fst(0, 0);
    if (r == ERR_DEVICE_FST && commands.Fin(0) == RESULT_OK) commands.Fin(1);
    return r;
}

int FinderEngine::WaitWhileBusy(InstrumentCommands& commands, const std::atomic<bool>& stop) {
    for (;;) {
        const int status = commands.Gms();
        // A status above 1 means busy. Stop is looked at only after a busy answer, so a capture
        // that has already finished is still reported as finished.
        if (status <= RESULT_OK) return status;
        // An instrument that stays busy must not keep a stop waiting.
        if (stop.load()) {
            commands.Fin(0);
            return 0;
        }
    }
}

int FinderEngine::ReadVideo(InstrumentCommands& commands) {
    const int r = commands.Read16BitFrame(m_raw.data());
    return r == RESULT_FAILED ? ERR_DEVICE_FRAME : r;
}

// Rows are appended in order, so the index in both tables is the exposure row. A failure or a stop
// leaves the rows taken so far, which is why FinderLoop compares its row with DarkFrameCount.
int FinderEngine::BuildRows() {
    ClearDarkCountTable();
    const int rows = m_condition.RowCount();
    m_notifier.Notify(NOTIFY_DARKCOUNT_START, rows);
    DeviceCommunicator* device = m_device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    for (int i = 0; i < rows; ++i) {
        // One number carries both the last row's index and the current row: with 12 rows, row 3 is
        // sent as 11 * 100 + 3 = 1103.
        m_notifier.Notify(NOTIFY_DARKCOUNT_PROGRESS, (rows - 1) * 100 + i);
        int r = m_condition.ApplyExposureRow(i, commands);
        if (r == RESULT_OK) r = commands.Fst(0, 4);
        if (r == RESULT_OK) r = commands.Mvf();
        if (r == RESULT_OK) r = WaitWhileBusy(commands, m_darkStop);
        if (r == RESULT_OK) r = ReadVideo(commands);
        // A stop arrives here as 0 and goes out as the build's result, so it does not count as
        // success and the refresh flag stays set.
        if (r != RESULT_OK) return r;
        m_darkFrames.emplace_back(m_raw.begin(), m_raw.end());
        m_darkMinima.push_back(*std::min_element(m_raw.begin(), m_raw.end()));
    }
    return RESULT_OK;
}

// Runs the build on its own thread but waits for it, so the caller is blocked until the table is
// complete or has failed. While another build runs, a second caller gets 1 without waiting for it.
int FinderEngine::BuildDarkCountTable() {
    if (!m_condition.RefreshDarkCount() || m_darkRunning.load()) return RESULT_OK;
    if (m_darkThread.joinable()) m_darkThread.join();
    m_darkResult.store(0);
    m_darkStop.store(false);
    // Set before the thread exists, so that a StopDarkCount arriving right after the start finds
    // something to wait for.
    m_darkRunning.store(true);
    m_darkThread = std::thread([this] {
        int result = BuildRows();
        m_notifier.Notify(NOTIFY_DARKCOUNT_DONE, 0);
        if (result == RESULT_OK) {
            DeviceCommunicator* device = m_device();
            if (device == nullptr) {
                result = ERR_DEVICE_COMM;
            } else {
                InstrumentCommands commands(*device);
                // The build has left the last table row and the dark filter set. The condition's
                // own row (-1) and the open wheel position are put back before the result counts
                // as success.
                m_condition.ApplyExposureRow(-1, commands);
                result = OpenWheel(commands);
            }
        }
        m_darkResult.store(result);
        m_darkRunning.store(false);
    });
    m_darkThread.join();
    const int result = m_darkResult.load();
    if (result == RESULT_OK) m_condition.SetRefreshDarkCount(false);
    return result;
}

// The build's own caller joins its thread; this only waits for it to end.
void FinderEngine::StopDarkCount() {
    m_darkStop.store(true);
    while (m_darkRunning.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int FinderEngine::StartFinder() {
    if (m_states.finderRunning.load()) return RESULT_OK;
    if (int r = BuildDarkCountTable(); r != RESULT_OK) return r;
    DeviceCommunicator* device = m_device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    if (int r = OpenWheel(commands); r != RESULT_OK) return r;
    if (m_finderThread.joinable()) m_finderThread.join(); // the last finder has ended
    // Stop is cleared before running is raised, and running is raised before the thread starts;
    // otherwise an early StopFinder could be lost or return too soon.
    m_states.finderStop.store(false);
    m_finderResult.store(RESULT_OK);
    m_states.finderRunning.store(true);
    m_finderThread = std::thread([this] { RunFinder(); });
    return RESULT_OK;
}

// With no finder running this returns at once. It must not be called from the finder thread, which
// would then wait for itself.
void FinderEngine::StopFinder() {
    m_states.finderStop.store(true);
    while (m_states.finderRunning.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m_finderThread.joinable()) m_finderThread.join();
}

int FinderEngine::FinderLoop() {
    DeviceCommunicator* device = m_device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    while (!m_states.finderStop.load()) {
        int r = commands.Mvf();
        if (r != RESULT_OK) return r;
        r = WaitWhileBusy(commands, m_states.finderStop);
        if (r == 0) break; // stopped while the capture ran
        if (r == RESULT_OK) r = ReadVideo(commands);
        if (r != RESULT_OK) return r;
        // Read anew for each frame, so a changed exposure row is paired with its own dark frame
        // from the next image on.
        const int row = m_condition.Condition().exposureRow;
        // The refresh rules give every row a dark frame; a row without one is refused, not read.
        if (row < 0 || row >= DarkFrameCount()) return ERR_INVALID_ARGUMENT;
        {
            // Held only while the image is built, not during the device transfer, so CopyFrame
            // waits briefly at most.
            std::lock_guard guard(m_frameLock);
            r = RawEvaluation::BuildFinderImage(m_manager, m_condition.Condition().lens, m_raw.data(),
                                                m_darkFrames[row].data(), m_frame.data());
        }
        if (r != RESULT_OK) return r;
        m_states.finderFrameReady.store(true);
        m_notifier.Notify(NOTIFY_FINDER_FRAME, static_cast<std::int16_t>(m_darkMinima[row]));
    }
    return RESULT_OK;
}

void FinderEngine::RunFinder() {
    m_notifier.Notify(NOTIFY_FINDER_START, 0);
    const int result = FinderLoop();
    m_finderResult.store(result);
    // The last event is in the record before the running flag drops.
    std::int32_t lastEvent = NOTIFY_FINDER_STOPPED, lastValue = 0;
    // These two codes become the final event themselves. Other failures are sent as an error first
    // and are then followed by the stopped event.
    if (result == ERR_DEVICE_COMM || result == ERR_DEVICE_MVF) {
        lastEvent = NOTIFY_FINDER_ERROR;
        lastValue = result;
    } else if (result != RESULT_OK) {
        m_notifier.Notify(NOTIFY_FINDER_ERROR, result);
    }
    m_notifier.Record(lastEvent, lastValue);
    m_states.finderRunning.store(false);
    m_notifier.Post(lastEvent, lastValue);
}

} // namespace zy
