/*
 * Fills a working buffer with the three stored planes of a data record, copied or reduced in size,
 * then marks pixels to exclude and applies image correction as the record's settings ask. Source
 * and working planes lie one after another, kSlot floats apart however few are used; the reduction
 * packs its rows at the start of each slot, while stored rows keep a fixed width. Pixels without a
 * value carry sentinels, which have to stay out of averages and thresholds. The SSE2 paths are
 * shortcuts that must give the same results as the plain loops beside them.
 */
#include "app/core/WorkingPlanes.h"

#include "app/core/DataFile.h"
#include "shared/PixelSentinels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

namespace zy {

namespace {

constexpr std::size_t kSlot = DataRecord::kPlaneValues;

// The values index Block::counts and, up to Error, kSentinel in Store; their order also settles
// ties there.
enum Category { Over, Under, Error, Valid };

// One bad component condemns the whole pixel. Since each test is a <=, the chain relies on
// OverRangeValue being the lowest sentinel and ErrorValue the highest; in another order an
// over-range pixel would be taken for a milder kind.
inline Category Classify(float x, float y, float z) {
    if (x <= OverRangeValue || y <= OverRangeValue || z <= OverRangeValue) return Over;
    if (x <= UnderRangeValue || y <= UnderRangeValue || z <= UnderRangeValue) return Under;
    if (x <= ErrorValue || y <= ErrorValue || z <= ErrorValue) return Error;
    return Valid;
}

// Collects the source pixels of one output pixel. Invalid ones are counted by kind but never
// summed, so a sentinel cannot distort the mean.
struct Block {
    int counts[4] = {0, 0, 0, 0};
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;

    void Add(float x, float y, float z) {
        // Nearly every pixel is valid: three compares decide that; the rest are classified.
        if (!(x <= ErrorValue) && !(y <= ErrorValue) && !(z <= ErrorValue)) {
            ++counts[Valid];
            sx += x;
            sy += y;
            sz += z;
            return;
        }
        const Category c = Classify(x, y, z);
        ++counts[c];
        if (c == Valid) {
            sx += x;
            sy += y;
            sz += z;
        }
    }

