#pragma once

namespace zy {

// Whether this processor runs AVX2 code, asked once: the kernels built with AVX2 forms choose them
// at run time by it.
inline bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace zy
