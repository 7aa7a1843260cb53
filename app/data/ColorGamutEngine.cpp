#include "app/data/ColorGamutEngine.h"

#include "app/data/GamutPolygon.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <immintrin.h>

namespace zy {

namespace {

// X, Y, Z of a colour given as Y, x, y; false when it has no positive X, Y and Z.
bool TristimulusOf(double lv, double x, double y, double& outX, double& outY, double& outZ) {
    if (std::fabs(y) < ColorGamutEngine::kThreshold) return false;
    outX = (lv / y) * x;
    outY = lv;
    outZ = (lv / y) * (1.0 - x - y);
    return !(outX < ColorGamutEngine::kThreshold) && !(outY < ColorGamutEngine::kThreshold) &&
           !(outZ < ColorGamutEngine::kThreshold);
}

// Small negative noise (and the error value) counts as 0; the under- and over-range values stay.
inline float Working(float v) {
    return v > UnderRangeValue && v < 0.0f ? 0.0f : v;
}

// Negative products, -0 and NaN give 0, as the lanes' max does.
float Scaled(float factor, float value) {
    const double product = double(factor) * double(value);
    return product > 0.0 ? static_cast<float>(product) : 0.0f;
}

// The lattice point of one pixel, or -1 in x for a pixel without a chromaticity.
inline void LatticeOf(float sx, float sy, float sz, int& outX, int& outY) {
    ColorGamutEngine::PixelPoint p;
    const bool usable = ColorGamutEngine::PixelChromaticity(sx, sy, sz, p);
    outX = usable ? p.latticeX : -1;
    outY = usable ? p.latticeY : 0;
}

// Two pixels' lattice points in double lanes, with the scalar form's operations in its order.
inline __m128i LatticePair(__m128d x, __m128d y, __m128d z, __m128d valued, __m128i& outY) {
    const __m128d sum = _mm_add_pd(_mm_add_pd(x, y), z);
    // a sum of finite floats stays below 1.1e39; NaN and infinity fail the comparisons
    const __m128d usable =
        _mm_and_pd(valued, _mm_and_pd(_mm_cmpge_pd(sum, _mm_set1_pd(ColorGamutEngine::kThreshold)),
                                      _mm_cmple_pd(sum, _mm_set1_pd(1.1e39))));
    const __m128d safe = _mm_or_pd(_mm_and_pd(usable, sum), _mm_andnot_pd(usable, _mm_set1_pd(1.0)));
    const __m128d scale = _mm_set1_pd(GamutPolygon::kLatticeScale);
    const __m128i lx = _mm_cvttpd_epi32(_mm_mul_pd(_mm_div_pd(_mm_and_pd(usable, x), safe), scale));
    const __m128i ly = _mm_cvttpd_epi32(_mm_mul_pd(_mm_div_pd(_mm_and_pd(usable, y), safe), scale));
    const __m128i mask = _mm_shuffle_epi32(_mm_castpd_si128(usable), _MM_SHUFFLE(2, 0, 2, 0));
    outY = ly;
    return _mm_or_si128(_mm_and_si128(mask, lx), _mm_andnot_si128(mask, _mm_set1_epi32(-1)));
}

inline __m128 WorkingLanes(__m128 v) {
    const __m128 noise =
        _mm_and_ps(_mm_cmpgt_ps(v, _mm_set1_ps(UnderRangeValue)), _mm_cmplt_ps(v, _mm_setzero_ps()));
    return _mm_andnot_ps(noise, v);
}

// The same lattice points in AVX2 lanes, four pixels at a time, without dividing: 1 / sum from
// the float estimate refined twice in double (relative error near 1e-14, so a product stays within
// 1e-9 of the divided one). Only where a product lies within 1e-7 of a whole number could its
// truncation differ; such lanes (and sums too large for the float estimate) are divided as the
// SSE2 form does, so both give the same points. Lanes without a chromaticity get lattice x -1 and
// any lattice y (their arithmetic is never used).
__attribute__((target("avx2"))) inline __m128i LatticeQuad(__m256d x, __m256d y, __m256d z, __m256d valued,
                                                           __m128i& outY) {
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(x, y), z);
    const __m256d usable = _mm256_and_pd(
        valued, _mm256_and_pd(_mm256_cmp_pd(sum, _mm256_set1_pd(ColorGamutEngine::kThreshold), _CMP_GE_OQ),
                              _mm256_cmp_pd(sum, _mm256_set1_pd(1.1e39), _CMP_LE_OQ)));
    const __m256d scale = _mm256_set1_pd(GamutPolygon::kLatticeScale);
    const __m256d two = _mm256_set1_pd(2.0);
    __m256d r = _mm256_cvtps_pd(_mm_rcp_ps(_mm256_cvtpd_ps(sum)));
    r = _mm256_mul_pd(r, _mm256_sub_pd(two, _mm256_mul_pd(sum, r)));
    r = _mm256_mul_pd(r, _mm256_sub_pd(two, _mm256_mul_pd(sum, r)));
    const __m256d perUnit = _mm256_mul_pd(r, scale);
    __m256d qx = _mm256_mul_pd(x, perUnit);
    __m256d qy = _mm256_mul_pd(y, perUnit);
    const __m256d fx = _mm256_sub_pd(qx, _mm256_round_pd(qx, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    const __m256d fy = _mm256_sub_pd(qy, _mm256_round_pd(qy, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    // within 1e-7 of a whole number in x or y
    const __m256d near = _mm256_cmp_pd(_mm256_min_pd(_mm256_mul_pd(fx, fx), _mm256_mul_pd(fy, fy)),
                                       _mm256_set1_pd(1e-14), _CMP_LT_OQ);
    const __m256d large = _mm256_cmp_pd(sum, _mm256_set1_pd(1e37), _CMP_GT_OQ);
    if (_mm256_movemask_pd(_mm256_and_pd(usable, _mm256_or_pd(near, large))) != 0) {
        qx = _mm256_mul_pd(_mm256_div_pd(x, sum), scale);
        qy = _mm256_mul_pd(_mm256_div_pd(y, sum), scale);
    }
    outY = _mm256_cvttpd_epi32(qy);
    const __m128i keep = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(usable), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    return _mm_blendv_epi8(_mm_set1_epi32(-1), _mm256_cvttpd_epi32(qx), keep);
}

// Small negative noise (and the error value) counts as 0; `above` gets the lanes above the
// under-range value, which the working value keeps.
__attribute__((target("avx2"))) inline __m256 WorkingLanes8(__m256 v, __m256& above) {
    above = _mm256_cmp_ps(v, _mm256_set1_ps(UnderRangeValue), _CMP_GT_OQ);
    return _mm256_andnot_ps(_mm256_and_ps(above, _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ)), v);
}

// Eight pixels' lattice points in float, true when they are certainly the double form's: the float
// quotient 10,000 x / (x + y + z) lies within 2.4e-7 of it relatively (four roundings), so where it
// stays 1e-6 (q + 1) away from every whole number both truncate alike. Sums near the threshold or
// beyond 1e37 (and infinite values) are left to the double form too.
__attribute__((target("avx2"))) inline bool LatticeFloat8(__m256 x, __m256 y, __m256 z, __m256 valued,
                                                          __m256i& outX, __m256i& outY) {
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(x, y), z);
    const __m256 perUnit = _mm256_div_ps(_mm256_set1_ps(float(GamutPolygon::kLatticeScale)), sum);
    const __m256 qx = _mm256_mul_ps(x, perUnit);
    const __m256 qy = _mm256_mul_ps(y, perUnit);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 one = _mm256_set1_ps(1.0f), tolerance = _mm256_set1_ps(1e-6f);
    const __m256 fx = _mm256_and_ps(
        magnitude, _mm256_sub_ps(qx, _mm256_round_ps(qx, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)));
    const __m256 fy = _mm256_and_ps(
        magnitude, _mm256_sub_ps(qy, _mm256_round_ps(qy, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)));
    const __m256 near =
        _mm256_or_ps(_mm256_cmp_ps(fx, _mm256_mul_ps(tolerance, _mm256_add_ps(qx, one)), _CMP_LT_OQ),
                     _mm256_cmp_ps(fy, _mm256_mul_ps(tolerance, _mm256_add_ps(qy, one)), _CMP_LT_OQ));
    // The float sum is within 1.2e-7 of the double one (relatively), so these bounds decide the
    // threshold surely; a sum between them, beyond 1e37 or infinite is left to the double form.
    const __m256 usable =
        _mm256_and_ps(valued, _mm256_and_ps(_mm256_cmp_ps(sum, _mm256_set1_ps(1.0001e-19f), _CMP_GE_OQ),
                                            _mm256_cmp_ps(sum, _mm256_set1_ps(1e37f), _CMP_LE_OQ)));
    const __m256 unsure = _mm256_andnot_ps(
        usable, _mm256_and_ps(valued, _mm256_cmp_ps(sum, _mm256_set1_ps(0.9999e-19f), _CMP_GE_OQ)));
    if (_mm256_movemask_ps(_mm256_or_ps(unsure, _mm256_and_ps(usable, near))) != 0) return false;
    outX = _mm256_blendv_epi8(_mm256_set1_epi32(-1), _mm256_cvttps_epi32(qx), _mm256_castps_si256(usable));
    outY = _mm256_cvttps_epi32(qy);
    return true;
}

__attribute__((target("avx2"))) inline __m256 WorkingLanes8(__m256 v) {
    const __m256 noise = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_set1_ps(UnderRangeValue), _CMP_GT_OQ),
                                       _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ));
    return _mm256_andnot_ps(noise, v);
}

