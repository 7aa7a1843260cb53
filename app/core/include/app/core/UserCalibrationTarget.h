#pragma once

#include "shared/UserCalibrationData.h"

namespace zy {

struct ColorGamutSet;

// Where a chosen user calibration goes before a measurement: the SDK library's matrix
// calibration or the program's own colour-gamut engine. The program connects both; tests record.
// Results are the libraries' codes: 1 success, anything else the failure to pass on.
class UserCalibrationTarget {
public:
    virtual ~UserCalibrationTarget() = default;

    virtual int SetUserCalibrationData(const UserCalibrationData& data) = 0;
    virtual void ClearGamutSet() = 0;
    virtual int CheckGamutSet(const ColorGamutSet& set) = 0;
    virtual int SetGamutSet(const ColorGamutSet& set) = 0;
    virtual int ComputeGamutFactors() = 0;
};

} // namespace zy
