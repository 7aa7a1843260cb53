/*
 * Takes planes from the raw grid to finished colour planes on the result grid in three steps, each
 * over a band of rows: resampling through coordinate maps, filling of user-marked defects, and a
 * colour matrix per pixel. Flags travel beside the values: resampling joins those of the
 * neighbours, the fill decides them anew for defects, and the colour step turns them into sentinel
 * values. The plain per-pixel functions define the results; the SSE2 and AVX2 forms repeat their
 * operations in the same order and leave edge groups and remainders to them. A change to the
 * arithmetic of one form therefore has to be made in its counterparts too.
 */
#include "instrument_control/correction/ResultPlanes.h"

#include "instrument_control/correction/FloatPairLoads.h"
#include "instrument_control/correction/ProcessorHasAvx2.h"
#include "shared/PixelSentinels.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zy {

// Bilinear value at the raw position the maps give for pixel i, divided by the sum of the weights
// used, so that a missing or dropped neighbour does not lower the result. Only the first flagged
// neighbour is dropped; further flagged ones still contribute. The result flag joins the flags of
// all neighbours present, including the dropped one.
void ResultPlanes::ResamplePixel(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                                 const float* rowMap, float* result, std::uint8_t* resultFlags, int i) {
    const float x = columnMap[i], y = rowMap[i];
    // The maps are clamped to 0..999 when they are loaded.
    const int c = static_cast<int>(x), e = static_cast<int>(y);
    // At x = 10.25 and y = 20.5 the fractions are 0.25 and 0.5, which gives the weights 0.375,
    // 0.125, 0.375 and 0.125.
    const float dx = x - static_cast<float>(c), dy = y - static_cast<float>(e);
    const std::size_t a = std::size_t(e) * kRawSide + c;
    // The order is A upper left, B upper right, C lower left, D lower right; the code below relies
    // on it for flags, values and the choice of which neighbour to drop.
    float w[4] = {(1.0f - dy) * (1.0f - dx), (1.0f - dy) * dx, dy * (1.0f - dx), dy * dx};
    float sum = 0.0f, weight = 0.0f;
    std::uint8_t flag = 0;
    if (c + 1 < kRawSide && e + 1 < kRawSide) {
        // All four neighbours exist: the common case, without the per-neighbour tests.
        const std::uint8_t* f = sourceFlags + a;
        const std::uint8_t fa = f[0], fb = f[1], fc = f[kRawSide], fd = f[kRawSide + 1];
        flag = fa | fb | fc | fd;
        // Some flag is set here, so when A, B and C are clear it must be D's and needs no test of
        // its own.
        if (flag != 0) w[fa ? 0 : fb ? 1 : fc ? 2 : 3] = 0.0f;
        const float* s = source + a;
        // Float addition depends on its order, so these steps must keep the sequence A, B, C, D
        // for the vector forms to match bit for bit.
        sum += w[0] * s[0];
        sum += w[1] * s[1];
        sum += w[2] * s[kRawSide];
        sum += w[3] * s[kRawSide + 1];
        weight += w[0];
        weight += w[1];
        weight += w[2];
        weight += w[3];
    } else {
        // In the last column or row the right or lower neighbours do not exist. A does, because
        // the maps are clamped to the grid.
        const bool right = c + 1 < kRawSide, below = e + 1 < kRawSide;
        const bool present[4] = {true, right, below, right && below};
        const std::size_t index[4] = {a, a + 1, a + kRawSide, a + kRawSide + 1};
        bool dropped = false;
        // The flags are gone through first, because the weights must be final before the second
        // loop adds them up.
        for (int k = 0; k < 4; ++k) {
            if (!present[k]) continue;
            const std::uint8_t f = sourceFlags[index[k]];
            flag |= f;
            if (f != 0 && !dropped) {
                w[k] = 0.0f;
                dropped = true;
            }
        }
        // The test comes before the read: the index of an absent neighbour may point into the next
        // row or past the plane.
        for (int k = 0; k < 4; ++k) {
            if (!present[k]) continue;
            sum += w[k] * source[index[k]];
            weight += w[k];
        }
    }
    // The weight is 0 when the position falls exactly on a flagged pixel: A had weight 1 and lost
    // it, and the others have 0. The guard avoids 0 / 0 there; the sum is then 0 for finite
    // values, and the flag tells that the pixel is not good.
    float v = weight > 0.0f ? sum / weight : sum;
    if (v < 0.0f) v = 0.0f;
    result[i] = v;
    resultFlags[i] = flag;
}