// Factors by gamut for the lanes: each plane's table of 24 entries (20 gamuts, none, padding) in
// three registers of eight, picked by permutes rather than gathers.
struct FactorTable {
    alignas(32) float values[3][24];
};

// A float product rounds once from the exact product, as the double product of two floats
// converted to float does; max keeps the double form's zero for negative products and NaN.
__attribute__((target("avx2"))) inline void ScaleLanes8(float* plane, __m256 factor, __m256 keep) {
    const __m256 stored = _mm256_loadu_ps(plane);
    const __m256 product = _mm256_max_ps(_mm256_mul_ps(factor, WorkingLanes8(stored)), _mm256_setzero_ps());
    _mm256_storeu_ps(plane, _mm256_blendv_ps(product, stored, keep));
}

__attribute__((target("avx2"))) inline __m256 FactorLanes8(const float* table, __m256i g, __m256 above7,
                                                           __m256 above15) {
    __m256 f = _mm256_permutevar8x32_ps(_mm256_load_ps(table), g);
    f = _mm256_blendv_ps(f, _mm256_permutevar8x32_ps(_mm256_load_ps(table + 8), g), above7);
    return _mm256_blendv_ps(f, _mm256_permutevar8x32_ps(_mm256_load_ps(table + 16), g), above15);
}

