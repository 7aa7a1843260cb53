/*
 * Estimates how long a measurement takes from its frames, exposures and accumulation. FrameList
 * decides which frames are taken, FramesUs adds up their time in microseconds, and Single and Plan
 * add the overheads and convert to capped milliseconds.
 */
#include "instrument_control/measurement/ExpectedTime.h"

#include <algorithm>
#include <limits>

namespace zy {
namespace {

constexpr std::uint64_t kExposureGapUs = 200000;

} // namespace

// Each pair is a bright frame with its dark frame: pair 0 takes 2 and 4, pair 1 takes 0 and 1, any
// other value 3 and 4.
FrameList FrameList::For(std::int16_t singleFilter, std::int16_t filterPair) {
    if (singleFilter != 1) return {5, {0, 1, 2, 3, 4}};
    switch (filterPair) {
    case 0:
        return {2, {2, 4}};
    case 1:
        return {2, {0, 1}};
    default:
        return {2, {3, 4}};
    }
}

std::uint64_t ExpectedTime::FramesUs(const FrameList& list, const tagExposureInfo& row, int accumulation) {
    std::uint64_t sum = 0;
    for (int i = 0; i < list.count; ++i) {
        // Frames 0 and 1 use channel A, the others channel B.
        const std::int32_t exposure = list.frames[i] <= 1 ? row.exposureA : row.exposureB;
        sum += static_cast<std::uint64_t>(std::max(accumulation, 0)) *
                   (static_cast<std::uint64_t>(std::max(exposure, 0)) + kFrameReadoutUs) +
               kFilterMoveUs;
    }
    return sum;
}

std::int32_t ExpectedTime::ToMs(std::uint64_t us) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(
        us / 1000, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())));
}

// Five frames of 100,000 us with one accumulation give 5 * (130,000 + 300,000) + 1,000,000 us =
// 3150 ms.
std::int32_t ExpectedTime::Single(const FrameList& list, const tagExposureInfo& row, int accumulation) {
    return ToMs(FramesUs(list, row, accumulation) + kExposureOverheadUs);
}

std::int32_t ExpectedTime::Plan(const FrameList& list, const std::vector<tagExposureInfo>& rows,
                                const MultiExposurePlan& plan, const tagExposureInfo& conditionRow,
                                int accumulation) {
    std::uint64_t sum = 0;
    const int count = std::clamp(plan.count, 0, MultiExposurePlan::kMaxExposures);
    for (int i = 0; i < count; ++i) {
        // The gap lies between exposures, so three exposures have two gaps.
        if (i >= 1) sum += kExposureGapUs;
        const int r = plan.rows[i];
        const tagExposureInfo& row = r >= 0 && r < static_cast<int>(rows.size()) ? rows[r] : conditionRow;
        sum += FramesUs(list, row, accumulation) + kExposureOverheadUs;
    }
    return ToMs(sum);
}

} // namespace zy
