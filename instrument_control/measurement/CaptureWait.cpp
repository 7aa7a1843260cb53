#include "instrument_control/measurement/CaptureWait.h"

#include <algorithm>

namespace zy {
namespace {

constexpr std::int64_t kCaptureReadoutUs = 30000;
constexpr std::int64_t kCaptureFilterMoveUs = 300000;
constexpr std::int64_t kCaptureOverheadUs = 1000000;
constexpr std::int64_t kCaptureMargin = 4;

} // namespace

std::chrono::milliseconds CaptureWait::Bound(std::int32_t exposureUs, int accumulation) {
    // At least one read, as the instrument takes one whatever the count says.
    const std::int64_t reads = std::max(accumulation, 1);
    const std::int64_t expectedUs = reads * (std::max<std::int64_t>(exposureUs, 0) + kCaptureReadoutUs) +
                                    kCaptureFilterMoveUs + kCaptureOverheadUs;
    return std::chrono::milliseconds(kCaptureMargin * expectedUs / 1000);
}

CaptureWait::CaptureWait(std::int32_t exposureUs, int accumulation)
    : m_deadline(std::chrono::steady_clock::now() + Bound(exposureUs, accumulation)) {}

} // namespace zy
