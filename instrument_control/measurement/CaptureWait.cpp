/*
 * Turns a capture's exposure and accumulation into a deadline for its busy wait.
 */
#include "instrument_control/measurement/CaptureWait.h"

#include "instrument_control/measurement/ExpectedTime.h"

#include <algorithm>

namespace zy {
namespace {

constexpr std::int64_t kCaptureMargin = 4;

} // namespace

std::chrono::milliseconds CaptureWait::Bound(std::int32_t exposureUs, int accumulation) {
    // At least one read, as the instrument takes one whatever the count says.
    const std::int64_t reads = std::max(accumulation, 1);
    // Four reads of 100,000 us give 4 * 130,000 + 300,000 + 1,000,000 = 1,820,000 us, so the bound
    // is 7280 ms.
    const std::int64_t expectedUs =
        reads * (std::max<std::int64_t>(exposureUs, 0) + static_cast<std::int64_t>(kFrameReadoutUs)) +
        static_cast<std::int64_t>(kFilterMoveUs) + static_cast<std::int64_t>(kExposureOverheadUs);
    return std::chrono::milliseconds(kCaptureMargin * expectedUs / 1000);
}

// The time runs from construction, so construct it once the capture has started.
CaptureWait::CaptureWait(std::int32_t exposureUs, int accumulation)
    : m_deadline(std::chrono::steady_clock::now() + Bound(exposureUs, accumulation)) {}

} // namespace zy
