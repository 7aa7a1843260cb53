/*
 * Turns bright and dark readings into linearised planes in three steps: subtraction with a flag
 * per pixel, filling of defective pixels from their neighbours, and a table lookup scaled by the
 * flat field. Planes are changed in place, so the order matters: a fill reads values and flags
 * from the rows above and below, which must be converted by then and not yet linearised.
 * Conversion and lookup exist in forms of eight, four and one pixel. The wide forms repeat the
 * operations of the single one and hand it the groups they decline.
 */
#include "instrument_control/correction/RawConversion.h"

#include "instrument_control/correction/FloatPairLoads.h"
#include "instrument_control/correction/ProcessorHasAvx2.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Marks that the AVX2 forms are compiled in. They carry their own target attribute, so the rest of
// the file builds without AVX2, and HasAvx2 must be asked before calling them.
#define ZY_RAW_AVX2 1
#endif

namespace zy {

namespace {

// One pixel of ConvertRows, the plain form.
inline void ConvertPixel(const std::int32_t* bright, const std::int32_t* dark, const float* smear,
                         std::int32_t saturated, float overRange, float* plane, std::uint8_t* flags,
                         std::size_t i, int c) {
    // In 64 bits: frames come from the device and may hold anything.
    float v = static_cast<float>(std::int64_t(bright[i]) - dark[i]);
    // Smear holds one value per column, hence c here and the plane index i elsewhere; null means
    // no smear is subtracted.
    if (smear) v -= smear[c];
    std::uint8_t flag = RawConversion::InRange;
    // Tested on the raw reading and before the sign, so a saturated pixel is Over even when its
    // difference is small. It also keeps that difference, which may be negative.
    if (bright[i] == saturated) {
        flag = RawConversion::Over;
    } else if (v < 0.0f) {
        v = 0.0f;
        flag = RawConversion::Under;
    } else if (v >= overRange) {
        flag = RawConversion::Over;
    }
    plane[i] = v;
    flags[i] = flag;
}

#if defined(__SSE2__)
// Four pixels of ConvertPixel in vector lanes, bit for bit: false, with nothing written, when a
// difference does not fit 32 bits (then only the 64-bit form converts it exactly as written).
inline bool ConvertFour(const std::int32_t* bright, const std::int32_t* dark, const float* smear,
                        std::int32_t saturated, float overRange, float* plane, std::uint8_t* flags,
                        std::size_t i, int c) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bright + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dark + i));
    const __m128i difference = _mm_sub_epi32(b, d);
    // Signed overflow: the operands' signs differ and the result's sign is not the minuend's.
    const __m128i overflow = _mm_and_si128(_mm_xor_si128(b, d), _mm_xor_si128(b, difference));
    // The sign bit of each lane tells of a wrap. For bright 2147483647 and dark -1 the difference
    // wraps to -2147483648; bright differs in sign from both, so the bit is set and the group is
    // declined.
    if (_mm_movemask_ps(_mm_castsi128_ps(overflow)) != 0) return false;
    __m128 v = _mm_cvtepi32_ps(difference);
    if (smear) v = _mm_sub_ps(v, _mm_loadu_ps(smear + c));
    const __m128 zero = _mm_setzero_ps();
    const __m128 isSaturated = _mm_castsi128_ps(_mm_cmpeq_epi32(b, _mm_set1_epi32(saturated)));
    // Excluding saturated lanes reproduces the order of the tests in ConvertPixel, where
    // saturation is decided first. Without it a saturated pixel with a negative difference would
    // be zeroed and carry both flags.
    const __m128 under = _mm_andnot_ps(isSaturated, _mm_cmplt_ps(v, zero));
    const __m128 over = _mm_or_ps(
        isSaturated, _mm_andnot_ps(_mm_or_ps(isSaturated, under), _mm_cmpge_ps(v, _mm_set1_ps(overRange))));
    // Clears the under lanes to 0 and leaves the others, saturated negatives included, as they
    // are.
    v = _mm_andnot_ps(under, v);
    _mm_storeu_ps(plane + i, v);
    // A lane in neither mask yields 0, so InRange has to be 0 for these flags to equal those of
    // ConvertPixel.
    const __m128i flag =
        _mm_or_si128(_mm_and_si128(_mm_castps_si128(over), _mm_set1_epi32(RawConversion::Over)),
                     _mm_and_si128(_mm_castps_si128(under), _mm_set1_epi32(RawConversion::Under)));
    const __m128i zeroInt = _mm_setzero_si128();
    // Narrows the flags from 32 to 16 to 8 bits, which puts the four of them in the lowest four
    // bytes in pixel order; the flag values must fit a byte.
    const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(flag, zeroInt), zeroInt));
    std::memcpy(flags + i, &packed, 4);
    return true;
}
#endif

