#pragma once

#include "shared/SdkSpotRecord.h"

#include <vector>

// The spots laid out in one SDK evaluation area; owned by the SDK library, filled by the layout of
// the evaluation-range library. Both sides are built by one toolchain, so the vector may cross.
struct SdkSpotRow {
    int count = 0;
    std::vector<SdkSpotRecord> spots;
};
