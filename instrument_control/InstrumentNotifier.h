#pragma once

#include "platform/Messaging.h"
#include "shared/PollingStatus.h"

#include <atomic>
#include <cstdint>

namespace zy {

// Reports instrument events: first into the library's one PollingStatus record, then as
// WM_INSTRUMENT_NOTIFY posted (never sent) to the notified window. Called from any thread; every
// field is written and read whole, without a lock.
class InstrumentNotifier {
public:
    // The record handed out to callers; valid while the library is loaded.
    static PollingStatus* Record();

    void SetWindow(zy::platform::WindowHandle window) { m_window.store(window); }
    zy::platform::WindowHandle Window() const { return m_window.load(); }

    // expectedTotalMs is kept only with NOTIFY_MEASURE_FILTER and NOTIFY_MEASURE_COMPUTING.
    void Notify(std::int32_t event, std::int32_t value, std::int32_t expectedTotalMs = 0);
    // Notify in two halves, for an engine's last event: the record is written before the running
    // flag drops, so a caller that polls until "finished" and then reads the record finds that
    // event; the window hears of it after the flag has dropped.
    void Record(std::int32_t event, std::int32_t value, std::int32_t expectedTotalMs = 0);
    void Post(std::int32_t event, std::int32_t value);

    // Start of the running acquisition on the process clock in ms; negative until its first filter step.
    void SetAcquisitionStart(std::int64_t startMs) { m_acquisitionStart.store(startMs); }
    static std::int64_t NowMs();

    // Recomputes the elapsed time while an acquisition's expected time is set; returns the record.
    PollingStatus* Poll();

private:
    std::atomic<zy::platform::WindowHandle> m_window{0};
    std::atomic<std::int64_t> m_acquisitionStart{-1};
};

} // namespace zy
