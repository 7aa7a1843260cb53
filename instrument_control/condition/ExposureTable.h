#pragma once

#include "instrument_control/condition/tagExposureInfo.h"

#include <vector>

namespace zy {

// The exposure tables: free-running (by model variant and lens) and synchronised to a frequency.
// Rows run from the brightest scene (shortest exposure, strongest ND step) to the darkest.
class ExposureTable {
public:
    // Empties and fills rows: a negative frequency selects the free-running table of (variant,
    // lens), a frequency of 0 or above the synchronised one (0 gives no rows). Returns the count.
    static int BuildExposureTable(std::vector<tagExposureInfo>& rows, int modelVariant, int lens,
                                  double frequency);

    static void AppendFreeRunningVariant0(std::vector<tagExposureInfo>& rows);
    static void AppendFreeRunningVariant1(std::vector<tagExposureInfo>& rows);
    static void AppendSynchronised(std::vector<tagExposureInfo>& rows, int modelVariant, double frequency);
};

} // namespace zy