namespace {

// The functions of this unnamed namespace are not members, so they need their own name for the
// class constant.
constexpr int kRawSide = ResultPlanes::kRawSide;

#if defined(__SSE2__)
// Four result pixels whose four neighbours all exist, with the plain form's operations in its
// order, lane by lane (SSE arithmetic rounds exactly as scalar arithmetic does): false, with
// nothing written, when one of the four lies at the grid's edge or off it.
inline bool ResampleFour(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                         const float* rowMap, float* result, std::uint8_t* resultFlags, int i) {
    const __m128 x = _mm_loadu_ps(columnMap + i), y = _mm_loadu_ps(rowMap + i);
    // Truncates like the scalar cast. A value that is not a number or does not fit becomes the
    // most negative integer and fails the test against -1 below.
    const __m128i c = _mm_cvttps_epi32(x), e = _mm_cvttps_epi32(y);
    // The largest column or row that still has a neighbour after it is the side less 2.
    const __m128i lastInner = _mm_set1_epi32(kRawSide - 2), below0 = _mm_set1_epi32(-1);
    const __m128i inside =
        _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi32(c, lastInner), _mm_cmpgt_epi32(e, lastInner)),
                         _mm_and_si128(_mm_cmpgt_epi32(c, below0), _mm_cmpgt_epi32(e, below0)));
    // Each of the sixteen bytes must be set, that is, all four lanes lie inside. Returning before
    // any store lets the caller redo the whole group with the plain form.
    if (_mm_movemask_epi8(inside) != 0xFFFF) return false;
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    const __m128 dx = _mm_sub_ps(x, _mm_cvtepi32_ps(c)), dy = _mm_sub_ps(y, _mm_cvtepi32_ps(e));
    __m128 w0 = _mm_mul_ps(_mm_sub_ps(one, dy), _mm_sub_ps(one, dx));
    __m128 w1 = _mm_mul_ps(_mm_sub_ps(one, dy), dx);
    __m128 w2 = _mm_mul_ps(dy, _mm_sub_ps(one, dx));
    __m128 w3 = _mm_mul_ps(dy, dx);

    // SSE2 has neither a gather nor a 32-bit low multiply, so the indices are worked out in scalar
    // code.
    alignas(16) std::int32_t columns[4], rows[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(columns), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), e);
    std::size_t a[4];
    __m128i upper[4], lower[4]; // flag pairs (A, B) and (C, D), A and C in the low byte
    for (int k = 0; k < 4; ++k) {
        a[k] = std::size_t(rows[k]) * kRawSide + columns[k];
        // Moved into vector registers one by one: a vector load of four separate stores stalls.
        upper[k] = _mm_cvtsi32_si128(sourceFlags[a[k]] | sourceFlags[a[k] + 1] << 8);
        lower[k] = _mm_cvtsi32_si128(sourceFlags[a[k] + kRawSide] | sourceFlags[a[k] + kRawSide + 1] << 8);
    }
    // Puts the low words of v[0] to v[3] into lanes 0 to 3, in that order.
    const auto gather = [](const __m128i(&v)[4]) {
        return _mm_unpacklo_epi64(_mm_unpacklo_epi32(v[0], v[1]), _mm_unpacklo_epi32(v[2], v[3]));
    };
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i pairAB = gather(upper), pairCD = gather(lower);
    // Each word holds just two flag bytes, so shifting right by 8 leaves the second flag without a
    // mask.
    const __m128i fa = _mm_and_si128(pairAB, low), fb = _mm_srli_epi32(pairAB, 8);
    const __m128i fc = _mm_and_si128(pairCD, low), fd = _mm_srli_epi32(pairCD, 8);
    const __m128i flag = _mm_or_si128(_mm_or_si128(fa, fb), _mm_or_si128(fc, fd));
    // The first flagged neighbour of A, B, C, D loses its weight.
    const __m128i zeroInt = _mm_setzero_si128();
    const __m128i aClear = _mm_cmpeq_epi32(fa, zeroInt), bClear = _mm_cmpeq_epi32(fb, zeroInt);
    const __m128i cClear = _mm_cmpeq_epi32(fc, zeroInt), dClear = _mm_cmpeq_epi32(fd, zeroInt);
    // SSE2 has no plain NOT; and-not with all ones inverts the mask.
    const __m128i dropA = _mm_andnot_si128(aClear, _mm_set1_epi32(-1));
    const __m128i dropB = _mm_andnot_si128(bClear, aClear);
    const __m128i abClear = _mm_and_si128(aClear, bClear);
    const __m128i dropC = _mm_andnot_si128(cClear, abClear);
    // The four masks exclude each other, since each one asks that all earlier neighbours be clear.
    // With flags 0, 4, 2, 0 only dropB is set, and C keeps its weight as in the plain form.
    const __m128i dropD = _mm_andnot_si128(dClear, _mm_and_si128(abClear, cClear));
    // Clearing all the bits of a lane gives +0.0, the value that the plain form assigns.
    w0 = _mm_andnot_ps(_mm_castsi128_ps(dropA), w0);
    w1 = _mm_andnot_ps(_mm_castsi128_ps(dropB), w1);
    w2 = _mm_andnot_ps(_mm_castsi128_ps(dropC), w2);
    w3 = _mm_andnot_ps(_mm_castsi128_ps(dropD), w3);

    // (A, B) and (C, D) are neighbours in memory: two 8-byte loads per pixel, then regrouped.
    const auto pair = [](const float* at) {
        // The double only carries eight bytes; no arithmetic is done on it. Copying with memcpy
        // puts no demand on alignment, which a pair starting at any column could not meet.
        double both;
        std::memcpy(&both, at, sizeof both);
        return _mm_castpd_ps(_mm_set_sd(both));
    };
    const auto two = [&](std::size_t first, std::size_t second, std::size_t offset) {
        return _mm_movelh_ps(pair(source + first + offset), pair(source + second + offset));
    };
    // ab01 holds A0 B0 A1 B1 and ab23 holds A2 B2 A3 B3. The shuffles below take the even places
    // for A and the odd ones for B; C and D are handled likewise one raw row lower.
    const __m128 ab01 = two(a[0], a[1], 0), ab23 = two(a[2], a[3], 0);
    const __m128 cd01 = two(a[0], a[1], kRawSide), cd23 = two(a[2], a[3], kRawSide);
    const __m128 sa = _mm_shuffle_ps(ab01, ab23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 sb = _mm_shuffle_ps(ab01, ab23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 sc = _mm_shuffle_ps(cd01, cd23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 sd = _mm_shuffle_ps(cd01, cd23, _MM_SHUFFLE(3, 1, 3, 1));

    // Adding to zero looks idle but mirrors the plain form, whose sum starts at 0.0: it turns a
    // product of -0.0 into +0.0.
    __m128 sum = _mm_add_ps(zero, _mm_mul_ps(w0, sa));
    sum = _mm_add_ps(sum, _mm_mul_ps(w1, sb));
    sum = _mm_add_ps(sum, _mm_mul_ps(w2, sc));
    sum = _mm_add_ps(sum, _mm_mul_ps(w3, sd));
    __m128 weight = _mm_add_ps(zero, w0);
    weight = _mm_add_ps(weight, w1);
    weight = _mm_add_ps(weight, w2);
    weight = _mm_add_ps(weight, w3);
    const __m128 positive = _mm_cmpgt_ps(weight, zero);
    // Dividing by a weight of exactly 1 gives the sum itself: the division, the costliest step,
    // is left out when all four weights add up to exactly 1.
    const bool unitWeights = _mm_movemask_ps(_mm_cmpeq_ps(weight, _mm_set1_ps(1.0f))) == 0xF;
    // The division is also carried out in lanes of weight 0; the mask discards what it gives there
    // and puts the undivided sum in its place.
    __m128 v = unitWeights
                   ? sum
                   : _mm_or_ps(_mm_and_ps(positive, _mm_div_ps(sum, weight)), _mm_andnot_ps(positive, sum));
    // The comparison is false for a value that is not a number, so such a value passes unchanged,
    // as it does in the plain form.
    v = _mm_andnot_ps(_mm_cmplt_ps(v, zero), v);
    _mm_storeu_ps(result + i, v);
    // Flags are at most 255, so neither saturating pack alters them. The four bytes end up in the
    // low word, and exactly four are stored.
    const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(flag, zeroInt), zeroInt));
    std::memcpy(resultFlags + i, &packed, 4);
    return true;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// (first, second) pairs of four pixels each into the eight firsts and the eight seconds, in order.
__attribute__((target("avx2"))) inline void SplitPairs(__m256 low, __m256 high, __m256& first,
                                                       __m256& second) {
    // Within each 128-bit half: firsts 0 1 4 5 | 2 3 6 7; the 64-bit chunks put back in order.
    first = _mm256_castpd_ps(_mm256_permute4x64_pd(
        _mm256_castps_pd(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0)));
    // The same regrouping with the odd places selected, which hold the second of each pair.
    second = _mm256_castpd_ps(_mm256_permute4x64_pd(
        _mm256_castps_pd(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))), _MM_SHUFFLE(3, 1, 2, 0)));
}