#if defined(ZY_RAW_AVX2)
// Eight pixels of ConvertPixel in AVX2 lanes, the same operations as ConvertFour.
__attribute__((target("avx2"))) inline bool ConvertEight(const std::int32_t* bright, const std::int32_t* dark,
                                                         const float* smear, std::int32_t saturated,
                                                         float overRange, float* plane, std::uint8_t* flags,
                                                         std::size_t i, int c) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bright + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dark + i));
    const __m256i difference = _mm256_sub_epi32(b, d);
    const __m256i overflow = _mm256_and_si256(_mm256_xor_si256(b, d), _mm256_xor_si256(b, difference));
    if (_mm256_movemask_ps(_mm256_castsi256_ps(overflow)) != 0) return false;
    __m256 v = _mm256_cvtepi32_ps(difference);
    if (smear) v = _mm256_sub_ps(v, _mm256_loadu_ps(smear + c));
    const __m256 zero = _mm256_setzero_ps();
    const __m256 isSaturated = _mm256_castsi256_ps(_mm256_cmpeq_epi32(b, _mm256_set1_epi32(saturated)));
    // The ordered comparisons are false for NaN, as the scalar operators are, so such a value
    // stays in the plane and is flagged InRange in every form.
    const __m256 under = _mm256_andnot_ps(isSaturated, _mm256_cmp_ps(v, zero, _CMP_LT_OQ));
    const __m256 over =
        _mm256_or_ps(isSaturated, _mm256_andnot_ps(_mm256_or_ps(isSaturated, under),
                                                   _mm256_cmp_ps(v, _mm256_set1_ps(overRange), _CMP_GE_OQ)));
    v = _mm256_andnot_ps(under, v);
    _mm256_storeu_ps(plane + i, v);
    const __m256i flag = _mm256_or_si256(
        _mm256_and_si256(_mm256_castps_si256(over), _mm256_set1_epi32(RawConversion::Over)),
        _mm256_and_si256(_mm256_castps_si256(under), _mm256_set1_epi32(RawConversion::Under)));
    // Eight 32-bit flags to eight bytes.
    const __m128i low = _mm256_castsi256_si128(flag), high = _mm256_extracti128_si256(flag, 1);
    // Packing the two halves as separate 128-bit registers keeps the pixels in order; a 256-bit
    // pack works within each half and would leave the bytes in two groups.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(flags + i), bytes);
    return true;
}

// Pixels start..start+kSide-1 of one row, eight at a time (in one function, so that the eight are
// not a call each): the number converted, the tail left to the narrower forms.
__attribute__((target("avx2"))) int ConvertRowAvx2(const std::int32_t* bright, const std::int32_t* dark,
                                                   const float* smear, std::int32_t saturated,
                                                   float overRange, float* plane, std::uint8_t* flags,
                                                   std::size_t start) {
    int c = 0;
    // A declined group has written nothing, so its eight pixels are simply done again one by one.
    // The plane index is start + k, while k alone selects the smear column.
    for (; c + 8 <= RawConversion::kSide; c += 8)
        if (!ConvertEight(bright, dark, smear, saturated, overRange, plane, flags, start + c, c))
            for (int k = c; k < c + 8; ++k)
                ConvertPixel(bright, dark, smear, saturated, overRange, plane, flags, start + k, k);
    return c;
}
#endif

} // namespace

bool RawConversion::HasAvx2() {
#if defined(ZY_RAW_AVX2)
    return ProcessorHasAvx2();
#else
    return false;
#endif
}

