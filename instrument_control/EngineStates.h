#pragma once

#include <atomic>
#include <cstdint>

namespace zy {

// Values of the measurement state word. A negative word is the failure code that ended the
// measurement; the word is an int32 because the instrument library's callers poll it as one.
enum MeasurementState : std::int32_t {
    MeasurementIdle = 0,
    MeasurementRunning = 2,
    MeasurementReady = 10,
    MeasurementStopRequested = 11,
};

// Values of the self-diagnosis state word; a negative word is the failure that ended it.
enum DiagnosisState : std::int32_t {
    DiagnosisIdle = 0,
    DiagnosisRunning = 1,
    DiagnosisFinished = 2,
    DiagnosisStopRequested = 11,
};

// The states of the worker engines that the export gates read and the stop requests write. Each
// field is read and written whole; the worker threads own the running flags and clear them last.
struct EngineStates {
    // Self-diagnosis: a DiagnosisState or a failure code.
    std::atomic<bool> diagnosisRunning{false};
    std::atomic<std::int32_t> diagnosisState{0};
    // Finder: its thread runs (a dark-count build alone does not count).
    std::atomic<bool> finderRunning{false};
    std::atomic<bool> finderStop{false};
    std::atomic<bool> finderFrameReady{false};
    // Measurement: acquisition thread or processing stage runs; a MeasurementState or a failure code.
    std::atomic<bool> measurementRunning{false};
    std::atomic<std::int32_t> measurementState{0};
};

} // namespace zy
