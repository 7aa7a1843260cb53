/*
 * Loads the tables for one condition and exposure row into the calibration manager, then runs the
 * pixel correction built over that same manager. Correct takes no row or temperature, so
 * LoadTables must have succeeded for the same condition first; Run keeps that order.
 */
#include "instrument_control/correction/CorrectionDriver.h"

#include "instrument_control/calibration/CalibrationDataManager.h"
#include "shared/ResultCodes.h"

namespace zy {

CorrectionDriver::CorrectionDriver(CalibrationDataManager& manager, int threads)
    : m_manager(manager), m_correction(manager, threads) {
    m_manager.SetTableThreads(threads);
}

int CorrectionDriver::LoadTables(const InstrumentCondition& condition, const tagExposureInfo& row,
                                 float temperature) {
    const auto lens = static_cast<std::int16_t>(condition.lens);
    // The first failure returns at once and the later loaders are not run, so tables of two
    // conditions may then be mixed.
    if (int r = m_manager.LoadTemperatureFactors(temperature, row.ndStep, lens); r != RESULT_OK) return r;
    if (int r = m_manager.LoadLinearityTables(lens, row, CalibrationDataManager::NdPercent(row.ndStep));
        r != RESULT_OK)
        return r;
    return m_manager.LoadColorMatrices(lens, condition.focusIndex, row.ndStep);
}

int CorrectionDriver::Correct(const std::int32_t* frames, const InstrumentCondition& condition,
                              PlaneBlock& block) {
    // The frames are read in this step alone; the finishing step works on what it left in block.
    if (int r = m_correction.ConvertFillLinearize(frames, block, condition); r != RESULT_OK) return r;
    return m_correction.FinishXyzPlanes(block, condition.singleFilter, condition.filterPair);
}

int CorrectionDriver::Run(const std::int32_t* frames, const InstrumentCondition& condition,
                          const tagExposureInfo& row, float temperature, PlaneBlock& block) {
    if (int r = LoadTables(condition, row, temperature); r != RESULT_OK) return r;
    return Correct(frames, condition, block);
}

} // namespace zy