// The (A, B) or (C, D) flag pairs of eight pixels as 16-bit lanes, A or C in the low byte.
__attribute__((target("avx2"))) inline __m128i EightFlagPairs(const std::uint8_t* flags,
                                                              const std::int32_t* at) {
    // A two-byte copy on a little-endian processor leaves the flag at the lower address, A or C,
    // in the low byte, as the mask and shift of the caller expect.
    const auto pair = [flags](std::int32_t k) {
        std::uint16_t both;
        std::memcpy(&both, flags + k, 2);
        return both;
    };
    // Inserted lane by lane: cheaper here than assembling the words in scalar registers.
    __m128i pairs = _mm_cvtsi32_si128(pair(at[0]));
    pairs = _mm_insert_epi16(pairs, pair(at[1]), 1);
    pairs = _mm_insert_epi16(pairs, pair(at[2]), 2);
    pairs = _mm_insert_epi16(pairs, pair(at[3]), 3);
    pairs = _mm_insert_epi16(pairs, pair(at[4]), 4);
    pairs = _mm_insert_epi16(pairs, pair(at[5]), 5);
    pairs = _mm_insert_epi16(pairs, pair(at[6]), 6);
    return _mm_insert_epi16(pairs, pair(at[7]), 7);
}

// Lane k of the sixteen values low, high at index[k] (0..15).
__attribute__((target("avx2"))) inline __m256 Pick16(__m256i index, __m256 low, __m256 high) {
    // The permute looks at only the low three bits of an index, so index 9 selects element 1 in
    // both halves. The blend then takes the high half wherever the index is above 7.
    return _mm256_blendv_ps(_mm256_permutevar8x32_ps(low, index), _mm256_permutevar8x32_ps(high, index),
                            _mm256_castsi256_ps(_mm256_cmpgt_epi32(index, _mm256_set1_epi32(7))));
}

