#pragma once

#include "instrument_control/calibration/PlaneBlock.h"
#include "instrument_control/measurement/MultiExposurePlan.h"

#include <cstdint>

namespace zy {

// Everything one measurement writes, allocated once with the engine: the multi-exposure plan, the
// five raw frames (1000 image rows and two smear rows each), the XYZ area and the exposure check's
// output. The state word lives in EngineStates, where the export gates read it.
struct ResultBlock {
    static constexpr int kFrames = 5;
    static constexpr int kFrameValues = 1002 * 1000;

    MultiExposurePlan plan;
    std::int32_t frames[kFrames * kFrameValues];
    PlaneBlock xyz;
    std::int32_t reserved;
    std::int32_t checkLevel; // over-range pixels of the exposure check
    std::int32_t checkRow;   // the row that suits, or -1

    std::int32_t* Frame(int k) { return frames + static_cast<std::size_t>(k) * kFrameValues; }
};

} // namespace zy