void RawConversion::ConvertRows(const std::int32_t* bright, const std::int32_t* dark, const float* smear,
                                int accumulation, float* plane, std::uint8_t* flags, int rowBegin,
                                int rowEnd) {
    ConvertRowsWith(8, bright, dark, smear, accumulation, plane, flags, rowBegin, rowEnd);
}

// The lanes argument is an upper limit: 8 allows every form the processor has, 4 leaves out AVX2,
// and less than 4 leaves the single-pixel loop alone.
void RawConversion::ConvertRowsWith(int lanes, const std::int32_t* bright, const std::int32_t* dark,
                                    const float* smear, int accumulation, float* plane, std::uint8_t* flags,
                                    int rowBegin, int rowEnd) {
    // Both limits grow with the accumulation count: at 4 they are four times those of a single
    // read. Saturation is an exact match, the over-range limit a lower bound.
    const std::int32_t saturated = accumulation * kSaturatedRead;
    const float overRange = static_cast<float>(accumulation * kOverRangeRead);
    [[maybe_unused]] const bool avx2 = lanes >= 8 && HasAvx2();
    for (int r = rowBegin; r < rowEnd; ++r) {
        const std::size_t start = std::size_t(r) * kSide;
        int c = 0;
#if defined(ZY_RAW_AVX2)
        if (avx2) c = ConvertRowAvx2(bright, dark, smear, saturated, overRange, plane, flags, start);
#endif
#if defined(__SSE2__)
        if (lanes >= 4)
            for (; c + 4 <= kSide; c += 4)
                if (!ConvertFour(bright, dark, smear, saturated, overRange, plane, flags, start + c, c))
                    for (int k = c; k < c + 4; ++k)
                        ConvertPixel(bright, dark, smear, saturated, overRange, plane, flags, start + k, k);
#endif
        // Finishes the columns the wider loops left, or the whole row when neither ran.
        for (; c < kSide; ++c)
            ConvertPixel(bright, dark, smear, saturated, overRange, plane, flags, start + c, c);
    }
}

// Replaces one pixel by the weighted mean of its usable neighbours, kept in two groups: those
// flagged Over and the rest. One InRange neighbour is enough to choose the second group. The
// pixel's own map entry is not tested, so the caller must pass only defects.
void RawConversion::FillDefectPixel(const std::int32_t* defectMap, float* plane, std::uint8_t* flags, int row,
                                    int column) {
    static constexpr struct {
        int dr, dc;
        float weight;
    } kNeighbours[8] = {{-1, 0, kEdgeWeight},     {1, 0, kEdgeWeight},       {0, -1, kEdgeWeight},
                        {0, 1, kEdgeWeight},      {-1, -1, kDiagonalWeight}, {-1, 1, kDiagonalWeight},
                        {1, -1, kDiagonalWeight}, {1, 1, kDiagonalWeight}};
    // Shares the accumulator with the neighbour flags, so this bit must stay clear of the bits
    // used by the flag values.
    constexpr unsigned kGoodFound = 0x10;
    float inSum = 0.0f, inWeight = 0.0f, overSum = 0.0f, overWeight = 0.0f;
    unsigned accumulator = 0;
    for (const auto& n : kNeighbours) {
        const int r = row + n.dr, c = column + n.dc;
        // A corner pixel has three neighbours left; dividing by the weight actually collected, not
        // a fixed total, keeps the mean right there.
        if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
        const std::size_t j = std::size_t(r) * kSide + c;
        // Skipping defective neighbours keeps unrepaired values out of the mean and makes the
        // result independent of the order in which defects are filled.
        if (defectMap[j] != 0) continue;
        const std::uint8_t f = flags[j];
        accumulator |= f;
        if (f >= Over) {
            overSum += plane[j] * n.weight;
            overWeight += n.weight;
        } else {
            // An Under neighbour counts here with the 0 that conversion gave it. An InRange edge
            // neighbour of 100 and an Under one beside another edge give 50, flagged InRange.
            inSum += plane[j] * n.weight;
            inWeight += n.weight;
            if (f == InRange) accumulator |= kGoodFound;
        }
    }
    // Good neighbours overrule saturated ones: with seven Over and a single InRange neighbour of
    // 1200, the Over sum is dropped and the pixel becomes 1200, InRange.
    if (accumulator & kGoodFound) accumulator &= ~unsigned(Over);
    const std::size_t i = std::size_t(row) * kSide + column;
    if (accumulator & Over) {
        plane[i] = overSum / overWeight;
        // Also catches a pixel whose neighbours are all defective, where the division below would
        // be 0 by 0.
        flags[i] = Over;
    } else if (inSum == 0.0f || inWeight == 0.0f) {
        plane[i] = 0.0f;
        flags[i] = Under;
    } else {
        plane[i] = inSum / inWeight;
        flags[i] =
            (accumulator & kGoodFound) ? std::uint8_t(InRange) : static_cast<std::uint8_t>(accumulator);
    }
}

