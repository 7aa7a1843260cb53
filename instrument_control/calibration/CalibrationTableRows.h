#pragma once

#include <array>
#include <cstddef>

namespace zy {

// The per-value work of a kept table's rebuild, over a run of values read from the calibration
// files: the position maps' raw-grid coordinates and each pixel's nine colour-matrix coefficients.
// `lanes` picks the form: 1 the plain form, 8 AVX2 (the plain form where the processor lacks it).
// The AVX2 forms do the plain form's float operations in its order, so the tables are the same bit
// for bit.
class CalibrationTableRows {
public:
    // Coordinates outside the raw grid (and NaN from a damaged map) are pinned to its edge: NaN and
    // values below 0 become 0, values of 1000 and above 999.
    static float ClampToRawGrid(float v);

    // out[i] = ClampToRawGrid(b + (map[i] - offset)), where b is base[i], or 0 for a null base.
    static void OffsetCoordinates(int lanes, const float* base, const float* map, float offset, float* out,
                                  std::size_t count);
    // out[i] = ClampToRawGrid(b + float(first + i)), b as above: the column numbers of a row.
    static void ColumnCoordinates(int lanes, const float* base, int first, float* out, std::size_t count);
    // out[i] = ClampToRawGrid(b + value), b as above: a row's own number.
    static void RowCoordinates(int lanes, const float* base, float value, float* out, std::size_t count);

    // out[9 j + 3 r + k] = elements[3 r + k][j] * factors[k] * distance[j], j < count: each pixel's
    // matrix, rows in order.
    static void MatrixCoefficients(int lanes, const float* distance, const float* const elements[9],
                                   const std::array<float, 3>& factors, float* out, std::size_t count);

    // Whether this processor runs the AVX2 forms.
    static bool HasAvx2();
};

} // namespace zy
