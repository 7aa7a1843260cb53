/*
 * Keeps the latest instrument event in one static record that all notifier objects share, and
 * posts it to a window if one is set. Notify records first and posts second, so whoever handles
 * the message finds the record already written. Poll refreshes the elapsed time from the
 * acquisition start before it hands out that same record.
 */
#include "instrument_control/InstrumentNotifier.h"

#include "shared/NotifyEvents.h"

#include <chrono>

namespace zy {
namespace {

PollingStatus g_status{};

// atomic_ref makes the plain record fields atomic one by one; the record as a whole is not one
// atomic unit.
void Store(std::int32_t& field, std::int32_t value) {
    std::atomic_ref<std::int32_t>(field).store(value);
}
std::int32_t Load(std::int32_t& field) {
    return std::atomic_ref<std::int32_t>(field).load();
}

} // namespace

PollingStatus* InstrumentNotifier::Record() {
    return &g_status;
}

std::int64_t InstrumentNotifier::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void InstrumentNotifier::Notify(std::int32_t event, std::int32_t value, std::int32_t expectedTotalMs) {
    Record(event, value, expectedTotalMs);
    Post(event, value);
}

void InstrumentNotifier::Record(std::int32_t event, std::int32_t value, std::int32_t expectedTotalMs) {
    const bool timed = event == NOTIFY_MEASURE_FILTER || event == NOTIFY_MEASURE_COMPUTING;
    Store(g_status.event, event);
    Store(g_status.value, value);
    // Zero tells Poll that there is nothing to time, so it leaves elapsed at 0.
    Store(g_status.expectedTotal, timed ? expectedTotalMs : 0);
    Store(g_status.elapsed, 0);
}

void InstrumentNotifier::Post(std::int32_t event, std::int32_t value) {
    const zy::platform::WindowHandle window = m_window.load();
    if (window != 0)
        zy::platform::PostMessage(window, WM_INSTRUMENT_NOTIFY,
                                  static_cast<std::uint64_t>(static_cast<std::int64_t>(event)), value);
}

PollingStatus* InstrumentNotifier::Poll() {
    if (Load(g_status.expectedTotal) != 0) {
        const std::int64_t start = m_acquisitionStart.load();
        Store(g_status.elapsed, start < 0 ? 0 : static_cast<std::int32_t>(NowMs() - start));
    }
    return &g_status;
}

} // namespace zy
