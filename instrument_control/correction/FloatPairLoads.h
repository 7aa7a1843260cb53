#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace zy {

// Entries (k, k + 1) of four pixels read straight into a vector register: two 8-byte loads to each
// half (a vector load of separate stores would stall, and this processor's gathers are slower).
__attribute__((target("avx2"))) inline __m256 FourFloatPairs(const float* values, const std::int32_t* at) {
    // Copied as eight bytes: the pairs are only 4-byte aligned.
    const auto pair = [values](std::int32_t k) {
        double both;
        std::memcpy(&both, values + k, sizeof both);
        return both;
    };
    const __m128d low = _mm_set_pd(pair(at[1]), pair(at[0])), high = _mm_set_pd(pair(at[3]), pair(at[2]));
    return _mm256_castpd_ps(_mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1));
}

} // namespace zy
#endif
