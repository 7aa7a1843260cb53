#pragma once

#include "instrument_control/calibration/PlaneBlock.h"
#include "instrument_control/condition/tagExposureInfo.h"
#include "instrument_control/correction/XyzCorrection.h"
#include "shared/InstrumentCondition.h"

#include <cstdint>

namespace zy {

class CalibrationDataManager;

// Runs the whole correction of one exposure on given frames, in the order a measurement does:
// the tables of the condition and exposure row, then conversion, defect repair, linearity and the
// result planes. Tests and benchmarks use it; the measurement engine runs the same steps, plane by
// plane (XyzCorrection::PreparePlanes).
class CorrectionDriver {
public:
    explicit CorrectionDriver(CalibrationDataManager& manager, int threads = 1);

    // Temperature factors, linearity tables, position maps and colour matrices: 1 or the first
    // failing loader's code.
    int LoadTables(const InstrumentCondition& condition, const tagExposureInfo& row, float temperature);
    // The chain over loaded tables: 1 or the first failing step's code.
    int Correct(const std::int32_t* frames, const InstrumentCondition& condition, PlaneBlock& block);
    // Both.
    int Run(const std::int32_t* frames, const InstrumentCondition& condition, const tagExposureInfo& row,
            float temperature, PlaneBlock& block);

    XyzCorrection& Correction() { return m_correction; }

private:
    CalibrationDataManager& m_manager;
    XyzCorrection m_correction;
};

} // namespace zy