// Result pixels i..end-1, eight at a time in AVX2 lanes with ResampleFour's operations in its
// order; a group with a pixel at the grid's edge or off it by the plain form, pixel by pixel.
__attribute__((target("avx2"))) void ResampleRowsAvx2(const float* source, const std::uint8_t* sourceFlags,
                                                      const float* columnMap, const float* rowMap,
                                                      float* result, std::uint8_t* resultFlags, int i,
                                                      int end) {
    const __m256i lastInner = _mm256_set1_epi32(kRawSide - 2), below0 = _mm256_set1_epi32(-1);
    const __m256i side = _mm256_set1_epi32(kRawSide), low = _mm256_set1_epi32(0xFF);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    const __m256i zeroInt = _mm256_setzero_si256(), allOnes = _mm256_set1_epi32(-1);
    // B and D sit one column after A and C, so an offset of at most 14 keeps them within the
    // sixteen loaded values.
    const __m256i lastNear = _mm256_set1_epi32(14);
    // Stops when fewer than eight pixels are left; the caller finishes these and must work out the
    // same stopping point.
    for (; i + 8 <= end; i += 8) {
        const __m256 x = _mm256_loadu_ps(columnMap + i), y = _mm256_loadu_ps(rowMap + i);
        const __m256i c = _mm256_cvttps_epi32(x), e = _mm256_cvttps_epi32(y);
        const __m256i inside = _mm256_andnot_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(c, lastInner), _mm256_cmpgt_epi32(e, lastInner)),
            _mm256_and_si256(_mm256_cmpgt_epi32(c, below0), _mm256_cmpgt_epi32(e, below0)));
        // All 32 mask bits set read as -1 in a signed int.
        if (_mm256_movemask_epi8(inside) != -1) {
            for (int k = i; k < i + 8; ++k)
                ResultPlanes::ResamplePixel(source, sourceFlags, columnMap, rowMap, result, resultFlags, k);
            continue;
        }
        const __m256 dx = _mm256_sub_ps(x, _mm256_cvtepi32_ps(c)),
                     dy = _mm256_sub_ps(y, _mm256_cvtepi32_ps(e));
        __m256 w0 = _mm256_mul_ps(_mm256_sub_ps(one, dy), _mm256_sub_ps(one, dx));
        __m256 w1 = _mm256_mul_ps(_mm256_sub_ps(one, dy), dx);
        __m256 w2 = _mm256_mul_ps(dy, _mm256_sub_ps(one, dx));
        __m256 w3 = _mm256_mul_ps(dy, dx);
        __m256 sa, sb, sc, sd;
        __m256i fa, fb, fc, fd;
        // Most groups read one raw row pair within 16 columns of the first pixel's: their values
        // and flags are picked from four vector loads; the others are read pixel by pixel.
        const int firstColumn = _mm256_cvtsi256_si32(c);
        const __m256i offset = _mm256_sub_epi32(c, _mm256_set1_epi32(firstColumn));
        // An all-zero index copies lane 0 to every lane, so each row is compared with that of the
        // first pixel.
        const __m256i oneRow = _mm256_cmpeq_epi32(e, _mm256_permutevar8x32_epi32(e, zeroInt));
        const __m256i near =
            _mm256_andnot_si256(_mm256_cmpgt_epi32(offset, lastNear), _mm256_cmpgt_epi32(offset, below0));
        // Sixteen values from this column must stay within the raw row: with a side of 1000,
        // column 984 reaches 999. The row below exists because the inside test has already limited
        // e.
        if (firstColumn <= kRawSide - 16 && _mm256_movemask_epi8(_mm256_and_si256(oneRow, near)) == -1) {
            const std::size_t at = std::size_t(_mm256_cvtsi256_si32(e)) * kRawSide + firstColumn;
            const __m256i next = _mm256_add_epi32(offset, _mm256_set1_epi32(1));
            const float* upper = source + at;
            const float* lower = upper + kRawSide;
            sa = Pick16(offset, _mm256_loadu_ps(upper), _mm256_loadu_ps(upper + 8));
            sb = Pick16(next, _mm256_loadu_ps(upper), _mm256_loadu_ps(upper + 8));
            sc = Pick16(offset, _mm256_loadu_ps(lower), _mm256_loadu_ps(lower + 8));
            sd = Pick16(next, _mm256_loadu_ps(lower), _mm256_loadu_ps(lower + 8));
            const __m128i upperFlags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceFlags + at));
            const __m128i lowerFlags =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceFlags + at + kRawSide));
            // The two 128-bit halves are packed as separate operands because a 256-bit pack works
            // within halves and would break the pixel order.
            const __m128i offsetBytes = _mm_packus_epi16(
                _mm_packs_epi32(_mm256_castsi256_si128(offset), _mm256_extracti128_si256(offset, 1)),
                _mm_setzero_si128());
            // The sums stay within 1 to 15, so the top bit of each selecting byte is clear and the
            // shuffle does not zero it.
            const __m128i nextBytes = _mm_add_epi8(offsetBytes, _mm_set1_epi8(1));
            // The shuffle fills sixteen bytes, but only the low eight, which belong to real
            // pixels, are widened.
            fa = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(upperFlags, offsetBytes));
            fb = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(upperFlags, nextBytes));
            fc = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(lowerFlags, offsetBytes));
            fd = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(lowerFlags, nextBytes));
        } else {
            alignas(32) std::int32_t at[8]; // raw index of each pixel's A
            // The products fit easily in 32 bits: with a side of 1000 the largest index is 998 x
            // 1000 + 998 = 998998.
            _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                               _mm256_add_epi32(_mm256_mullo_epi32(e, side), c));
            const __m256 ab0 = FourFloatPairs(source, at), ab1 = FourFloatPairs(source, at + 4);
            // Shifting the base by one raw row lets the indices of A serve for C and D as well.
            const __m256 cd0 = FourFloatPairs(source + kRawSide, at),
                         cd1 = FourFloatPairs(source + kRawSide, at + 4);
            SplitPairs(ab0, ab1, sa, sb);
            SplitPairs(cd0, cd1, sc, sd);
            const __m256i pairAB = _mm256_cvtepu16_epi32(EightFlagPairs(sourceFlags, at));
            const __m256i pairCD = _mm256_cvtepu16_epi32(EightFlagPairs(sourceFlags + kRawSide, at));
            fa = _mm256_and_si256(pairAB, low);
            fb = _mm256_srli_epi32(pairAB, 8);
            fc = _mm256_and_si256(pairCD, low);
            fd = _mm256_srli_epi32(pairCD, 8);
        }
        const __m256i flag = _mm256_or_si256(_mm256_or_si256(fa, fb), _mm256_or_si256(fc, fd));
        // The first flagged neighbour of A, B, C, D loses its weight.
        const __m256i aClear = _mm256_cmpeq_epi32(fa, zeroInt), bClear = _mm256_cmpeq_epi32(fb, zeroInt);
        const __m256i cClear = _mm256_cmpeq_epi32(fc, zeroInt), dClear = _mm256_cmpeq_epi32(fd, zeroInt);
        // These are the same mutually exclusive masks as in ResampleFour; the two blocks must be
        // kept alike.
        const __m256i dropA = _mm256_andnot_si256(aClear, allOnes);
        const __m256i dropB = _mm256_andnot_si256(bClear, aClear);
        const __m256i abClear = _mm256_and_si256(aClear, bClear);
        const __m256i dropC = _mm256_andnot_si256(cClear, abClear);
        const __m256i dropD = _mm256_andnot_si256(dClear, _mm256_and_si256(abClear, cClear));
        w0 = _mm256_andnot_ps(_mm256_castsi256_ps(dropA), w0);
        w1 = _mm256_andnot_ps(_mm256_castsi256_ps(dropB), w1);
        w2 = _mm256_andnot_ps(_mm256_castsi256_ps(dropC), w2);
        w3 = _mm256_andnot_ps(_mm256_castsi256_ps(dropD), w3);

        // Products and sums stay separate: a fused multiply-add rounds once instead of twice and
        // could differ from the plain form in the last bit.
        __m256 sum = _mm256_add_ps(zero, _mm256_mul_ps(w0, sa));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(w1, sb));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(w2, sc));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(w3, sd));
        __m256 weight = _mm256_add_ps(zero, w0);
        weight = _mm256_add_ps(weight, w1);
        weight = _mm256_add_ps(weight, w2);
        weight = _mm256_add_ps(weight, w3);
        const __m256 positive = _mm256_cmp_ps(weight, zero, _CMP_GT_OQ);
        // Dividing by a weight of exactly 1 gives the sum itself.
        const bool unitWeights = _mm256_movemask_ps(_mm256_cmp_ps(weight, one, _CMP_EQ_OQ)) == 0xFF;
        __m256 v = unitWeights ? sum
                               : _mm256_or_ps(_mm256_and_ps(positive, _mm256_div_ps(sum, weight)),
                                              _mm256_andnot_ps(positive, sum));
        v = _mm256_andnot_ps(_mm256_cmp_ps(v, zero, _CMP_LT_OQ), v);
        _mm256_storeu_ps(result + i, v);
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(_mm256_castsi256_si128(flag), _mm256_extracti128_si256(flag, 1)),
                             _mm_setzero_si128());
        // Writes exactly eight bytes, so the flags of the pixels after this group are left alone.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(resultFlags + i), bytes);
    }
}
#endif

} // namespace

