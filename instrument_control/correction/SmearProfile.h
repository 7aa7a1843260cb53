#pragma once

#include <cstdint>

namespace zy {

// The vertical smear of one plane, estimated from the two smear rows below the image: the
// defective smear pixels repaired, then the mean of the two rows or a degree-4 polynomial fit of it.
class SmearProfile {
public:
    static constexpr int kColumns = 1000;
    static constexpr double kPivotThreshold = 1e-19;

    // defectMap and differences: 2 x 1000 values (smear row 0, then row 1); filled: 2 x 1000.
    // A defective pixel gets the plain mean of its good neighbours inside the strip; with none, 0.
    static int FillSmearRowDefects(const std::int32_t* defectMap, const std::int32_t* differences,
                                   double* filled);
    // Least-squares degree-4 polynomial of the mean of the two rows over x = 0..999 into profile
    // (1000 values): 1, or 0 when the normal matrix is singular.
    static int FitSmearProfile(const double* filled, double* profile);
    // Gauss-Jordan inverse of the n x n matrix (row-major, replaced by its inverse), laid out for
    // n = 5: 0, or -1 when singular (matrix unchanged).
    static int InvertMatrix(double* matrix, int n);
    // Work matrix of n + 1 rows (the last one scratch) of 2n values: brings a row with a usable
    // pivot in column i to row i by moving rows to the bottom. 1, or 0 when none has one.
    static int SelectPivotRow(double* work, int n, int i);
};

} // namespace zy