// The whole calibration in AVX2 lanes, a block at a time: its lattice points (in float where that
// is certainly exact, else in double), then eight pixels at a time in registers the first gamut
// holding each (gamut by gamut, so the earlier wins) and its factors. The same results as the
// SSE2 block form below, bit for bit. Returns how many pixels it did (a multiple of eight).
__attribute__((target("avx2"))) std::size_t ApplyLanes8(float* xs, float* ys, float* zs, std::size_t n,
                                                        const GamutPolygon* polygons, std::size_t count,
                                                        const FactorTable& table) {
    std::array<GamutPolygon::SpanRows, ColorGamutEngine::kMaxGamuts> spans;
    for (std::size_t g = 0; g < count; ++g)
        spans[g] = polygons[g].Spans();
    const __m256i none = _mm256_set1_epi32(ColorGamutEngine::kMaxGamuts);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i several = _mm256_set1_epi32(GamutPolygon::kSeveralSpans);
    // Lattice points first, a loop of independent lanes, then gamuts and factors; the block's
    // values stay in L1 between the two.
    constexpr std::size_t kBlock = 256;
    alignas(32) std::array<int, kBlock> blockX, blockY;
    std::size_t i = 0;
    for (std::size_t start = 0; start + 8 <= n; start += kBlock) {
        const std::size_t end = std::min(n - (n - start) % 8, start + kBlock);
        for (i = start; i < end; i += 8) {
            __m256 aboveX, aboveY, aboveZ;
            const __m256 x = WorkingLanes8(_mm256_loadu_ps(xs + i), aboveX);
            const __m256 y = WorkingLanes8(_mm256_loadu_ps(ys + i), aboveY);
            const __m256 z = WorkingLanes8(_mm256_loadu_ps(zs + i), aboveZ);
            const __m256 valued = _mm256_and_ps(_mm256_and_ps(aboveX, aboveY), aboveZ);
            __m256i fastX, fastY;
            if (LatticeFloat8(x, y, z, valued, fastX, fastY)) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(blockX.data() + (i - start)), fastX);
                _mm256_store_si256(reinterpret_cast<__m256i*>(blockY.data() + (i - start)), fastY);
                continue;
            }
            // a float lane of all ones widened stays a NaN, so widen the lanes as integers
            const __m256d lowValued = _mm256_castsi256_pd(
                _mm256_cvtepi32_epi64(_mm256_castsi256_si128(_mm256_castps_si256(valued))));
            const __m256d highValued = _mm256_castsi256_pd(
                _mm256_cvtepi32_epi64(_mm256_extracti128_si256(_mm256_castps_si256(valued), 1)));
            __m128i lowY, highY;
            const __m128i lowX = LatticeQuad(_mm256_cvtps_pd(_mm256_castps256_ps128(x)),
                                             _mm256_cvtps_pd(_mm256_castps256_ps128(y)),
                                             _mm256_cvtps_pd(_mm256_castps256_ps128(z)), lowValued, lowY);
            const __m128i highX = LatticeQuad(
                _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1)), _mm256_cvtps_pd(_mm256_extractf128_ps(y, 1)),
                _mm256_cvtps_pd(_mm256_extractf128_ps(z, 1)), highValued, highY);
            _mm256_store_si256(reinterpret_cast<__m256i*>(blockX.data() + (i - start)),
                               _mm256_set_m128i(highX, lowX));
            _mm256_store_si256(reinterpret_cast<__m256i*>(blockY.data() + (i - start)),
                               _mm256_set_m128i(highY, lowY));
        }
        for (i = start; i < end; i += 8) {
            const __m256i latticeX =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(blockX.data() + (i - start)));
            const __m256i latticeY =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(blockY.data() + (i - start)));
            __m256i claim = none;
            for (std::size_t g = 0; g < count; ++g) {
                const GamutPolygon::SpanRows& rows = spans[g];
                const __m256i row = _mm256_sub_epi32(latticeY, _mm256_set1_epi32(rows.top));
                // lanes still unclaimed inside the gamut's box (lattice x -1, no chromaticity, never is)
                const __m256i candidate = _mm256_and_si256(
                    _mm256_and_si256(_mm256_cmpgt_epi32(row, minusOne),
                                     _mm256_cmpgt_epi32(_mm256_set1_epi32(rows.count), row)),
                    _mm256_and_si256(
                        _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(rows.boxLeft), latticeX),
                                            _mm256_cmpgt_epi32(_mm256_set1_epi32(rows.boxRight), latticeX)),
                        _mm256_cmpeq_epi32(claim, none)));
                if (_mm256_testz_si256(candidate, candidate)) continue;
                const __m256i index = _mm256_and_si256(row, candidate);
                // each row's left and right in one 64-bit load
                const auto* pairs = reinterpret_cast<const long long*>(rows.spans);
                const __m256 low =
                    _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(index), 8));
                const __m256 high =
                    _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(index, 1), 8));
                const __m256i left = _mm256_permute4x64_epi64(
                    _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
                    _MM_SHUFFLE(3, 1, 2, 0));
                const __m256i right = _mm256_permute4x64_epi64(
                    _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))),
                    _MM_SHUFFLE(3, 1, 2, 0));
                const __m256i inside =
                    _mm256_andnot_si256(_mm256_cmpgt_epi32(left, latticeX),
                                        _mm256_and_si256(candidate, _mm256_cmpgt_epi32(right, latticeX)));
                claim = _mm256_blendv_epi8(claim, _mm256_set1_epi32(static_cast<int>(g)), inside);
                const __m256i manySpans = _mm256_and_si256(candidate, _mm256_cmpeq_epi32(left, several));
                if (_mm256_testz_si256(manySpans, manySpans)) continue;
                // rows of several spans (a concave gamut): the full test lane by lane
                alignas(32) int lanesX[8], lanesY[8], claims[8], tested[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(lanesX), latticeX);
                _mm256_store_si256(reinterpret_cast<__m256i*>(lanesY), latticeY);
                _mm256_store_si256(reinterpret_cast<__m256i*>(claims), claim);
                _mm256_store_si256(reinterpret_cast<__m256i*>(tested), manySpans);
                for (int k = 0; k < 8; ++k)
                    if (tested[k] != 0 && polygons[g].Contains(lanesX[k], lanesY[k]))
                        claims[k] = static_cast<int>(g);
                claim = _mm256_load_si256(reinterpret_cast<const __m256i*>(claims));
            }
            const __m256 keep = _mm256_castsi256_ps(_mm256_cmpeq_epi32(claim, none));
            if (_mm256_movemask_ps(keep) == 0xFF) continue;
            const __m256 above7 = _mm256_castsi256_ps(_mm256_cmpgt_epi32(claim, _mm256_set1_epi32(7)));
            const __m256 above15 = _mm256_castsi256_ps(_mm256_cmpgt_epi32(claim, _mm256_set1_epi32(15)));
            ScaleLanes8(xs + i, FactorLanes8(table.values[0], claim, above7, above15), keep);
            ScaleLanes8(ys + i, FactorLanes8(table.values[1], claim, above7, above15), keep);
            ScaleLanes8(zs + i, FactorLanes8(table.values[2], claim, above7, above15), keep);
        }
    }
    return i;
}

