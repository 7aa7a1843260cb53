/*
 * Computes minimum, maximum, mean and standard deviation of the counted pixels in a rectangle
 * whose edges are all inclusive. A first pass gathers the extremes, their positions and the sum; a
 * second needs the finished mean for the squared deviations. Both apply the same pixel test, so
 * they cover the same set.
 */
#include "app/core/CColorStatistics.h"

#include <cmath>

namespace zy {

namespace {

constexpr std::uint16_t kExcludedFlags = 0x47;

inline bool Counts(float value, std::uint16_t flag) {
    return (flag & kExcludedFlags) == 0 && value != -FLT_MAX;
}

} // namespace

int CColorStatistics::Calculate(const PixelRect* rect, const float* plane, const std::uint16_t* flags,
                                int width, int height) {
    if (!rect || !plane || !flags || width <= 0 || height <= 0) return 0;
    // A negative corner would read before the plane.
    if (rect->left < 0 || rect->top < 0) return 0;
    PixelRect r = *rect;
    // Widened to 64 bits so that extreme corners cannot overflow. With width 10, columns 5 to 15
    // span 10 and become 0 to 9, while 5 to 14 span 9 and are only cut to 5 to 9.
    if (static_cast<long long>(r.right) - r.left >= width) {
        r.left = 0;
        r.right = width - 1;
    }
    if (static_cast<long long>(r.bottom) - r.top >= height) {
        r.top = 0;
        r.bottom = height - 1;
    }
    if (r.right > width - 1) r.right = width - 1;
    if (r.bottom > height - 1) r.bottom = height - 1;

    double sum = 0;
    int count = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = r.left; x <= r.right; ++x) {
            const float v = plane[rowStart + x];
            if (!Counts(v, flags[rowStart + x])) continue;
            // The first counted pixel seeds both extremes; the strict comparisons then keep the
            // first position in row order on ties.
            if (count == 0) {
                m_minimum = m_maximum = v;
                m_minimumColumn = m_maximumColumn = x;
                m_minimumRow = m_maximumRow = y;
            } else if (v < m_minimum) {
                m_minimum = v;
                m_minimumColumn = x;
                m_minimumRow = y;
            } else if (v > m_maximum) {
                m_maximum = v;
                m_maximumColumn = x;
                m_maximumRow = y;
            }
            sum += v;
            ++count;
        }
    }
    m_count = count;
    // The position fields keep their former values in this case.
    if (count == 0) {
        m_minimum = m_maximum = m_mean = m_standardDeviation = -FLT_MAX;
        return 0;
    }
    m_mean = static_cast<float>(sum / count);
    double squares = 0;
    for (int y = r.top; y <= r.bottom; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = r.left; x <= r.right; ++x) {
            const float v = plane[rowStart + x];
            if (!Counts(v, flags[rowStart + x])) continue;
            const double d = static_cast<double>(v) - m_mean;
            squares += d * d;
        }
    }
    // Sample deviation, divided by count - 1; a single pixel has none and gets -FLT_MAX.
    m_standardDeviation = count > 1 ? static_cast<float>(std::sqrt(squares / (count - 1))) : -FLT_MAX;
    return 1;
}

} // namespace zy
