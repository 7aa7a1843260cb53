#pragma once

#include "instrument_control/EngineStates.h"
#include "instrument_control/InstrumentNotifier.h"
#include "instrument_control/calibration/PlaneBlock.h"

#include <memory>
#include <vector>

namespace zy {

class CalibrationDataManager;
class ConditionRecord;

// The result of the last measurement: the XYZ area of the result block and its state word
// (EngineStates::measurementState: 0 idle, 2 running, 10 ready, 11 stopped, negative a failure),
// with the saved-file path into it.
class MeasurementEngine {
public:
    MeasurementEngine(CalibrationDataManager& manager, ConditionRecord& condition, EngineStates& states,
                      InstrumentNotifier& notifier);
    ~MeasurementEngine();
    MeasurementEngine(const MeasurementEngine&) = delete;
    MeasurementEngine& operator=(const MeasurementEngine&) = delete;

    // 1 with the three 980 x 980 planes one after another in out, or ERR_NO_DATA unless ready.
    int GetXyzData(float* out);
    // Reads a saved measurement file (a value below 0x10000 is a string-resource id, of which this
    // library has none): 1 and state 10 with its planes as the result; 0 for a file that cannot be
    // read, with the previous result and state kept.
    int LoadDataFile(const char* path);

    PlaneBlock& Result() { return *m_result; }

private:
    CalibrationDataManager& m_manager;
    ConditionRecord& m_condition;
    EngineStates& m_states;
    InstrumentNotifier& m_notifier;
    std::unique_ptr<PlaneBlock> m_result;
    std::vector<float> m_loaded; // staging of LoadDataFile; keeps what a smaller file did not reach
};

} // namespace zy
