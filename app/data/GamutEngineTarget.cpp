/*
 * Forwards gamut calls to a ColorGamutEngine held by reference, which must outlive this object,
 * and sends matrix calibration data to a separate callback.
 */
#include "app/data/GamutEngineTarget.h"

#include "app/data/ColorGamutEngine.h"

namespace zy {

GamutEngineTarget::GamutEngineTarget(ColorGamutEngine& engine, MatrixSink matrix)
    : m_engine(engine), m_matrix(std::move(matrix)) {}

int GamutEngineTarget::SetUserCalibrationData(const UserCalibrationData& data) {
    // An empty callback is reported as an invalid argument, since calling an empty std::function
    // would throw.
    return m_matrix ? m_matrix(data) : ColorGamutEngine::kInvalidArgument;
}

void GamutEngineTarget::ClearGamutSet() {
    m_engine.ClearGamutSet();
}

int GamutEngineTarget::CheckGamutSet(const ColorGamutSet& set) {
    return ColorGamutEngine::CheckGamutSet(set);
}

int GamutEngineTarget::SetGamutSet(const ColorGamutSet& set) {
    m_engine.SetGamutSet(set);
    return ColorGamutEngine::kOk;
}

int GamutEngineTarget::ComputeGamutFactors() {
    return m_engine.ComputeGamutFactors();
}

} // namespace zy