const bool kAvx2 = __builtin_cpu_supports("avx2");

// Lattice points of n pixels, four at a time.
void LatticeBlock(const float* xs, const float* ys, const float* zs, std::size_t n, int* outX, int* outY) {
    const __m128 under = _mm_set1_ps(UnderRangeValue);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 x = WorkingLanes(_mm_loadu_ps(xs + i));
        const __m128 y = WorkingLanes(_mm_loadu_ps(ys + i));
        const __m128 z = WorkingLanes(_mm_loadu_ps(zs + i));
        const __m128i valued = _mm_castps_si128(
            _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(x, under), _mm_cmpgt_ps(y, under)), _mm_cmpgt_ps(z, under)));
        __m128i lowY, highY;
        const __m128i lowX = LatticePair(_mm_cvtps_pd(x), _mm_cvtps_pd(y), _mm_cvtps_pd(z),
                                         _mm_castsi128_pd(_mm_unpacklo_epi32(valued, valued)), lowY);
        const __m128i highX = LatticePair(
            _mm_cvtps_pd(_mm_movehl_ps(x, x)), _mm_cvtps_pd(_mm_movehl_ps(y, y)),
            _mm_cvtps_pd(_mm_movehl_ps(z, z)), _mm_castsi128_pd(_mm_unpackhi_epi32(valued, valued)), highY);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outX + i), _mm_unpacklo_epi64(lowX, highX));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outY + i), _mm_unpacklo_epi64(lowY, highY));
    }
    for (; i < n; ++i)
        LatticeOf(xs[i], ys[i], zs[i], outX[i], outY[i]);
}