void ResultPlanes::ResampleRows(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                                const float* rowMap, float* result, std::uint8_t* resultFlags, int rowBegin,
                                int rowEnd) {
    // Eight is the upper limit of the lanes, not a demand: the function called steps down to what
    // the build and the processor offer.
    ResampleRowsWith(8, source, sourceFlags, columnMap, rowMap, result, resultFlags, rowBegin, rowEnd);
}

// Works in a cascade on one running index: AVX2 takes the groups of eight, SSE2 the groups of four
// in what remains, and the plain form the rest. Rows are result rows, and rowEnd is exclusive.
void ResultPlanes::ResampleRowsWith(int lanes, const float* source, const std::uint8_t* sourceFlags,
                                    const float* columnMap, const float* rowMap, float* result,
                                    std::uint8_t* resultFlags, int rowBegin, int rowEnd) {
    int i = rowBegin * kSide;
    const int end = rowEnd * kSide;
#if defined(__x86_64__) || defined(__i386__)
    // The processor must be asked before the call, since AVX2 instructions fault where they are
    // not supported.
    if (lanes >= 8 && HasAvx2()) {
        ResampleRowsAvx2(source, sourceFlags, columnMap, rowMap, result, resultFlags, i, end);
        // Moves past just the groups done above. From 0 to 30 it moves i to 24, which leaves one
        // group of four and two single pixels.
        i += (end - i) / 8 * 8;
    }
#endif
#if defined(__SSE2__)
    // A group that ResampleFour refuses has had nothing written, so the plain form fills all four
    // of its pixels.
    if (lanes >= 4)
        for (; i + 4 <= end; i += 4)
            if (!ResampleFour(source, sourceFlags, columnMap, rowMap, result, resultFlags, i))
                for (int k = i; k < i + 4; ++k)
                    ResamplePixel(source, sourceFlags, columnMap, rowMap, result, resultFlags, k);
#endif
    for (; i < end; ++i)
        ResamplePixel(source, sourceFlags, columnMap, rowMap, result, resultFlags, i);
}

