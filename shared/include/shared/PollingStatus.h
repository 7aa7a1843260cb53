#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The record of the last instrument event; the library keeps one and hands out its address.
struct PollingStatus {
    std::int32_t event;         // code of the last event
    std::int32_t value;         // its lParam
    std::int32_t expectedTotal; // ms, only with NOTIFY_MEASURE_FILTER / NOTIFY_MEASURE_COMPUTING
    std::int32_t elapsed;       // ms since the acquisition started
};
static_assert(sizeof(PollingStatus) == 16);
static_assert(offsetof(PollingStatus, event) == 0);
static_assert(offsetof(PollingStatus, value) == 4);
static_assert(offsetof(PollingStatus, expectedTotal) == 8);
static_assert(offsetof(PollingStatus, elapsed) == 12);

// The library writes each field whole while its workers run; a reader outside it takes the fields one
// by one, each as it is at that moment.
inline PollingStatus ReadPollingStatus(const PollingStatus* status) {
    const auto load = [](const std::int32_t& field) {
        return std::atomic_ref<std::int32_t>(const_cast<std::int32_t&>(field))
            .load(std::memory_order_acquire);
    };
    return {load(status->event), load(status->value), load(status->expectedTotal), load(status->elapsed)};
}
