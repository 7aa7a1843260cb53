#pragma once

#include <chrono>
#include <cstdint>

namespace zy {

// How long the wait for one capture may see the instrument busy. The instrument gives no time-out
// of its own: a capture that never completes would keep its caller polling for ever. The bound is
// the capture's expected time (its accumulated exposures with their readout, the filter move and a
// second of overhead) taken four times, so that only an instrument that has stopped answering
// reaches it.
class CaptureWait {
public:
    static std::chrono::milliseconds Bound(std::int32_t exposureUs, int accumulation);

    CaptureWait(std::int32_t exposureUs, int accumulation);
    bool Expired() const { return std::chrono::steady_clock::now() >= m_deadline; }

private:
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace zy