// Replaces each user-marked pixel of the band by the plain mean of its good neighbours. Values and
// flags are read only at good pixels and written only at marked ones, so a filled pixel never
// feeds another, and the order of rows does not matter. Good pixels are not copied: result must
// already hold them.
void ResultPlanes::FillUserDefectRows(const std::uint8_t* userDefectMap, const float* source,
                                      const std::uint8_t* sourceFlags, float* result,
                                      std::uint8_t* resultFlags, int rowBegin, int rowEnd) {
    // Unweighted mean of the unmarked pixels in a square around the centre, cut off at the grid's
    // edge. It returns false and leaves mean untouched when there are none.
    const auto meanOf = [&](int row, int column, int radius, float& mean) {
        float sum = 0.0f;
        int count = 0;
        for (int r = row - radius; r <= row + radius; ++r)
            for (int c = column - radius; c <= column + radius; ++c) {
                if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
                const std::size_t j = std::size_t(r) * kSide + c;
                if (userDefectMap[j] != 0) continue;
                sum += source[j];
                ++count;
            }
        if (count > 0) mean = sum / static_cast<float>(count);
        return count > 0;
    };
    for (int row = rowBegin; row < rowEnd; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::size_t i = std::size_t(row) * kSide + column;
            if (userDefectMap[i] == 0) continue;
            float value = 0.0f;
            std::uint8_t flag = 0;
            // The 5 x 5 square is tried only when the 3 x 3 one has no good pixel. If both fail,
            // the pixel becomes 0 and is flagged over range, so that the colour step replaces it
            // by the sentinel.
            if (!meanOf(row, column, 1, value) && !meanOf(row, column, 2, value)) {
                value = 0.0f;
                flag = 4;
            }
            // The flag is judged from the 3 x 3 square alone. A value taken from the 5 x 5 square
            // has good = 0 here and keeps flag 0.
            int good = 0;
            // These start true and can only turn false, so they stay true when there is no good
            // neighbour. That is why each branch below also asks for good > 0.
            bool allOver = true, allUnderOnly = true, allOverOrUnder = true;
            for (int r = row - 1; r <= row + 1; ++r)
                for (int c = column - 1; c <= column + 1; ++c) {
                    if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
                    const std::size_t j = std::size_t(r) * kSide + c;
                    if (userDefectMap[j] != 0) continue;
                    const std::uint8_t f = sourceFlags[j];
                    ++good;
                    allOver = allOver && (f & 4);
                    allUnderOnly = allUnderOnly && (f & 1) && !(f & 4);
                    allOverOrUnder = allOverOrUnder && ((f & 4) || (f & 1));
                }
            // The order matters: the last branch is reached only by a mixture. Neighbours flagged
            // 1, 1, 4 give 4, while 1, 1, 0 match no branch and leave 0.
            if (good > 0 && allOver)
                flag = 4;
            else if (good > 0 && allUnderOnly)
                flag = 1;
            else if (good > 0 && allOverOrUnder)
                flag = 4;
            result[i] = value;
            resultFlags[i] = flag;
        }
    }
}