// Multiplies each pixel that lies in a gamut by that gamut's factors, from its working values;
// the others keep their stored values.
void ScaleBlock(float* xs, float* ys, float* zs, std::size_t n, const std::uint8_t* gamutOf,
                const ColorGamutEngine::Factors* factors, std::uint8_t none) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint8_t g[4] = {gamutOf[i], gamutOf[i + 1], gamutOf[i + 2], gamutOf[i + 3]};
        if (g[0] == none && g[1] == none && g[2] == none && g[3] == none) continue;
        const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(g[3] == none ? -1 : 0, g[2] == none ? -1 : 0,
                                                           g[1] == none ? -1 : 0, g[0] == none ? -1 : 0));
        auto scale = [&](float* plane, __m128 f) {
            const __m128 stored = _mm_loadu_ps(plane + i);
            const __m128 v = WorkingLanes(stored);
            const __m128d low = _mm_max_pd(_mm_mul_pd(_mm_cvtps_pd(f), _mm_cvtps_pd(v)), _mm_setzero_pd());
            const __m128d high =
                _mm_max_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(f, f)), _mm_cvtps_pd(_mm_movehl_ps(v, v))),
                           _mm_setzero_pd());
            const __m128 product = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            _mm_storeu_ps(plane + i, _mm_or_ps(_mm_and_ps(keep, stored), _mm_andnot_ps(keep, product)));
        };
        const ColorGamutEngine::Factors& f0 = factors[g[0]];
        const ColorGamutEngine::Factors& f1 = factors[g[1]];
        const ColorGamutEngine::Factors& f2 = factors[g[2]];
        const ColorGamutEngine::Factors& f3 = factors[g[3]];
        scale(xs, _mm_set_ps(f3.x, f2.x, f1.x, f0.x));
        scale(ys, _mm_set_ps(f3.y, f2.y, f1.y, f0.y));
        scale(zs, _mm_set_ps(f3.z, f2.z, f1.z, f0.z));
    }
    for (; i < n; ++i) {
        if (gamutOf[i] == none) continue;
        const ColorGamutEngine::Factors& f = factors[gamutOf[i]];
        xs[i] = Scaled(f.x, Working(xs[i]));
        ys[i] = Scaled(f.y, Working(ys[i]));
        zs[i] = Scaled(f.z, Working(zs[i]));
    }
}

} // namespace

