/*
 * Reduces, masks, cuts and turns square pixel planes in place. Turning works at the full side of
 * 980, so it has to come before binning, which packs the smaller image at the start of its slot
 * and shortens the rows from 980 to N values. Masking couples the three planes: one plane decides,
 * and the pixel is marked in all three. Cutting comes after both, because it leaves rows of the
 * rectangle's width. Turning an XYZ plane and binning share one work plane, so calls on one object
 * must not overlap.
 */
#include "sdk/XyzProcessor.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cstring>

namespace zy {

namespace {

constexpr std::size_t PlaneValues = XyzPlaneValues;

// A value that carries a mark of its own, which masking keeps: over-range and error. (Under-range is
// what masking writes.)
bool KeepsItsMark(float v) {
    return v == OverRangeValue || v == ErrorValue;
}

// Codes 1 and 3 build the turned image in work, which must hold at least N * N values, and copy it
// back. Code 2 needs no work space: reversing the pixel order is a half turn.
template <typename T> void Reorient(T* image, int N, std::int16_t code, std::vector<T>& work) {
    const std::size_t count = std::size_t(N) * N;
    switch (code) {
    case 1:
    case 3:
        std::fill(work.begin(), work.begin() + count, T{});
        for (int y = 0; y < N; ++y) {
            const T* row = image + std::size_t(y) * N;
            for (int x = 0; x < N; ++x) {
                // With N = 980, code 1 sends the top left pixel to index 979, the top right
                // corner; code 3 sends it to 979 * 980, the bottom left.
                const std::size_t to =
                    code == 1 ? std::size_t(x) * N + (N - 1 - y) : std::size_t(N - 1 - x) * N + y;
                work[to] = row[x];
            }
        }
        std::copy(work.begin(), work.begin() + count, image);
        break;
    case 2:
        std::reverse(image, image + count);
        break;
    default:
        break;
    }
}

} // namespace

XyzProcessor::XyzProcessor()
    : m_workPlane(PlaneValues), m_workFinder(std::size_t(FinderWidth) * FinderHeight) {}

// The sides are 980 / 2 and 980 / 5, so the blocks cover the image without a remainder.
int XyzProcessor::BinnedSize(std::int16_t binning) {
    switch (binning) {
    case 1:
        return 490;
    case 2:
        return 196;
    default:
        return XyzWidth;
    }
}

void XyzProcessor::BinXyzData(std::int16_t binning, float* xyz) {
    if (binning != 1 && binning != 2) return;
    const int n = binning == 1 ? 2 : 5;
    const int N = BinnedSize(binning);
    for (int p = 0; p < 3; ++p) {
        float* plane = xyz + p * PlaneValues;
        std::fill(m_workPlane.begin(), m_workPlane.end(), 0.0f);
        for (int i = 0; i < N; ++i) {
            for (int k = 0; k < N; ++k) {
                float sum = 0.0f;
                int count = 0;
                float mark = 0.0f;
                bool marked = false;
                // The break below leaves just the row loop; the marked test here ends the column
                // loop, so the first mark found decides the block.
                for (int c = n * k; c < n * k + n && !marked; ++c) {
                    for (int r = n * i; r < n * i + n; ++r) {
                        const float v = plane[std::size_t(r) * XyzWidth + c];
                        if (IsSentinel(v)) {
                            mark = v;
                            marked = true;
                            break;
                        }
                        sum += v;
                        ++count;
                    }
                }
                // An unmarked block has count 4 or 25, so the divisor is not zero.
                m_workPlane[std::size_t(i) * N + k] = marked ? mark : sum / float(count);
            }
        }
        std::copy(m_workPlane.begin(), m_workPlane.end(), plane);
    }
}

void XyzProcessor::MaskByThreshold(float* xyz, const SdkDataCondition& condition) {
    if (condition.maskOn != 1) return;
    const auto mask = [](float& v) {
        if (!KeepsItsMark(v)) v = UnderRangeValue;
    };
    // At 100 percent no threshold is worked out and maskPlane is not consulted.
    if (condition.maskPercent == 100.0) {
        for (std::size_t i = 0; i < 3 * PlaneValues; ++i)
            mask(xyz[i]);
        return;
    }

    float* planes[3] = {xyz, xyz + PlaneValues, xyz + 2 * PlaneValues};
    float maxima[3] = {0, 0, 0}, minima[3] = {0, 0, 0};
    // Both extremes start from the first pixel that is non-negative in all three planes, or from 0
    // when there is none.
    for (std::size_t i = 0; i < PlaneValues; ++i) {
        if (planes[0][i] >= 0 && planes[1][i] >= 0 && planes[2][i] >= 0) {
            for (int p = 0; p < 3; ++p)
                maxima[p] = minima[p] = planes[p][i];
            break;
        }
    }
    for (int p = 0; p < 3; ++p) {
        float& max = maxima[p];
        float& min = minima[p];
        for (std::size_t i = 0; i < PlaneValues; ++i) {
            const float v = planes[p][i];
            if (v > max) max = v;
            // A marked pixel is no measurement: taking it as the minimum would put the threshold near
            // -1e38 and mask nothing.
            if (!IsSentinel(v) && (v < min || min < 0)) min = v;
        }
    }

    const int P = condition.maskPlane;
    if (P < 0 || P > 2) return;
    float* decide = planes[P];
    if (condition.maskPercent == 0.0) {
        for (std::size_t i = 0; i < PlaneValues; ++i)
            if (decide[i] == minima[P])
                for (float* plane : planes)
                    plane[i] = UnderRangeValue;
        return;
    }
    const long double range = (long double)maxima[P] - (long double)minima[P];
    // A minimum of 2, a maximum of 102 and 5 percent give 2 + 100 * 5 / 100 = 7, and a pixel at
    // exactly 7 is masked.
    const float threshold =
        float((long double)minima[P] + range * (long double)condition.maskPercent / 100.0L);
    for (std::size_t i = 0; i < PlaneValues; ++i)
        if (decide[i] <= threshold)
            for (float* plane : planes)
                mask(plane[i]);
}

void XyzProcessor::PackRectangle(std::int16_t binning, const tagEvalRangeRect& rect, float* xyz) {
    const std::size_t N = std::size_t(BinnedSize(binning));
    // Both edges belong to the rectangle, hence the + 1: left 10 and right 19 give 10 columns.
    const std::size_t w = std::size_t(rect.right - rect.left + 1);
    const std::size_t h = std::size_t(rect.bottom - rect.top + 1);
    for (int p = 0; p < 3; ++p) {
        float* plane = xyz + p * PlaneValues;
        // Every row moves towards the start of the slot, so rows can be moved in order in place.
        for (std::size_t r = 0; r < h; ++r)
            std::memmove(plane + r * w, plane + (rect.top + r) * N + std::size_t(rect.left),
                         w * sizeof(float));
        std::fill(plane + w * h, plane + PlaneValues, 0.0f);
    }
}

void XyzProcessor::ReorientXyzData(float* plane, std::int16_t code) {
    Reorient(plane, XyzWidth, code, m_workPlane);
}

void XyzProcessor::ReorientFinderImage(std::uint16_t* image, std::int16_t code) {
    Reorient(image, FinderWidth, code, m_workFinder);
}

} // namespace zy
