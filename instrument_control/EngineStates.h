#pragma once

#include <atomic>
#include <cstdint>

namespace zy {

// The states of the worker engines that the export gates read and the stop requests write. Each
// field is read and written whole; the worker threads own the running flags and clear them last.
struct EngineStates {
    // Self-diagnosis: state 0 idle, 1 running, 2 finished, 11 stop requested, negative a failure.
    std::atomic<bool> diagnosisRunning{false};
    std::atomic<std::int32_t> diagnosisState{0};
    // Finder: its thread runs (a dark-count build alone does not count).
    std::atomic<bool> finderRunning{false};
    std::atomic<bool> finderStop{false};
    std::atomic<bool> finderFrameReady{false};
    // Measurement: acquisition thread or processing stage runs; state 0 idle, 2 running, 10 ready,
    // 11 stop requested, negative a failure.
    std::atomic<bool> measurementRunning{false};
    std::atomic<std::int32_t> measurementState{0};
};

} // namespace zy
