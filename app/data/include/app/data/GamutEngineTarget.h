#pragma once

#include "app/core/UserCalibrationTarget.h"

#include <functional>

namespace zy {

class ColorGamutEngine;

// Where the program sends a chosen user calibration: the matrix calibration to a sink (the SDK
// library, or a private check), the gamut operations to the colour-gamut engine.
class GamutEngineTarget : public UserCalibrationTarget {
public:
    using MatrixSink = std::function<int(const UserCalibrationData&)>;
    GamutEngineTarget(ColorGamutEngine& engine, MatrixSink matrix);

    int SetUserCalibrationData(const UserCalibrationData& data) override;
    void ClearGamutSet() override;
    int CheckGamutSet(const ColorGamutSet& set) override;
    int SetGamutSet(const ColorGamutSet& set) override;
    int ComputeGamutFactors() override;

private:
    ColorGamutEngine& m_engine;
    MatrixSink m_matrix;
};

} // namespace zy
