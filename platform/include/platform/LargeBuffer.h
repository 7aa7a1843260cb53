#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zy::platform {

// Large buffers of fresh memory are asked to be backed by 2 MB pages where the system allows: the
// first touch of an 11.5 MB plane costs thousands of 4 KB page faults, and a program's first data
// shown touches tens of megabytes. Memory already held is reused as it is.

// Room for count values; a buffer grown anew is advised before its first touch.
template <typename T> void ReserveLarge(std::vector<T>& buffer, std::size_t count) {
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (buffer.capacity() >= count) return;
    if (count * sizeof(T) < 2 * kHuge) {
        buffer.reserve(count);
        return;
    }
    std::vector<T> grown;
    grown.reserve(count);
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(grown.data()) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(grown.data() + count) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    grown.assign(buffer.begin(), buffer.end());
    buffer.swap(grown);
}

// count values, each value.
template <typename T> void AssignLarge(std::vector<T>& buffer, std::size_t count, const T& value = T{}) {
    if (buffer.capacity() < count) std::vector<T>().swap(buffer); // nothing to keep: no copy
    ReserveLarge(buffer, count);
    buffer.assign(count, value);
}

} // namespace zy::platform