int ColorGamutEngine::CheckGamutSet(const ColorGamutSet& set) {
    if (set.gamutCount > kMaxGamuts) return kInvalidArgument;
    if (set.gamutCount < 0 || static_cast<std::size_t>(set.gamutCount) != set.gamuts.size())
        return kInvalidArgument;
    for (const tagColorGamut& gamut : set.gamuts) {
        if (gamut.pointCount > kMaxPoints) return kInvalidArgument;
        if (gamut.pointCount < 0 || static_cast<std::size_t>(gamut.pointCount) != gamut.points.size())
            return kInvalidArgument;
    }
    return kOk;
}

int ColorGamutEngine::ClearGamutSet() {
    m_set.gamuts.clear();
    m_set.gamutCount = 0;
    m_factors.fill(Factors{});
    m_polygons.fill(GamutPolygon{});
    m_regionsMade = false;
    return kOk;
}

void ColorGamutEngine::SetGamutSet(const ColorGamutSet& set) {
    m_set.gamutCount = set.gamutCount;
    m_set.name = set.name;
    m_set.version = set.version;
    const std::size_t count = set.gamutCount > 0 ? static_cast<std::size_t>(set.gamutCount) : 0;
    for (std::size_t i = 0; i < count && i < set.gamuts.size(); ++i)
        m_set.gamuts.push_back(set.gamuts[i]);
    MakeRegions();
}

void ColorGamutEngine::MakeRegions() {
    m_regionsMade = false;
    if (CheckGamutSet(m_set) != kOk) return; // apply refuses the set before it needs a region
    for (std::size_t i = 0; i < m_set.gamuts.size(); ++i)
        if (!m_polygons[i].Build(m_set.gamuts[i].points)) return;
    m_regionsMade = true;
}