void RawConversion::FillDefectRows(const std::int32_t* defectMap, float* const planes[3],
                                   std::uint8_t* const flags[3], int rowBegin, int rowEnd) {
    // Only defective pixels are written and defective neighbours are never read, so bands of rows
    // can be filled at the same time.
    for (int r = rowBegin; r < rowEnd; ++r)
        for (int c = 0; c < kSide; ++c)
            if (defectMap[std::size_t(r) * kSide + c] != 0)
                for (int p = 0; p < 3; ++p)
                    FillDefectPixel(defectMap, planes[p], flags[p], r, c);
}

// Fills the pixels named by entries begin to end - 1, each a row-major index into the map, in the
// first planeCount planes. Every entry must be marked in the map: an unmarked pixel would be
// overwritten while the fill of a neighbour may be reading it.
void RawConversion::FillDefectList(const std::int32_t* defectMap, const std::int32_t* defects,
                                   float* const planes[3], std::uint8_t* const flags[3], int begin, int end,
                                   int planeCount) {
    // The map's rows around a defect are read nowhere else in the pass, so they come from memory:
    // asked for a few defects ahead.
    constexpr int kAhead = 8;
    for (int k = begin; k < end; ++k) {
        // The bound keeps the look-ahead inside this band of the list. Next to the first or last
        // row an address may lie outside the map, which a prefetch does not fault on.
        if (k + kAhead < end) {
            const std::int32_t* around = defectMap + defects[k + kAhead];
            __builtin_prefetch(around - kSide);
            __builtin_prefetch(around);
            __builtin_prefetch(around + kSide);
        }
        const int r = defects[k] / kSide, c = defects[k] % kSide;
        for (int p = 0; p < planeCount; ++p)
            FillDefectPixel(defectMap, planes[p], flags[p], r, c);
    }
}

