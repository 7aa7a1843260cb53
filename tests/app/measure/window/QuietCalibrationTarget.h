#pragma once

#include "app/core/UserCalibrationTarget.h"

namespace zy {

// Where a ticked calibration would go in a window test: every call accepted, nothing kept.
class QuietCalibrationTarget : public UserCalibrationTarget {
public:
    int SetUserCalibrationData(const UserCalibrationData&) override { return 1; }
    void ClearGamutSet() override {}
    int CheckGamutSet(const ColorGamutSet&) override { return 1; }
    int SetGamutSet(const ColorGamutSet&) override { return 1; }
    int ComputeGamutFactors() override { return 1; }
};

} // namespace zy