int ColorGamutEngine::ComputeGamutFactors() {
    const std::size_t count = m_set.gamutCount > 0 ? static_cast<std::size_t>(m_set.gamutCount) : 0;
    for (std::size_t i = 0; i < count && i < m_set.gamuts.size() && i < m_factors.size(); ++i) {
        const UserCalibData::Color& c = m_set.gamuts[i].calibration.white;
        double xm, ym, zm, xc, yc, zc;
        if (!TristimulusOf(c.measured.lv, c.measured.x, c.measured.y, xm, ym, zm)) return kCalculationError;
        if (!TristimulusOf(c.reference.lv, c.reference.x, c.reference.y, xc, yc, zc))
            return kCalculationError;
        m_factors[i] = {static_cast<float>(xc / xm), static_cast<float>(yc / ym),
                        static_cast<float>(zc / zm)};
    }
    return kOk;
}

bool ColorGamutEngine::PixelChromaticity(float x, float y, float z, PixelPoint& out) {
    out.x = Working(x);
    out.y = Working(y);
    out.z = Working(z);
    if (!(out.x > UnderRangeValue) || !(out.y > UnderRangeValue) || !(out.z > UnderRangeValue)) return false;
    const double sum = double(out.x) + double(out.y) + double(out.z);
    // Black (or masked) pixels have no chromaticity; an infinite value has none either.
    if (!(sum >= kThreshold) || !std::isfinite(sum)) return false;
    out.latticeX = GamutPolygon::LatticeCoordinate(double(out.x) / sum);
    out.latticeY = GamutPolygon::LatticeCoordinate(double(out.y) / sum);
    return true;
}

int ColorGamutEngine::ApplyGamutCalibration(float* xyz) const {
    return ApplyGamutCalibrationWith(8, xyz);
}

int ColorGamutEngine::ApplyGamutCalibrationWith(int lanes, float* xyz) const {
    if (m_set.gamutCount == 0) return kOk;
    const int checked = CheckGamutSet(m_set);
    if (checked != kOk) return checked;
    if (xyz == nullptr) return kInvalidArgument;
    if (!m_regionsMade) return kCalculationError;
    const std::size_t count = static_cast<std::size_t>(m_set.gamutCount);

    float* planeX = xyz;
    float* planeY = xyz + XyzPlaneValues;
    float* planeZ = xyz + 2 * XyzPlaneValues;
    std::array<Factors, kMaxGamuts + 1> factors{};
    std::copy(m_factors.begin(), m_factors.end(), factors.begin());
    std::size_t done = 0;
    if (lanes >= 8 && kAvx2) {
        FactorTable table{};
        for (std::size_t g = 0; g < factors.size(); ++g) {
            table.values[0][g] = factors[g].x;
            table.values[1][g] = factors[g].y;
            table.values[2][g] = factors[g].z;
        }
        done = ApplyLanes8(planeX, planeY, planeZ, XyzPlaneValues, m_polygons.data(), count, table);
    }
    // Without AVX2 (and for what it leaves): lattice points a block at a time in vector lanes, the
    // gamut of each pixel by its polygons, then the factors in lanes again; pixels in no gamut
    // keep their stored values.
    constexpr std::size_t kBlock = 512;
    std::array<int, kBlock> latticeX, latticeY;
    std::array<std::uint8_t, kBlock> gamutOf;
    constexpr std::uint8_t kNone = kMaxGamuts;
    for (std::size_t start = done; start < XyzPlaneValues; start += kBlock) {
        const std::size_t n = std::min(kBlock, XyzPlaneValues - start);
        LatticeBlock(planeX + start, planeY + start, planeZ + start, n, latticeX.data(), latticeY.data());
        // Gamut by gamut over the block, so that the earlier gamut wins and the loop has no
        // branch on the pixels (a pixel without a chromaticity has lattice x -1, in no span).
        std::fill_n(gamutOf.begin(), n, kNone);
        bool any = false;
        for (std::size_t g = 0; g < count; ++g)
            any |= m_polygons[g].Claim(latticeX.data(), latticeY.data(), n, gamutOf.data(), kNone,
                                       static_cast<std::uint8_t>(g));
        if (any)
            ScaleBlock(planeX + start, planeY + start, planeZ + start, n, gamutOf.data(), factors.data(),
                       kNone);
    }
    return kOk;
}

} // namespace zy