    void Store(float* dx, float* dy, float* dz) const {
        // The most frequent category decides the output. The strict > keeps the earlier one on a
        // tie: 2 under-range and 2 valid pixels give UnderRangeValue. A block that received no
        // pixel comes out as over-range.
        int best = Over;
        for (int c = Under; c <= Valid; ++c)
            if (counts[c] > counts[best]) best = c;
        static constexpr float kSentinel[3] = {OverRangeValue, UnderRangeValue, ErrorValue};
        if (best != Valid) {
            *dx = *dy = *dz = kSentinel[best];
            return;
        }
        // The divisor is the number of valid pixels, not the block area: values 2, 4 and 6 beside
        // one error pixel give 12 / 3 = 4. It cannot be zero here, because Valid had to beat the
        // count of Over.
        const float n = float(counts[Valid]);
        *dx = sx / n;
        *dy = sy / n;
        *dz = sz / n;
    }
};

#if defined(__SSE2__)
// Two 2 x 2 blocks side by side when all their pixels are valid: the same sums in the same order
// as Block (((a + b) + c) + d per block), so the bits equal the plain loop's. false leaves them
// to the plain loop.
bool ReducePairOfBlocks(const float* const src[3], std::size_t top, std::size_t stride, int i,
                        float* const dst[3], std::size_t out) {
    const __m128 error = _mm_set1_ps(ErrorValue);
    __m128 upper[3], lower[3];
    int bad = 0;
    for (int p = 0; p < 3; ++p) {
        // Four neighbouring floats of a row: the first two belong to block i, the last two to
        // block i + 1.
        upper[p] = _mm_loadu_ps(src[p] + top + 2 * std::size_t(i));
        lower[p] = _mm_loadu_ps(src[p] + top + stride + 2 * std::size_t(i));
        // A NaN compares false and so passes as valid, just as it does in Block::Add.
        bad |=
            _mm_movemask_ps(_mm_cmple_ps(upper[p], error)) | _mm_movemask_ps(_mm_cmple_ps(lower[p], error));
    }
    // Nothing has been written yet, so the plain loop can take over from block i.
    if (bad != 0) return false;
    const __m128 four = _mm_set1_ps(4.0f);
    for (int p = 0; p < 3; ++p) {
        // Regroups by position within the block: a and b are the left and right pixels of the
        // upper row, c and d those of the lower. Lane 0 is block i, lane 1 is block i + 1, and the
        // upper lanes merely repeat them.
        const __m128 a = _mm_shuffle_ps(upper[p], upper[p], _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 b = _mm_shuffle_ps(upper[p], upper[p], _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 c = _mm_shuffle_ps(lower[p], lower[p], _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 d = _mm_shuffle_ps(lower[p], lower[p], _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 mean = _mm_div_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(a, b), c), d), four);
        // Stores the low two lanes only, the means of the two blocks; a full store would overwrite
        // the floats after them.
        _mm_storel_pi(reinterpret_cast<__m64*>(dst[p] + out), mean);
    }
    return true;
}
#endif

} // namespace

void ReduceXyzPlanes(float* working, const DataRecord& record, int size) {
    const int n = record.size;
    if (working == nullptr || size <= 0 || size > n || record.xyz.size() < 3 * kSlot) return;
    const float* sx = record.Plane(0);
    const float* sy = record.Plane(1);
    const float* sz = record.Plane(2);
    float* dx = working;
    float* dy = working + kSlot;
    float* dz = working + 2 * kSlot;
    // The stored planes of a loaded data are 980 wide whatever N was written.
    const std::size_t stride = DataRecord::kPlaneEdge;
    // With a whole ratio the blocks tile the source exactly: 980 to 490 gives step 2 and blocks of
    // 2 x 2.
    if (n % size == 0) {
        const int step = n / size;
        for (int j = 0; j < size; ++j) {
            const float* const src[3] = {sx, sy, sz};
            float* const dst[3] = {dx, dy, dz};
            for (int i = 0; i < size; ++i) {
#if defined(__SSE2__)
                // A pair needs a second block in the same row, so the last block of an odd size
                // goes to the plain loop.
                if (step == 2 && i + 2 <= size &&
                    ReducePairOfBlocks(src, std::size_t(2 * j) * stride, stride, i, dst,
                                       std::size_t(j) * size + i)) {
                    // Block i + 1 is done as well; with the loop's own increment this advances by
                    // two.
                    ++i;
                    continue;
                }
#endif
                Block block;
                for (int y = j * step; y < j * step + step; ++y) {
                    const std::size_t row = std::size_t(y) * stride;
                    for (int x = i * step; x < i * step + step; ++x)
                        block.Add(sx[row + x], sy[row + x], sz[row + x]);
                }
                const std::size_t out = std::size_t(j) * size + i;
                block.Store(dx + out, dy + out, dz + out);
            }
        }
        return;
    }
    // With an uneven ratio neighbouring blocks may share source pixels. For 5 to 2 the step is
    // 2.5: the first block visits columns 0, 1, 2, the second starts at 2.5 and visits 2, 3, 4
    // after truncation.
    const float step = float(n) / float(size);
    for (int j = 0; j < size; ++j) {
        const float y0 = float(j) * step;
        for (int i = 0; i < size; ++i) {
            const float x0 = float(i) * step;
            Block block;
            for (float y = y0; y < y0 + step && y < float(n); y += 1.0f) {
                const std::size_t row = std::size_t(y) * stride;
                for (float x = x0; x < x0 + step && x < float(n); x += 1.0f) {
                    const std::size_t at = row + std::size_t(x);
                    block.Add(sx[at], sy[at], sz[at]);
                }
            }
            const std::size_t out = std::size_t(j) * size + i;
            block.Store(dx + out, dy + out, dz + out);
        }
    }
}

// Marks as under-range, in all three planes, the pixels whose judged channel is at or below a
// limit placed between its minimum and maximum. The limit depends on the whole image, so one pass
// finds the range before a second one marks. Returns 4 for a null buffer, otherwise 0, even when
// the area is empty.
int ExcludeInvalidPixels(float* planes, int width, int channel, int height, float percent) {
    if (planes == nullptr) return 4;
    if (width <= 0 || height <= 0) return 0;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Channel 1 judges by the first plane, 2 by the third, and any other value by the second.
    const float* judged = planes + (channel == 1 ? 0 : channel == 2 ? 2 * kSlot : kSlot);
    float maximum = 1.1754944e-38f;
    float minimum = 3.4028235e38f;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four lanes of the same minimum and maximum (order does not matter to them); a NaN or a
    // sentinel never enters, as in the plain loop.
    {
        const __m128 over = _mm_set1_ps(OverRangeValue), under = _mm_set1_ps(UnderRangeValue),
                     error = _mm_set1_ps(ErrorValue);
        __m128 high = _mm_set1_ps(maximum), low = _mm_set1_ps(minimum);
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(judged + i);
            const __m128 sentinel =
                _mm_or_ps(_mm_or_ps(_mm_cmpeq_ps(v, over), _mm_cmpeq_ps(v, under)), _mm_cmpeq_ps(v, error));
            // max(v, acc) keeps acc for a NaN v, like std::max(acc, v).
            high = _mm_max_ps(_mm_or_ps(_mm_and_ps(sentinel, high), _mm_andnot_ps(sentinel, v)), high);
            // A sentinel lane is given the accumulator's own value, so it cannot move the result.
            low = _mm_min_ps(_mm_or_ps(_mm_and_ps(sentinel, low), _mm_andnot_ps(sentinel, v)), low);
        }
        // Folds the four lanes into the scalars, from which the loop below goes on with the up to
        // three pixels left.
        float highs[4], lows[4];
        _mm_storeu_ps(highs, high);
        _mm_storeu_ps(lows, low);
        for (int k = 0; k < 4; ++k) {
            maximum = std::max(maximum, highs[k]);
            minimum = std::min(minimum, lows[k]);
        }
    }
#endif
    for (; i < count; ++i) {
        const float v = judged[i];
        const bool sentinel = (v == OverRangeValue) | (v == UnderRangeValue) | (v == ErrorValue);
        maximum = sentinel ? maximum : std::max(maximum, v);
        minimum = sentinel ? minimum : std::min(minimum, v);
    }
    // For a minimum of 10, a maximum of 210 and 5 percent the limit is 10 + 200 * 5 / 100 = 20,
    // and a pixel of exactly 20 is marked.
    const float limit = minimum + (maximum - minimum) * percent / 100.0f;
    // Both ends are settled without relying on the rounded limit: 100 takes every pixel that is
    // not a sentinel, NaN included, and 0 takes at least the minimum itself.
    const bool all = percent == 100.0f;
    const bool onlyMinimum = percent == 0.0f;
    const auto mark = [&](std::size_t k) {
        const float v = judged[k];
        const bool sentinel = (v == OverRangeValue) | (v == UnderRangeValue) | (v == ErrorValue);
        const bool invalid = all | (onlyMinimum & (v == minimum)) | (v <= limit);
        // A judged value that is already a sentinel keeps its pixel as it is, so over-range and
        // error stay distinguishable from excluded.
        if (invalid & !sentinel) {
            planes[k] = UnderRangeValue;
            planes[kSlot + k] = UnderRangeValue;
            planes[2 * kSlot + k] = UnderRangeValue;
        }
    };
    i = 0;
#if defined(__SSE2__)
    // Four pixels are tested at once; only a group with a pixel to mark goes pixel by pixel.
    if (!all) {
        const __m128 over = _mm_set1_ps(OverRangeValue), under = _mm_set1_ps(UnderRangeValue),
                     error = _mm_set1_ps(ErrorValue), bound = _mm_set1_ps(limit),
                     lowest = _mm_set1_ps(minimum);
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(judged + i);
            __m128 invalid = _mm_cmple_ps(v, bound);
            if (onlyMinimum) invalid = _mm_or_ps(invalid, _mm_cmpeq_ps(v, lowest));
            const __m128 sentinel =
                _mm_or_ps(_mm_or_ps(_mm_cmpeq_ps(v, over), _mm_cmpeq_ps(v, under)), _mm_cmpeq_ps(v, error));
            if (_mm_movemask_ps(_mm_andnot_ps(sentinel, invalid)) != 0)
                for (std::size_t k = i; k < i + 4; ++k)
                    mark(k);
        }
    }
#endif
    for (; i < count; ++i)
        mark(i);
    return 0;
}

// Returns 1 once the working planes are filled, and 0 with nothing written when an argument is
// missing, the record is too short or the wanted size is not within 1 to record->size.
int ApplyDataSettingsToXyz(float* working, const DataRecord* record, ImageCorrector* corrector) {
    if (working == nullptr || record == nullptr) return 0;
    const DataSettingsRecord& settings = record->dataSettings;
    const int size = settings.dataSize;
    if (size <= 0 || record->size < size || record->xyz.size() < 3 * kSlot) return 0;
    if (size == record->size)
        std::memcpy(working, record->xyz.data(), 3 * kSlot * sizeof(float));
    else
        ReduceXyzPlanes(working, *record, size);
    // Exclusion comes before correction, so its limit is taken from uncorrected values at the
    // working size.
    if (settings.invalidPixelExclusion == 1)
        ExcludeInvalidPixels(working, size, settings.channel, size, settings.invalidPixelThreshold);
    // The corrector is optional: without one this step is skipped and the call still returns 1.
    if (settings.imageCorrection == 1 && corrector != nullptr)
        corrector->ApplyImageCorrection(working, size, settings, *record);
    return 1;
}

} // namespace zy
