#pragma once

#include <cstdint>

namespace zy {

// Per-pixel steps on the 980 x 980 result grid: bilinear resampling of a raw plane through its
// position maps, repair of the user defect pixels, the per-pixel colour matrix with the range
// sentinels, and the choice among stored exposures. Each works on a band of result rows.
class ResultPlanes {
public:
    static constexpr int kRawSide = 1000;
    static constexpr int kSide = 980;
    static constexpr int kPixels = kSide * kSide;

    // Raw plane and flags (1000 x 1000) to result plane and flags (980 x 980) through the column
    // and row maps. The first flagged neighbour of A, B, C, D loses its weight; the flag is the OR
    // of all four.
    // Eight pixels at a time in AVX2 lanes where the processor has them, else four in SSE2 lanes.
    static void ResampleRows(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                             const float* rowMap, float* result, std::uint8_t* resultFlags, int rowBegin,
                             int rowEnd);
    // The same with the widest lanes chosen: 1 the plain form, 4 SSE2, 8 AVX2 (SSE2 without it).
    static void ResampleRowsWith(int lanes, const float* source, const std::uint8_t* sourceFlags,
                                 const float* columnMap, const float* rowMap, float* result,
                                 std::uint8_t* resultFlags, int rowBegin, int rowEnd);
    // One result pixel (index i) by the plain scalar form, which ResampleRows follows bit for bit
    // four pixels at a time; exposed for the tests that hold the two equal.
    static void ResamplePixel(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                              const float* rowMap, float* result, std::uint8_t* resultFlags, int i);
    // Pixels marked in userDefectMap get the mean of the good pixels of their 3 x 3 block (else
    // 5 x 5, else 0 and over range). Reads source and sourceFlags only; writes the marked pixels of
    // result and resultFlags, which hold a copy of the source.
    static void FillUserDefectRows(const std::uint8_t* userDefectMap, const float* source,
                                   const std::uint8_t* sourceFlags, float* result, std::uint8_t* resultFlags,
                                   int rowBegin, int rowEnd);
    // out = M(p) * max(in, 0), each output at least 0, then the sentinels from the three flags.
    // in and out may be the same planes. Eight pixels at a time in AVX2 lanes where the processor
    // has them, bit for bit with the plain form; there the results go past the caches (streamed)
    // when the three output planes share their alignment, as nothing in the pass reads them again.
    static void ColorRows(const float* const in[3], const float* matrices, const std::uint8_t* const flags[3],
                          float* const out[3], int rowBegin, int rowEnd);
    // The same with the lanes chosen: 1 the plain form, 8 AVX2 (the plain form without AVX2); for
    // the tests that hold the forms equal.
    static void ColorRowsWith(int lanes, const float* const in[3], const float* matrices,
                              const std::uint8_t* const flags[3], float* const out[3], int rowBegin,
                              int rowEnd);
    // Whether this processor runs the AVX2 forms.
    static bool HasAvx2();
    // Sentinel of one pixel from its three flags: 0 none, else the sentinel value.
    static bool SentinelOf(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz, float& sentinel);
    // Whether a stored exposure's flags at a pixel make it usable for the combination.
    static bool Usable(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz);
};

} // namespace zy
