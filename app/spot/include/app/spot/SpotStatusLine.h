#pragma once

#include "app/core/ColorImage.h"
#include "app/core/DataOutputSettings.h"
#include "app/core/EvaluationCondition.h"
#include "shared/SpotColorValues.h"

#include <functional>
#include <optional>
#include <string>

namespace zy {

// The spot page's status line: Lv, x, y, Tcp and duv of the one selected spot of the first range,
// computed by the range library on the spot's pixels with the spot's invalid-pixel and
// user-calibration settings.
class SpotStatusLine {
public:
    // The values of spot `index` of the first range; none without a range, without the spot, without
    // planes or without the calculation. unitChoice 0 asks for illuminance units.
    static std::optional<SpotColorValues> Compute(EvaluationCondition& condition, const float* xyzPlanes,
                                                  int imageSize, int index, int unitChoice,
                                                  float illuminanceFactor, SpotValuesCalculation calculation);

    // label(id): the text of string id 283 (Lv), 284 (x), 285 (y), 287 (Tcp), 290 (duv).
    // Without values every value is "-----".
    static std::string Format(const SpotColorValues* values, const std::function<std::string(int)>& label,
                              const DataOutputSettings& settings);
};

} // namespace zy
