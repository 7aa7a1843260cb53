/*
 * Computes runs of table values, clamped coordinates and nine-coefficient matrices, either in
 * plain loops or eight floats at a time. The public functions choose the form for each call and
 * keep nothing between calls. The AVX2 forms hand the values before the first aligned output
 * address, and those left after the last full group of eight, to the same plain loops. A change to
 * the arithmetic or its order therefore has to be made in both forms, or values would differ with
 * their position in the run.
 */
#include "instrument_control/calibration/CalibrationTableRows.h"

#include "instrument_control/correction/ProcessorHasAvx2.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The compile-time half of the choice: without it only the plain loops are built. ProcessorHasAvx2
// is the run-time half.
#define ZY_TABLE_AVX2 1
#endif

namespace zy {

float CalibrationTableRows::ClampToRawGrid(float v) {
    // Written as a negated comparison so that NaN takes this branch too; v < 0 would let it
    // through. Values between 999 and 1000 are kept, so 999.5 stays 999.5 while 1000 becomes 999.
    if (!(v >= 0.0f)) return 0.0f;
    if (v >= 1000.0f) return 999.0f;
    return v;
}

namespace {

// What is added to the base: a map less an offset, the column number, or one value.
enum class Term { Map, Column, Row };

// Map reads map and value, Column only first and i, Row only value; the unused arguments may be
// null or 0. For Map the offset is subtracted before the base is added, as in the AVX2 form,
// because another grouping could round differently. Base 10.5, map 52 and offset 50 give 12.5.
template <Term T>
inline float PlainCoordinate(const float* base, const float* map, float value, int first, std::size_t i) {
    const float b = base ? base[i] : 0.0f;
    if constexpr (T == Term::Map)
        return CalibrationTableRows::ClampToRawGrid(b + (map[i] - value));
    else if constexpr (T == Term::Column)
        return CalibrationTableRows::ClampToRawGrid(b + static_cast<float>(first + static_cast<int>(i)));
    else
        return CalibrationTableRows::ClampToRawGrid(b + value);
}

// The range is given as indices into the whole run, not as moved pointers, so that column numbers
// stay right when only the head or tail is computed.
template <Term T>
void PlainCoordinates(const float* base, const float* map, float value, int first, float* out,
                      std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        out[i] = PlainCoordinate<T>(base, map, value, first, i);
}

inline void PlainMatrices(const float* distance, const float* const e[9], const std::array<float, 3>& factors,
                          float* out, std::size_t begin, std::size_t end) {
    const float f1 = factors[0], f2 = factors[1], f3 = factors[2];
    for (std::size_t j = begin; j < end; ++j) {
        const float d = distance[j];
        float* o = out + 9 * j;
        // The factor goes by matrix column, the distance by pixel. Each product is evaluated left
        // to right, (e * f) * d, which the vector form repeats so that the rounding agrees.
        o[0] = e[0][j] * f1 * d;
        o[1] = e[1][j] * f2 * d;
        o[2] = e[2][j] * f3 * d;
        o[3] = e[3][j] * f1 * d;
        o[4] = e[4][j] * f2 * d;
        o[5] = e[5][j] * f3 * d;
        o[6] = e[6][j] * f1 * d;
        o[7] = e[7][j] * f2 * d;
        o[8] = e[8][j] * f3 * d;
    }
}

#if defined(ZY_TABLE_AVX2)
// Helpers of the AVX2 forms: lambdas would not take the function's target.

// The plain clamp lane by lane: the first comparison is false for NaN, which becomes +0.
__attribute__((target("avx2"))) inline __m256 Clamp8(__m256 v) {
    const __m256 kept = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GE_OQ), v);
    return _mm256_blendv_ps(kept, _mm256_set1_ps(999.0f),
                            _mm256_cmp_ps(kept, _mm256_set1_ps(1000.0f), _CMP_GE_OQ));
}

// Values before `out + i` is 32-byte aligned (floats are 4-byte aligned, so at most 7): the stores
// then never split a cache line.
inline std::size_t ToAlignment(const float* out, std::size_t count) {
    // An output 8 bytes past a boundary is 2 floats in, so 6 values come first. A run shorter than
    // that is left wholly to the plain loop.
    const std::size_t misaligned = reinterpret_cast<std::uintptr_t>(out) % 32 / sizeof(float);
    const std::size_t head = misaligned ? 8 - misaligned : 0;
    return head < count ? head : count;
}