// Under range needs the same under bit in all three planes; over range needs bit 4 in just one.
// Under is tested first and wins: flags 2, 2, 6 share bit 2 and give the under value despite the
// 4. When it returns false, sentinel is left unset and must not be read.
bool ResultPlanes::SentinelOf(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz, float& sentinel) {
    if ((fx & fy & fz & 1) || (fx & fy & fz & 2)) {
        sentinel = UnderRangeValue;
        return true;
    }
    if ((fx | fy | fz) & 4) {
        sentinel = OverRangeValue;
        return true;
    }
    return false;
}

// The exact opposite of SentinelOf for the same flags, written out without the output value. The
// two must change together. Flags 2, 2, 0 are usable, since the under bit is not common to all
// three.
bool ResultPlanes::Usable(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz) {
    return !(fx & fy & fz & 1) && !(fx & fy & fz & 2) && !((fx | fy | fz) & 4);
}

namespace {

// Plain form of the colour step for one pixel. All three inputs are read before any output is
// written, and each output depends on all three.
inline void ColorPixel(const float* const in[3], const float* matrices, const std::uint8_t* const flags[3],
                       float* const out[3], int p) {
    float x = in[0][p], y = in[1][p], z = in[2][p];
    if (x < 0.0f) x = 0.0f;
    if (y < 0.0f) y = 0.0f;
    if (z < 0.0f) z = 0.0f;
    // Each pixel has its own 3 x 3 matrix, stored row by row, so the one for pixel p starts at 9 x
    // p.
    const float* m = matrices + std::size_t(p) * 9;
    float ox = m[0] * x + m[1] * y + m[2] * z;
    float oy = m[3] * x + m[4] * y + m[5] * z;
    float oz = m[6] * x + m[7] * y + m[8] * z;
    if (ox < 0.0f) ox = 0.0f;
    if (oy < 0.0f) oy = 0.0f;
    if (oz < 0.0f) oz = 0.0f;
    float sentinel;
    // This comes after the clamps, so a sentinel reaches the output exactly as defined, whatever
    // its sign.
    if (ResultPlanes::SentinelOf(flags[0][p], flags[1][p], flags[2][p], sentinel)) ox = oy = oz = sentinel;
    out[0][p] = ox;
    out[1][p] = oy;
    out[2][p] = oz;
}

#if defined(__x86_64__) || defined(__i386__)
// Marks builds that contain the AVX2 colour form; HasAvx2 and ColorRowsWith test it.
#define ZY_COLOR_AVX2 1
// Helpers of the AVX2 form: lambdas would not take the function's target.
__attribute__((target("avx2"))) inline __m256 ClampBelowZero(__m256 v) {
    return _mm256_andnot_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ), v);
}

// Loads exactly eight bytes, so nothing is read past the last full group of a plane.
__attribute__((target("avx2"))) inline __m256i EightFlags(const std::uint8_t* flags) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(flags)));
}

// Coefficient k of eight pixels (nine coefficients a pixel).
__attribute__((target("avx2"))) inline __m256 Strided9(const float* m) {
    // Neighbouring pixels' matrices lie nine floats apart. With m moved on by at most 8, the last
    // read is element 71, the end of the eighth matrix.
    return _mm256_setr_ps(m[0], m[9], m[18], m[27], m[36], m[45], m[54], m[63]);
}

// All ones in the lanes where (flags & bits) is not 0.
__attribute__((target("avx2"))) inline __m256 AnyBits(__m256i flags, int bits) {
    // AVX2 offers no integer test for inequality, so the lanes equal to 0 are found and the mask
    // inverted.
    const __m256i none =
        _mm256_cmpeq_epi32(_mm256_and_si256(flags, _mm256_set1_epi32(bits)), _mm256_setzero_si256());
    return _mm256_castsi256_ps(_mm256_xor_si256(none, _mm256_set1_epi32(-1)));
}

