#pragma once

#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/EngineStates.h"
#include "instrument_control/InstrumentNotifier.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zy {

class CalibrationDataManager;
class InstrumentCommands;
class ConditionRecord;

// The live finder and the dark-count table it needs: one dark video frame (and its minimum) per row
// of the exposure table, taken behind the dark filter, and a thread that turns video frames into the
// 490 x 490 finder image.
class FinderEngine {
public:
    static constexpr int kVideoSide = 500;
    static constexpr int kVideoPixels = kVideoSide * kVideoSide;
    static constexpr int kFinderSide = 490;
    static constexpr int kFinderPixels = kFinderSide * kFinderSide;

    using DeviceProvider = std::function<DeviceCommunicator*()>;

    FinderEngine(CalibrationDataManager& manager, ConditionRecord& condition, EngineStates& states,
                 InstrumentNotifier& notifier, DeviceProvider device);
    ~FinderEngine();
    FinderEngine(const FinderEngine&) = delete;
    FinderEngine& operator=(const FinderEngine&) = delete;

    // 1 at once when the table is up to date or being built; else the build's result after it ended.
    // Success clears the condition's refresh flag.
    int BuildDarkCountTable();
    // 1 when the finder runs (or already ran), else the failing code.
    int StartFinder();
    // Stop flag, then wait until the finder thread ended.
    void StopFinder();
    // Asks a running dark-count build to end and waits for it.
    void StopDarkCount();
    void ClearDarkCountTable();

    int FinderResult() const { return m_finderResult.load(); }
    int DarkFrameCount() const { return static_cast<int>(m_darkFrames.size()); }
    // The latest finder image, 490 x 490 values.
    void CopyFrame(std::uint16_t* out) const;

private:
    int BuildRows();
    void RunFinder();
    int FinderLoop();
    // Polls "GMS" until the capture is no longer busy: 1, the failing code, or 0 when stop was asked
    // while it was busy (the capture is then ended with "FIN").
    int WaitWhileBusy(InstrumentCommands& commands, const std::atomic<bool>& stop);
    int ReadVideo(InstrumentCommands& commands);
    // "FST" 0,0; -5010 resets the wheel with the "FIN" pair and stays -5010.
    static int OpenWheel(InstrumentCommands& commands);

    CalibrationDataManager& m_manager;
    ConditionRecord& m_condition;
    EngineStates& m_states;
    InstrumentNotifier& m_notifier;
    DeviceProvider m_device;

    std::thread m_finderThread;
    std::thread m_darkThread;
    std::atomic<bool> m_darkRunning{false};
    std::atomic<bool> m_darkStop{false};
    std::atomic<int> m_darkResult{0};
    std::atomic<int> m_finderResult{1};
    std::vector<std::uint16_t> m_raw;
    std::vector<std::uint16_t> m_frame;
    mutable std::mutex m_frameLock; // the image export may copy while the thread writes
    std::vector<std::vector<std::uint16_t>> m_darkFrames;
    std::vector<std::uint16_t> m_darkMinima;
};

} // namespace zy
