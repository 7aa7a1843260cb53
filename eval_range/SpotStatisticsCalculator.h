#pragma once

#include "shared/SpotColorValues.h"
#include "shared/SpotStatistics.h"

namespace zy {

// Maximum, minimum, average, sample deviation and uniformity ratio of each colour quantity over a
// set of spots. The quantities fall into groups whose spots are taken or left together, decided by
// one leading value being neither ErrorValue nor UnderRangeValue.
class SpotStatisticsCalculator {
public:
    static void Calculate(int count, const SpotColorValues* spots, SpotStatistics& out);
};

} // namespace zy
