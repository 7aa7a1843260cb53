#pragma once

#include <cstdint>

namespace zy {

// Per-pixel steps on the raw grid (1000 x 1000): dark and smear subtraction with the range flags,
// repair of factory defect pixels, linearisation with the flat field. Each works on a band of rows
// and writes only those rows.
class RawConversion {
public:
    static constexpr int kSide = 1000;
    static constexpr std::int32_t kSaturatedRead = 16383;
    static constexpr std::int32_t kOverRangeRead = 8000;
    static constexpr float kEdgeWeight = 0.14644662f;
    static constexpr float kDiagonalWeight = 0.10355339f;
    enum Flag : std::uint8_t { InRange = 0, Under = 2, Over = 4 };

    // v = (bright - dark) - smear[column] in single precision (smear null: none) with its flag:
    // 4 for a saturated bright reading (value kept), else 0 and flag 2 below zero, else 4 at or
    // above accumulation x 8000.
    // Eight pixels at a time in AVX2 lanes where the processor has them, else four in SSE2 lanes,
    // bit for bit with the plain form.
    static void ConvertRows(const std::int32_t* bright, const std::int32_t* dark, const float* smear,
                            int accumulation, float* plane, std::uint8_t* flags, int rowBegin, int rowEnd);
    // Every pixel of the band whose defect-map entry is non-zero gets the weighted mean of its good
    // neighbours (over-range ones apart), in each of the three planes.
    static void FillDefectRows(const std::int32_t* defectMap, float* const planes[3],
                               std::uint8_t* const flags[3], int rowBegin, int rowEnd);
    // The same for the pixels listed in defects[begin..end) (raw indices of the map's non-zero
    // entries): a measurement reads the list instead of scanning the whole map. The first
    // planeCount planes and flags are filled (fewer when the others are done at another time).
    static void FillDefectList(const std::int32_t* defectMap, const std::int32_t* defects,
                               float* const planes[3], std::uint8_t* const flags[3], int begin, int end,
                               int planeCount = 3);
    // One defective pixel of one plane; exposed for the table tests.
    static void FillDefectPixel(const std::int32_t* defectMap, float* plane, std::uint8_t* flags, int row,
                                int column);
    // v >= 0: table(v / accumulation) interpolated, times the flat field; negative v unchanged.
    // Lanes as ConvertRows.
    static void LinearizeRows(float* plane, const float* table, const float* flatField, int accumulation,
                              int width, int rowBegin, int rowEnd);

    // The same with the widest lanes chosen: 1 the plain form, 4 SSE2, 8 AVX2 (SSE2 without it); for
    // the tests and benchmarks that hold the forms against each other.
    static void ConvertRowsWith(int lanes, const std::int32_t* bright, const std::int32_t* dark,
                                const float* smear, int accumulation, float* plane, std::uint8_t* flags,
                                int rowBegin, int rowEnd);
    static void LinearizeRowsWith(int lanes, float* plane, const float* table, const float* flatField,
                                  int accumulation, int width, int rowBegin, int rowEnd);
    // Whether this processor runs the AVX2 forms.
    static bool HasAvx2();
};

} // namespace zy