// HasBase is a template parameter so that a null base is never loaded and the loop needs no test
// for it.
template <Term T, bool HasBase>
__attribute__((target("avx2"))) void CoordinatesAvx2(const float* base, const float* map, float value,
                                                     int first, float* out, std::size_t count) {
    std::size_t i = ToAlignment(out, count);
    PlainCoordinates<T>(base, map, value, first, out, 0, i);
    const __m256 term = _mm256_set1_ps(value);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // With 21 values and a head of 6, one group covers 6 to 13 and the plain loop below takes 14
    // to 20.
    for (; i + 8 <= count; i += 8) {
        __m256 b = _mm256_setzero_ps();
        if constexpr (HasBase) b = _mm256_loadu_ps(base + i);
        __m256 v;
        if constexpr (T == Term::Map)
            v = _mm256_add_ps(b, _mm256_sub_ps(_mm256_loadu_ps(map + i), term));
        else if constexpr (T == Term::Column)
            v = _mm256_add_ps(b, _mm256_cvtepi32_ps(_mm256_add_epi32(
                                     _mm256_set1_epi32(first + static_cast<int>(i)), steps)));
        else
            v = _mm256_add_ps(b, term);
        // The aligned store needs a 32-byte boundary: the head reaches it and each step of 8
        // floats keeps it. The inputs may have any alignment, hence their unaligned loads.
        _mm256_store_ps(out + i, Clamp8(v));
    }
    PlainCoordinates<T>(base, map, value, first, out, i, count);
}

// The eight pixels' nine coefficients in memory order, given t[p] = pixel p's coefficients 0 to 7
// and c8 = every pixel's coefficient 8. Output vector K (1 to 8) holds the last 8 - K of pixel
// K - 1's first eight, its ninth, then the first 8 - K of pixel K's.
template <int K> __attribute__((target("avx2"))) inline __m256 InterleavedGroup(const __m256* t, __m256 c8) {
    // Output vector K covers floats 8K to 8K + 7, and pixel p starts at float 9p. For K = 3 that
    // is floats 24 to 31: lanes 0 and 1 take coefficients 6 and 7 of pixel 2, lane 2 its
    // coefficient 8, lanes 3 to 7 coefficients 0 to 4 of pixel 3. The & 7 only keeps the indices
    // of lanes overwritten below in range.
    const __m256i fromPrevious = _mm256_setr_epi32((9 - K) & 7, (10 - K) & 7, (11 - K) & 7, (12 - K) & 7,
                                                   (13 - K) & 7, (14 - K) & 7, (15 - K) & 7, (16 - K) & 7);
    __m256 v = _mm256_permutevar8x32_ps(t[K - 1], fromPrevious);
    // Vector 8 ends with pixel 7's ninth coefficient, and there is no t[8] to read.
    if constexpr (K < 8) {
        const __m256i fromOwn = _mm256_setr_epi32((8 - K) & 7, (9 - K) & 7, (10 - K) & 7, (11 - K) & 7,
                                                  (12 - K) & 7, (13 - K) & 7, (14 - K) & 7, (15 - K) & 7);
        v = _mm256_blend_ps(v, _mm256_permutevar8x32_ps(t[K], fromOwn), (0xFF << K) & 0xFF);
    }
    return _mm256_blend_ps(v, _mm256_permutevar8x32_ps(c8, _mm256_set1_epi32(K - 1)), 1 << (K - 1));
}