namespace {

// Divides the value by the read count, interpolates the table at the quotient and scales by the
// flat field. With 4 reads, 401 gives 100.25: entry 100 plus a quarter of the step to entry 101.
inline void LinearizePixel(float* plane, const float* table, const float* flatField, float sat,
                           bool powerOfTwo, float reciprocal, std::size_t p) {
    const float v = plane[p];
    // Negative values stay as they are, without flat field; conversion leaves them only on
    // saturated pixels.
    if (v < 0.0f) return;
    const float u = powerOfTwo ? v * reciprocal : v / sat;
    // Values from the last index up take the last entry, which also keeps l + 1 at 16383 or below.
    // The table needs 16384 entries.
    if (u >= 16383.0f) {
        plane[p] = table[16383] * flatField[p];
        return;
    }
    const int l = static_cast<int>(u);
    const float f = u - static_cast<float>(l);
    // On an exact index the next entry stays out of the result; an infinite one there would
    // otherwise turn 0 times the step into NaN.
    plane[p] =
        f == 0.0f ? table[l] * flatField[p] : (table[l] + f * (table[l + 1] - table[l])) * flatField[p];
}

#if defined(__SSE2__)
// Four pixels of LinearizePixel in vector lanes, bit for bit (the table entries read one by one):
// false, with nothing written, for a value that is not a number.
inline bool LinearizeFour(float* plane, const float* table, const float* flatField, float sat,
                          bool powerOfTwo, float reciprocal, std::size_t p) {
    const __m128 v = _mm_loadu_ps(plane + p);
    if (_mm_movemask_ps(_mm_cmpunord_ps(v, v)) != 0) return false;
    const __m128 zero = _mm_setzero_ps();
    const __m128 negative = _mm_cmplt_ps(v, zero);
    const __m128 u = powerOfTwo ? _mm_mul_ps(v, _mm_set1_ps(reciprocal)) : _mm_div_ps(v, _mm_set1_ps(sat));
    // Besides choosing the last entry, this mask guards the index: conversion of a float too large
    // for 32 bits yields the most negative integer, which would read far outside the table.
    const __m128 beyond = _mm_cmpge_ps(u, _mm_set1_ps(16383.0f));
    // Lanes that do not interpolate read entry 0 and 1, and their result is not used.
    const __m128i l = _mm_andnot_si128(_mm_castps_si128(_mm_or_ps(negative, beyond)), _mm_cvttps_epi32(u));
    const __m128 f = _mm_sub_ps(u, _mm_cvtepi32_ps(l));
    alignas(16) std::int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), l);
    const __m128 t0 = _mm_setr_ps(table[index[0]], table[index[1]], table[index[2]], table[index[3]]);
    const __m128 t1 =
        _mm_setr_ps(table[index[0] + 1], table[index[1] + 1], table[index[2] + 1], table[index[3] + 1]);
    const __m128 flat = _mm_loadu_ps(flatField + p);
    const __m128 exact = _mm_cmpeq_ps(f, zero);
    const __m128 interpolated = _mm_mul_ps(_mm_add_ps(t0, _mm_mul_ps(f, _mm_sub_ps(t1, t0))), flat);
    const __m128 entry = _mm_mul_ps(t0, flat);
    const __m128 last = _mm_mul_ps(_mm_set1_ps(table[16383]), flat);
    const auto select = [](__m128 mask, __m128 yes, __m128 no) {
        return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    // All candidates are computed for every lane and chosen here in the order of the scalar tests.
    // Negative is applied last, so those lanes get their old value back.
    const __m128 linear = select(beyond, last, select(exact, entry, interpolated));
    _mm_storeu_ps(plane + p, select(negative, v, linear));
    return true;
}
#endif