// Eight pixels with the plain form's operations in its order, lane by lane: the same products and
// sums (no fused multiply-add), the same clamps (a value that is not a number passes them as the
// plain comparison lets it), the same sentinel precedence.
__attribute__((target("avx2"))) void ColorRowsAvx2(const float* const in[3], const float* matrices,
                                                   const std::uint8_t* const flags[3], float* const out[3],
                                                   int begin, int end) {
    const __m256 under = _mm256_set1_ps(UnderRangeValue), over = _mm256_set1_ps(OverRangeValue);
    int p = begin;
    // The results are not read again in this pass: streamed past the caches, they save reading
    // each line before it is written. That needs 32-byte alignment, the same in all three planes;
    // the pixels before it by the plain form.
    const auto misaligned = [&](int r) { return reinterpret_cast<std::uintptr_t>(out[r] + p) % 32; };
    // Single floats move the address by 4 bytes, so 32-byte alignment can be reached only from a
    // multiple of 4. At 8 bytes past a boundary, six pixels go first. If the planes differ in
    // alignment, ordinary unaligned stores are used throughout.
    const bool stream =
        misaligned(0) % 4 == 0 && misaligned(1) == misaligned(0) && misaligned(2) == misaligned(0);
    if (stream)
        for (; p < end && misaligned(0) != 0; ++p)
            ColorPixel(in, matrices, flags, out, p);
    for (; p + 8 <= end; p += 8) {
        const __m256 x = ClampBelowZero(_mm256_loadu_ps(in[0] + p));
        const __m256 y = ClampBelowZero(_mm256_loadu_ps(in[1] + p));
        const __m256 z = ClampBelowZero(_mm256_loadu_ps(in[2] + p));
        const float* m = matrices + std::size_t(p) * 9;
        __m256 o[3];
        for (int r = 0; r < 3; ++r) {
            const __m256 a = Strided9(m + 3 * r);
            const __m256 b = Strided9(m + 3 * r + 1);
            const __m256 c = Strided9(m + 3 * r + 2);
            // The grouping (a x + b y) + c z is the order in which the plain expression is
            // evaluated.
            o[r] = ClampBelowZero(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a, x), _mm256_mul_ps(b, y)), _mm256_mul_ps(c, z)));
        }
        const __m256i fx = EightFlags(flags[0] + p), fy = EightFlags(flags[1] + p),
                      fz = EightFlags(flags[2] + p);
        // The mask 3 joins both under tests of SentinelOf, since bit 1 or bit 2 survives the AND
        // only if all three planes have it.
        const __m256 isUnder = AnyBits(_mm256_and_si256(_mm256_and_si256(fx, fy), fz), 3);
        const __m256 isOver = AnyBits(_mm256_or_si256(_mm256_or_si256(fx, fy), fz), 4);
        for (int r = 0; r < 3; ++r) {
            // The outer blend has the last word, so under range wins over over range, as in
            // SentinelOf.
            const __m256 v = _mm256_blendv_ps(_mm256_blendv_ps(o[r], over, isOver), under, isUnder);
            if (stream)
                _mm256_stream_ps(out[r] + p, v);
            else
                _mm256_storeu_ps(out[r] + p, v);
        }
    }
    // Streamed stores are not ordered with later ones: done before the band is reported finished.
    if (stream) _mm_sfence();
    // Finishes the last pixels, fewer than eight, or the whole band if it is that short.
    for (; p < end; ++p)
        ColorPixel(in, matrices, flags, out, p);
}
#endif

} // namespace

// Builds for other processors have no AVX2 forms and answer false. Resampling and colour both
// depend on this answer.
bool ResultPlanes::HasAvx2() {
#if defined(ZY_COLOR_AVX2)
    return ProcessorHasAvx2();
#else
    return false;
#endif
}

void ResultPlanes::ColorRowsWith(int lanes, const float* const in[3], const float* matrices,
                                 const std::uint8_t* const flags[3], float* const out[3], int rowBegin,
                                 int rowEnd) {
#if defined(ZY_COLOR_AVX2)
    // There is no four-lane colour form, so any count other than 8 takes the plain path, unlike
    // the cascade in ResampleRowsWith.
    if (lanes == 8 && HasAvx2()) {
        ColorRowsAvx2(in, matrices, flags, out, rowBegin * kSide, rowEnd * kSide);
        return;
    }
#endif
    (void)lanes;
    for (int p = rowBegin * kSide; p < rowEnd * kSide; ++p)
        ColorPixel(in, matrices, flags, out, p);
}

void ResultPlanes::ColorRows(const float* const in[3], const float* matrices,
                             const std::uint8_t* const flags[3], float* const out[3], int rowBegin,
                             int rowEnd) {
    // Asks for the eight lanes; the plain form steps in by itself where they are not available.
    ColorRowsWith(8, in, matrices, flags, out, rowBegin, rowEnd);
}

} // namespace zy