__attribute__((target("avx2"))) void MatricesAvx2(const float* distance, const float* const e[9],
                                                  const std::array<float, 3>& factors, float* out,
                                                  std::size_t count) {
    // Nine floats a pixel: within eight pixels the output reaches 32-byte alignment, after which no
    // store splits a cache line.
    std::size_t j = 0;
    // A pixel is 36 bytes, so each step moves the address by 4 bytes modulo 32: an output 20 bytes
    // past a boundary is aligned after 3 pixels. Eight pixels are 288 bytes, nine whole vectors,
    // so the main loop stays aligned.
    while (j < count && reinterpret_cast<std::uintptr_t>(out + 9 * j) % 32 != 0)
        ++j;
    PlainMatrices(distance, e, factors, out, 0, j);
    const __m256 f[3] = {_mm256_set1_ps(factors[0]), _mm256_set1_ps(factors[1]), _mm256_set1_ps(factors[2])};
    for (; j + 8 <= count; j += 8) {
        const __m256 d = _mm256_loadu_ps(distance + j);
        __m256 c[9];
        // c[k] holds coefficient k of eight pixels; k % 3 is its matrix column, which selects the
        // factor.
        for (int k = 0; k < 9; ++k)
            c[k] = _mm256_mul_ps(_mm256_mul_ps(_mm256_loadu_ps(e[k] + j), f[k % 3]), d);
        // Transposed: t[p] holds pixel p's coefficients 0 to 7.
        const __m256 a0 = _mm256_unpacklo_ps(c[0], c[1]), a1 = _mm256_unpackhi_ps(c[0], c[1]);
        const __m256 a2 = _mm256_unpacklo_ps(c[2], c[3]), a3 = _mm256_unpackhi_ps(c[2], c[3]);
        const __m256 a4 = _mm256_unpacklo_ps(c[4], c[5]), a5 = _mm256_unpackhi_ps(c[4], c[5]);
        const __m256 a6 = _mm256_unpacklo_ps(c[6], c[7]), a7 = _mm256_unpackhi_ps(c[6], c[7]);
        // Unpacking and shuffling work within each 128-bit half, so b0 holds coefficients 0 to 3
        // of pixel 0 in its low half and of pixel 4 in its high half; b4 holds coefficients 4 to 7
        // of the same two.
        const __m256 b0 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b1 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b2 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b3 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b4 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b5 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b6 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b7 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(3, 2, 3, 2));
        // 0x20 joins the low halves, giving pixels 0 to 3, and 0x31 the high halves, giving pixels
        // 4 to 7.
        const __m256 t[8] = {_mm256_permute2f128_ps(b0, b4, 0x20), _mm256_permute2f128_ps(b1, b5, 0x20),
                             _mm256_permute2f128_ps(b2, b6, 0x20), _mm256_permute2f128_ps(b3, b7, 0x20),
                             _mm256_permute2f128_ps(b0, b4, 0x31), _mm256_permute2f128_ps(b1, b5, 0x31),
                             _mm256_permute2f128_ps(b2, b6, 0x31), _mm256_permute2f128_ps(b3, b7, 0x31)};
        float* o = out + 9 * j;
        _mm256_store_ps(o, t[0]);
        _mm256_store_ps(o + 8, InterleavedGroup<1>(t, c[8]));
        _mm256_store_ps(o + 16, InterleavedGroup<2>(t, c[8]));
        _mm256_store_ps(o + 24, InterleavedGroup<3>(t, c[8]));
        _mm256_store_ps(o + 32, InterleavedGroup<4>(t, c[8]));
        _mm256_store_ps(o + 40, InterleavedGroup<5>(t, c[8]));
        _mm256_store_ps(o + 48, InterleavedGroup<6>(t, c[8]));
        _mm256_store_ps(o + 56, InterleavedGroup<7>(t, c[8]));
        _mm256_store_ps(o + 64, InterleavedGroup<8>(t, c[8]));
    }
    PlainMatrices(distance, e, factors, out, j, count);
}
#endif

template <Term T>
void Coordinates(int lanes, const float* base, const float* map, float value, int first, float* out,
                 std::size_t count) {
#if defined(ZY_TABLE_AVX2)
    // The processor is checked here as well, so a caller may pass 8 anywhere; any other value of
    // lanes takes the plain loop.
    if (lanes == 8 && CalibrationTableRows::HasAvx2()) {
        if (base)
            CoordinatesAvx2<T, true>(base, map, value, first, out, count);
        else
            CoordinatesAvx2<T, false>(base, map, value, first, out, count);
        return;
    }
#endif
    (void)lanes;
    PlainCoordinates<T>(base, map, value, first, out, 0, count);
}

} // namespace

bool CalibrationTableRows::HasAvx2() {
#if defined(ZY_TABLE_AVX2)
    return ProcessorHasAvx2();
#else
    return false;
#endif
}

void CalibrationTableRows::OffsetCoordinates(int lanes, const float* base, const float* map, float offset,
                                             float* out, std::size_t count) {
    Coordinates<Term::Map>(lanes, base, map, offset, 0, out, count);
}

void CalibrationTableRows::ColumnCoordinates(int lanes, const float* base, int first, float* out,
                                             std::size_t count) {
    // No map is needed, as the Column form never reads it. A null base with first = 5 and count =
    // 3 gives 5, 6, 7.
    Coordinates<Term::Column>(lanes, base, nullptr, 0.0f, first, out, count);
}

void CalibrationTableRows::RowCoordinates(int lanes, const float* base, float value, float* out,
                                          std::size_t count) {
    Coordinates<Term::Row>(lanes, base, nullptr, value, 0, out, count);
}

// out must have room for 9 * count floats, and distance and each of the nine element planes must
// hold count values. An element of 0.5 in plane 5, a third factor of 2 and a distance of 3 give 3
// at out[9 j + 5].
void CalibrationTableRows::MatrixCoefficients(int lanes, const float* distance,
                                              const float* const elements[9],
                                              const std::array<float, 3>& factors, float* out,
                                              std::size_t count) {
#if defined(ZY_TABLE_AVX2)
    if (lanes == 8 && HasAvx2()) {
        MatricesAvx2(distance, elements, factors, out, count);
        return;
    }
#endif
    (void)lanes;
    PlainMatrices(distance, elements, factors, out, 0, count);
}

} // namespace zy