#if defined(ZY_RAW_AVX2)
// Works bit by bit, so each mask lane must be all ones or all zeros, as the comparisons deliver.
__attribute__((target("avx2"))) inline __m256 Select8(__m256 mask, __m256 yes, __m256 no) {
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

// Eight pixels of LinearizePixel in AVX2 lanes, the same operations as LinearizeFour.
__attribute__((target("avx2"))) inline bool LinearizeEight(float* plane, const float* table,
                                                           const float* flatField, float sat, bool powerOfTwo,
                                                           float reciprocal, std::size_t p) {
    const __m256 v = _mm256_loadu_ps(plane + p);
    if (_mm256_movemask_ps(_mm256_cmp_ps(v, v, _CMP_UNORD_Q)) != 0) return false;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 negative = _mm256_cmp_ps(v, zero, _CMP_LT_OQ);
    const __m256 u =
        powerOfTwo ? _mm256_mul_ps(v, _mm256_set1_ps(reciprocal)) : _mm256_div_ps(v, _mm256_set1_ps(sat));
    const __m256 beyond = _mm256_cmp_ps(u, _mm256_set1_ps(16383.0f), _CMP_GE_OQ);
    const __m256i l =
        _mm256_andnot_si256(_mm256_castps_si256(_mm256_or_ps(negative, beyond)), _mm256_cvttps_epi32(u));
    const __m256 f = _mm256_sub_ps(u, _mm256_cvtepi32_ps(l));
    alignas(32) std::int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), l);
    // Entries l and l + 1 are neighbours: one 8-byte load each pixel straight into a vector register,
    // regrouped below (the processor's gathers are slower here).
    const __m256 p0 = FourFloatPairs(table, index), p1 = FourFloatPairs(table, index + 4);
    // The shuffle takes the first entry of each pair within each 128-bit half, giving pixels 0 1 4
    // 5 and 2 3 6 7. Swapping the middle two 64-bit blocks restores 0 to 7.
    const __m256 t0 = _mm256_castpd_ps(_mm256_permute4x64_pd(
        _mm256_castps_pd(_mm256_shuffle_ps(p0, p1, _MM_SHUFFLE(2, 0, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0)));
    // The same regrouping for the second entry of each pair, l + 1.
    const __m256 t1 = _mm256_castpd_ps(_mm256_permute4x64_pd(
        _mm256_castps_pd(_mm256_shuffle_ps(p0, p1, _MM_SHUFFLE(3, 1, 3, 1))), _MM_SHUFFLE(3, 1, 2, 0)));
    const __m256 flat = _mm256_loadu_ps(flatField + p);
    const __m256 exact = _mm256_cmp_ps(f, zero, _CMP_EQ_OQ);
    const __m256 interpolated =
        _mm256_mul_ps(_mm256_add_ps(t0, _mm256_mul_ps(f, _mm256_sub_ps(t1, t0))), flat);
    const __m256 entry = _mm256_mul_ps(t0, flat);
    const __m256 last = _mm256_mul_ps(_mm256_set1_ps(table[16383]), flat);
    const __m256 linear = Select8(beyond, last, Select8(exact, entry, interpolated));
    _mm256_storeu_ps(plane + p, Select8(negative, v, linear));
    return true;
}

// Pixels start..start+width-1 of one row, eight at a time: the number done, as ConvertRowAvx2.
__attribute__((target("avx2"))) int LinearizeRowAvx2(float* plane, const float* table, const float* flatField,
                                                     float sat, bool powerOfTwo, float reciprocal,
                                                     std::size_t start, int width) {
    int c = 0;
    // The step of eight never passes width, so no pixel of the next row, perhaps another thread's,
    // is touched.
    for (; c + 8 <= width; c += 8)
        if (!LinearizeEight(plane, table, flatField, sat, powerOfTwo, reciprocal, start + c))
            for (int k = c; k < c + 8; ++k)
                LinearizePixel(plane, table, flatField, sat, powerOfTwo, reciprocal, start + k);
    return c;
}
#endif

} // namespace

// Works in place, so it must run once per plane; a second pass would put already linearised values
// through the table again.
void RawConversion::LinearizeRows(float* plane, const float* table, const float* flatField, int accumulation,
                                  int width, int rowBegin, int rowEnd) {
    LinearizeRowsWith(8, plane, table, flatField, accumulation, width, rowBegin, rowEnd);
}

void RawConversion::LinearizeRowsWith(int lanes, float* plane, const float* table, const float* flatField,
                                      int accumulation, int width, int rowBegin, int rowEnd) {
    const auto reads = static_cast<std::uint16_t>(accumulation);
    const float sat = static_cast<float>(reads);
    // Dividing by a power of two equals multiplying by its exact reciprocal, bit for bit, and
    // costs a fraction of a division; every other count keeps the division.
    const bool powerOfTwo = reads != 0 && (reads & (reads - 1)) == 0;
    const float reciprocal = powerOfTwo ? 1.0f / sat : 0.0f;
    [[maybe_unused]] const bool avx2 = lanes >= 8 && HasAvx2();
    for (int r = rowBegin; r < rowEnd; ++r) {
        // Rows are packed width apart in both the plane and the flat field, so the two must share
        // that layout.
        const std::size_t start = std::size_t(r) * width;
        int c = 0;
#if defined(ZY_RAW_AVX2)
        if (avx2) c = LinearizeRowAvx2(plane, table, flatField, sat, powerOfTwo, reciprocal, start, width);
#endif
#if defined(__SSE2__)
        if (lanes >= 4)
            for (; c + 4 <= width; c += 4)
                if (!LinearizeFour(plane, table, flatField, sat, powerOfTwo, reciprocal, start + c))
                    for (int k = c; k < c + 4; ++k)
                        LinearizePixel(plane, table, flatField, sat, powerOfTwo, reciprocal, start + k);
#endif
        // For a width of 15 with all forms at hand, eight pixels go to AVX2, four to SSE2 and the
        // last three come here.
        for (; c < width; ++c)
            LinearizePixel(plane, table, flatField, sat, powerOfTwo, reciprocal, start + c);
    }
}

} // namespace zy
