/*
 * Estimates a smooth curve across the columns from the two-row strip of smear differences.
 * Defective values are first replaced from their neighbours; the filled strip then goes into a
 * least-squares fit, solved by inverting a 5 x 5 normal matrix. No state is kept between calls.
 * Success is 1 for the fill, the fit and the pivot search, but 0 for the inversion.
 */
#include "instrument_control/correction/SmearProfile.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zy {

int SmearProfile::FillSmearRowDefects(const std::int32_t* defectMap, const std::int32_t* differences,
                                      double* filled) {
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = s * kColumns + c;
            if (defectMap[i] == 0) {
                filled[i] = differences[i];
                continue;
            }
            double sum = 0.0;
            int count = 0;
            for (int ds = -1; ds <= 1; ++ds)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int ns = s + ds, nc = c + dc;
                    // At most five neighbours lie in the strip, two beside the pixel and three in
                    // the other row; an end column has three. They are read from differences, not
                    // filled, so one repair does not feed the next.
                    if ((ds == 0 && dc == 0) || ns < 0 || ns > 1 || nc < 0 || nc >= kColumns) continue;
                    const int n = ns * kColumns + nc;
                    if (defectMap[n] != 0) continue;
                    sum += differences[n];
                    ++count;
                }
            filled[i] = count > 0 ? sum / count : 0.0;
        }
    }
    return 1;
}

int SmearProfile::FitSmearProfile(const double* filled, double* profile) {
    constexpr int n = 5;
    double a[n * n] = {};
    double b[n] = {};
    // Power sums up to x^8 and the moments of y, all in double.
    double powerSums[2 * n - 1] = {};
    for (int x = 0; x < kColumns; ++x) {
        const double y = 0.5 * (filled[x] + filled[kColumns + x]);
        double p = 1.0;
        for (int k = 0; k < 2 * n - 1; ++k) {
            powerSums[k] += p;
            if (k < n) b[k] += y * p;
            p *= x;
        }
    }
    // Entry (j, k) is the sum of x^(j+k), so nine power sums fill all 25 entries. They depend on
    // the column numbers alone, not on the measured values.
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
            a[j * n + k] = powerSums[j + k];
    if (InvertMatrix(a, n) != 0) return 0;
    double coefficients[n] = {};
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
            coefficients[j] += a[j * n + k] * b[k];
    for (int x = 0; x < kColumns; ++x) {
        const double xd = x;
        profile[x] = coefficients[0] + coefficients[1] * xd + coefficients[2] * xd * xd +
                     coefficients[3] * xd * xd * xd + coefficients[4] * xd * xd * xd * xd;
    }
    return 1;
}

int SmearProfile::SelectPivotRow(double* work, int n, int i) {
    const int width = 2 * n;
    double* scratch = work + n * width;
    for (int moves = 0; std::fabs(work[i * width + i]) < kPivotThreshold; ++moves) {
        // After n - i moves the rows are back in their starting order and each has been tried.
        if (moves >= n - i) return 0;
        // Row i goes to the bottom; the rows below it move up by one.
        std::memcpy(scratch, work + i * width, width * sizeof(double));
        std::memmove(work + i * width, work + (i + 1) * width, (n - 1 - i) * width * sizeof(double));
        std::memcpy(work + (n - 1) * width, scratch, width * sizeof(double));
    }
    return 1;
}

int SmearProfile::InvertMatrix(double* matrix, int n) {
    const int width = 2 * n;
    std::vector<double> work((n + 1) * width, 0.0);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            work[r * width + c] = matrix[r * n + c];
        work[r * width + n + r] = 1.0;
    }
    double* w = work.data();
    for (int i = 0; i < n; ++i) {
        if (!SelectPivotRow(w, n, i)) return -1;
        // Scaling each remaining row to 1 in column i lets a plain subtraction of row i clear it:
        // entries 2 and 4 both become 1, then the lower one 0.
        for (int r = i; r < n; ++r) {
            const double element = w[r * width + i];
            if (std::fabs(element) > kPivotThreshold)
                for (int c = i; c < width; ++c)
                    w[r * width + c] /= element;
        }
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(w[r * width + i]) > kPivotThreshold)
                for (int c = i; c < width; ++c)
                    w[r * width + c] -= w[i * width + c];
        }
    }
    // Clearing the columns from last to first leaves the inverse in the right half. The factor is
    // copied because the inner loop overwrites it at c = v.
    for (int v = n - 1; v >= 0; --v)
        for (int r = 0; r < v; ++r) {
            const double factor = w[r * width + v];
            for (int c = v; c < width; ++c)
                w[r * width + c] -= factor * w[v * width + c];
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            matrix[r * n + c] = w[r * width + n + c];
    return 0;
}

} // namespace zy
