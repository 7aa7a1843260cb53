#pragma once

#include <chrono>
#include <thread>

namespace zy {

// Hand-overs between a measurement's threads that are usually short (the exposure of a fixed row,
// frames from an instrument that answers at once) are awaited busy for a while first: on an idle
// machine waking a sleeping thread costs more than a step of the chain.
inline constexpr auto kSpinBeforeSleep = std::chrono::milliseconds(1);

// Yields until ready() holds or the time is up; a longer wait then sleeps as the caller does.
template <typename Ready>
void SpinWhileNot(Ready ready, std::chrono::steady_clock::duration watch = kSpinBeforeSleep) {
    const auto until = std::chrono::steady_clock::now() + watch;
    while (!ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

} // namespace zy
