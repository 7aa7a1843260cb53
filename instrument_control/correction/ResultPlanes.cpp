#include "instrument_control/correction/ResultPlanes.h"

#include "shared/PixelSentinels.h"

namespace zy {

void ResultPlanes::ResampleRows(const float* source, const std::uint8_t* sourceFlags, const float* columnMap,
                                const float* rowMap, float* result, std::uint8_t* resultFlags, int rowBegin,
                                int rowEnd) {
    for (int i = rowBegin * kSide; i < rowEnd * kSide; ++i) {
        const float x = columnMap[i], y = rowMap[i];
        // The maps are clamped to 0..999 when they are loaded.
        const int c = static_cast<int>(x), e = static_cast<int>(y);
        const float dx = x - static_cast<float>(c), dy = y - static_cast<float>(e);
        const std::size_t a = std::size_t(e) * kRawSide + c;
        float w[4] = {(1.0f - dy) * (1.0f - dx), (1.0f - dy) * dx, dy * (1.0f - dx), dy * dx};
        float sum = 0.0f, weight = 0.0f;
        std::uint8_t flag = 0;
        if (c + 1 < kRawSide && e + 1 < kRawSide) {
            // All four neighbours exist: the common case, without the per-neighbour tests.
            const std::uint8_t* f = sourceFlags + a;
            const std::uint8_t fa = f[0], fb = f[1], fc = f[kRawSide], fd = f[kRawSide + 1];
            flag = fa | fb | fc | fd;
            if (flag != 0) w[fa ? 0 : fb ? 1 : fc ? 2 : 3] = 0.0f;
            const float* s = source + a;
            sum += w[0] * s[0];
            sum += w[1] * s[1];
            sum += w[2] * s[kRawSide];
            sum += w[3] * s[kRawSide + 1];
            weight += w[0];
            weight += w[1];
            weight += w[2];
            weight += w[3];
        } else {
            const bool right = c + 1 < kRawSide, below = e + 1 < kRawSide;
            const bool present[4] = {true, right, below, right && below};
            const std::size_t index[4] = {a, a + 1, a + kRawSide, a + kRawSide + 1};
            bool dropped = false;
            for (int k = 0; k < 4; ++k) {
                if (!present[k]) continue;
                const std::uint8_t f = sourceFlags[index[k]];
                flag |= f;
                if (f != 0 && !dropped) {
                    w[k] = 0.0f;
                    dropped = true;
                }
            }
            for (int k = 0; k < 4; ++k) {
                if (!present[k]) continue;
                sum += w[k] * source[index[k]];
                weight += w[k];
            }
        }
        float v = weight > 0.0f ? sum / weight : sum;
        if (v < 0.0f) v = 0.0f;
        result[i] = v;
        resultFlags[i] = flag;
    }
}

void ResultPlanes::FillUserDefectRows(const std::uint8_t* userDefectMap, const float* source,
                                      const std::uint8_t* sourceFlags, float* result, std::uint8_t* resultFlags,
                                      int rowBegin, int rowEnd) {
    const auto meanOf = [&](int row, int column, int radius, float& mean) {
        float sum = 0.0f;
        int count = 0;
        for (int r = row - radius; r <= row + radius; ++r)
            for (int c = column - radius; c <= column + radius; ++c) {
                if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
                const std::size_t j = std::size_t(r) * kSide + c;
                if (userDefectMap[j] != 0) continue;
                sum += source[j];
                ++count;
            }
        if (count > 0) mean = sum / static_cast<float>(count);
        return count > 0;
    };
    for (int row = rowBegin; row < rowEnd; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::size_t i = std::size_t(row) * kSide + column;
            if (userDefectMap[i] == 0) continue;
            float value = 0.0f;
            std::uint8_t flag = 0;
            if (!meanOf(row, column, 1, value) && !meanOf(row, column, 2, value)) {
                value = 0.0f;
                flag = 4;
            }
            int good = 0;
            bool allOver = true, allUnderOnly = true, allOverOrUnder = true;
            for (int r = row - 1; r <= row + 1; ++r)
                for (int c = column - 1; c <= column + 1; ++c) {
                    if (r < 0 || r >= kSide || c < 0 || c >= kSide) continue;
                    const std::size_t j = std::size_t(r) * kSide + c;
                    if (userDefectMap[j] != 0) continue;
                    const std::uint8_t f = sourceFlags[j];
                    ++good;
                    allOver = allOver && (f & 4);
                    allUnderOnly = allUnderOnly && (f & 1) && !(f & 4);
                    allOverOrUnder = allOverOrUnder && ((f & 4) || (f & 1));
                }
            if (good > 0 && allOver)
                flag = 4;
            else if (good > 0 && allUnderOnly)
                flag = 1;
            else if (good > 0 && allOverOrUnder)
                flag = 4;
            result[i] = value;
            resultFlags[i] = flag;
        }
    }
}

bool ResultPlanes::SentinelOf(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz, float& sentinel) {
    if ((fx & fy & fz & 1) || (fx & fy & fz & 2)) {
        sentinel = UnderRangeValue;
        return true;
    }
    if ((fx | fy | fz) & 4) {
        sentinel = OverRangeValue;
        return true;
    }
    return false;
}

bool ResultPlanes::Usable(std::uint8_t fx, std::uint8_t fy, std::uint8_t fz) {
    return !(fx & fy & fz & 1) && !(fx & fy & fz & 2) && !((fx | fy | fz) & 4);
}

void ResultPlanes::ColourRows(const float* const in[3], const float* matrices, const std::uint8_t* const flags[3],
                              float* const out[3], int rowBegin, int rowEnd) {
    for (int p = rowBegin * kSide; p < rowEnd * kSide; ++p) {
        float x = in[0][p], y = in[1][p], z = in[2][p];
        if (x < 0.0f) x = 0.0f;
        if (y < 0.0f) y = 0.0f;
        if (z < 0.0f) z = 0.0f;
        const float* m = matrices + std::size_t(p) * 9;
        float ox = m[0] * x + m[1] * y + m[2] * z;
        float oy = m[3] * x + m[4] * y + m[5] * z;
        float oz = m[6] * x + m[7] * y + m[8] * z;
        if (ox < 0.0f) ox = 0.0f;
        if (oy < 0.0f) oy = 0.0f;
        if (oz < 0.0f) oz = 0.0f;
        float sentinel;
        if (SentinelOf(flags[0][p], flags[1][p], flags[2][p], sentinel)) ox = oy = oz = sentinel;
        out[0][p] = ox;
        out[1][p] = oy;
        out[2][p] = oz;
    }
}

} // namespace zy
