#pragma once

#include "instrument_control/condition/tagExposureInfo.h"
#include "instrument_control/measurement/MultiExposurePlan.h"

#include <cstdint>
#include <vector>

namespace zy {

// The frames one measurement takes: all five, or the two of a single-filter pair.
struct FrameList {
    int count;
    int frames[5];

    static FrameList For(std::int16_t singleFilter, std::int16_t filterPair);
};

// The instrument's timing that the expected time and the capture wait's bound are made of.
inline constexpr std::uint64_t kFrameReadoutUs = 30000;
inline constexpr std::uint64_t kFilterMoveUs = 300000;
inline constexpr std::uint64_t kExposureOverheadUs = 1000000;

// The expected total time of an acquisition in milliseconds, for progress display: per frame the
// accumulated exposures of its channel with 30 ms readout each and 300 ms of filter move, one second
// per exposure, and 200 ms between the exposures of a plan. Summed in 64 bits and capped, so that
// long plans do not wrap.
class ExpectedTime {
public:
    static std::int32_t Single(const FrameList& list, const tagExposureInfo& row, int accumulation);
    // rows: the exposure table; a plan row outside it counts with conditionRow.
    static std::int32_t Plan(const FrameList& list, const std::vector<tagExposureInfo>& rows,
                             const MultiExposurePlan& plan, const tagExposureInfo& conditionRow,
                             int accumulation);

private:
    static std::uint64_t FramesUs(const FrameList& list, const tagExposureInfo& row, int accumulation);
    static std::int32_t ToMs(std::uint64_t us);
};

} // namespace zy
