#include "app/core/WorkingPlanes.h"

#include "app/core/DataFile.h"
#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cstring>

namespace zy {

namespace {

constexpr std::size_t kSlot = DataRecord::kPlaneValues;

enum Category { Over, Under, Error, Valid };

inline Category Classify(float x, float y, float z) {
    if (x <= OverRangeValue || y <= OverRangeValue || z <= OverRangeValue) return Over;
    if (x <= UnderRangeValue || y <= UnderRangeValue || z <= UnderRangeValue) return Under;
    if (x <= ErrorValue || y <= ErrorValue || z <= ErrorValue) return Error;
    return Valid;
}

struct Block {
    int counts[4] = {0, 0, 0, 0};
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;

    void Add(float x, float y, float z) {
        const Category c = Classify(x, y, z);
        ++counts[c];
        if (c == Valid) {
            sx += x;
            sy += y;
            sz += z;
        }
    }

    void Store(float* dx, float* dy, float* dz) const {
        int best = Over;
        for (int c = Under; c <= Valid; ++c)
            if (counts[c] > counts[best]) best = c;
        static constexpr float kSentinel[3] = {OverRangeValue, UnderRangeValue, ErrorValue};
        if (best != Valid) {
            *dx = *dy = *dz = kSentinel[best];
            return;
        }
        const float n = float(counts[Valid]);
        *dx = sx / n;
        *dy = sy / n;
        *dz = sz / n;
    }
};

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
    if (n % size == 0) {
        const int step = n / size;
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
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

int ExcludeInvalidPixels(float* planes, int width, int channel, int height, float percent) {
    if (planes == nullptr) return 4;
    if (width <= 0 || height <= 0) return 0;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const float* judged = planes + (channel == 1 ? 0 : channel == 2 ? 2 * kSlot : kSlot);
    float maximum = 1.1754944e-38f;
    float minimum = 3.4028235e38f;
    for (std::size_t i = 0; i < count; ++i) {
        const float v = judged[i];
        if (IsSentinel(v)) continue;
        maximum = std::max(maximum, v);
        minimum = std::min(minimum, v);
    }
    const float limit = minimum + (maximum - minimum) * percent / 100.0f;
    const bool all = percent == 100.0f;
    const bool onlyMinimum = percent == 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float v = judged[i];
        if (IsSentinel(v)) continue;
        if (all || (onlyMinimum && v == minimum) || v <= limit) {
            planes[i] = UnderRangeValue;
            planes[kSlot + i] = UnderRangeValue;
            planes[2 * kSlot + i] = UnderRangeValue;
        }
    }
    return 0;
}

int ApplyDataSettingsToXyz(float* working, const DataRecord* record, ImageCorrector* corrector) {
    if (working == nullptr || record == nullptr) return 0;
    const DataSettingsRecord& settings = record->dataSettings;
    const int size = settings.dataSize;
    if (size <= 0 || record->size < size || record->xyz.size() < 3 * kSlot) return 0;
    if (size == record->size)
        std::memcpy(working, record->xyz.data(), 3 * kSlot * sizeof(float));
    else
        ReduceXyzPlanes(working, *record, size);
    if (settings.invalidPixelExclusion == 1)
        ExcludeInvalidPixels(working, size, settings.channel, size, settings.invalidPixelThreshold);
    if (settings.imageCorrection == 1 && corrector != nullptr)
        corrector->ApplyImageCorrection(working, size, settings, *record);
    return 1;
}

} // namespace zy
